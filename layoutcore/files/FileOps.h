#pragma once
// The file operations by which the layout window changes files on disk:
// creating and writing a file, flushing it to the disk, copying, linking,
// renaming and deleting. Everything that writes the landscape bitmaps (and
// the saving of the layout file) goes through one FileOps object, so that
// tests can let the n-th operation fail, or end the process there, and check
// that nothing of the user's data was lost.
//
// Every file the program makes for itself (grown copies, staged files,
// backups, the commit record, the lock) is created exclusively: a name that
// exists already, perhaps made by another copy of the program on the same
// folder, is never truncated or reused; the caller picks the next name.
//
// Queries (does a name exist) are not operations in this sense: they change
// nothing and are never made to fail.

#include "core/Errors.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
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

class FileOps {
public:
    virtual ~FileOps();

    // Any directory entry of that name (file, folder, link, dangling link).
    virtual bool Exists(const std::filesystem::path& p);

    // A new file for writing; fails when the name exists. A stream that is
    // not good() means it could not be created. The caller closes the file
    // by destroying the stream and checks the stream's state before.
    virtual std::unique_ptr<std::ostream> Create(const std::filesystem::path& p);

    // Forces the file's bytes to the disk, so that a rename that commits it
    // never leaves an empty file after a power failure. On a folder, forces
    // its entries (the renames done in it) to the disk.
    virtual std::error_code Sync(const std::filesystem::path& p);

    // Copies `from` to the new file `to` (fails when `to` exists) and forces
    // the copy to the disk.
    virtual std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to);

    // A second name `to` for the file `from` (a hard link); fails when `to`
    // exists or the file system has no such links.
    virtual std::error_code Link(const std::filesystem::path& from, const std::filesystem::path& to);

    // Renames within one file system; an existing `to` is replaced in one
    // step, so the name `to` never goes missing.
    virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Deletes a file; a file that is not there is no error.
    virtual std::error_code Remove(const std::filesystem::path& p);

    // The operations on the real file system.
    static FileOps& Default();

    // Whether this user may write the existing file `p` (the system's own
    // answer, beyond the permission bits: a file of another owner, an access
    // list). A query like Exists, never made to fail.
    virtual bool MayWrite(const std::filesystem::path& p);
};

// `p` followed by "." and the tag, or by the tag and a number from 2 on: the
// candidates for a file of ours beside `p`. `make` is called with each in
// turn until it answers anything but "exists"; answers the name taken.
// Throws TavrikError when every candidate is taken or `make` fails.
std::filesystem::path MakeSibling(FileOps& ops, const std::filesystem::path& p, const char* tag,
                                  const std::function<std::error_code(const std::filesystem::path&)>& make);

// A new file beside `p` (see MakeSibling), opened for writing.
std::filesystem::path CreateSibling(FileOps& ops, const std::filesystem::path& p, const char* tag,
                                    std::unique_ptr<std::ostream>& out);

// A backup of `p` beside it under a new name: a hard link where the file
// system allows one, else a copy forced to the disk. Answers its name.
std::filesystem::path KeepSibling(FileOps& ops, const std::filesystem::path& p, const char* tag);

// A second name `to` for `from`: the hard link, else a copy.
std::error_code LinkOrCopy(FileOps& ops, const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tavrik
