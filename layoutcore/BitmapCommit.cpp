/*
 * Carries the bitmaps' files over in a save, as a transaction with rollback. BeginSave and
 * BeginSaveAs gather one step per bitmap that must move. Stage checks each target and puts a ready
 * file beside it; Commit sets the old target aside and renames the ready file into place; Finish
 * deletes what was set aside and the save's temporary copies. Stage and Commit each run once, in
 * that order. A failure in either, a Rollback, or destroying a staged or committed commit undoes
 * the steps in reverse order, with errors reported through ReportError.
 */
#include "layoutcore/BitmapCommit.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"

#include <optional>
#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// Raises a numbered error with the formatted text; Stage and Commit catch it around their own
// loops.
[[noreturn]] void Throw(int number, std::string_view tpl, std::initializer_list<MsgArg> args)
{
    throw TavrikError(number, FormatMsg(tpl, args));
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    // Folders that cannot be compared count as different, so Stage copies the file instead of
    // renaming it.
    return fs::equivalent(a.parent_path(), b.parent_path(), ec) && !ec;
}

}  // namespace

CBitmapCommit CBitmap::BeginSave()
{
    if (growPending_) AcceptGrow();
    CBitmapCommit commit(*this, CBitmapCommit::Mode::Save);
    for (BitmapKind kind : kBitmapKinds) {
        const Slot& s = slot(kind);
        // In a plain save, only a bitmap whose current file differs from the loaded one has
        // anything to move; its current file replaces the loaded one.
        if (s.current.empty() || s.current == s.loaded) continue;
        CBitmapCommit::Step step;
        step.kind = kind;
        step.source = PathOf(s.current);
        step.target = PathOf(s.loaded);
        commit.steps_.push_back(std::move(step));
    }
    return commit;
}

CBitmapCommit CBitmap::BeginSaveAs(const fs::path& folder, const std::string& fileF, const std::string& fileH,
                                   const std::string& fileT, const std::string& fileB)
{
    CBitmapCommit commit(*this, CBitmapCommit::Mode::SaveAs);
    commit.folder_ = folder;
    commit.names_ = {fileF, fileH, fileT, fileB};
    for (BitmapKind kind : kBitmapKinds) {
        const Slot& s = slot(kind);
        // A save under a new name takes every bitmap that has a current file, changed or not; the
        // targets are only set in Stage.
        if (s.current.empty()) continue;
        CBitmapCommit::Step step;
        step.kind = kind;
        step.source = PathOf(s.current);
        // A bitmap the layout names but that is not there (the opening said
        // so) has nothing to copy: the layout is still saved, under the new
        // name, and the bitmap stays missing as before. A grown copy that
        // went missing is another matter: the growth would be lost, so its
        // copy fails and the layout is not saved.
        if (s.current == s.loaded && !Ops().Exists(step.source)) continue;
        commit.steps_.push_back(std::move(step));
    }
    return commit;
}

CBitmapCommit::CBitmapCommit(CBitmap& owner, Mode mode) : owner_(&owner), mode_(mode) {}

CBitmapCommit::CBitmapCommit(CBitmapCommit&& other) noexcept
    : owner_(other.owner_), mode_(other.mode_), state_(other.state_), steps_(std::move(other.steps_)),
      folder_(std::move(other.folder_)), names_(std::move(other.names_))
{
    // The moved-from commit counts as done, so its destructor undoes nothing.
    other.state_ = State::Done;
}

CBitmapCommit::~CBitmapCommit()
{
    // A commit destroyed after Stage or Commit without Finish is undone, so the caller must call
    // Finish to keep the new files.
    if (state_ == State::Staged || state_ == State::Committed) {
        try {
            Undo(true);
        } catch (...) {  // a message box that cannot be shown must not end the program
        }
    }
}

const char* CBitmapCommit::Proc() const noexcept { return mode_ == Mode::Save ? "CBitmap.Save" : "CBitmap.SaveAs"; }

bool CBitmapCommit::Stage()
{
    // Stage runs only once, and only on a fresh commit.
    if (state_ != State::Open) return false;
    FileOps& ops = owner_->Ops();
    try {
        for (Step& step : steps_) {
            if (mode_ == Mode::SaveAs) {
                const std::string& name = names_[static_cast<std::size_t>(step.kind)];
                if (name.empty() || !IsNameInsideLayoutFolder(name))
                    Throw(err::InvalidCall, "'%1' ist kein zulässiger Name für die Bitmap %2.",
                          {name, BitmapKindText(step.kind)});
                step.target = CBitmap::PathIn(folder_, name);
            }
            std::error_code ec;
            // A link is followed: the file it names is replaced, the link stays.
            if (fs::is_symlink(step.target, ec)) {
                // If the link cannot be resolved, the link's own path stays the target.
                fs::path resolved = fs::canonical(step.target, ec);
                if (!ec) step.target = std::move(resolved);
            }
            const fs::file_status st = fs::status(step.target, ec);
            if (fs::exists(st)) {
                if (!fs::is_regular_file(st))
                    Throw(err::PathFileAccess, "%1 ist keine Datei.", {step.target.string()});
                // A rename would replace a write-protected file (or one this
                // user may not write) without asking.
                if ((st.permissions() & fs::perms::owner_write) == fs::perms::none || !ops.MayWrite(step.target))
                    Throw(err::PermissionDenied, "Die Datei %1 ist schreibgeschützt.", {step.target.string()});
            }
            // Within one folder, the save's own file is renamed onto the target without a copy, so
            // after Commit it no longer exists at its source.
            if (mode_ == Mode::Save && SameFolder(step.source, step.target)) {
                if (!ops.Exists(step.source))
                    Throw(err::FileNotFound, "Die vergrößerte Bitmap %1 fehlt.", {step.source.string()});
                step.staged = step.source;  // renamed into place as it is
                continue;
            }
            step.stagedCopy = true;
            // Otherwise the source is copied to a fresh name beside the target, so the final
            // rename stays within the target's folder.
            step.staged = UniqueSibling(ops, step.target, "tavrik-neu");
            step.madeStaged = true;  // a failed copy may leave part of it
            if (std::error_code cec = ops.Copy(step.source, step.staged))
                Throw(err::PathFileAccess, "Die Datei %1 kann nicht nach %2 kopiert werden (%3).",
                      {step.source.string(), step.staged.string(), cec.message()});
        }
    } catch (const std::exception& e) {
        ReportError(Proc(), e);
        // Whatever was copied so far is removed again and the commit is spent; a later Commit
        // returns false.
        Undo(true);
        state_ = State::Done;
        return false;
    }
    state_ = State::Staged;
    return true;
}

bool CBitmapCommit::Commit()
{
    // Commit runs once, and only after a successful Stage.
    if (state_ != State::Staged) return false;
    FileOps& ops = owner_->Ops();
    try {
        for (Step& step : steps_) {
            std::optional<fs::perms> perms;
            if (ops.Exists(step.target)) {
                std::error_code ec;
                const fs::file_status st = fs::status(step.target, ec);
                // Permission bits that cannot be read are not restored later.
                if (!ec) perms = st.permissions();
                // The old target is renamed to a fresh sibling rather than deleted, so Undo can
                // put it back.
                step.aside = UniqueSibling(ops, step.target, "tavrik-alt");
                if (std::error_code rec = ops.Rename(step.target, step.aside))
                    Throw(err::PathFileAccess, "Die Datei %1 kann nicht ersetzt werden (%2).",
                          {step.target.string(), rec.message()});
                step.setAside = true;
            }
            if (std::error_code rec = ops.Rename(step.staged, step.target))
                Throw(err::PathFileAccess, "Die Datei %1 kann nicht nach %2 umbenannt werden (%3).",
                      {step.staged.string(), step.target.string(), rec.message()});
            step.placed = true;
            if (perms) {  // the replaced file's permission bits stay the file's
                std::error_code ec;
                fs::permissions(step.target, *perms, ec);
            }
        }
    } catch (const std::exception& e) {
        ReportError(Proc(), e);
        Undo(true);
        // Undo also reverses the steps this loop has already placed, newest first.
        state_ = State::Done;
        return false;
    }
    state_ = State::Committed;
    return true;
}

void CBitmapCommit::Rollback()
{
    // Before Stage there is nothing on disk to undo, and after Finish the new files stay.
    if (state_ != State::Staged && state_ != State::Committed) return;
    Undo(true);
    state_ = State::Done;
}

void CBitmapCommit::Undo(bool report)
{
    FileOps& ops = owner_->Ops();
    auto complain = [&](std::string text) {
        if (report) ReportError(Proc(), err::PathFileAccess, text);
    };
    // Reverse order undoes the last step first; within a step, the new file leaves the target
    // before the old one returns.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        Step& step = *it;
        if (step.placed) {
            if (std::error_code ec = ops.Rename(step.target, step.staged)) {
                // The new file stays in place; the old one must not overwrite it.
                complain(FormatMsg("Die Datei %1 kann nicht zurückbenannt werden (%2).%mDie ursprüngliche Datei "
                                   "liegt unter %3.",
                                   {step.target.string(), ec.message(), step.aside.string()}));
                // The step's later actions are skipped too, so its set-aside file and staged file
                // stay where they are.
                continue;
            }
            step.placed = false;
        }
        if (step.setAside) {
            if (std::error_code ec = ops.Rename(step.aside, step.target)) {
                complain(FormatMsg("Die ursprüngliche Datei %1 kann nicht wiederhergestellt werden (%2).%m"
                                   "Sie liegt unter %3.",
                                   {step.target.string(), ec.message(), step.aside.string()}));
                // The step's staged copy is then left in place as well.
                continue;
            }
            step.setAside = false;
        }
        // Only a staged file that this commit copied is removed; a staged path equal to the source
        // is the save's own file and must stay.
        if (step.stagedCopy && step.madeStaged) {
            if (std::error_code ec = ops.Remove(step.staged))
                complain(FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).",
                                   {step.staged.string(), ec.message()}));
            else
                step.madeStaged = false;
        }
    }
}

void CBitmapCommit::Finish()
{
    if (state_ != State::Committed) return;
    FileOps& ops = owner_->Ops();
    // The state turns to Done before any deletion, so failed deletions here are only reported and
    // the new files stay.
    state_ = State::Done;
    for (Step& step : steps_) {
        // The new files are in place: what is left to delete only costs space.
        if (step.setAside) {
            if (std::error_code ec = ops.Remove(step.aside))
                ReportError(Proc(), err::PathFileAccess,
                            FormatMsg("Die ersetzte Datei %1 kann nicht gelöscht werden (%2).",
                                      {step.aside.string(), ec.message()}));
        }
        if (mode_ == Mode::Save) {
            if (step.stagedCopy) {
                // In a plain save, a current file that was copied into place is deleted as
                // temporary.
                if (std::error_code ec = ops.Remove(step.source))
                    ReportError(Proc(), err::PathFileAccess,
                                FormatMsg("Die temporäre Datei %1 kann nicht gelöscht werden (%2).",
                                          {step.source.string(), ec.message()}));
            }
            CBitmap::Slot& s = owner_->slot(step.kind);
            // The slot names the loaded file again, so a following BeginSave finds nothing to
            // carry for this kind.
            s.current = s.loaded;
        }
    }
}

}  // namespace tavrik
