#pragma once
// The mark by which a running program shows that a grown copy of a bitmap
// ("\A_F.bmp.001") is in use: a shared lock on the open file, taken before
// the copy has its name and held as long as the copy is the window's. When a
// layout is opened, a copy (on the list of helper files) nobody marks is the
// leftover of a program that ended without saving and is deleted; a marked
// one belongs to another window or another copy of the program working on
// the same layout and stays. The system drops the mark when its process
// ends, however it ends.
//
// Where the system offers no such lock, every copy counts as in use and is
// never deleted at opening.

#include "core/OwnFile.h"

#include <filesystem>
#include <memory>

namespace tavrik {

class CCopyInUse {
public:
    // Marks the file open in `file` (the mark outlives that handle).
    explicit CCopyInUse(OwnFile& file);

    bool Held() const noexcept { return mark_ != nullptr; }

    // Whether some process marks the file (see above). A link, or what
    // cannot be looked at, counts as in use: it is not deleted.
    static bool InUse(const std::filesystem::path& copy);

private:
    std::unique_ptr<OwnFile> mark_;  // a second handle keeps the open file, which the lock belongs to
};

}  // namespace tavrik
