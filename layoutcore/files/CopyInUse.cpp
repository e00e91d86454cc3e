#include "layoutcore/files/CopyInUse.h"

#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tavrik {

CCopyInUse::CCopyInUse(const std::filesystem::path& copy)
{
#ifndef _WIN32
    fd_ = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
#else
    (void)copy;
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
    const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // what cannot be looked at is not deleted
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !free;
#else
    (void)copy;
    return true;
#endif
}

}  // namespace tavrik
