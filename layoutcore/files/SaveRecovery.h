#pragma once
// Making a layout's files whole when it is opened after a save was cut off
// (the program crashed, the machine lost power) and clearing away what such
// a save or an ended program left beside them; docs/architecture.md ("Recovery
// at opening") says what is finished, rolled back, put aside or deleted, and
// how each file is proven the program's own. Everything found and done is
// told in the load log.
//
//   CSaveRecovery recovery(ops, layoutPath);
//   recovery.FinishInterruptedSave();    // before the layout file is read
//   recovery.RemoveLeftovers();
//   for (const std::string& note : recovery.TakeNotes()) LogHint(note);

#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/HelperFileList.h"
#include "layoutcore/files/SaveLock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrik {

class CSaveRecovery {
public:
    // Which way a record that allows both is resolved: at opening a save is
    // finished; before a Save As over that name it is undone, since the new
    // save replaces its files anyway.
    enum class Prefer { Finish, Undo };

    // Takes the save lock of `layout` itself when there is work to do.
    CSaveRecovery(FileOps& ops, const std::filesystem::path& layout);
    // Works under the save lock the caller holds, with the caller's list of
    // helper files of that layout (nullptr: its own).
    CSaveRecovery(FileOps& ops, CSaveLock& held, CHelperFileList* list = nullptr);

    void FinishInterruptedSave(Prefer prefer = Prefer::Finish);
    void RemoveLeftovers();

    // A record of ours is left that could not be resolved, or a file under
    // the record's name that cannot be put aside: no save can write its
    // record; or another user's list of helper files that cannot be put
    // aside: no save can note its files.
    bool Unresolved() const noexcept { return !whole_; }

    // What was found and done since the last call, for the load log.
    std::vector<std::string> TakeNotes() { return std::exchange(notes_, {}); }

private:
    struct Entry;
    // Takes the save lock once; false while another save runs (with a note
    // when `helperFilesFound`).
    bool Lock(bool helperFilesFound);
    void Remove(const std::filesystem::path& p);
    // Moves the record aside; `ours`: the helper files' list goes with it.
    void PutAside(const std::filesystem::path& record, const std::string& why, bool ours);
    void Resolve(const std::filesystem::path& record, const std::vector<Entry>& entries, Prefer prefer);
    // Finishes the save (`undo`: rolls it back) file by file.
    bool Replace(const std::vector<Entry>& entries, bool undo);

    FileOps& ops_;
    std::filesystem::path layout_;
    CSaveLock* held_ = nullptr;
    std::optional<CHelperFileList> ownList_;
    CHelperFileList& list_;
    std::optional<CSaveLock> lock_;
    bool lockRefused_ = false;
    bool whole_ = true;  // no record of ours was left that could not be resolved
    std::vector<std::string> notes_;
};

}  // namespace tavrik
