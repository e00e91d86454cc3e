#include "layoutcore/files/BitmapCommit.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/files/HelperNames.h"

#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Throw(int number, std::string_view tpl, std::initializer_list<MsgArg> args)
{
    throw TavrikError(number, FormatMsg(tpl, args));
}

}  // namespace

CBitmapCommit CBitmap::BeginSave()
{
    if (growPending_) AcceptGrow();
    CBitmapCommit commit(*this, CBitmapCommit::Mode::Save);
    for (BitmapKind kind : kBitmapKinds) {
        const Slot& s = slot(kind);
        if (s.current.empty() || s.current == s.loaded) continue;
        CBitmapCommit::Step step;
        step.kind = kind;
        step.source = PathOf(s.current);
        step.target = PathOf(s.loaded);
        commit.steps_.push_back(std::move(step));
    }
    return commit;
}

CBitmapCommit CBitmap::BeginSaveAs(const fs::path& folder, const BitmapNames& names)
{
    CBitmapCommit commit(*this, CBitmapCommit::Mode::SaveAs);
    commit.folder_ = folder;
    commit.names_ = names;
    for (BitmapKind kind : kBitmapKinds) {
        const Slot& s = slot(kind);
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
    other.state_ = State::Done;
}

CBitmapCommit::~CBitmapCommit()
{
    if (state_ == State::Staged) {
        try {
            Undo(true);
        } catch (...) {  // a message box that cannot be shown must not end the program
            NoteDroppedError("CBitmapCommit::~CBitmapCommit");
        }
    }
}

void CBitmapCommit::StageStep(Step& step, const NoteOwnFile& note)
{
    FileOps& ops = owner_->Ops();
    const fs::path folder = mode_ == Mode::SaveAs ? folder_ : owner_->Folder();
    if (mode_ == Mode::SaveAs) {
        const std::string& name = names_[static_cast<std::size_t>(step.kind)];
        if (name.empty() || !IsNameInsideLayoutFolder(name))
            Throw(err::InvalidCall, "'%1' ist kein zulässiger Name für die Bitmap %2.", {name, BitmapKindText(step.kind)});
        step.target = CBitmap::PathIn(folder_, name);
    }
    // Files are replaced only inside the layout's folder, never through a
    // link: a link under the bitmap's name is itself replaced by the new
    // file, and the file it names stays as it is.
    if (!ReachedWithoutLinks(folder, step.target))
        Throw(err::PathFileAccess,
              "Die Bitmap %1 liegt in einem Ordner, der eine Verknüpfung ist; dort ersetzt Tavrik keine Datei.",
              {step.target.string()});
    const EntryKind kind = KindOf(step.target);
    if (kind == EntryKind::Folder) Throw(err::PathFileAccess, "%1 ist ein Ordner und keine Datei.", {step.target.string()});
    if (kind == EntryKind::Other) Throw(err::PathFileAccess, "%1 ist keine Datei.", {step.target.string()});
    if (kind == EntryKind::File) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(step.target, ec);
        // A rename would replace a write-protected file (or one this user
        // may not write) without asking.
        if ((st.permissions() & fs::perms::owner_write) == fs::perms::none || !ops.MayWrite(step.target))
            Throw(err::PermissionDenied, "Die Datei %1 ist schreibgeschützt.", {step.target.string()});
    }
    std::error_code ec;
    if (fs::is_directory(step.source, ec))
        Throw(err::PathFileAccess, "Die Bitmap %1 ist ein Ordner und keine Datei; sie kann nicht kopiert werden.",
              {step.source.string()});
    if (mode_ == Mode::Save) {  // the grown copy lies beside its loaded file
        if (KindOf(step.source) != EntryKind::File)
            Throw(err::FileNotFound, "Die vergrößerte Bitmap %1 fehlt.", {step.source.string()});
        step.staged = step.source;  // renamed into place as it is
        return;
    }
    step.stagedCopy = true;
    step.staged = MakeSibling(ops, step.target, kStagedTag, [&](const fs::path& candidate) {
        step.staged = candidate;
        const std::error_code cec = ops.Copy(step.source, candidate, AnnounceTo(note));
        if (cec == std::errc::is_a_directory || cec == std::errc::no_such_file_or_directory)
            Throw(err::PathFileAccess, "Die Bitmap %1 kann nicht kopiert werden (%2).",
                  {step.source.string(), CauseText(cec)});
        step.madeStaged = !cec;  // a copy cut short deletes itself
        return cec;
    });
}

void CBitmapCommit::StageFiles(const NoteOwnFile& note)
{
    if (state_ != State::Open) throw TavrikError(err::InvalidCall, "Die Bitmaps sind schon bereitgestellt.");
    try {
        // Every bitmap of the layout must still be the file this window read
        // or last saved: another window's save since would be lost under the
        // grown copies, or leave this layout beside bitmaps of its own.
        if (mode_ == Mode::Save)
            for (BitmapKind kind : kBitmapKinds) owner_->RequireLoadedUnchanged(kind, "gespeichert");
        for (Step& step : steps_) {
            const bool fromLoaded = mode_ == Mode::SaveAs && !owner_->IsGrown(step.kind);
            if (fromLoaded) owner_->RequireLoadedUnchanged(step.kind, "gespeichert");
            StageStep(step, note);
            if (fromLoaded) owner_->RequireLoadedUnchanged(step.kind, "gespeichert");  // nor while it was copied
        }
    } catch (...) {
        Undo(true);
        state_ = State::Done;
        throw;
    }
    state_ = State::Staged;
}

void CBitmapCommit::AddTo(CFileSetCommit& set)
{
    for (const Step& step : steps_) set.Add(step.target, step.staged, !step.stagedCopy);
}

void CBitmapCommit::Placed()
{
    if (state_ != State::Staged) return;
    for (Step& step : steps_) step.madeStaged = false;  // renamed into place
    state_ = State::Committed;
}

void CBitmapCommit::Rollback()
{
    if (state_ != State::Staged) return;
    Undo(true);
    state_ = State::Done;
}

void CBitmapCommit::Undo(bool report)
{
    FileOps& ops = owner_->Ops();
    for (Step& step : steps_) {
        if (!step.stagedCopy || !step.madeStaged) continue;
        if (const std::string problem = RemoveHelperFile(ops, step.staged); !problem.empty()) {
            if (report) ReportError("CBitmap.SaveAs", err::PathFileAccess, problem);
        } else {
            step.madeStaged = false;
        }
    }
}

void CBitmapCommit::Finish()
{
    if (state_ != State::Committed) return;
    state_ = State::Done;
    if (mode_ != Mode::Save) return;
    for (Step& step : steps_) {
        owner_->marks_.erase(step.source);  // renamed into place
        CBitmap::Slot& s = owner_->slot(step.kind);
        s.current = s.loaded;
        s.loadedStamp = StampOf(owner_->PathOf(s.loaded));  // the file this window saved
    }
}

}  // namespace tavrik
