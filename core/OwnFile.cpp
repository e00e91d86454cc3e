/*
 * Gives the program file handles of its own, each with an ostream in front, plus helpers for
 * names, stamps and renames on POSIX and Windows. OwnFile wraps a descriptor, and its Buffer
 * collects writes in 64 KiB blocks and keeps the first write error for Flush, Close and WriteError
 * to report. Create makes only new files and runs the caller's announcement before the file is
 * handed out. OpenExisting opens only regular files, never through a final link. FileStamp records
 * device, file number, size and modification time, so that a handle can be checked against its
 * name.
 */
#include "core/OwnFile.h"

#include "core/Errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {


#ifdef _WIN32
// Device is the volume serial and number the 64-bit file index. The last-write time counts
// 100-nanosecond ticks, so multiplying by 100 gives nanoseconds.
std::optional<FileStamp> StampOfHandle(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
    FileStamp s;
    s.device = info.dwVolumeSerialNumber;
    s.number = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    s.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    s.modifiedNs = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                             info.ftLastWriteTime.dwLowDateTime) *
                   100;
    return s;
}
#else
FileStamp StampFrom(const struct stat& st)
{
    // The seconds and nanoseconds of st_mtim are combined into one nanosecond count.
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
#endif

}  // namespace

// ---------------------------------------------------------------------------

std::string FileStamp::Text() const
{
    // Four decimal fields joined by ':' in the order Parse reads them back, for example
    // "5:17:512:900".
    return std::to_string(device) + ":" + std::to_string(number) + ":" + std::to_string(size) + ":" +
           std::to_string(modifiedNs);
}

std::optional<FileStamp> FileStamp::Parse(std::string_view text)
{
    FileStamp s;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    // a number, then ':' or (the last one) the end
    auto field = [&](auto& value, bool last) {
        // Each field is read with its member's type, so only the signed modifiedNs may carry a
        // '-'.
        const auto r = std::from_chars(p, end, value);
        p = r.ptr;
        return r.ec == std::errc{} && (last ? p == end : p != end && *p++ == ':');
    };
    // A missing ':' or text after the fourth field gives none, so "1:2:3" and "1:2:3:4x" both
    // fail.
    if (!field(s.device, false) || !field(s.number, false) || !field(s.size, false) || !field(s.modifiedNs, true))
        return std::nullopt;
    return s;
}

EntryKind KindOf(const fs::path& p) noexcept
{
    std::error_code ec;
    // symlink_status does not follow a final link, so a link is reported as Link whatever it
    // points to.
    const fs::file_status st = fs::symlink_status(p, ec);
    switch (st.type()) {
    case fs::file_type::not_found:
    case fs::file_type::none: return EntryKind::None;
    case fs::file_type::regular: return EntryKind::File;
    case fs::file_type::directory: return EntryKind::Folder;
    case fs::file_type::symlink: return EntryKind::Link;
    // Devices, pipes and sockets are Other; a status that failed with an error counts as None.
    default: return ec ? EntryKind::None : EntryKind::Other;
    }
}

std::optional<FileStamp> StampOf(const fs::path& p) noexcept
{
#ifndef _WIN32
    // lstat stamps a link itself, not its target.
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
#else
    // Opening the reparse point itself matches lstat, and backup semantics lets folders open. The
    // wide sharing lets others go on reading, writing and deleting meanwhile.
    const HANDLE h = CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileStamp> s = StampOfHandle(h);
    CloseHandle(h);
    return s;
#endif
}

// ---------------------------------------------------------------------------
// The stream buffer in front of the handle: landscape bitmaps reach hundreds
// of megabytes and are written row by row, a few hundred bytes at a time;
// 64 KiB at a time is what the system takes best.

class OwnFile::Buffer final : public std::streambuf {
public:
    // Not cleared: a page of the buffer costs only once it is written to,
    // so the small files (a lock, a list, a record) touch one page.
    explicit Buffer(int fd) : fd_(fd), bytes_(new char[kBufferBytes]) { setp(bytes_.get(), bytes_.get() + kBufferBytes); }

    std::error_code Drain()
    {
        // The put area is reset before writing, so after a failure the bytes are dropped, not
        // retried. Once error_ is set, every later drain discards its bytes and answers that same
        // error.
        const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
        setp(bytes_.get(), bytes_.get() + kBufferBytes);
        if (n > 0 && !error_) Put(bytes_.get(), n);
        return error_;
    }

    std::error_code Error() const noexcept { return error_; }
    void Limit(std::uint64_t bytes) noexcept { limit_ = bytes; }

protected:
    int_type overflow(int_type c) override
    {
        // On error the eof answer makes the ostream set badbit; otherwise the character that did
        // not fit goes first into the emptied buffer.
        if (Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? -1 : 0; }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        // Without a test limit, the base class copies into the buffer and calls overflow whenever
        // it is full.
        if (!limit_) return std::streambuf::xsputn(s, n);
        // a disk that fills up does so while the bytes are written, not later
        if (Drain()) return 0;
        // With a limit, the buffered bytes go first and these then bypass the buffer; a short
        // count makes the ostream set badbit.
        return static_cast<std::streamsize>(Put(s, static_cast<std::size_t>(n)));
    }

private:
    // Writes as much as the test's limit lets through (all without one);
    // answers how much was written.
    std::size_t Put(const char* data, std::size_t n)
    {
        // Example: with a limit of 100 and 150 bytes, 100 are written, the limit drops to 0,
        // error_ becomes no_space_on_device and 100 is answered.
        const std::size_t allowed = limit_ ? static_cast<std::size_t>(std::min<std::uint64_t>(*limit_, n)) : n;
        if ((error_ = Write(data, allowed))) return 0;
        if (limit_) *limit_ -= allowed;
        if (allowed < n) error_ = std::make_error_code(std::errc::no_space_on_device);
        return allowed;
    }

    // All of the bytes at the handle's position, going on after a signal.
    std::error_code Write(const char* data, std::size_t size)
    {
        while (size > 0) {
#ifndef _WIN32
            const ssize_t n = ::write(fd_, data, size);
            // A signal that arrives before any byte is written gives EINTR, and the call is
            // repeated.
            if (n < 0 && errno == EINTR) continue;
#else
            // _write takes an unsigned count and answers an int, so at most 1 GiB goes per call.
            const int n = _write(fd_, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
#endif
            if (n < 0) return LastSystemError();
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return {};
    }

    static constexpr std::size_t kBufferBytes = 64 << 10;
    int fd_;
    std::unique_ptr<char[]> bytes_;
    std::error_code error_;
    std::optional<std::uint64_t> limit_;
};

OwnFile::OwnFile(int fd, fs::path path)
    : std::ostream(nullptr), fd_(fd), path_(std::move(path)), buffer_(std::make_unique<Buffer>(fd))
{
    // rdbuf with a buffer also clears the stream state, which the construction with nullptr had
    // set to badbit.
    rdbuf(buffer_.get());
}

// Errors of the final flush and close are dropped here; Close called first reports them.
OwnFile::~OwnFile() { Close(); }

std::unique_ptr<OwnFile> OwnFile::Create(const fs::path& p, std::error_code& ec, const Announce& announce)
{
    ec.clear();
    // the caller's announcement, its bytes written
    const auto announced = [&announce](OwnFile& f) {
        // The announcement's bytes are flushed to the handle as part of it, so a failed flush
        // counts as a failed announcement.
        const std::error_code e = announce ? announce(f) : std::error_code();
        return e ? e : f.Flush();
    };
#ifndef _WIN32
#ifdef O_TMPFILE
    {
        // Without a name first: what the announcement notes is on the disk
        // before anybody can find the file.
        const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
        // O_TMPFILE makes a file without a name in the folder. Where the file system lacks it,
        // open fails and the plain way below is taken.
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::unique_ptr<OwnFile> f(new OwnFile(fd, p));
            // The unnamed file goes away when f closes on return, so a failed announcement leaves
            // nothing behind.
            if ((ec = announced(*f))) return nullptr;
            const std::string proc = "/proc/self/fd/" + std::to_string(fd);
            // linkat gives the unnamed file the name p. It fails with EEXIST when the name is
            // taken, so an existing file is never replaced.
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, p.c_str(), AT_SYMLINK_FOLLOW) == 0) return f;
            // Only a missing /proc (a bare container) makes the plain way
            // worth trying; any other answer is the answer for the name.
            const int linkError = errno;
            if (linkError != ENOENT || KindOf("/proc/self/fd") == EntryKind::Folder) {
                ec = {linkError, std::generic_category()};
                return nullptr;
            }
            // The system could not give the file its name this way; make it
            // the plain way (the announcement is made again for that file).
        }
    }
#endif
    // O_EXCL refuses any name already in use, a link included.
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ec = LastSystemError();
        return nullptr;
    }
#else
    int fd = -1;
    // _O_BINARY keeps the bytes as they are, _O_NOINHERIT matches O_CLOEXEC, and _SH_DENYNO lets
    // others open the file at once.
    if (_wsopen_s(&fd, p.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        ec = LastSystemError();
        return nullptr;
    }
#endif
    std::unique_ptr<OwnFile> f(new OwnFile(fd, p));
    // made a moment ago by this call: it goes again when its announcement fails
    const auto removeIt = [&] {
        f->Close();
        std::error_code ignored;
        fs::remove(p, ignored);
    };
    try {
        // On this way the file already has its name while the announcement is written, so others
        // may see it part-written; a failure or an exception removes it.
        ec = announced(*f);
    } catch (...) {
        removeIt();
        throw;
    }
    if (ec) {
        removeIt();
        return nullptr;
    }
    return f;
}

std::unique_ptr<OwnFile> OwnFile::OpenExisting(const fs::path& p, std::error_code& ec, Access access)
{
    ec.clear();
#ifndef _WIN32
    // O_NOFOLLOW makes a final link fail with ELOOP, and O_NONBLOCK keeps the open of a named pipe
    // from waiting for its other end.
    const int fd = ::open(p.c_str(), (access == Access::Read ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ec = errno == ELOOP ? std::make_error_code(std::errc::too_many_symbolic_link_levels) : LastSystemError();
        return nullptr;
    }
    struct stat st {};
    // If fstat itself fails, st stays zeroed, is no folder, and the answer is invalid_argument.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::make_error_code(std::errc::invalid_argument);
        ::close(fd);
        return nullptr;
    }
    // a regular file after all: its writes may wait for the disk
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#else
    // Links and folders are refused by name before opening, as KindOf sees them.
    const EntryKind kind = KindOf(p);
    if (kind == EntryKind::Link || kind == EntryKind::Folder) {
        ec = std::make_error_code(kind == EntryKind::Link ? std::errc::too_many_symbolic_link_levels
                                                          : std::errc::is_a_directory);
        return nullptr;
    }
    int fd = -1;
    if (_wsopen_s(&fd, p.c_str(), (access == Access::Read ? _O_RDONLY : _O_RDWR) | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYNO, 0) != 0) {
        ec = LastSystemError();
        return nullptr;
    }
#endif
    return std::unique_ptr<OwnFile>(new OwnFile(fd, p));
}

std::optional<FileStamp> OwnFile::Stamp() const
{
    // A closed file gives none. fstat stamps the opened file even when its name has moved since.
    if (fd_ < 0) return std::nullopt;
#ifndef _WIN32
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    return StampFrom(st);
#else
    return StampOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)));
#endif
}

bool OwnFile::StillNamed() const
{
    const auto mine = Stamp();
    const auto named = StampOf(path_);
    // False when either stamp is missing, as when the name is gone or the handle is closed.
    return mine && named && mine->SameFile(*named);
}

std::error_code OwnFile::Flush()
{
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    // flush drains the buffer through sync. The second Drain returns the kept error even when no
    // new bytes came, and a failbit or badbit left by any earlier failed write keeps the answer at
    // io_error.
    std::ostream::flush();
    if (const std::error_code ec = buffer_->Drain()) return ec;
    return bad() || fail() ? std::make_error_code(std::errc::io_error) : std::error_code();
}

std::error_code OwnFile::Sync()
{
    if (const std::error_code ec = Flush()) return ec;
#ifndef _WIN32
    // Flush only hands the bytes to the system; fsync or _commit waits until they are on the disk.
    if (::fsync(fd_) != 0) return LastSystemError();
#else
    if (_commit(fd_) != 0) return LastSystemError();
#endif
    return {};
}

std::error_code OwnFile::Overwrite(std::string_view bytes, bool sync)
{
    // Buffered bytes are written before the truncation, so they cannot land later at the old
    // position.
    if (const std::error_code ec = Flush()) return ec;
#ifndef _WIN32
    if (::ftruncate(fd_, 0) != 0) return LastSystemError();
#else
    if (_chsize_s(fd_, 0) != 0) return LastSystemError();
#endif
    return Append(bytes, sync);  // the end of the empty file is its start
}

std::error_code OwnFile::Append(std::string_view bytes, bool sync)
{
    if (const std::error_code ec = Flush()) return ec;
#ifndef _WIN32
    if (::lseek(fd_, 0, SEEK_END) < 0) return LastSystemError();
#else
    if (_lseeki64(fd_, 0, SEEK_END) < 0) return LastSystemError();
#endif
    // A short write shows up only as stream state, which the Flush below turns into io_error.
    write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return sync ? Sync() : Flush();
}

std::error_code OwnFile::ReadAll(std::string& out, std::size_t maxBytes) const
{
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
    // Bytes still waiting in the stream buffer are not part of what is read; a Flush first
    // includes them.
    out.clear();
    std::array<char, 1 << 16> chunk;
    // The handle's own position, where the next write goes, stays as it was.
#ifdef _WIN32
    const __int64 keep = _telli64(fd_);
    _lseeki64(fd_, 0, SEEK_SET);
#endif
    for (;;) {
#ifndef _WIN32
        // pread reads at an offset and leaves the handle's position alone; the next offset is the
        // count read so far.
        const ssize_t n = ::pread(fd_, chunk.data(), chunk.size(), static_cast<off_t>(out.size()));
        if (n < 0 && errno == EINTR) continue;
#else
        const int n = _read(fd_, chunk.data(), static_cast<unsigned>(chunk.size()));
#endif
        if (n < 0) return LastSystemError();
        if (n == 0) break;
        // The limit is checked per chunk. With maxBytes 100000, a 131072-byte file fails on its
        // second 65536-byte chunk, and out then holds the first chunk.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return std::make_error_code(std::errc::file_too_large);
        out.append(chunk.data(), static_cast<std::size_t>(n));
    }
#ifdef _WIN32
    _lseeki64(fd_, keep, SEEK_SET);
#endif
    return {};
}

std::error_code OwnFile::Lock(bool exclusive, bool wait)
{
    if (fd_ < 0) return std::make_error_code(std::errc::bad_file_descriptor);
#ifndef _WIN32
    // flock locks the whole file; with LOCK_NB a taken lock gives EWOULDBLOCK, answered as
    // try_again.
    const int op = (exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    while (::flock(fd_, op) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return std::make_error_code(std::errc::resource_unavailable_try_again);
        return LastSystemError();
    }
    return {};
#else
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    OVERLAPPED at{};
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    // The two MAXDWORD halves lock the largest range from offset 0. A taken lock, when not
    // waiting, gives ERROR_LOCK_VIOLATION.
    if (LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &at)) return {};
    return GetLastError() == ERROR_LOCK_VIOLATION ? std::make_error_code(std::errc::resource_unavailable_try_again)
                                                  : std::error_code(static_cast<int>(GetLastError()), std::system_category());
#endif
}

std::unique_ptr<OwnFile> OwnFile::Duplicate() const
{
#ifndef _WIN32
    // The copy has its own buffer and the same path, and shares the file position with the
    // original. A closed file or a failed dup gives null.
    const int fd = fd_ < 0 ? -1 : ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
#else
    const int fd = fd_ < 0 ? -1 : _dup(fd_);
#endif
    return fd < 0 ? nullptr : std::unique_ptr<OwnFile>(new OwnFile(fd, path_));
}

std::error_code OwnFile::WriteError() const noexcept { return buffer_->Error(); }

// From now on writes bypass the buffer and stop at the limit with no_space_on_device.
void OwnFile::LimitBytes(std::uint64_t bytes) noexcept { buffer_->Limit(bytes); }

std::error_code OwnFile::Close()
{
    // A second call answers no error, since fd_ is -1 after the first, so the destructor after an
    // explicit Close does nothing.
    if (fd_ < 0) return {};
    std::error_code ec = Flush();
#ifndef _WIN32
    // The flush error, coming first, is kept over a close error.
    if (::close(fd_) != 0 && !ec) ec = LastSystemError();
#else
    if (_close(fd_) != 0 && !ec) ec = LastSystemError();
#endif
    fd_ = -1;
    if (ec) setstate(std::ios::badbit);
    return ec;
}

// ---------------------------------------------------------------------------

std::error_code SyncFolder(const fs::path& folder) noexcept
{
#ifndef _WIN32
    // fsync on the folder's own handle makes the new names and renames in it last. An empty path
    // means the current folder.
    const fs::path f = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastSystemError();
    std::error_code ec;
    if (::fsync(fd) != 0) ec = LastSystemError();
    ::close(fd);
    return ec;
#else
    (void)folder;  // NTFS writes its directory entries through its journal
    return {};
#endif
}

std::error_code RenameNoReplace(const fs::path& from, const fs::path& to) noexcept
{
#ifndef _WIN32
    // RENAME_NOREPLACE fails with EEXIST when `to` exists. EINVAL or ENOSYS mean the flag or the
    // call is not available.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return LastSystemError();
    // A file system without that kind of rename: a second name, then the
    // first one goes; `to` is never replaced either way.
    if (::link(from.c_str(), to.c_str()) != 0) return LastSystemError();
    // If unlink fails, the file is left under both names and the error is answered.
    if (::unlink(from.c_str()) != 0) return LastSystemError();
    return {};
#else
    // Flags 0 leave out MOVEFILE_REPLACE_EXISTING, so an existing `to` makes the move fail.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
    return {static_cast<int>(GetLastError()), std::system_category()};
#endif
}

bool ReadOwnFile(const fs::path& p, std::size_t maxBytes, std::string& out, std::error_code& ec)
{
    out.clear();
    const std::unique_ptr<OwnFile> f = OwnFile::OpenExisting(p, ec, OwnFile::Access::Read);
    if (!f) return false;
    // a huge file is refused before a byte of it is read
    const std::optional<FileStamp> stamp = f->Stamp();
    // ReadAll still gets maxBytes, since the file may grow between the stamp and the read.
    ec = stamp && stamp->size > maxBytes ? std::make_error_code(std::errc::file_too_large) : f->ReadAll(out, maxBytes);
    return !ec;
}

bool ReachedWithoutLinks(const fs::path& folder, const fs::path& p) noexcept
{
    // lexically_relative compares the texts only. An empty result (different roots) or a leading
    // ".." means p lies outside folder.
    const fs::path rel = p.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") return false;
    fs::path at = folder;
    auto it = rel.begin();
    // Every component but the last must be a real folder, and a link to one fails. Example: folder
    // "/a" and p "/a/b/c/f" check "/a/b" and "/a/b/c", not f.
    for (auto next = std::next(it); next != rel.end(); it = next, ++next) {
        at /= *it;
        if (KindOf(at) != EntryKind::Folder) return false;
    }
    return true;
}

}  // namespace tavrik
