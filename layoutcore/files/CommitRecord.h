#pragma once
// The commit record: a small text file beside the layout ("<layout>.tavrik-
// ersetzen") that says which files a save is about to replace, with the
// names of the staged new files and of the backups of the old ones and the
// stamp of each (core/OwnFile.h). It is written (and forced to the disk)
// after every new file and every backup is complete and before the first
// file is replaced, and deleted when every file is in place. Found when a
// layout is opened, it tells the opening how to make the set of files whole
// again (see CSaveRecovery); the stamps let the opening prove, file by file,
// that what it renames or deletes is the file the save made or kept.
//
// Names are kept relative to the layout's folder (see NamesInFolder.h), so a
// folder mounted elsewhere after a crash is still recovered, and a name that
// does not plainly stay inside the folder makes the record unusable. The
// last line "Ende" marks a complete record; a record without it was cut off
// while it was written, so no file had been replaced yet.

#include "layoutcore/files/FileOps.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

class CCommitRecord {
public:
    struct Entry {
        std::filesystem::path target;      // the file replaced (or created)
        std::optional<FileStamp> before;   // the target before the save; nothing when it is new
        std::filesystem::path staged;      // its new content, renamed over it
        FileStamp stagedStamp;             // the staged file, complete
        std::filesystem::path backup;      // the old content; empty when the target is new
        std::optional<FileStamp> backupStamp;
    };

    struct Contents {
        enum class State { Complete, CutOff, Unusable } state = State::Unusable;
        std::vector<Entry> entries;  // Complete only
        std::string why;             // Unusable: what was found, in German
    };

    // "<layout>.tavrik-ersetzen"
    static std::filesystem::path PathFor(const std::filesystem::path& layout);

    // Writes the record as a new file (fails when one exists), noted through
    // `note` before it appears, and forces it to the disk. `created` is set
    // as soon as the file is ours. Throws FileError.
    static void Write(FileOps& ops, const std::filesystem::path& file, const std::vector<Entry>& entries,
                      const NoteOwnFile& note, bool& created);

    // The record of the layout in `folder`; never follows a link, never reads
    // more than a record can hold.
    static Contents Read(const std::filesystem::path& file, const std::filesystem::path& folder);
};

}  // namespace tavrik
