#include "layoutcore/files/CopyInUse.h"

#include "core/OwnFile.h"

#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavrik {

CCopyInUse::CCopyInUse(const OwnFile& file)
{
#ifndef _WIN32
    fd_ = file.DuplicateHandle();
    if (fd_ >= 0 && ::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
#else
    (void)file;
#endif
}

CCopyInUse::~CCopyInUse()
{
#ifndef _WIN32
    if (fd_ >= 0) ::close(fd_);
#endif
}

CCopyInUse::CCopyInUse(CCopyInUse&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

CCopyInUse& CCopyInUse::operator=(CCopyInUse&& other) noexcept
{
    if (this != &other) {
        CCopyInUse gone(std::move(*this));
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool CCopyInUse::InUse(const std::filesystem::path& copy)
{
#ifndef _WIN32
    const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;  // what cannot be looked at is not deleted
    struct stat st {};
    bool free = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !free;
#else
    (void)copy;
    return true;
#endif
}

}  // namespace tavrik
