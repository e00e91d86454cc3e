#include "layoutcore/files/FileOps.h"

#include "core/FormatMsg.h"
#include "core/HelperFileNames.h"
#include "core/Messages.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <exception>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif
#else
#include <cstdio>
#include <fstream>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {

int NumberFor(const std::error_code& ec)
{
    if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large) return err::DiskFull;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system)
        return err::PermissionDenied;
    return err::PathFileAccess;
}


#ifndef _WIN32
FileOwner OwnerFrom(const struct stat& st)
{
    return FileOwner{static_cast<std::uint32_t>(st.st_uid), static_cast<std::uint32_t>(st.st_gid)};
}

#ifdef __linux__
// Whether the process holds the capability `cap` in its effective set.
bool HasCapability(int cap)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    return ((data[cap / 32].effective >> (cap % 32)) & 1u) != 0;
}

// Whether the id is one the process' user namespace maps ("/proc/self/uid_map":
// per line the first id inside, the first outside and how many). An id it
// does not map shows as the overflow id and grants no privilege over the
// file. Without the file (no /proc) the process counts as in the first
// namespace, which maps every id.
bool Mapped(const char* mapFile, std::uint32_t id)
{
    std::ifstream in(mapFile);
    if (!in) return true;
    std::string line;
    while (std::getline(in, line)) {
        std::uint64_t numbers[3] = {};
        const char* p = line.data();
        const char* end = line.data() + line.size();
        bool read = true;
        for (std::uint64_t& n : numbers) {
            while (p != end && *p == ' ') ++p;
            const auto r = std::from_chars(p, end, n);
            if (r.ec != std::errc{}) read = false;
            p = r.ptr;
        }
        if (read && id >= numbers[0] && id - numbers[0] < numbers[2]) return true;
    }
    return false;
}
#endif

// Whether the process may act on the file as its owner may (in a sticky
// folder: rename over it, delete it) without being its owner.
bool PrivilegedOver(const struct stat& st)
{
#ifdef __linux__
    constexpr int kCapFowner = 3;  // CAP_FOWNER
    return HasCapability(kCapFowner) && Mapped("/proc/self/uid_map", static_cast<std::uint32_t>(st.st_uid)) &&
           Mapped("/proc/self/gid_map", static_cast<std::uint32_t>(st.st_gid));
#else
    (void)st;
    return ::geteuid() == 0;
#endif
}
#endif

}  // namespace

std::optional<FileOwner> OwnerOf(const fs::path& p) noexcept
{
#ifndef _WIN32
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
    return OwnerFrom(st);
#else
    (void)p;
    return std::nullopt;
#endif
}

std::optional<FileOwner> OwnerOf(const OwnFile& file) noexcept
{
#ifndef _WIN32
    struct stat st {};
    if (file.Handle() < 0 || ::fstat(file.Handle(), &st) != 0) return std::nullopt;
    return OwnerFrom(st);
#else
    (void)file;
    return std::nullopt;
#endif
}

namespace {

bool OtherThanMe(const std::optional<FileOwner>& owner)
{
#ifndef _WIN32
    return owner && owner->user != static_cast<std::uint32_t>(::geteuid());
#else
    (void)owner;
    return false;
#endif
}

}  // namespace

bool OfAnotherUser(const fs::path& p) noexcept { return OtherThanMe(OwnerOf(p)); }

bool OfAnotherUser(const OwnFile& file) noexcept { return OtherThanMe(OwnerOf(file)); }

FileError::FileError(std::error_code cause, std::string description)
    : TavrikError(NumberFor(cause), std::move(description)), cause_(cause)
{
}

std::error_code CauseOf(const std::exception& e)
{
    if (const auto* fileError = dynamic_cast<const FileError*>(&e)) return fileError->Cause();
    if (const auto* systemError = dynamic_cast<const std::system_error*>(&e)) return systemError->code();
    return {};
}

std::string ReasonOf(const std::exception& e)
{
    const std::error_code cause = CauseOf(e);
    // the number a cause gives a FileError (also for a system error)
    const int number = cause ? NumberFor(cause) : ErrorNumberOf(e);
    if (number == err::DiskFull) return "Der Datenträger ist voll.";
    if (number == err::PermissionDenied) return "Der Ordner oder die Datei ist schreibgeschützt.";
    if (cause == std::errc::device_or_resource_busy || cause == std::errc::text_file_busy)
        return "Die Datei wird gerade von einem anderen Programm benutzt.";
    if (cause == std::errc::filename_too_long) return "Der Dateiname ist zu lang.";
    return {};
}

OwnFile::Announce AnnounceTo(const NoteOwnFile& note)
{
    if (!note) return {};
    return [note](OwnFile& f) -> std::error_code {
        const std::optional<FileStamp> stamp = f.Stamp();
        if (!stamp) return std::make_error_code(std::errc::io_error);
        return note(f.Path(), *stamp);
    };
}

FileOps::~FileOps() = default;

bool FileOps::Exists(const fs::path& p) { return KindOf(p) != EntryKind::None; }

std::unique_ptr<OwnFile> FileOps::Create(const fs::path& p, std::error_code& ec, const OwnFile::Announce& announce)
{
    return OwnFile::Create(p, ec, announce);
}

std::error_code FileOps::Sync(OwnFile& file) { return file.Sync(); }

std::error_code FileOps::SyncFolder(const fs::path& folder) { return tavrik::SyncFolder(folder); }

std::error_code FileOps::Overwrite(OwnFile& file, std::string_view bytes) { return file.Overwrite(bytes); }

std::error_code FileOps::Append(OwnFile& file, std::string_view bytes) { return file.Append(bytes); }

std::error_code FileOps::Copy(const fs::path& from, const fs::path& to, const OwnFile::Announce& announce)
{
    // The source may be the user's bitmap reached through a link; it is only
    // read. A pipe or a device must neither stop nor feed the program.
#ifndef _WIN32
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return LastSystemError();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeIn{in};
    struct stat st {};
    if (::fstat(in, &st) != 0) return LastSystemError();
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
#else
    if (KindOf(from) == EntryKind::Folder) return std::make_error_code(std::errc::is_a_directory);
    std::ifstream in(from, std::ios::binary);
    if (!in) return LastSystemError();
#endif
    std::error_code ec;
    std::unique_ptr<OwnFile> out = Create(to, ec, announce);
    if (!out) return ec;
    std::array<char, 1 << 16> chunk;
    for (;;) {
#ifndef _WIN32
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ec = LastSystemError();
#else
        in.read(chunk.data(), chunk.size());
        const std::streamsize n = in.bad() ? -1 : in.gcount();
        if (n < 0) ec = std::make_error_code(std::errc::io_error);
#endif
        if (n <= 0) break;  // the end, also of an empty file
        out->write(chunk.data(), n);
        if (!*out) {
            ec = out->WriteError() ? out->WriteError() : std::make_error_code(std::errc::io_error);
            break;
        }
    }
    if (!ec) ec = Sync(*out);
    // a copy cut short goes again: this call made it
    const bool named = out->StillNamed();
    const std::error_code closed = out->Close();
    if (!ec) ec = closed;
    std::error_code ignored;
    if (ec && named) fs::remove(to, ignored);
    return ec;
}

std::error_code FileOps::Link(const fs::path& from, const fs::path& to)
{
#ifndef _WIN32
    // link(2) gives a link a second name, never the file it names
    if (::link(from.c_str(), to.c_str()) != 0) return LastSystemError();
    return {};
#else
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    return ec;
#endif
}

std::error_code FileOps::Rename(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

std::error_code FileOps::MoveAside(const fs::path& from, const fs::path& to) { return RenameNoReplace(from, to); }

std::error_code FileOps::Remove(const fs::path& p)
{
#ifndef _WIN32
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) return LastSystemError();
    return {};
#else
    if (KindOf(p) == EntryKind::Folder) return std::make_error_code(std::errc::is_a_directory);
    std::error_code ec;
    fs::remove(p, ec);
    return ec;
#endif
}

std::error_code FileOps::SetPermissions(OwnFile& file, fs::perms bits)
{
#ifndef _WIN32
    if (::fchmod(file.Handle(), static_cast<mode_t>(bits & fs::perms::mask)) != 0) return LastSystemError();
    return {};
#else
    std::error_code ec;  // the read-only attribute, the one bit Windows keeps
    fs::permissions(file.Path(), bits, ec);
    return ec;
#endif
}

std::error_code FileOps::SetOwner(OwnFile& file, const FileOwner& owner)
{
#ifndef _WIN32
    if (::fchown(file.Handle(), static_cast<uid_t>(owner.user), static_cast<gid_t>(owner.group)) != 0) return LastSystemError();
    return {};
#else
    (void)file;
    (void)owner;
    return std::make_error_code(std::errc::operation_not_supported);
#endif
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

bool FileOps::StickyFolderAllows(const fs::path& p)
{
#ifndef _WIN32
    struct stat entry {}, folder {};
    if (::lstat(p.c_str(), &entry) != 0) return true;  // nothing to replace
    const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    // a folder that cannot be looked at leaves the answer to the rename
    if (::stat(parent.c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
    const uid_t me = ::geteuid();
    return entry.st_uid == me || folder.st_uid == me || PrivilegedOver(entry);
#else
    (void)p;  // no such bit
    return true;
#endif
}

void RequireStickyFolderAllows(FileOps& ops, const fs::path& target)
{
    if (ops.StickyFolderAllows(target)) return;
    throw Refusal(FormatMsg("Die Datei %1 gehört einem anderen Benutzer, und ihr Ordner erlaubt nur ihrem Besitzer "
                            "und dem des Ordners, sie zu ersetzen. Bitten Sie einen der beiden, Ihnen die Datei zu "
                            "überlassen.%n%2",
                            {target.string(), KeepChangesWayOut()}),
                  std::make_error_code(std::errc::operation_not_permitted));
}

FileOps& FileOps::Default()
{
    static FileOps ops;
    return ops;
}

fs::path MakeSibling(FileOps& ops, const fs::path& p, std::string_view tag,
                     const std::function<std::error_code(const fs::path&)>& make)
{
    for (int n = 1; n <= kLastSiblingNumber; ++n) {
        const fs::path candidate = SiblingPath(p, tag, n);
        if (ops.Exists(candidate)) continue;
        const std::error_code ec = make(candidate);
        if (!ec) return candidate;
        if (ec != std::errc::file_exists)
            throw FileError(ec, FormatMsg("Die Datei %1 kann nicht angelegt werden (%2).",
                                          {candidate.string(), CauseText(ec)}));
    }
    throw TavrikError(err::PathFileAccess, "Neben " + p.string() + " ist kein Name für eine Hilfsdatei mehr frei.");
}

fs::path CreateSibling(FileOps& ops, const fs::path& p, std::string_view tag, std::unique_ptr<OwnFile>& out,
                       const NoteOwnFile& note)
{
    const OwnFile::Announce announce = AnnounceTo(note);
    return MakeSibling(ops, p, tag, [&](const fs::path& candidate) -> std::error_code {
        std::error_code ec;
        out = ops.Create(candidate, ec, announce);
        return out ? std::error_code() : ec;
    });
}

std::error_code LinkOrCopy(FileOps& ops, const fs::path& from, const fs::path& to, const NoteOwnFile& note)
{
    const std::optional<FileStamp> stamp = StampOf(from);
    if (!stamp) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (ops.Exists(to)) return std::make_error_code(std::errc::file_exists);
    // the second name of the same file is noted before it appears
    if (note)
        if (std::error_code ec = note(to, *stamp)) return ec;
    std::error_code ec = ops.Link(from, to);
    if (!ec || ec == std::errc::file_exists) return ec;
    // No hard links here (a FAT stick, some shares): a copy does the same
    // job, but only for a file; such a file system has no links anyway.
    if (KindOf(from) != EntryKind::File) return ec;
    return ops.Copy(from, to, AnnounceTo(note));
}

fs::path PutAside(FileOps& ops, const fs::path& p)
{
    return MakeSibling(ops, p, kAsideTag, [&](const fs::path& candidate) { return ops.MoveAside(p, candidate); });
}

std::string RemoveHelperFile(FileOps& ops, const fs::path& p)
{
    const std::error_code ec = ops.Remove(p);
    return ec ? FormatMsg(kHelperNotRemoved, {p.string(), CauseText(ec)}) : std::string();
}

}  // namespace tavrik
