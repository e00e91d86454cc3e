#pragma once
// The lock a save holds beside the layout ("<layout>.tavrik-sperre") so that
// two copies of the program (two users on one share) never save one layout
// at the same time and mix their files; the opening's recovery takes the
// same lock before it changes anything.
//
// Whether a lock is held is the system's answer, not the file's text; the
// text ("<process id> <computer>" and a line break) names the holder, and
// is respected where the system's lock may not reach (another computer):
// docs/architecture.md, "Saving a layout", step 2. On a file system without
// such locks, a lock file is taken over only when its text names a process
// of this computer that has ended. A folder or a link under the lock's name
// is not ours: the save is refused with a message naming it. A lock file of
// another user (or one this user may not write) is locked through a handle
// for reading; its text and the file stay as they are.

#include "layoutcore/files/FileOps.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace tavrik {

class CSaveLock {
public:
    // "<layout>.tavrik-sperre"
    static std::filesystem::path PathFor(const std::filesystem::path& layout);

    // Takes the lock of `layout`, waiting up to `patience` while another
    // program holds it. Throws FileError (cause: device or resource busy)
    // naming the holder when another save holds it, and FileError naming
    // the file when the lock's name is taken by something else; Refusal when
    // a lock file that is not this user's cannot serve as the lock.
    CSaveLock(FileOps& ops, const std::filesystem::path& layout,
              std::chrono::milliseconds patience = std::chrono::milliseconds(0));
    // Deletes the lock file (this user's) while still holding it, then lets go.
    ~CSaveLock();
    CSaveLock(const CSaveLock&) = delete;
    CSaveLock& operator=(const CSaveLock&) = delete;

    const std::filesystem::path& Layout() const noexcept { return layout_; }

private:
    FileOps& ops_;
    std::filesystem::path layout_, file_;
    std::unique_ptr<OwnFile> handle_;
    bool own_ = false;  // the lock file is this user's to write and delete
};

}  // namespace tavrik
