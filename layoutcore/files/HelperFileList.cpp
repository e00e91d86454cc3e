#include "layoutcore/files/HelperFileList.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/files/CopyInUse.h"
#include "layoutcore/files/HelperNames.h"
#include "layoutcore/files/NamesInFolder.h"
#include "layoutcore/files/SaveLock.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "Tavrik-Dateien 1 ";
constexpr std::size_t kMaxListBytes = 4 << 20;

std::string HeadFor(const FileStamp& own) { return std::string(kHead) + own.Text() + "\n"; }

// Whether the file now under a listed name is the one noted: a file noted
// as it was made (empty, before it was written) by device and file number,
// a second name of a whole file (a backup) by its whole stamp.
bool Noted(const FileStamp& noted, const FileStamp& now) { return noted.size ? noted == now : noted.SameFile(now); }

}  // namespace

fs::path CHelperFileList::PathFor(const fs::path& layout) { return HelperPath(layout, kListTag); }

CHelperFileList::CHelperFileList(FileOps& ops, fs::path layout)
    : ops_(&ops), layout_(std::move(layout)), file_(PathFor(layout_))
{
}

bool CHelperFileList::ParseList(const std::string& text, const OwnFile& file, std::vector<Entry>& entries)
{
    const std::size_t eol = text.find('\n');
    if (eol == std::string::npos || !text.starts_with(kHead)) return false;
    const auto head = FileStamp::Parse(std::string_view(text).substr(kHead.size(), eol - kHead.size()));
    const auto own = file.Stamp();
    if (!head || !own || !head->SameFile(*own)) return false;
    // a line cut off by a crash while it was added carries no promise
    std::string_view rest = std::string_view(text).substr(eol + 1);
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        const std::string_view line = rest.substr(0, end);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos || space + 1 == line.size()) continue;
        if (const auto stamp = FileStamp::Parse(line.substr(0, space)))
            entries.push_back(Entry{std::string(line.substr(space + 1)), *stamp});
    }
    return true;
}

CHelperFileList::Opened CHelperFileList::OpenLocked(bool create)
{
    Opened r;
    for (int round = 0; round < 50; ++round) {
        r = Opened{};
        if (KindOf(file_) == EntryKind::None) {
            if (!create) return r;
            // the first line, with the list's own stamp, is there before its name
            r.handle = ops_->Create(file_, r.ec, [](OwnFile& f) -> std::error_code {
                const auto own = f.Stamp();
                if (!own) return std::make_error_code(std::errc::io_error);
                f << HeadFor(*own);
                return {};
            });
            if (!r.handle && r.ec == std::errc::file_exists) continue;
            if (!r.handle) return r;
        } else {
            r.handle = OwnFile::OpenExisting(file_, r.ec);
            // Another user's list is none of ours, whatever it proves: another
            // user (also another user's copy of the program) may have written
            // it, naming this user's files. It is put aside where this user
            // may move it, else named and left alone.
            const bool foreign = r.handle ? OfAnotherUser(*r.handle) : OfAnotherUser(file_);
            if (foreign && r.ec != std::errc::no_such_file_or_directory) {
                r.handle.reset();
                const bool movable = ops_->MayWrite(FolderOf(layout_)) && ops_->StickyFolderAllows(file_);
                r.found = movable ? Found::NotOurs : Found::NotWritable;
                return r;
            }
            if (!r.handle) {
                if (r.ec == std::errc::no_such_file_or_directory) continue;
                // one in a write-protected place: not to be changed
                const bool locked = r.ec == std::errc::permission_denied || r.ec == std::errc::read_only_file_system;
                r.found = locked ? Found::NotWritable : Found::NotOurs;
                return r;
            }
        }
        // Another program notes a line or cleans up: that takes a moment.
        int tries = 0;
        while ((r.ec = r.handle->Lock(true, false)) == std::errc::resource_unavailable_try_again && ++tries < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (r.ec) {
            r.handle.reset();
            return r;
        }
        if (!r.handle->StillNamed()) continue;  // deleted when it became empty: begin anew
        std::string text;
        const bool ours = !r.handle->ReadAll(text, kMaxListBytes) && ParseList(text, *r.handle, r.entries);
        r.found = ours ? Found::Ours : Found::NotOurs;
        if (!ours) r.handle.reset();
        return r;
    }
    r.ec = std::make_error_code(std::errc::device_or_resource_busy);
    return r;
}

std::error_code CHelperFileList::Note(const fs::path& file, const FileStamp& stamp, std::unique_ptr<OwnFile>* naming)
{
    std::error_code ec;
    const std::string name = StoreNameInFolder(file, FolderOf(layout_), ec);
    if (ec) return ec;
    Opened list = OpenLocked(true);
    if (list.found == Found::NotOurs) {
        // somebody else's file under our name: it stays, beside, as it is
        try {
            PutAside(*ops_, file_);
        } catch (const std::exception& e) {
            throw Refusal(FormatMsg("Unter dem Namen der Liste der Hilfsdateien %1 liegt eine Datei, die nicht von "
                                    "diesem Programm stammt, und sie kann nicht beiseitegelegt werden (%2).%nDie "
                                    "Anlage kann erst gespeichert werden, wenn diese Datei entfernt ist.%n%3",
                                    {file_.string(), ErrorDescriptionOf(e), KeepChangesWayOut()}),
                          CauseOf(e));
        }
        list = OpenLocked(true);
    }
    // The list's own trouble is no name taken: the caller must not go on to
    // the next name of its file, but say what stands in the way.
    if (list.found == Found::NotWritable)
        throw Refusal(FormatMsg("Die Liste der Hilfsdateien %1 gehört einem anderen Benutzer oder ist "
                                "schreibgeschützt.%nDie Anlage kann erst gespeichert werden, wenn diese Datei "
                                "entfernt ist.%n%2",
                                {file_.string(), KeepChangesWayOut()}),
                      std::make_error_code(std::errc::permission_denied));
    if (!list.handle) {
        ec = list.ec ? list.ec : std::make_error_code(std::errc::io_error);
        throw FileError(ec, FormatMsg("Die Liste der Hilfsdateien %1 kann nicht angelegt oder geöffnet werden (%2).",
                                      {file_.string(), CauseText(ec)}));
    }
    if ((ec = ops_->Append(*list.handle, stamp.Text() + " " + name + "\n")))
        throw FileError(ec, FormatMsg("Die Liste der Hilfsdateien %1 kann nicht geschrieben werden (%2).",
                                      {file_.string(), CauseText(ec)}));
    if (naming) *naming = std::move(list.handle);
    return {};
}

NoteOwnFile CHelperFileList::Noter() { return [this](const fs::path& f, const FileStamp& s) { return Note(f, s); }; }

bool CHelperFileList::Proves(const fs::path& file)
{
    std::error_code ec;
    const std::string name = StoreNameInFolder(file, FolderOf(layout_), ec);
    const auto now = StampOf(file);
    if (ec || !now || KindOf(file) != EntryKind::File) return false;
    const Opened list = OpenLocked(false);
    return std::ranges::any_of(list.entries, [&](const Entry& e) { return e.name == name && Noted(e.stamp, *now); });
}

CHelperFileList::Cleaned CHelperFileList::CleanUp(bool deleteFiles)
{
    Cleaned out;
    Opened list = OpenLocked(false);
    const fs::path folder = FolderOf(layout_);
    // the clean-up deletes only helper names of this layout: a list naming
    // anything else was not written by this program for this layout
    CLayoutTargets targets(layout_, bitmaps_);
    auto foreign = [&](const Entry& e) {
        const std::optional<fs::path> p = PathInFolder(e.name, folder);
        return !p || !targets.IsHelper(*p);
    };
    if (list.found == Found::Ours && deleteFiles && std::ranges::any_of(list.entries, foreign)) {
        list.handle.reset();
        list.found = Found::NotOurs;
    }
    if (list.found == Found::NotOurs) {
        try {
            const fs::path aside = PutAside(*ops_, file_);
            out.problems.push_back(FormatMsg("Die Datei %1 ist keine Liste von Hilfsdateien dieses Programms für "
                                             "diese Anlage.%nSie liegt jetzt als %2 beiseite;%nes wurde keine andere "
                                             "Datei verändert.",
                                             {file_.filename().string(), aside.filename().string()}));
        } catch (const std::exception& e) {
            out.problems.push_back(ErrorDescriptionOf(e));
        }
        return out;
    }
    if (list.found == Found::NotWritable) {
        out.problems.push_back(FormatMsg("Die Liste der Hilfsdateien %1 gehört einem anderen Benutzer oder ist "
                                         "schreibgeschützt;%nsie und die Dateien, die sie nennt, bleiben unberührt.",
                                         {file_.string()}));
        return out;
    }
    if (!list.handle) {
        if (list.ec)
            out.problems.push_back(FormatMsg("Die Liste der Hilfsdateien %1 kann nicht gelesen werden (%2).",
                                             {file_.string(), CauseText(list.ec)}));
        return out;
    }

    std::vector<Entry> kept;
    std::set<std::tuple<std::string, std::uint64_t, std::uint64_t>> seen;
    for (const Entry& e : list.entries) {
        if (!seen.emplace(e.name, e.stamp.device, e.stamp.number).second) continue;
        // a file whose name is about to appear is noted under this lock,
        // which its maker holds until the name is there: a file absent now is gone
        const std::optional<fs::path> p = PathInFolder(e.name, folder);
        if (!p || KindOf(*p) != EntryKind::File) continue;
        const auto now = StampOf(*p);
        if (!now || !Noted(e.stamp, *now)) continue;  // another file under that name now
        const bool remove = deleteFiles && !CCopyInUse::InUse(*p);
        std::string problem = remove ? RemoveHelperFile(*ops_, *p) : std::string();
        if (remove && problem.empty()) {
            out.deleted.push_back(e.name);
            continue;
        }
        if (!problem.empty()) out.problems.push_back(std::move(problem));
        kept.push_back(e);
    }
    if (kept.empty()) {
        if (std::string problem = RemoveHelperFile(*ops_, file_); !problem.empty())
            out.problems.push_back(std::move(problem));
        return out;
    }
    if (kept.size() == list.entries.size()) return out;
    const std::optional<FileStamp> own = list.handle->Stamp();
    if (!own) return out;
    std::string rewritten = HeadFor(*own);
    for (const Entry& e : kept) rewritten += e.stamp.Text() + " " + e.name + "\n";
    if (std::error_code ec = ops_->Overwrite(*list.handle, rewritten))
        out.problems.push_back(
            FormatMsg("Die Hilfsdatei %1 kann nicht geschrieben werden (%2).", {file_.string(), CauseText(ec)}));
    return out;
}

void CHelperFileList::Tidy() noexcept
{
    if (KindOf(file_) == EntryKind::None) return;
    try {
        // not while a save of this layout runs: its files are on the list
        const CSaveLock lock(*ops_, layout_);
        CleanUp(false);
    } catch (...) {
        // the list stays as it is; the next opening tidies it
    }
}

}  // namespace tavrik
