#include "layoutcore/files/CopyInUse.h"

#include "core/OwnFile.h"

#include <utility>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavrik {

CCopyInUse::CCopyInUse(OwnFile& file)
{
#ifndef _WIN32
    // the lock belongs to the open file, which the second handle keeps open
    if (!file.Lock(false, false)) fd_ = file.DuplicateHandle();
#else
    (void)file;  // Windows' locks would keep the window from writing its own copy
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
    std::error_code ec;
    const std::unique_ptr<OwnFile> f = OwnFile::OpenExisting(copy, ec, OwnFile::Access::Read);
    return !f || f->Lock(true, false);  // what cannot be looked at is not deleted
#else
    (void)copy;
    return true;
#endif
}

}  // namespace tavrik
