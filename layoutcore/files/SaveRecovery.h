#pragma once
// Making a layout's files whole when it is opened after a save was cut off
// (the program crashed, the machine lost power) and clearing away what such
// a save or an ended program left beside them. Everything found and done is
// told in the load log.
//
//   CSaveRecovery recovery(ops, layoutPath);
//   recovery.FinishInterruptedSave();    // before the layout file is read
//   recovery.RemoveLeftovers();
//   for (const std::string& note : recovery.TakeNotes()) LogHint(note);
//
// Nothing is moved, replaced or deleted that the program cannot prove it
// made, and nothing outside the layout's folder or through a link:
//  - A commit record (CCommitRecord) is acted on only when the layout's list
//    of helper files (CHelperFileList) names it with its stamp, and each of
//    its files only when the file under that name has the stamp the record
//    gives. When every new file is whole (staged, or already in place) and
//    every target still holds either its old or its new file, the save is
//    finished; otherwise, when every old file is still there (in place or as
//    backup), it is rolled back; never half of each. A record cut off in
//    writing had replaced nothing and goes.
//  - A record that fails a check (not proven ours, not a plain file,
//    unreadable, naming a file outside the folder) moves nothing: it is put
//    aside under a name that says so ("…tavrik-ersetzen.nicht-verwendet"),
//    the log says what was found and that no file was changed, and it never
//    stands in the way of a later save. When it was ours after all, the
//    list of helper files is put aside with it, so that none of the files
//    it names is ever deleted.
//  - A record of ours that can be neither finished nor rolled back (a file
//    it names is missing or was changed since) stays where it is, and so
//    does every helper file; saving the layout is refused until it is gone.
//  - Leftovers are the files on the list of helper files (staged files,
//    backups, grown copies) that are still the files noted and that no
//    running program marks as in use; they are deleted once the set is
//    whole. A file that merely looks like one of ours is never touched.
//
// The work is done under the save lock, and only when there is something to
// do, so that opening a layout in a write-protected folder changes nothing.
// While another program saves the layout, nothing is touched.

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
    // the record's name that cannot be put aside: no save can write its record.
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
    bool Forward(const std::vector<Entry>& entries);
    bool Back(const std::vector<Entry>& entries);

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
