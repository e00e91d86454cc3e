#include "layoutcore/files/CopyInUse.h"

namespace tavrik {

CCopyInUse::CCopyInUse(OwnFile& file)
{
#ifndef _WIN32
    if (!file.Lock(false, false)) mark_ = file.Duplicate();
#else
    (void)file;  // Windows' locks would keep the window from writing its own copy
#endif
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
