// Saving a layout: over its own file, or under a new name with copies of its
// landscape bitmaps. A user's layout must never be lost: no file is written
// over in place; the new files are complete on the disk before the first old
// one is replaced, and a failure at any step puts every old file back.
#include "layoutcore/FormAnlageCore.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/BitmapCommit.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotSaved = "Die Anlage wurde NICHT gespeichert!!";
constexpr const char* kProcXml = "FAnlage.CreateXmlDoc";

[[noreturn]] void Throw(int number, std::string_view tpl, std::initializer_list<MsgArg> args)
{
    throw TavrikError(number, FormatMsg(tpl, args));
}

// The layout file put in place in steps, as CBitmapCommit does for the
// bitmaps: checked, staged beside its target, renamed into place with the old
// file set aside, the old file deleted at the end. Destroyed unfinished, it
// puts the old file back and deletes what it staged. Failures of Prepare,
// Stage and Commit are thrown (TavrikError); Rollback and Finish report.
class LayoutFileCommit {
public:
    LayoutFileCommit(FileOps& ops, fs::path target) : ops_(ops), target_(std::move(target)) {}
    LayoutFileCommit(const LayoutFileCommit&) = delete;
    LayoutFileCommit& operator=(const LayoutFileCommit&) = delete;
    ~LayoutFileCommit()
    {
        if (done_) return;
        try {
            Rollback();
        } catch (...) {  // a message box that cannot be shown must not end the program
        }
    }

    void Prepare()
    {
        std::error_code ec;
        // A layout reached through a link is saved into the file the link
        // names; the link stays.
        if (fs::is_symlink(target_, ec)) {
            fs::path resolved = fs::canonical(target_, ec);
            if (!ec) target_ = std::move(resolved);
        }
        const fs::file_status st = fs::status(target_, ec);
        if (!fs::exists(st)) return;
        if (!fs::is_regular_file(st)) Throw(err::PathFileAccess, "%1 ist keine Datei.", {target_.string()});
        // A rename would replace a write-protected file without asking, and
        // also a file of another owner in a folder this user may write. The
        // bits catch what the system's write test lets an administrator pass.
        if ((st.permissions() & fs::perms::owner_write) == fs::perms::none || !ops_.MayWrite(target_))
            Throw(err::PermissionDenied, "Die Datei %1 ist schreibgeschützt.", {target_.string()});
        perms_ = st.permissions();
    }

    void Stage(const std::string& bytes)
    {
        staged_ = UniqueSibling(ops_, target_, "tavrik-neu");
        made_ = true;  // a failed write may leave part of it
        {
            std::unique_ptr<std::ostream> out = ops_.Create(staged_);
            if (!out || !*out)
                Throw(err::PathFileAccess, "Die Datei %1 kann nicht angelegt werden.", {staged_.string()});
            out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out->flush();
            if (!*out) Throw(err::PathFileAccess, "Die Datei %1 kann nicht geschrieben werden.", {staged_.string()});
        }
        if (std::error_code ec = ops_.Sync(staged_))
            Throw(err::PathFileAccess, "Die Datei %1 kann nicht geschrieben werden (%2).",
                  {staged_.string(), ec.message()});
    }

    void Commit()
    {
        if (ops_.Exists(target_)) {
            aside_ = UniqueSibling(ops_, target_, "tavrik-alt");
            if (std::error_code ec = ops_.Rename(target_, aside_))
                Throw(err::PathFileAccess, "Die Datei %1 kann nicht ersetzt werden (%2).",
                      {target_.string(), ec.message()});
            setAside_ = true;
        }
        if (std::error_code ec = ops_.Rename(staged_, target_))
            Throw(err::PathFileAccess, "Die Datei %1 kann nicht nach %2 umbenannt werden (%3).",
                  {staged_.string(), target_.string(), ec.message()});
        placed_ = true;
        made_ = false;
        if (perms_) {  // the replaced file's permission bits stay the file's
            std::error_code ec;
            fs::permissions(target_, *perms_, ec);
        }
    }

    void Rollback()
    {
        done_ = true;
        if (placed_) {
            if (std::error_code ec = ops_.Rename(target_, staged_)) {
                // The new file stays in place; the old one must not overwrite it.
                ReportError(kProcXml, err::PathFileAccess,
                            FormatMsg("Die Datei %1 kann nicht zurückbenannt werden (%2).%mDie ursprüngliche "
                                      "Datei liegt unter %3.",
                                      {target_.string(), ec.message(), aside_.string()}));
                return;
            }
            placed_ = false;
            made_ = true;
        }
        if (setAside_) {
            if (std::error_code ec = ops_.Rename(aside_, target_)) {
                ReportError(kProcXml, err::PathFileAccess,
                            FormatMsg("Die ursprüngliche Datei %1 kann nicht wiederhergestellt werden (%2).%m"
                                      "Sie liegt unter %3.",
                                      {target_.string(), ec.message(), aside_.string()}));
                return;
            }
            setAside_ = false;
        }
        if (made_) {
            if (std::error_code ec = ops_.Remove(staged_))
                ReportError(kProcXml, err::PathFileAccess,
                            FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).",
                                      {staged_.string(), ec.message()}));
            made_ = false;
        }
    }

    // The new file is in place: what is left only costs space.
    void Finish()
    {
        done_ = true;
        if (!setAside_) return;
        if (std::error_code ec = ops_.Remove(aside_))
            ReportError(kProcXml, err::PathFileAccess,
                        FormatMsg("Die ersetzte Datei %1 kann nicht gelöscht werden (%2).",
                                  {aside_.string(), ec.message()}));
    }

private:
    FileOps& ops_;
    fs::path target_, staged_, aside_;
    std::optional<fs::perms> perms_;
    bool made_ = false, setAside_ = false, placed_ = false, done_ = false;
};

// The hourglass while files are written, also when a step throws.
class SaveCursor {
public:
    explicit SaveCursor(IAnlageView* view) : view_(view)
    {
        if (view_) view_->WaitCursor(true);
    }
    ~SaveCursor()
    {
        if (view_) view_->WaitCursor(false);
    }
    SaveCursor(const SaveCursor&) = delete;
    SaveCursor& operator=(const SaveCursor&) = delete;

private:
    IAnlageView* view_;
};

// The name a bitmap of the layout gets when it is saved as `name`: one after
// the new file, so that the new layout and its bitmaps belong together. A
// name that leads out of the layout's folder is no bitmap the program
// copies: it is written back as it stands.
std::string NewBitmapName(const std::string& old, const std::string& name, char kind)
{
    return old.empty() || !IsNameInsideLayoutFolder(old) ? old : FormAnlageCore::BitmapNameFor(name, kind);
}

// Save As into a folder where files of the new bitmap names are there
// already (also as links): they may belong to another layout, so the user is
// asked once, before anything is written. True to go on.
bool ConfirmBitmapsReplaced(FormAnlageCore& core, const std::string& dir, const std::string& name)
{
    const std::array<std::string, 4> old{core.FileF(), core.FileH(), core.FileT(), core.FileB()};
    std::string found;
    for (BitmapKind kind : kBitmapKinds) {
        const auto k = static_cast<std::size_t>(kind);
        if (core.Bitmaps.CurrentName(kind).empty()) continue;  // a kind the window holds no file of
        const std::string fresh = NewBitmapName(old[k], name, "FHTB"[k]);
        const fs::path target = CBitmap::PathIn(fs::path(dir), fresh);
        if (!core.Bitmaps.Ops().Exists(target)) continue;
        found += "\r\n" + target.filename().string();
    }
    if (found.empty()) return true;
    return AskYesNo(FormatMsg("Im Ordner%n%1%ngibt es schon:%2%mSie gehören vielleicht zu einer anderen Anlage. "
                              "Sollen sie durch die Bitmaps dieser Anlage ersetzt werden?",
                              {dir, found}));
}

}  // namespace

std::string FormAnlageCore::BitmapNameFor(const std::string& fileName, char kind)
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

bool FormAnlageCore::CommitFiles(const fs::path& file, CBitmapCommit& bitmaps)
{
    if (!doc_) return false;
    std::string bytes;
    if (!WriteAnlage(*doc_, bytes)) {
        MsgError(kNotSaved);
        return false;
    }
    LayoutFileCommit layout(Bitmaps.Ops(), file);
    try {
        layout.Prepare();
    } catch (const std::exception& e) {
        ReportError(kProcXml, e);
        return false;
    }
    if (!bitmaps.Stage()) return false;  // reported; nothing replaced
    try {
        layout.Stage(bytes);
    } catch (const std::exception& e) {
        ReportError(kProcXml, e);
        layout.Rollback();
        bitmaps.Rollback();
        return false;
    }
    if (!bitmaps.Commit()) {  // reported and undone
        layout.Rollback();
        return false;
    }
    try {
        layout.Commit();
    } catch (const std::exception& e) {
        ReportError(kProcXml, e);
        layout.Rollback();
        bitmaps.Rollback();
        return false;
    }
    bitmaps.Finish();
    layout.Finish();
    return true;
}

bool FormAnlageCore::SaveFiles()
{
    try {
        CBitmapCommit bitmaps = Bitmaps.BeginSave();
        return CommitFiles(fs::path(Filename()), bitmaps);
    } catch (const std::exception& e) {
        ReportError("FAnlage.SaveFiles", e);
        return false;
    }
}

bool FormAnlageCore::CreateFiles(const std::string& dir, const std::string& name)
{
    const std::array<std::string, 4> noted{FileF(), FileH(), FileT(), FileB()};
    auto restore = [&] {
        SetFileF(noted[0]);
        SetFileH(noted[1]);
        SetFileT(noted[2]);
        SetFileB(noted[3]);
    };
    try {
        // The landscape element writes the new names into the new file.
        SetFileF(NewBitmapName(noted[0], name, 'F'));
        SetFileH(NewBitmapName(noted[1], name, 'H'));
        SetFileT(NewBitmapName(noted[2], name, 'T'));
        SetFileB(NewBitmapName(noted[3], name, 'B'));
        const fs::path folder(dir);
        CBitmapCommit bitmaps = Bitmaps.BeginSaveAs(folder, FileF(), FileH(), FileT(), FileB());
        if (!CommitFiles(fs::path(dir + name), bitmaps)) {
            restore();
            return false;
        }
        // The new files are the window's now; copies of unsaved growth of
        // the old layout are of no further use.
        Bitmaps.Terminate();
        Bitmaps.Init(folder, FileF(), FileH(), FileT(), FileB());
        return true;
    } catch (const std::exception& e) {
        ReportError("FAnlage.CreateFiles", e);
        restore();
        return false;
    }
}

bool FormAnlageCore::SaveAnlage()
{
    if (!doc_) return false;
    const SaveCursor cursor(view_);
    if (!SaveFiles()) return false;
    Changed(false);
    return true;
}

bool FormAnlageCore::SaveAnlageAs(const std::string& path)
{
    if (!doc_) return false;
    const fs::path p = fs::path(path).lexically_normal();
    const std::string full = p.string();
    const std::string file = p.filename().string();
    // Stored names use the backslash as their separator: a bitmap name made
    // from such a file name would point into a folder.
    if (file.find('\\') != std::string::npos) {
        MsgError("Der Dateiname darf keinen umgekehrten Schrägstrich (\\) enthalten.");
        return false;
    }
    if (file.empty()) return false;
    const std::string dir = p.parent_path().string();
    const std::string name = full.substr(dir.size());
    if (!ConfirmBitmapsReplaced(*this, dir, name)) return false;
    const SaveCursor cursor(view_);
    if (!CreateFiles(dir, name)) return false;
    SetFilename(dir + name);
    Changed(false);
    return true;
}

}  // namespace tavrik
