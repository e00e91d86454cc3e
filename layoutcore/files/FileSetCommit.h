#pragma once
// Replacing a set of files (a layout and its landscape bitmaps) by staged new
// ones so that a crash at any moment leaves the whole old or the whole new
// set under the users' names, never a name missing and never both halves:
//
//   CFileSetCommit set(ops, CCommitRecord::PathFor(layout), &helperFiles);
//   set.Add(bitmapTarget, stagedBitmap, keepStaged);   // every file, layout last
//   set.Add(layout, stagedLayout, false);
//   set.Commit();   // throws after putting every old file back
//   set.Finish();   // the record and the backups are deleted
//
// Commit keeps each existing target as a backup first (a hard link, else a
// copy), gives the staged file the target's permission bits, writes the
// commit record (when a record name is given) with the stamps of every
// staged file, backup and replaced target, and only then renames each
// staged file over its target: one step per file, the name never absent.
// Every file it makes (backups, the record) is noted on the list of helper
// files before it appears. A record name that is taken is no record of this
// save: the commit fails and that file stays as it is.
// Then the folders are forced to the disk. A failure before the first rename
// deletes the backups; a failure after it renames the backups back. A staged
// file marked `keepStaged` (a grown copy the window goes on using) gets its
// name back when its target is put back. When putting back fails, the record
// stays, so that the next opening of the layout finishes the job.

#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/HelperFileList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavrik {

class CFileSetCommit {
public:
    // `list`: where the files this commit makes are noted; nullptr for none.
    CFileSetCommit(FileOps& ops, std::filesystem::path record, CHelperFileList* list);
    CFileSetCommit(const CFileSetCommit&) = delete;
    CFileSetCommit& operator=(const CFileSetCommit&) = delete;

    void Add(std::filesystem::path target, std::filesystem::path staged, bool keepStaged);

    // Throws FileError or TavrikError; every old file is then back in place
    // unless WholeAfterFailure() says otherwise.
    void Commit();
    // Whether the failed Commit put every old file back.
    bool WholeAfterFailure() const noexcept { return whole_; }

    // Deletes the record and the backups; answers what could not be deleted
    // (the save counts all the same: every file is in place).
    std::vector<std::string> Finish();

private:
    struct Item {
        std::filesystem::path target, staged, backup;
        bool keepStaged = false;
        bool placed = false;
    };
    // Puts every old file back; answers the cause of the first failure.
    std::error_code Undo(std::vector<std::string>& problems);
    void SyncFolders();

    NoteOwnFile Noter() const;

    FileOps& ops_;
    std::filesystem::path record_;
    CHelperFileList* list_;
    std::vector<Item> items_;
    bool recordWritten_ = false;  // the record is a file this commit made
    bool whole_ = true;
};

}  // namespace tavrik
