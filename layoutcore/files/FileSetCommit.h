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
// Backups, owner and permission bits, the record (when a name is given),
// then one rename per file, and what a failure leaves: docs/architecture.md,
// "Saving a layout", step 5. Every file the commit makes is noted on the list of
// helper files before it appears. When putting back fails, the record
// stays, so that the next opening of the layout finishes the job.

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

    // `keepStaged`: a grown copy the window goes on using, which gets its
    // name back when its target is put back.
    void Add(std::filesystem::path target, std::filesystem::path staged, bool keepStaged);

    // Throws FileError or TavrikError; every old file is then back in place
    // unless WholeAfterFailure() says otherwise.
    void Commit();
    // Whether the failed Commit put every old file back (also when a backup
    // or the record could not be deleted: that the message names, it loses
    // nothing).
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

    FileOps& ops_;
    std::filesystem::path record_;
    NoteOwnFile note_;  // notes on the list; nothing without one
    std::vector<Item> items_;
    bool recordWritten_ = false;  // the record is a file this commit made
    bool whole_ = true;
};

}  // namespace tavrik
