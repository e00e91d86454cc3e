/*
 * Performs the file operations on the real file system. Writes go through a stream with a 1 MiB
 * buffer. A copy is forced to the disk with fsync, except on Windows. The std::filesystem calls
 * use their error_code forms, so failures come back as values. UniqueSibling probes for a free
 * name beside a file and throws TavrikError when none is left. Default hands out one static
 * instance.
 */
#include "layoutcore/FileOps.h"

#include "core/Errors.h"

#include <fstream>
#include <string>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// A file stream with a large buffer: landscape bitmaps reach hundreds of
// megabytes and are written row by row.
class BufferedFileStream final : public std::ofstream {
public:
    explicit BufferedFileStream(const fs::path& p) : buffer_(std::make_unique<char[]>(kBufferBytes))
    {
        // The buffer is set before open, since a filebuf need not take a new buffer once I/O on a
        // file has begun.
        rdbuf()->pubsetbuf(buffer_.get(), kBufferBytes);
        open(p, std::ios::binary | std::ios::trunc);
    }
    ~BufferedFileStream() override { close(); }  // before the buffer goes

private:
    static constexpr std::streamsize kBufferBytes = 1 << 20;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace

FileOps::~FileOps() = default;

bool FileOps::Exists(const fs::path& p)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling link counts as existing. On an error
    // the status is not_found and the answer is false.
    return fs::exists(fs::symlink_status(p, ec));
}

std::unique_ptr<std::ostream> FileOps::Create(const fs::path& p)
{
    return std::make_unique<BufferedFileStream>(p);
}

std::error_code FileOps::Sync(const fs::path& p)
{
#ifndef _WIN32
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code ec;
    // The descriptor is closed whether fsync failed or not, and the fsync error is the one
    // returned.
    if (::fsync(fd) != 0) ec = {errno, std::generic_category()};
    ::close(fd);
    return ec;
#else
    (void)p;
    return {};
#endif
}

std::error_code FileOps::Copy(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // With copy_options::none an existing `to` is an error and is not overwritten.
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (!ec) ec = Sync(to);
    return ec;
}

std::error_code FileOps::Rename(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

std::error_code FileOps::Remove(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
    return ec;
}

bool FileOps::MayWrite(const fs::path& p)
{
#ifndef _WIN32
    return ::access(p.c_str(), W_OK) == 0;
#else
    (void)p;  // the read-only attribute shows in the permission bits
    return true;
#endif
}

FileOps& FileOps::Default()
{
    static FileOps ops;
    return ops;
}

fs::path UniqueSibling(FileOps& ops, const fs::path& p, const char* tag)
{
    for (int n = 1; n <= 9999; ++n) {
        fs::path candidate = p;
        candidate += ".";
        candidate += tag;
        // For p = a.bmp and tag tmp the candidates are a.bmp.tmp, a.bmp.tmp2, a.bmp.tmp3 and so on
        // up to a.bmp.tmp9999.
        if (n > 1) candidate += std::to_string(n);
        if (!ops.Exists(candidate)) return candidate;
    }
    throw TavrikError(err::PathFileAccess, "Neben " + p.string() + " ist kein Name für eine Hilfsdatei mehr frei.");
}

}  // namespace tavrik
