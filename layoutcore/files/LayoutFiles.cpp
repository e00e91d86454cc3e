// The files of one open layout and saving them as one set.
#include "layoutcore/files/LayoutFiles.h"

#include "core/ContentHash.h"
#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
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

#include <chrono>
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

[[noreturn]] void Refuse(std::string_view tpl, std::initializer_list<MsgArg> args, std::error_code cause = {})
{
    throw Refusal(FormatMsg(std::string(tpl) + "%n" + KeepChangesWayOut(), args), cause);
}

// A file a rename is to replace: none yet, a link (itself replaced, the
// file it names stays) or a file this user may write. A rename would replace
// a write-protected file without asking, and also a file of another owner in
// a folder this user may write; the bits catch what the system's write test
// lets an administrator pass.
void RequireReplaceable(FileOps& ops, const fs::path& target, bool bitmap)
{
    const EntryKind kind = KindOf(target);
    RequireStickyFolderAllows(ops, target);  // also a link: a rename replaces the link itself
    if (kind == EntryKind::None || kind == EntryKind::Link) return;
    if (kind == EntryKind::Folder && bitmap) Refuse("%1 ist ein Ordner und keine Datei.", {target.string()});
    if (kind != EntryKind::File) Refuse("%1 ist keine Datei.", {target.string()});
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none || !ops.MayWrite(target))
        Refuse("Die Datei %1 ist schreibgeschützt.", {target.string()},
               std::make_error_code(std::errc::permission_denied));
}

// The new files of one save, each under a new name beside its target, until
// the set commit has renamed them into place. What the save made itself (the
// layout file, Save As's copies of the bitmaps) is deleted again when the
// save fails; a grown copy stays usable for a later save.
class StagedFiles {
public:
    explicit StagedFiles(FileOps& ops) : ops_(ops) {}
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    ~StagedFiles()
    {
        try {
            Rollback();
        } catch (...) {  // nothing may leave a destructor; the files are only left behind
            NoteDroppedError("StagedFiles::Rollback");
        }
    }

    // The layout's bytes, forced to the disk.
    void Write(const fs::path& target, const std::string& bytes, const NoteOwnFile& note)
    {
        std::unique_ptr<OwnFile> out;
        const fs::path staged = CreateSibling(ops_, target, kStagedTag, out, note);
        files_.push_back({target, staged, true});  // a failed write may leave part of it
        out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::error_code ec = ops_.Sync(*out);
        if (!ec) ec = out->Close();
        if (ec)
            throw FileError(ec, FormatMsg("Die Datei %1 kann nicht geschrieben werden (%2).",
                                          {staged.string(), CauseText(ec)}));
    }

    // A copy of a bitmap's current file (Save As).
    void Copy(const fs::path& target, const fs::path& source, const NoteOwnFile& note)
    {
        const fs::path staged = MakeSibling(ops_, target, kStagedTag, [&](const fs::path& candidate) {
            const std::error_code ec = ops_.Copy(source, candidate, AnnounceTo(note));  // a copy cut short deletes itself
            if (ec == std::errc::is_a_directory || ec == std::errc::no_such_file_or_directory)
                ThrowMsg(err::PathFileAccess, "Die Bitmap %1 kann nicht kopiert werden (%2).",
                      {source.string(), CauseText(ec)});
            return ec;
        });
        files_.push_back({target, staged, true});
    }

    // A grown copy, renamed into place as it is (Save).
    void Grown(const fs::path& target, const fs::path& copy) { files_.push_back({target, copy, false}); }

    void AddTo(CFileSetCommit& set) const
    {
        for (const File& f : files_) set.Add(f.target, f.staged, !f.made);
    }
    void Placed() noexcept { files_.clear(); }
    // Deletes what this save made; answers what cannot be deleted, for the
    // caller to tell once it has let go of the save lock.
    std::vector<std::string> Rollback()
    {
        std::vector<std::string> problems;
        const std::vector<File> files = std::exchange(files_, {});
        for (auto f = files.rbegin(); f != files.rend(); ++f)
            if (f->made)
                if (std::string problem = RemoveHelperFile(ops_, f->staged); !problem.empty())
                    problems.push_back(std::move(problem));
        return problems;
    }

private:
    struct File {
        fs::path target, staged;
        bool made;  // by this save (else a grown copy the window goes on using)
    };
    FileOps& ops_;
    std::vector<File> files_;
};

// Stages the bitmaps of a save in `folder`: Save (`newNames` nullptr) the
// grown copies, which lie beside their loaded files; Save As a copy of every
// current bitmap beside its new name. Files are replaced only inside the
// layout's folder, never through a link: a link under a bitmap's name is
// itself replaced by the new file, and the file it names stays as it is.
void StageBitmaps(CBitmap& bitmaps, const fs::path& folder, const BitmapNames* newNames, StagedFiles& staged,
                  const NoteOwnFile& note)
{
    const bool saveAs = newNames != nullptr;
    // A bitmap Save replaces by its grown copy must still be the file the
    // grow read: what another window or program saved there since would be
    // lost under the copy. A bitmap the save leaves alone never stops it,
    // and Save As, which replaces none of them, copies each as it is now.
    if (!saveAs)
        for (BitmapKind kind : kBitmapKinds)
            if (bitmaps.IsGrown(kind)) bitmaps.RequireLoadedUnchanged(kind);
    // Every bitmap this save writes, and every check of it, before the first
    // file is made: a refusal leaves nothing to undo.
    struct Bitmap {
        fs::path source, target;
    };
    std::vector<Bitmap> planned;
    for (BitmapKind kind : kBitmapKinds) {
        const std::string& current = bitmaps.CurrentName(kind);
        if (current.empty() || (!saveAs && !bitmaps.IsGrown(kind))) continue;
        const fs::path source = bitmaps.PathOf(current).lexically_normal();
        const bool fromLoaded = saveAs && !bitmaps.IsGrown(kind);
        // A bitmap the layout names but that is not there (the opening said
        // so; also a name that leads to a folder or a dangling link) has
        // nothing to copy: the layout is still saved, under the new name,
        // and the bitmap stays missing as before. A grown copy that went
        // missing is another matter: the growth would be lost, so the layout
        // is not saved.
        if (fromLoaded && !LeadsToAFile(source)) continue;
        fs::path target = bitmaps.PathOf(bitmaps.LoadedName(kind));
        if (saveAs) {
            const std::string& name = (*newNames)[Index(kind)];
            if (name.empty() || !IsNameInsideLayoutFolder(name))
                ThrowMsg(err::InvalidCall, "'%1' ist kein zulässiger Name für die Bitmap %2.",
                      {name, BitmapKindText(kind)});
            target = StoredNamePath(folder, name);
        }
        target = target.lexically_normal();
        // Kinds whose names lead to one file (another case, or one attribute
        // naming another's file) share one grown copy: the file is staged
        // once, so that the record never names it twice.
        const auto same = std::ranges::find_if(planned, [&](const Bitmap& b) { return b.target == target; });
        if (same != planned.end()) {
            if (same->source != source)
                ThrowMsg(err::InvalidCall, "Die Bitmap %1 soll zugleich aus %2 und aus %3 entstehen.",
                         {target.string(), same->source.string(), source.string()});
            continue;
        }
        if (!ReachedWithoutLinks(folder, target))
            Refuse("Die Bitmap %1 liegt in einem Ordner, der eine Verknüpfung ist; dort ersetzt Tavrik keine Datei.",
                   {target.string()});
        RequireReplaceable(bitmaps.Ops(), target, true);
        if (!fromLoaded && KindOf(source) != EntryKind::File)
            ThrowMsg(err::FileNotFound, "Die vergrößerte Bitmap %1 fehlt.", {source.string()});
        planned.push_back({source, target});
    }
    for (const Bitmap& b : planned) {
        if (saveAs) staged.Copy(b.target, b.source, note);
        else staged.Grown(b.target, b.source);
    }
}

// The helper files a save could not delete, one sentence each
// (kHelperNotRemoved): they only cost space, whatever the save's outcome.
std::string Leftovers(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems) text += FormatMsg("%n%1", {problem});
    return text;
}

// What the user reads first: that the layout was not saved, whether the old
// files are whole, which file, and why; what was left over; the central
// report follows for a real fault.
void ReportNotSaved(const fs::path& file, const std::exception& e, bool whole, const std::vector<std::string>& problems)
{
    const std::string leftovers = problems.empty() ? std::string() : "\r\n" + Leftovers(problems);
    // nothing went wrong: the save would have replaced what it must not
    if (const auto* refusal = dynamic_cast<const Refusal*>(&e)) {
        MsgError(FormatMsg("Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.%m%1",
                           {refusal->Description()}) +
                 leftovers);
        return;
    }
    std::string text = whole ? "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert."
                             : "Die Anlage wurde NICHT gespeichert. Nicht alle bisherigen Dateien konnten "
                               "zurückgestellt werden; das nächste Öffnen der Anlage stellt sie wieder her.";
    text += FormatMsg("%mAnlage: %1", {file.string()});
    const std::string reason = ReasonOf(e);
    if (!reason.empty()) text += FormatMsg("%nGrund: %1", {reason});
    ReportError(kProcXml, e, text + leftovers);
}

// The recovery's notes as one text, a blank line between them.
std::string Joined(const std::vector<std::string>& notes)
{
    std::string text;
    for (const std::string& n : notes) text += (text.empty() ? "" : "\r\n\r\n") + n;
    return text;
}

// What the recovery before a save found and did: also when the save then failed.
void ShowRecoveryNotes(const std::vector<std::string>& notes)
{
    if (!notes.empty()) MsgInfo(Joined(notes));
}

// After a save that counts, what could not be tidied: a note with the
// success, never a report that would read as a failed save.
void TellLeftovers(const std::vector<std::string>& problems)
{
    if (!problems.empty()) MsgInfo("Die Anlage wurde gespeichert." + Leftovers(problems));
}

}  // namespace

bool CLayoutFiles::ConfirmBitmapsReplaced(const FormAnlageData& layout, const std::string& dir, const std::string& name)
{
    const BitmapNames fresh = NewBitmapNames(layout.BitmapFiles(), name);
    std::string found;
    for (BitmapKind kind : kBitmapKinds) {
        if (bitmaps_.CurrentName(kind).empty()) continue;  // a kind the window holds no file of
        const fs::path target = StoredNamePath(fs::path(dir), fresh[Index(kind)]);
        if (!bitmaps_.Ops().Exists(target)) continue;
        found += "\r\n" + target.filename().string();
    }
    if (found.empty()) return true;
    return AskYesNo(FormatMsg("Im Ordner%n%1%ngibt es schon:%2%mSie gehören vielleicht zu einer anderen Anlage. "
                              "Sollen sie durch die Bitmaps dieser Anlage ersetzt werden?",
                              {dir, found}));
}



bool CLayoutFiles::CommitFiles(const CAnlage& doc, const fs::path& file, const fs::path& bitmapFolder,
                               const BitmapNames* newNames, std::vector<std::string>& leftovers)
{
    std::string bytes;
    if (!WriteAnlage(doc, bytes)) {
        MsgError(kNotSaved);
        return false;
    }
    const bool saveAs = newNames != nullptr;
    FileOps& ops = bitmaps_.Ops();
    // Save writes into the file the window read, also when the user opened
    // it through a link (the link stays); Save As replaces a link under the
    // new name by the new file and leaves the file it names alone.
    const fs::path target = saveAs ? file : resolved_;
    StagedFiles staged(ops);
    // held until every file of ours is in place or gone, and let go before
    // any message: nobody else saves this layout meanwhile
    std::optional<CSaveLock> lock;
    std::optional<CHelperFileList> newList;
    CHelperFileList* list = nullptr;
    // everything to tell is told once the lock is let go
    std::vector<std::string> notes, problems;
    bool whole = true;
    try {
        if (!saveAs) RequireSameLayoutFile(file);
        RequireReplaceable(ops, target, false);
        // every name this save writes down must read back, before it makes anything
        RequireHelperNamesFit(target, true);
        for (BitmapKind kind : kBitmapKinds)
            if (!saveAs && bitmaps_.IsGrown(kind))
                RequireHelperNamesFit(bitmaps_.PathOf(bitmaps_.LoadedName(kind)), false);
        lock.emplace(ops, target, kWaitForTheLock);
        // Save notes on the window's own list; Save As on the new file's
        list = !saveAs && helperFiles_ ? helperFiles_.get() : &newList.emplace(ops, target);
        // A save cut off earlier is finished first (undone before a Save As,
        // which replaces its files anyway); one that cannot be resolved stops
        // this save before it makes anything.
        CSaveRecovery recovery(ops, *lock, list);
        recovery.FinishInterruptedSave(saveAs ? CSaveRecovery::Prefer::Undo : CSaveRecovery::Prefer::Finish);
        if (recovery.Unresolved()) {
            throw Refusal(Joined(recovery.TakeNotes()) + "\r\n" + KeepChangesWayOut());
        }
        recovery.RemoveLeftovers();
        notes = recovery.TakeNotes();
        // another window's or program's save since is never overwritten
        if (!saveAs && layoutNoted_ && layoutNoted_->path == target)
            RequireAsNoted(target, layoutNoted_->stamp, layoutNoted_->hash, "Die Anlagendatei");
        StageBitmaps(bitmaps_, bitmapFolder, newNames, staged, list->Noter());
        staged.Write(target, bytes, list->Noter());
        CFileSetCommit set(ops, CCommitRecord::PathFor(target), list);
        staged.AddTo(set);  // the layout last: the new layout never stands beside old bitmaps
        try {
            set.Commit();
        } catch (...) {
            whole = set.WholeAfterFailure();
            throw;
        }
        staged.Placed();
        NoteLayoutFile(target, bytes);  // the file this window saved
        // everything is in place: what is left to delete only costs space
        problems = set.Finish();
        // the staged files are in place now: their lines go, and with the last the list
        for (std::string& problem : list->CleanUp(false).problems) problems.push_back(std::move(problem));
    } catch (const std::exception& e) {
        for (std::string& problem : staged.Rollback()) problems.push_back(std::move(problem));
        // what was staged is gone again: so are its lines (still under the lock)
        if (list)
            for (std::string& problem : list->CleanUp(false).problems) problems.push_back(std::move(problem));
        // a message stays open as long as the user likes: meanwhile another
        // window may save this layout
        lock.reset();
        ReportNotSaved(file, e, whole, problems);
        ShowRecoveryNotes(notes);
        return false;
    }
    lock.reset();
    ShowRecoveryNotes(notes);
    if (!saveAs) bitmaps_.Saved();
    leftovers = std::move(problems);
    return true;
}

void CLayoutFiles::RequireSameLayoutFile(const fs::path& file) const
{
    // The user's name may lead elsewhere now (a link on the way pointed at
    // another folder or layout, or replaced by a file): a save there would
    // replace a file this window never read. A name that leads nowhere any
    // more takes nothing away.
    std::error_code ec;
    const fs::path now = fs::canonical(file, ec);
    if (ec || now == resolved_) return;
    // a link replaced by a file: the name leads to itself
    throw Refusal(now == fs::absolute(file, ec).lexically_normal()
                      ? FormatMsg("Der Name %1 führt nicht mehr zur Anlage %2, die dieses Fenster gelesen hat: unter "
                                  "ihm liegt jetzt eine andere Datei.%n%3",
                                  {file.string(), resolved_.string(), KeepChangesWayOut()})
                      : FormatMsg("Der Name %1 führt jetzt zur Datei %2, nicht mehr zur Anlage %3, die dieses Fenster "
                                  "gelesen hat.%n%4",
                                  {file.string(), now.string(), resolved_.string(), KeepChangesWayOut()}));
}

void CLayoutFiles::RecoverBeforeSaveAs(const std::string& dir, const std::string& name)
{
    const fs::path target = fs::path(dir + name);
    FileOps& ops = bitmaps_.Ops();
    if (KindOf(CCommitRecord::PathFor(target)) == EntryKind::None &&
        KindOf(CHelperFileList::PathFor(target)) == EntryKind::None)
        return;
    std::vector<std::string> notes;
    {
        // its lock is let go before the note waits for the user
        CSaveRecovery recovery(ops, target);
        recovery.FinishInterruptedSave(CSaveRecovery::Prefer::Undo);
        recovery.RemoveLeftovers();
        notes = recovery.TakeNotes();
    }
    ShowRecoveryNotes(notes);
}

void CLayoutFiles::Terminate() { bitmaps_.Terminate(); }

bool CLayoutFiles::SaveFiles(const CAnlage& doc)
{
    try {
        if (bitmaps_.GrowPending()) bitmaps_.AcceptGrow();
        std::vector<std::string> leftovers;
        const bool saved = CommitFiles(doc, fs::path(Path()), bitmaps_.Folder(), nullptr, leftovers);
        if (helperFiles_) helperFiles_->Tidy();
        TellLeftovers(leftovers);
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
        layout.SetBitmapFiles(NewBitmapNames(noted, name));
        const fs::path folder(dir);
        // the bitmaps copied as they are, which another window may have
        // changed since this one read them
        std::vector<BitmapKind> changed;
        for (BitmapKind kind : kBitmapKinds)
            if (!bitmaps_.IsGrown(kind) && bitmaps_.LoadedChanged(kind)) changed.push_back(kind);
        std::vector<std::string> leftovers;
        if (!CommitFiles(doc, fs::path(dir + name), folder, &layout.BitmapFiles(), leftovers)) {
            restore();
            return false;
        }
        // The new files are the window's now; copies of unsaved growth of
        // the old layout are of no further use, and what of them cannot be
        // deleted is told with the success.
        for (std::string& problem : bitmaps_.DropCopies()) leftovers.push_back(std::move(problem));
        bitmaps_.Init(folder, layout.BitmapFiles());
        TellLeftovers(leftovers);
        TellBitmapsNotFitting(changed, layout, dir + name);
        return true;
    } catch (const std::exception& e) {
        ReportError("FAnlage.CreateFiles", e);
        restore();
        return false;
    }
}

void CLayoutFiles::TellBitmapsNotFitting(const std::vector<BitmapKind>& changed, const FormAnlageData& layout,
                                         const std::string& path) const
{
    const BitmapSize extent{layout.extX(), layout.extY()};
    std::string found;
    std::vector<fs::path> told;  // two names of one file are one bitmap to tell
    for (BitmapKind kind : changed) {
        const std::string& name = bitmaps_.LoadedName(kind);
        if (name.empty()) continue;
        const fs::path copy = bitmaps_.PathOf(name).lexically_normal();
        if (std::ranges::count(told, copy) > 0) continue;
        told.push_back(copy);
        const std::optional<BitmapSize> size = BitmapSizeOf(copy);
        if (!size || size == extent) continue;
        found += FormatMsg("%n%1: %2 x %3 Pixel", {copy.filename().string(), size->width, size->height});
    }
    if (found.empty()) return;
    MsgInfo(FormatMsg("Die Anlage wurde als %1 gespeichert.%mDiese Bitmaps wurden seit dem Öffnen verändert und "
                      "passen nicht mehr zur Anlage mit ihren %2 x %3 Pixeln; sie wurden so kopiert, wie sie jetzt "
                      "sind:%4",
                      {path, extent.width, extent.height, found}));
}

void CLayoutFiles::NoteLayoutRead(bool fromFile)
{
    layoutNoted_.reset();
    if (!fromFile) return;
    if (const std::optional<FileStamp> stamp = StampOf(resolved_)) layoutNoted_.emplace(NotedFile{resolved_, *stamp, {}});
}

void CLayoutFiles::NoteLayoutContent(std::string_view bytes)
{
    if (layoutNoted_) layoutNoted_->hash = HashOf(bytes);
}

void CLayoutFiles::NoteLayoutFile(const fs::path& file, std::string_view bytes)
{
    const std::optional<FileStamp> stamp = StampOf(file);
    if (stamp) layoutNoted_.emplace(NotedFile{file, *stamp, HashOf(bytes)});
    else layoutNoted_.reset();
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
