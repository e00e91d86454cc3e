#pragma once
// Putting bitmap files in place without risk: what CBitmap::Save and SaveAs
// do, in steps, so that the window can put the layout file between them.
//
//   CBitmapCommit bitmaps = core.Bitmaps().BeginSave();      // or BeginSaveAs
//   if (!bitmaps.Stage()) return false;          // copies made, nothing replaced
//   ... write the new layout file under a temporary name ...
//   if (!bitmaps.Commit()) return false;         // bitmaps in place (undone on failure)
//   if (!ReplaceLayoutFile()) return false;      // the destructor rolls the bitmaps back
//   bitmaps.Finish();                            // files set aside are deleted
//
// Stage makes every new file under a unique name beside its target (Save As:
// copies of the current bitmaps; Save: nothing, the grown copies are already
// beside the loaded files, unless a loaded file is a link into another
// folder). Commit renames each existing target aside and the new file into
// its place; on a failure it puts everything back itself. Rollback, after
// Stage or Commit, restores every file as it was and deletes what was staged:
// the loaded files and the grown copies stay usable for a later save.
// Finish deletes what was set aside; after Save the kinds are as loaded again.
//
// Failures are reported as "CBitmap.Save" or "CBitmap.SaveAs". The object
// must not outlive its CBitmap; destroying it unfinished rolls back.

#include "layoutcore/Bitmap.h"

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

    bool Stage();
    bool Commit();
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
        std::filesystem::path aside;   // where the old target went
        bool stagedCopy = false;       // `staged` is a copy made here (else it is `source`)
        bool madeStaged = false;
        bool setAside = false;
        bool placed = false;
    };

    CBitmapCommit(CBitmap& owner, Mode mode);
    const char* Proc() const noexcept;
    void Undo(bool report);

    CBitmap* owner_;
    Mode mode_;
    State state_ = State::Open;
    std::vector<Step> steps_;
    // Save As: target names per kind, set by BeginSaveAs.
    std::filesystem::path folder_;
    std::array<std::string, 4> names_;
};

}  // namespace tavrik
