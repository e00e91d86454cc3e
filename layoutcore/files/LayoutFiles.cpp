// The files of one open layout and saving them as one set.
#include "layoutcore/files/LayoutFiles.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/files/BitmapCommit.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/FileSetCommit.h"
#include "layoutcore/files/HelperFileList.h"
#include "layoutcore/files/HelperNames.h"
#include "layoutcore/files/NamesInFolder.h"
#include "layoutcore/files/SaveLock.h"
#include "layoutcore/files/SaveRecovery.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/XmlIO.h"

#include <array>
#include <chrono>
#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// The separators of a path of this machine (a backslash is one only on Windows).
#ifdef _WIN32
constexpr std::string_view kPathSeparators = "/\\";
#else
constexpr std::string_view kPathSeparators = "/";
#endif

constexpr const char* kNotSaved = "Die Anlage wurde NICHT gespeichert!!";
// A save waits this long for the lock: another window tidying its helper
// files holds it for a moment, a save of another program longer.
constexpr std::chrono::milliseconds kWaitForTheLock{3000};
constexpr const char* kProcXml = "FAnlage.CreateXmlDoc";

[[noreturn]] void Throw(int number, std::string_view tpl, std::initializer_list<MsgArg> args)
{
    throw TavrikError(number, FormatMsg(tpl, args));
}

// The layout file staged beside its target: checked, written under a new
// name and forced to the disk; the set commit renames it into place.
// Destroyed before it was placed, it deletes what it staged. Failures of
// Prepare and Stage are thrown.
class LayoutFileStage {
public:
    LayoutFileStage(FileOps& ops, fs::path target) : ops_(ops), target_(std::move(target)) {}
    LayoutFileStage(const LayoutFileStage&) = delete;
    LayoutFileStage& operator=(const LayoutFileStage&) = delete;
    ~LayoutFileStage()
    {
        try {
            Rollback();
        } catch (...) {  // a message box that cannot be shown must not end the program
            NoteDroppedError("LayoutFileStage::Rollback");
        }
    }

    const fs::path& Target() const noexcept { return target_; }
    const fs::path& Staged() const noexcept { return staged_; }

    // `followLink`: Save writes into the file the window opened, also when
    // that is a link (the link stays); Save As replaces a link under the new
    // name by the new file and leaves the file it names alone.
    void Prepare(bool followLink)
    {
        if (followLink) target_ = ResolvedLayoutPath(target_);
        const EntryKind kind = KindOf(target_);
        if (kind == EntryKind::None || kind == EntryKind::Link) return;
        if (kind != EntryKind::File) Throw(err::PathFileAccess, "%1 ist keine Datei.", {target_.string()});
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(target_, ec);
        // A rename would replace a write-protected file without asking, and
        // also a file of another owner in a folder this user may write. The
        // bits catch what the system's write test lets an administrator pass.
        if ((st.permissions() & fs::perms::owner_write) == fs::perms::none || !ops_.MayWrite(target_))
            Throw(err::PermissionDenied, "Die Datei %1 ist schreibgeschützt.", {target_.string()});
    }

    void Stage(const std::string& bytes, const NoteOwnFile& note)
    {
        std::unique_ptr<OwnFile> out;
        staged_ = CreateSibling(ops_, target_, kStagedTag, out, note);
        made_ = true;  // a failed write may leave part of it
        out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::error_code ec = ops_.Sync(*out);
        if (!ec) ec = out->Close();
        if (ec)
            throw FileError(ec, FormatMsg("Die Datei %1 kann nicht geschrieben werden (%2).",
                                          {staged_.string(), CauseText(ec)}));
    }

    void Placed() noexcept { made_ = false; }

    void Rollback()
    {
        if (!made_) return;
        made_ = false;
        if (const std::string problem = RemoveHelperFile(ops_, staged_); !problem.empty())
            ReportError(kProcXml, err::PathFileAccess, problem);
    }

private:
    FileOps& ops_;
    fs::path target_, staged_;
    bool made_ = false;
};

// What the user reads first: that the layout was not saved, whether the old
// files are whole, which file, and why; the central report follows.
void ReportNotSaved(const fs::path& file, const std::exception& e, bool whole)
{
    std::string text = whole ? "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert."
                             : "Die Anlage wurde NICHT gespeichert. Nicht alle bisherigen Dateien konnten "
                               "zurückgestellt werden; das nächste Öffnen der Anlage stellt sie wieder her.";
    text += FormatMsg("%mAnlage: %1", {file.string()});
    const std::string reason = ReasonOf(e);
    if (!reason.empty()) text += FormatMsg("%nGrund: %1", {reason});
    ReportError(kProcXml, e, text);
}

// The name a bitmap of the layout gets when it is saved as `name`: one after
// the new file, so that the new layout and its bitmaps belong together. A
// name that leads out of the layout's folder is no bitmap the program
// copies: it is written back as it stands.
std::string NewBitmapName(const std::string& old, const std::string& name, BitmapKind kind)
{
    return old.empty() || !IsNameInsideLayoutFolder(old) ? old : CLayoutFiles::BitmapNameFor(name, "FHTB"[Index(kind)]);
}

}  // namespace

bool CLayoutFiles::ConfirmBitmapsReplaced(const FormAnlageData& layout, const std::string& dir, const std::string& name)
{
    const BitmapNames& old = layout.BitmapFiles();
    std::string found;
    for (BitmapKind kind : kBitmapKinds) {
        const auto k = static_cast<std::size_t>(kind);
        if (bitmaps_.CurrentName(kind).empty()) continue;  // a kind the window holds no file of
        const std::string fresh = NewBitmapName(old[k], name, kind);
        const fs::path target = CBitmap::PathIn(fs::path(dir), fresh);
        if (!bitmaps_.Ops().Exists(target)) continue;
        found += "\r\n" + target.filename().string();
    }
    if (found.empty()) return true;
    return AskYesNo(FormatMsg("Im Ordner%n%1%ngibt es schon:%2%mSie gehören vielleicht zu einer anderen Anlage. "
                              "Sollen sie durch die Bitmaps dieser Anlage ersetzt werden?",
                              {dir, found}));
}

std::string CLayoutFiles::BitmapNameFor(const std::string& fileName, char kind)
{
    std::string stem = fileName;
    if (!stem.empty() && (stem.front() == '/' || stem.front() == '\\')) stem.erase(0, 1);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    std::string name = "\\" + stem;
    name += kind;
    name += ".bmp";
    return name;
}

bool CLayoutFiles::CommitFiles(const CAnlage& doc, const fs::path& file, CBitmapCommit& bitmaps, bool saveAs)
{
    std::string bytes;
    if (!WriteAnlage(doc, bytes)) {
        MsgError(kNotSaved);
        return false;
    }
    FileOps& ops = bitmaps_.Ops();
    LayoutFileStage layout(ops, file);
    // released last: nobody else saves this layout until every file of ours is gone
    std::optional<CSaveLock> lock;
    std::optional<CHelperFileList> newList;
    CHelperFileList* list = nullptr;
    std::vector<std::string> notes;
    bool whole = true;
    try {
        layout.Prepare(!saveAs);
        // every name this save writes down must read back, before it makes anything
        RequireHelperNamesFit(layout.Target(), true);
        for (BitmapKind kind : kBitmapKinds)
            if (!saveAs && bitmaps_.IsGrown(kind))
                RequireHelperNamesFit(bitmaps_.PathOf(bitmaps_.LoadedName(kind)), false);
        lock.emplace(ops, layout.Target(), kWaitForTheLock);
        // Save notes on the window's own list; Save As on the new file's
        list = !saveAs && helperFiles_ && layout.Target() == resolved_ ? helperFiles_.get()
                                                                       : &newList.emplace(ops, layout.Target());
        // A save cut off earlier is finished first (undone before a Save As,
        // which replaces its files anyway); one that cannot be resolved stops
        // this save before it makes anything.
        CSaveRecovery recovery(ops, *lock, list);
        recovery.FinishInterruptedSave(saveAs ? CSaveRecovery::Prefer::Undo : CSaveRecovery::Prefer::Finish);
        if (!recovery.Unresolved()) recovery.RemoveLeftovers();
        notes = recovery.TakeNotes();
        if (recovery.Unresolved()) {
            std::string text;
            for (const std::string& n : notes) text += n + "\n";
            throw TavrikError(err::PathFileAccess, text);
        }
        // another window's or program's save since is never overwritten
        if (!saveAs && layoutStamp_ && layoutStamp_->first == layout.Target())
            RequireAsNoted(layout.Target(), layoutStamp_->second, "Die Anlagendatei", "gespeichert");
        bitmaps.StageFiles(list->Noter());
        layout.Stage(bytes, list->Noter());
        CFileSetCommit set(ops, CCommitRecord::PathFor(layout.Target()), list);
        bitmaps.AddTo(set);  // the layout last: the new layout never stands beside old bitmaps
        set.Add(layout.Target(), layout.Staged(), false);
        try {
            set.Commit();
        } catch (...) {
            whole = set.WholeAfterFailure();
            throw;
        }
        bitmaps.Placed();
        layout.Placed();
        NoteLayoutFile(layout.Target());  // the file this window saved
        // everything is in place: what is left to delete only costs space
        for (const std::string& problem : set.Finish()) ReportError(kProcXml, err::PathFileAccess, problem);
        // the staged files are in place now: their lines go, and with the last the list
        for (const std::string& problem : list->CleanUp(false).problems) ReportError(kProcXml, err::PathFileAccess, problem);
    } catch (const std::exception& e) {
        ReportNotSaved(file, e, whole);
        layout.Rollback();
        bitmaps.Rollback();
        // what was staged is gone again: so are its lines (still under the lock)
        if (list) list->CleanUp(false);
        return false;
    }
    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes) text += (text.empty() ? "" : "\r\n\r\n") + n;
        MsgInfo(text);
    }
    bitmaps.Finish();
    return true;
}

void CLayoutFiles::RecoverBeforeSaveAs(const std::string& dir, const std::string& name)
{
    const fs::path target = fs::path(dir + name);
    FileOps& ops = bitmaps_.Ops();
    if (KindOf(CCommitRecord::PathFor(target)) == EntryKind::None &&
        KindOf(CHelperFileList::PathFor(target)) == EntryKind::None)
        return;
    CSaveRecovery recovery(ops, target);
    recovery.FinishInterruptedSave(CSaveRecovery::Prefer::Undo);
    recovery.RemoveLeftovers();
    std::string text;
    for (const std::string& n : recovery.TakeNotes()) text += (text.empty() ? "" : "\r\n\r\n") + n;
    if (!text.empty()) MsgInfo(text);
}

void CLayoutFiles::Terminate() { bitmaps_.Terminate(); }

void CLayoutFiles::PruneHelperFiles()
{
    if (helperFiles_) helperFiles_->Tidy();
}

bool CLayoutFiles::SaveFiles(const CAnlage& doc)
{
    try {
        CBitmapCommit bitmaps = bitmaps_.BeginSave();
        const bool saved = CommitFiles(doc, fs::path(Path()), bitmaps, false);
        PruneHelperFiles();
        return saved;
    } catch (const std::exception& e) {
        ReportError("FAnlage.SaveFiles", e);
        return false;
    }
}

bool CLayoutFiles::CreateFiles(const CAnlage& doc, FormAnlageData& layout, const std::string& dir,
                               const std::string& name)
{
    const BitmapNames noted = layout.BitmapFiles();
    auto restore = [&] { layout.SetBitmapFiles(noted); };
    try {
        // The landscape element writes the new names into the new file.
        for (BitmapKind kind : kBitmapKinds) layout.SetBitmapFile(kind, NewBitmapName(noted[Index(kind)], name, kind));
        const fs::path folder(dir);
        CBitmapCommit bitmaps = bitmaps_.BeginSaveAs(folder, layout.BitmapFiles());
        if (!CommitFiles(doc, fs::path(dir + name), bitmaps, true)) {
            restore();
            return false;
        }
        // The new files are the window's now; copies of unsaved growth of
        // the old layout are of no further use.
        Terminate();
        bitmaps_.Init(folder, layout.BitmapFiles());
        return true;
    } catch (const std::exception& e) {
        ReportError("FAnlage.CreateFiles", e);
        restore();
        return false;
    }
}

void CLayoutFiles::NoteLayoutRead(bool fromFile)
{
    layoutStamp_.reset();
    if (fromFile) NoteLayoutFile(resolved_);
}

void CLayoutFiles::NoteLayoutFile(const fs::path& file)
{
    const std::optional<FileStamp> stamp = StampOf(file);
    if (stamp) layoutStamp_.emplace(file, *stamp);
    else layoutStamp_.reset();
}

void CLayoutFiles::SetPath(const std::string& path)
{
    resolved_ = ResolvedLayoutPath(fs::path(path));
    helperFiles_ = std::make_unique<CHelperFileList>(bitmaps_.Ops(), resolved_);
    bitmaps_.SetHelperFiles(helperFiles_.get());
    const std::size_t cut = path.find_last_of(kPathSeparators);
    if (cut == std::string::npos) {
        dir_.clear();
        file_ = path;
    } else {
        dir_ = path.substr(0, cut);
        file_ = path.substr(cut);
    }
}

}  // namespace tavrik
