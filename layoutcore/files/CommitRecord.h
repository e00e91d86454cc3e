#pragma once
// The commit record "<layout>.tavrik-ersetzen": which files a save is about
// to replace, with its staged new files, the backups of the old ones and the
// stamp of each (core/OwnFile.h); written and forced to the disk before the
// first file is replaced, deleted when every file is in place. Its part in a
// save and in the opening's recovery: docs/architecture.md ("Saving a layout").
//
// Names are kept relative to the layout's folder (NamesInFolder.h), so a
// folder mounted elsewhere after a crash is still recovered. The last line
// "Ende" marks a complete record; without it the record was cut off while it
// was written, so no file had been replaced yet.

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
