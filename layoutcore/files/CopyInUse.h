#pragma once
// The mark by which a running program shows that a grown copy of a bitmap
// ("\A_F.bmp.001") is in use: a shared lock on the open file, held as long as
// the copy is the window's. When a layout is opened, a copy nobody marks is
// the leftover of a program that ended without saving and is deleted; a
// marked one belongs to another window or another copy of the program
// working on the same layout and stays. The system drops the mark when its
// process ends, however it ends.
//
// Where the system offers no such lock (Windows), every copy counts as in
// use and is never deleted at opening.

#include <filesystem>

namespace tavrik {

class CCopyInUse {
public:
    explicit CCopyInUse(const std::filesystem::path& copy);
    ~CCopyInUse();
    CCopyInUse(CCopyInUse&& other) noexcept;
    CCopyInUse& operator=(CCopyInUse&& other) noexcept;
    CCopyInUse(const CCopyInUse&) = delete;
    CCopyInUse& operator=(const CCopyInUse&) = delete;

    // Whether some process marks the file (see above).
    static bool InUse(const std::filesystem::path& copy);

private:
    int fd_ = -1;
};

}  // namespace tavrik
