#pragma once
// Putting bitmap files in place without risk, in steps, so that the window
// replaces the bitmaps and the layout file as one set (CFileSetCommit; see
// CLayoutFiles::CommitFiles):
//
//   CBitmapCommit bitmaps = files.Bitmaps().BeginSave();     // or BeginSaveAs
//   bitmaps.StageFiles(list.Noter()); // copies made, nothing replaced (throws)
//   ... write the new layout file under a temporary name ...
//   CFileSetCommit set(ops, record, &list);
//   bitmaps.AddTo(set);               // the bitmaps first
//   set.Add(layout, stagedLayout, false);
//   set.Commit();                     // on a failure every old file is back
//   bitmaps.Placed();
//   set.Finish();
//   bitmaps.Finish();                 // the kinds are as loaded again
//
// StageFiles makes every new file under a new name beside its target (Save
// As: copies of the current bitmaps; Save: nothing, the grown copies are
// already beside the loaded files). Files are replaced only inside the
// layout's folder and never through a link: a link under a bitmap's name is
// itself replaced, the file it names stays; a bitmap in a linked folder is
// refused. Rollback, after StageFiles, deletes what was staged: the loaded
// files and the grown copies stay usable for a later save.
//
// A copy that cannot be deleted again is reported as "CBitmap.SaveAs". The
// object must not outlive its CBitmap; destroying it staged but not placed
// deletes what it staged.

#include "layoutcore/files/Bitmap.h"
#include "layoutcore/files/FileSetCommit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavrik {

class CBitmapCommit {
public:
    CBitmapCommit(CBitmapCommit&& other) noexcept;
    CBitmapCommit& operator=(CBitmapCommit&&) = delete;
    CBitmapCommit(const CBitmapCommit&) = delete;
    CBitmapCommit& operator=(const CBitmapCommit&) = delete;
    ~CBitmapCommit();

    // `note`: where the copies made are noted before they appear.
    void StageFiles(const NoteOwnFile& note = {});
    void AddTo(CFileSetCommit& set);
    void Placed();
    void Rollback();
    void Finish();

    // Nothing to do (no grown bitmap to save, no bitmap to copy).
    bool Empty() const noexcept { return steps_.empty(); }

private:
    friend class CBitmap;
    enum class Mode { Save, SaveAs };
    enum class State { Open, Staged, Committed, Done };

    struct Step {
        BitmapKind kind = BitmapKind::F;
        std::filesystem::path source;  // the grown copy (Save) or the current file (Save As)
        std::filesystem::path target;  // the file to replace or create
        std::filesystem::path staged;  // the new file beside the target
        bool stagedCopy = false;       // `staged` is a copy made here (Save As; Save: `source`)
        bool madeStaged = false;
    };

    CBitmapCommit(CBitmap& owner, Mode mode);
    void Undo(bool report);
    void StageStep(Step& step, const NoteOwnFile& note);

    CBitmap* owner_;
    Mode mode_;
    State state_ = State::Open;
    std::vector<Step> steps_;
    // Save As: target names per kind, set by BeginSaveAs.
    std::filesystem::path folder_;
    BitmapNames names_;
};

}  // namespace tavrik
