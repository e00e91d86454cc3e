#pragma once
// The commit record: a small text file beside the layout ("<layout>.tavrik-
// ersetzen") that says which files a save is about to replace, with the
// names of the staged new files and of the backups of the old ones. It is
// written (and forced to the disk) after every new file and every backup is
// complete and before the first file is replaced, and deleted when every
// file is in place. Found when a layout is opened, it tells the opening how
// to make the set of files whole again (see CSaveRecovery).
//
// Names are kept relative to the record's folder, so a folder moved or
// mounted elsewhere after a crash is still recovered. The last line "Ende"
// marks a complete record; a record without it was cut off while it was
// written, so no file had been replaced yet.

#include "layoutcore/files/FileOps.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

class CCommitRecord {
public:
    struct Entry {
        std::filesystem::path target;  // the file replaced (or created)
        std::filesystem::path staged;  // its new content, renamed over it
        std::filesystem::path backup;  // the old content; empty when the target is new
        std::uintmax_t bytes = 0;      // the new content's size
    };

    // "<layout>.tavrik-ersetzen"
    static std::filesystem::path PathFor(const std::filesystem::path& layout);

    // Writes the record as a new file (fails when one exists) and forces it
    // to the disk. Throws FileError.
    static void Write(FileOps& ops, const std::filesystem::path& file, const std::vector<Entry>& entries);

    // The entries of a complete record; nothing when it cannot be read, is
    // cut off or is no record of this program.
    static std::optional<std::vector<Entry>> Read(const std::filesystem::path& file);
};

}  // namespace tavrik
