#pragma once
// The lock a save holds beside the layout ("<layout>.tavrik-sperre") so that
// two copies of the program (two users on one share) never save one layout
// at the same time and mix their files. The lock file is created exclusively
// and names its holder ("<process id> <computer>"); it is deleted when the
// lock is dropped. A lock whose process is gone (same computer, no such
// process, or this very process, which holds no lock outside a save) is
// taken over. A lock of another computer, or one that cannot be read, is
// respected: the user is told which file to delete when no save is running.

#include "layoutcore/files/FileOps.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tavrik {

class CSaveLock {
public:
    // "<layout>.tavrik-sperre"
    static std::filesystem::path PathFor(const std::filesystem::path& layout);

    // Takes the lock of `layout`. Throws FileError (cause: device or
    // resource busy) naming the holder when another save holds it.
    CSaveLock(FileOps& ops, const std::filesystem::path& layout);
    ~CSaveLock();
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    // "<process id> <computer>" of this process.
    static std::string Holder();

private:
    bool TryCreate();
    // Whether the holder written in the lock has gone.
    static bool Stale(const std::string& content);

    FileOps& ops_;
    std::filesystem::path file_;
};

}  // namespace tavrik
