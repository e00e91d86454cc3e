#pragma once
// The file operations by which the layout window changes files on disk:
// creating and writing a file, flushing it to the disk, copying, renaming and
// deleting. Everything that writes the landscape bitmaps (and the saving of
// the layout file) goes through one FileOps object, so that tests can let the
// n-th operation fail and check that nothing of the user's data was lost.
//
// Queries (does a name exist) are not operations in this sense: they change
// nothing and are never made to fail.

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

namespace tavrik {

class FileOps {
public:
    virtual ~FileOps();

    // Any directory entry of that name (file, folder, link, dangling link).
    virtual bool Exists(const std::filesystem::path& p);

    // A new file for writing, replacing one of that name. A stream that is
    // not good() means it could not be created. The caller closes the file
    // by destroying the stream and checks the stream's state before.
    virtual std::unique_ptr<std::ostream> Create(const std::filesystem::path& p);

    // Forces the file's bytes to the disk, so that a rename that commits it
    // never leaves an empty file after a power failure.
    virtual std::error_code Sync(const std::filesystem::path& p);

    // Copies `from` to the new file `to` (which must not exist) and forces the
    // copy to the disk.
    virtual std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to);

    // Renames within one file system; an existing `to` is replaced.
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

// `p` followed by "." and the tag, or by the tag and a number from 2 on, the
// first of these that does not exist: a name for a file set aside or staged
// beside `p`. Throws TavrikError when all of them are taken.
std::filesystem::path UniqueSibling(FileOps& ops, const std::filesystem::path& p, const char* tag);

}  // namespace tavrik
