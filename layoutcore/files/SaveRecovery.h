#pragma once
// Making a layout's files whole when it is opened after a save was cut off
// (the program crashed, the machine lost power) and clearing away what such
// a save or an ended program left beside them. Everything found and done is
// told in the load log.
//
//   CSaveRecovery recovery(ops, layoutPath);
//   recovery.FinishInterruptedSave();    // before the layout file is read
//   ... read the layout, learn its bitmaps ...
//   recovery.RemoveLeftovers(bitmapPaths);
//   for (const std::string& note : recovery.TakeNotes()) LogHint(note);
//
// A commit record beside the layout (see CCommitRecord) means the set of
// files was being replaced. When every new file is whole (staged with the
// recorded size, or already in place with it), the save is finished;
// otherwise, when every old file is still there (in place or as backup), it
// is rolled back. Never half of each: when neither is possible nothing is
// touched and the record stays. A record cut off in writing had replaced
// nothing and goes.
//
// Leftovers are files of ours beside the layout and its bitmaps: staged
// files (".tavrik-neu"), backups (".tavrik-alt"), and grown copies of the
// bitmaps (".001" …) that no running program marks as in use (CCopyInUse).
// None of them is ever used again; they are deleted once the set is whole.
//
// The work is done under the save lock, and only when there is something to
// do, so that opening a layout in a write-protected folder changes nothing.
// While another program saves the layout, nothing is touched.

#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/SaveLock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrik {

class CSaveRecovery {
public:
    CSaveRecovery(FileOps& ops, const std::filesystem::path& layout);

    void FinishInterruptedSave();
    // `bitmaps`: the full paths of the bitmaps the layout names.
    void RemoveLeftovers(const std::vector<std::filesystem::path>& bitmaps);

    // What was found and done since the last call, for the load log.
    std::vector<std::string> TakeNotes() { return std::exchange(notes_, {}); }

private:
    // Takes the save lock once; false (with a note) while another save runs.
    bool Lock();
    void Remove(const std::filesystem::path& p);

    FileOps& ops_;
    std::filesystem::path layout_;
    std::optional<CSaveLock> lock_;
    bool lockRefused_ = false;
    bool whole_ = true;  // no record was left that could not be resolved
    std::vector<std::string> notes_;
};

}  // namespace tavrik
