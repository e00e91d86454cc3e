#pragma once
// Files the program makes for itself (staged copies, backups, records, the
// save lock, the group file's temporary), done so that nobody else's file is
// ever touched by them:
//  - a new file is created exclusively and never through a link (an existing
//    name, a link or a dangling link at that name make the creation fail),
//    and it is written and forced to the disk through the handle that created
//    it, never opened again by name, so that a link swapped in meanwhile
//    cannot redirect the bytes;
//  - its stamp (device, file number, size, modification time) identifies it
//    later: a file found under one of our names is ours only when its stamp
//    is the one we noted; the stamp cannot be known before the file exists
//    on this disk, so a note written by somebody else never matches;
//  - where the system allows (Linux' O_TMPFILE), the file exists without a
//    name first: whatever the caller notes about it is on the disk before the
//    name appears, so a crash never leaves a file of ours nobody noted.
// Reads of files the program made (records, lists, locks) go through
// ReadOwnFile, which refuses links, folders, devices and oversized files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace tavrik {

// What identifies one file on one disk, and its content's size and last
// change. A hard link has the stamp of its file; a rename keeps it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t number = 0;  // the inode (the file index on Windows)
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool SameFile(const FileStamp& o) const noexcept { return device == o.device && number == o.number; }
    // The same file, its content unchanged since the stamp was taken.
    bool operator==(const FileStamp& o) const noexcept = default;

    // "device:number:size:modified", decimal
    std::string Text() const;
    static std::optional<FileStamp> Parse(std::string_view text);
};

// What a name in a folder is, without following a link at that name.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind KindOf(const std::filesystem::path& p) noexcept;

// The stamp of the entry `p` itself (a link's own stamp); nothing when there
// is no such entry.
std::optional<FileStamp> StampOf(const std::filesystem::path& p) noexcept;

// A buffered output stream on a file handle the program created.
class OwnFile final : public std::ostream {
public:
    // Called with the new file before its name appears, where the system
    // allows it (else right after it was created): the caller notes the
    // file's stamp, may take a lock on it or write its first bytes. An error
    // answered (or thrown, which goes on to the caller) makes the creation
    // fail and leaves no file.
    using Announce = std::function<std::error_code(OwnFile&)>;

    // Creates `p` exclusively for writing (and reading back, as a list of
    // ours is). Fails with file_exists when the name is taken by anything
    // (also a link or a dangling link).
    static std::unique_ptr<OwnFile> Create(const std::filesystem::path& p, std::error_code& ec,
                                           const Announce& announce = {});
    // Opens an existing regular file of ours for reading and writing (or
    // only reading), never through a link and never waiting on a pipe put
    // there. Fails with too_many_symbolic_link_levels for a link,
    // is_a_directory for a folder, and invalid_argument for other kinds.
    enum class Access { Read, ReadWrite };
    static std::unique_ptr<OwnFile> OpenExisting(const std::filesystem::path& p, std::error_code& ec,
                                                 Access access = Access::ReadWrite);

    ~OwnFile() override;
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    int Handle() const noexcept { return fd_; }
    // The stamp of the open file, now.
    std::optional<FileStamp> Stamp() const;
    // Whether the name still leads to this very file (a lock or a list that
    // somebody deleted and made anew is another file under the same name).
    bool StillNamed() const;

    // The buffered bytes to the file / and then to the disk.
    std::error_code Flush();
    std::error_code Sync();
    // Empties the file and writes `bytes` from its start, forced to the disk
    // unless `sync` is false.
    std::error_code Overwrite(std::string_view bytes, bool sync = true);
    // Writes `bytes` at the file's end, forced to the disk unless `sync` is false.
    std::error_code Append(std::string_view bytes, bool sync = true);
    // The whole content, read from the start (at most `maxBytes`).
    std::error_code ReadAll(std::string& out, std::size_t maxBytes) const;

    // An advisory lock on the open file, dropped with the handle however the
    // process ends. `wait` false: fails at once (resource_unavailable_try_again)
    // when another handle holds a conflicting one.
    std::error_code Lock(bool exclusive, bool wait);
    // A second handle on the same open file, for a lock that outlives this
    // object; nothing when it cannot be made.
    std::unique_ptr<OwnFile> Duplicate() const;

    // The system's cause of the first failed write, for the message.
    std::error_code WriteError() const noexcept;
    // For tests: the disk fills up after `bytes` more bytes.
    void LimitBytes(std::uint64_t bytes) noexcept;

    std::error_code Close();

private:
    class Buffer;
    OwnFile(int fd, std::filesystem::path path);

    int fd_ = -1;
    std::filesystem::path path_;
    std::unique_ptr<Buffer> buffer_;
};

// Forces the entries of a folder (the renames done in it) to the disk.
std::error_code SyncFolder(const std::filesystem::path& folder) noexcept;

// Renames `from` to `to` only when `to` does not exist (file_exists else):
// used to move a file aside without replacing anything.
std::error_code RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) noexcept;

// The content of a regular file, read without following a link at its name;
// refuses folders, devices, pipes and files larger than `maxBytes`
// (file_too_large).
bool ReadOwnFile(const std::filesystem::path& p, std::size_t maxBytes, std::string& out, std::error_code& ec);

// Whether `p`, a path below `folder`, reaches its last component only
// through real folders: no component between `folder` and the last one is a
// link (the last one itself may be anything).
bool ReachedWithoutLinks(const std::filesystem::path& folder, const std::filesystem::path& p) noexcept;

}  // namespace tavrik
