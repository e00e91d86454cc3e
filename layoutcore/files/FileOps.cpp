#include "layoutcore/files/FileOps.h"

#include "core/FormatMsg.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#ifndef _WIN32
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
        rdbuf()->pubsetbuf(buffer_.get(), kBufferBytes);
        // The name was just made ours (exclusively), so opening it for
        // writing truncates nothing of anyone else's.
        if (MakeNew(p)) open(p, std::ios::binary | std::ios::out);
        else setstate(std::ios::failbit);
    }
    ~BufferedFileStream() override { close(); }  // before the buffer goes

private:
    static bool MakeNew(const fs::path& p)
    {
#ifdef _WIN32
        std::FILE* f = _wfopen(p.c_str(), L"wbx");
#else
        std::FILE* f = std::fopen(p.c_str(), "wbx");
#endif
        if (!f) return false;
        return std::fclose(f) == 0;
    }

    static constexpr std::streamsize kBufferBytes = 1 << 20;
    std::unique_ptr<char[]> buffer_;
};

int NumberFor(const std::error_code& ec)
{
    if (ec == std::errc::no_space_on_device) return err::DiskFull;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        return err::PermissionDenied;
    return err::PathFileAccess;
}

std::error_code LastError() { return {errno ? errno : EIO, std::generic_category()}; }

}  // namespace

FileError::FileError(std::error_code cause, std::string description)
    : TavrikError(NumberFor(cause), std::move(description)), cause_(cause)
{
}

FileOps::~FileOps() = default;

bool FileOps::Exists(const fs::path& p)
{
    std::error_code ec;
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
    if (fd < 0) return LastError();
    std::error_code ec;
    if (::fsync(fd) != 0) ec = LastError();
    ::close(fd);
    return ec;
#else
    (void)p;
    return {};
#endif
}

std::error_code FileOps::Copy(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) return LastError();
    {
        BufferedFileStream out(to);
        if (!out) return Exists(to) ? std::make_error_code(std::errc::file_exists) : LastError();
        out << in.rdbuf();
        out.flush();
        if (!out) return LastError();
        if (in.bad()) return std::make_error_code(std::errc::io_error);
    }
    return Sync(to);
}

std::error_code FileOps::Link(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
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

fs::path MakeSibling(FileOps& ops, const fs::path& p, const char* tag,
                     const std::function<std::error_code(const fs::path&)>& make)
{
    for (int n = 1; n <= 9999; ++n) {
        fs::path candidate = p;
        candidate += ".";
        candidate += tag;
        if (n > 1) candidate += std::to_string(n);
        if (ops.Exists(candidate)) continue;
        const std::error_code ec = make(candidate);
        if (!ec) return candidate;
        if (ec != std::errc::file_exists)
            throw FileError(ec, FormatMsg("Die Datei %1 kann nicht angelegt werden (%2).",
                                          {candidate.string(), ec.message()}));
    }
    throw TavrikError(err::PathFileAccess, "Neben " + p.string() + " ist kein Name für eine Hilfsdatei mehr frei.");
}

fs::path CreateSibling(FileOps& ops, const fs::path& p, const char* tag, std::unique_ptr<std::ostream>& out)
{
    return MakeSibling(ops, p, tag, [&](const fs::path& candidate) -> std::error_code {
        errno = 0;
        out = ops.Create(candidate);
        if (out && *out) return {};
        const std::error_code ec = LastError();
        out.reset();
        return ops.Exists(candidate) ? std::make_error_code(std::errc::file_exists) : ec;
    });
}

std::error_code LinkOrCopy(FileOps& ops, const fs::path& from, const fs::path& to)
{
    std::error_code ec = ops.Link(from, to);
    if (!ec || ec == std::errc::file_exists) return ec;
    // no hard links here (a FAT stick, some shares): a copy does the same job
    return ops.Copy(from, to);
}

fs::path KeepSibling(FileOps& ops, const fs::path& p, const char* tag)
{
    return MakeSibling(ops, p, tag, [&](const fs::path& candidate) {
        std::error_code ec = LinkOrCopy(ops, p, candidate);
        if (ec && ec != std::errc::file_exists) ops.Remove(candidate);  // a copy cut short
        return ec;
    });
}

}  // namespace tavrik
