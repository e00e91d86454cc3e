#pragma once
// The file operations by which the layout window changes files on disk:
// creating and writing a file, forcing it to the disk, copying, linking,
// renaming and deleting. Everything that writes the landscape bitmaps, the
// layout file and the helper files of a save goes through one FileOps
// object, so that tests can let the n-th operation fail, or end the process
// there, and check that nothing of the user's data was lost.
//
// Every file the program makes for itself is made as core/OwnFile.h says: a
// name that is taken, perhaps by another copy of the program on the same
// folder, is never truncated or reused; the caller picks the next name.
//
// Queries (does a name exist) are not operations in this sense: they change
// nothing and are never made to fail.

#include "core/Errors.h"
#include "core/OwnFile.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavrik {

// A file operation that failed: the number and text of the error report,
// and the system's cause, from which a message names the reason (disk full,
// write-protected, in use). The number follows the cause.
class FileError : public TavrikError {
public:
    FileError(std::error_code cause, std::string description);
    const std::error_code& Cause() const noexcept { return cause_; }

private:
    std::error_code cause_;
};

// A refusal the user can act on (a file changed since the window read it, a
// write-protected file, a name the folder cannot take, another program
// saving): the operation stops before it changes anything, and the user gets
// a plain message naming the file and the way out, never the error report
// (procedure, number) that is kept for real faults. `text` is that message
// after the operation's first line ("Die Anlage wurde NICHT gespeichert. …").
class Refusal : public FileError {
public:
    explicit Refusal(std::string text, std::error_code cause = {}) : FileError(cause, std::move(text)) {}
};

// Notes a file of ours: `name` will hold the file with `stamp`. Called before
// the name appears, so that whatever ends the program, a file of ours under
// that name has been noted (see CHelperFileList).
using NoteOwnFile = std::function<std::error_code(const std::filesystem::path& name, const FileStamp& stamp)>;

// The announcement of a new file that notes it.
OwnFile::Announce AnnounceTo(const NoteOwnFile& note);

// The user and group a file belongs to (the system's numbers).
struct FileOwner {
    std::uint32_t user = 0;
    std::uint32_t group = 0;
    bool operator==(const FileOwner&) const noexcept = default;
};

// The owner of the entry `p` itself (a link's own), of an open file; nothing
// when there is no such entry, and on Windows, where files have no such owner.
std::optional<FileOwner> OwnerOf(const std::filesystem::path& p) noexcept;
std::optional<FileOwner> OwnerOf(const OwnFile& file) noexcept;

// Whether the file belongs to another user than the one the program acts as
// (the effective user). Such a file was not made by this program for this
// user, whatever it says: another user's copy of the program, or anybody
// with access to a shared folder, may have written it.
bool OfAnotherUser(const std::filesystem::path& p) noexcept;
bool OfAnotherUser(const OwnFile& file) noexcept;

class FileOps {
public:
    virtual ~FileOps();

    // Any directory entry of that name (file, folder, link, dangling link).
    virtual bool Exists(const std::filesystem::path& p);

    // A new file for writing (see OwnFile::Create); nothing, with `ec`
    // telling why, when it cannot be made (file_exists: the name is taken).
    virtual std::unique_ptr<OwnFile> Create(const std::filesystem::path& p, std::error_code& ec,
                                            const OwnFile::Announce& announce = {});

    // Forces the file's bytes to the disk through its own handle, so that a
    // rename that commits it never leaves an empty file after a power failure.
    virtual std::error_code Sync(OwnFile& file);
    // Forces a folder's entries (the renames done in it) to the disk.
    virtual std::error_code SyncFolder(const std::filesystem::path& folder);

    // Empties a file of ours and writes `bytes` / adds `bytes` at its end,
    // both forced to the disk.
    virtual std::error_code Overwrite(OwnFile& file, std::string_view bytes);
    virtual std::error_code Append(OwnFile& file, std::string_view bytes);

    // Copies the regular file `from` (an empty one too) to the new file `to`
    // (fails when `to` exists) and forces the copy to the disk. A source that
    // is a folder fails with is_a_directory.
    virtual std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                                 const OwnFile::Announce& announce = {});

    // A second name `to` for the file `from` (a hard link of the entry itself,
    // also of a link); fails when `to` exists or the file system has no such
    // links.
    virtual std::error_code Link(const std::filesystem::path& from, const std::filesystem::path& to);

    // Renames within one file system; an existing `to` is replaced in one
    // step, so the name `to` never goes missing. Links are moved, never
    // followed.
    virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Renames only when `to` does not exist: a file put aside replaces nothing.
    virtual std::error_code MoveAside(const std::filesystem::path& from, const std::filesystem::path& to);

    // Deletes a directory entry that is not a folder (a link goes, not what
    // it names); one that is not there is no error.
    virtual std::error_code Remove(const std::filesystem::path& p);

    // Gives the open file these permission bits, through its own handle.
    virtual std::error_code SetPermissions(OwnFile& file, std::filesystem::perms bits);
    // Gives the open file this owner and group, through its own handle. Only
    // a privileged user may give a file away; anybody may give his own file
    // a group he belongs to. The system may clear set-id bits meanwhile, so
    // permission bits are set after it.
    virtual std::error_code SetOwner(OwnFile& file, const FileOwner& owner);

    // The operations on the real file system.
    static FileOps& Default();

    // Whether this user may write the existing file `p` (the system's own
    // answer, beyond the permission bits: a file of another owner, an access
    // list). A query like Exists, never made to fail.
    virtual bool MayWrite(const std::filesystem::path& p);

    // Whether the folder of the existing entry `p` lets this user rename
    // over it or delete it. In a folder with the sticky bit (mode 1777, like
    // /tmp) only the entry's owner, the folder's owner and a user privileged
    // over the entry's owner may; the write test says yes all the same, and
    // the rename fails only when everything is staged. Worked out from those
    // rules and the process' privileges, never by trying: on Linux an
    // administrator without the capability CAP_FOWNER, or in a user
    // namespace that does not map the entry's owner, is refused too. True
    // when there is no such entry. A query like Exists, never made to fail.
    virtual bool StickyFolderAllows(const std::filesystem::path& p);
};

// Refuses (Refusal, naming the file and the way out) a file the program is
// to replace by a rename that the sticky bit of its folder keeps this user
// from replacing (see FileOps::StickyFolderAllows).
void RequireStickyFolderAllows(FileOps& ops, const std::filesystem::path& target);

// `p` followed by "." and the tag, or by the tag and a number from 2 to
// kLastSiblingNumber (core/HelperFileNames.h): the candidates for a file of ours
// beside `p`. `make` is called with each in turn until it answers anything
// but "exists"; answers the name taken. Throws TavrikError when every
// candidate is taken or `make` fails.
std::filesystem::path MakeSibling(FileOps& ops, const std::filesystem::path& p, std::string_view tag,
                                  const std::function<std::error_code(const std::filesystem::path&)>& make);

// A new file beside `p` (see MakeSibling), opened for writing, noted before
// its name appears when `note` is given.
std::filesystem::path CreateSibling(FileOps& ops, const std::filesystem::path& p, std::string_view tag,
                                    std::unique_ptr<OwnFile>& out, const NoteOwnFile& note = {});

// A second name `to` for `from`: the hard link, else a copy (only of a
// regular file: a link has no content of its own to copy).
std::error_code LinkOrCopy(FileOps& ops, const std::filesystem::path& from, const std::filesystem::path& to,
                           const NoteOwnFile& note = {});

// The system's cause a failure carries: a FileError's, a system error's.
std::error_code CauseOf(const std::exception& e);

// Puts `p`, which is not ours, aside as "<p>.nicht-verwendet" (then 2, 3,
// …), replacing nothing; answers the new name. Throws like MakeSibling.
std::filesystem::path PutAside(FileOps& ops, const std::filesystem::path& p);

// Deletes a helper file of ours; answers "" or the sentence saying that it
// cannot be deleted, and why (kHelperNotRemoved with the file and the cause).
inline constexpr std::string_view kHelperNotRemoved = "Die Hilfsdatei %1 kann nicht gelöscht werden (%2).";
std::string RemoveHelperFile(FileOps& ops, const std::filesystem::path& p);

// The reason of a failed file operation (a FileError, a system error) in the
// user's words, for the sentence "Grund: …" of a message; "" when the system
// gave none of those the user can act on. (The cause itself in a message's
// parentheses: CauseText, core/Errors.h.)
std::string ReasonOf(const std::exception& e);

}  // namespace tavrik
