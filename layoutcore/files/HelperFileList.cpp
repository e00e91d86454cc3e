#include "layoutcore/files/HelperFileList.h"

#include "core/FormatMsg.h"
#include "layoutcore/files/CopyInUse.h"
#include "layoutcore/files/NamesInFolder.h"
#include "layoutcore/files/SaveLock.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <tuple>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "Tavrik-Dateien 1 ";
constexpr std::size_t kMaxListBytes = 4 << 20;

std::string HeadFor(const FileStamp& own) { return std::string(kHead) + own.Text() + "\n"; }

}  // namespace

fs::path CHelperFileList::PathFor(const fs::path& layout)
{
    fs::path p = layout;
    p += ".tavrik-dateien";
    return p;
}

CHelperFileList::CHelperFileList(FileOps& ops, fs::path layout)
    : ops_(&ops), layout_(std::move(layout)), file_(PathFor(layout_))
{
}

fs::path CHelperFileList::Folder() const
{
    return layout_.parent_path().empty() ? fs::path(".") : layout_.parent_path();
}

bool CHelperFileList::ParseList(const std::string& text, const OwnFile& file, std::vector<Entry>& entries)
{
    entries.clear();
    const std::size_t eol = text.find('\n');
    if (eol == std::string::npos || text.compare(0, kHead.size(), kHead) != 0) return false;
    const auto head = FileStamp::Parse(std::string_view(text).substr(kHead.size(), eol - kHead.size()));
    const auto own = file.Stamp();
    if (!head || !own || !head->SameFile(*own)) return false;
    std::size_t at = eol + 1;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // a line cut off by a crash while it was added carries no promise
        if (end == std::string::npos) break;
        const std::string_view line = std::string_view(text).substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const auto stamp = FileStamp::Parse(line.substr(0, space));
        if (!stamp || space + 1 >= line.size()) continue;
        entries.push_back(Entry{std::string(line.substr(space + 1)), *stamp});
    }
    return true;
}

std::unique_ptr<OwnFile> CHelperFileList::OpenLocked(bool create, Found& found, std::error_code& ec)
{
    found = Found::None;
    for (int round = 0; round < 50; ++round) {
        ec.clear();
        std::unique_ptr<OwnFile> handle;
        if (KindOf(file_) == EntryKind::None) {
            if (!create) return nullptr;
            // the first line, with the list's own stamp, is there before its name
            handle = ops_->Create(file_, ec, [](OwnFile& f) -> std::error_code {
                const auto own = f.Stamp();
                if (!own) return std::make_error_code(std::errc::io_error);
                f << HeadFor(*own);
                return {};
            });
            if (!handle) {
                if (ec == std::errc::file_exists) continue;
                return nullptr;
            }
        } else {
            handle = OwnFile::OpenExisting(file_, ec);
            if (!handle) {
                if (ec == std::errc::no_such_file_or_directory) continue;
                found = Found::NotOurs;
                return nullptr;
            }
        }
        // Another program notes a line or cleans up: that takes a moment.
        int tries = 0;
        while ((ec = handle->Lock(true, false)) == std::errc::resource_unavailable_try_again && ++tries < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (ec) return nullptr;
        if (!handle->StillNamed()) continue;  // deleted when it became empty: begin anew
        std::string text;
        std::vector<Entry> entries;
        if ((ec = handle->ReadAll(text, kMaxListBytes)) || !ParseList(text, *handle, entries)) {
            ec.clear();
            found = Found::NotOurs;
            return nullptr;
        }
        found = Found::Ours;
        return handle;
    }
    ec = std::make_error_code(std::errc::device_or_resource_busy);
    return nullptr;
}

std::string CHelperFileList::MoveAside(std::vector<std::string>* problems)
{
    try {
        const fs::path aside = MakeSibling(*ops_, file_, "nicht-verwendet",
                                           [&](const fs::path& candidate) { return ops_->MoveAside(file_, candidate); });
        return aside.filename().string();
    } catch (const std::exception& e) {
        if (problems) problems->push_back(ErrorDescriptionOf(e));
        return {};
    }
}

std::error_code CHelperFileList::Note(const fs::path& file, const FileStamp& stamp)
{
    const std::string name = StoreNameInFolder(file, Folder());
    if (name.empty()) return std::make_error_code(std::errc::invalid_argument);
    Found found = Found::None;
    std::error_code ec;
    std::unique_ptr<OwnFile> list = OpenLocked(true, found, ec);
    if (found == Found::NotOurs) {
        // somebody else's file under our name: it stays, beside, as it is
        if (MoveAside(nullptr).empty()) return std::make_error_code(std::errc::file_exists);
        list = OpenLocked(true, found, ec);
    }
    if (!list) return ec ? ec : std::make_error_code(std::errc::file_exists);
    return ops_->Append(*list, stamp.Text() + " " + name + "\n");
}

NoteOwnFile CHelperFileList::Noter()
{
    return [this](const fs::path& file, const FileStamp& stamp) { return Note(file, stamp); };
}

bool CHelperFileList::Proves(const fs::path& file) const
{
    const std::string name = StoreNameInFolder(file, Folder());
    const auto now = StampOf(file);
    if (name.empty() || !now || KindOf(file) != EntryKind::File) return false;
    std::error_code ec;
    std::unique_ptr<OwnFile> list = OwnFile::OpenExisting(file_, ec);
    if (!list) return false;
    std::string text;
    std::vector<Entry> entries;
    if (list->ReadAll(text, kMaxListBytes) || !ParseList(text, *list, entries)) return false;
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.name == name && e.stamp.SameFile(*now); });
}

CHelperFileList::Cleaned CHelperFileList::CleanUp(bool deleteFiles)
{
    Cleaned out;
    Found found = Found::None;
    std::error_code ec;
    std::unique_ptr<OwnFile> list = OpenLocked(false, found, ec);
    if (found == Found::NotOurs) {
        const std::string aside = MoveAside(&out.problems);
        if (!aside.empty())
            out.problems.push_back(FormatMsg("Die Datei %1 ist keine Liste von Hilfsdateien dieses Programms.%nSie "
                                             "liegt jetzt als %2 beiseite;%nes wurde keine andere Datei verändert.",
                                             {file_.filename().string(), aside}));
        return out;
    }
    if (!list) {
        if (ec)
            out.problems.push_back(FormatMsg("Die Liste der Hilfsdateien %1 kann nicht gelesen werden (%2).",
                                             {file_.string(), CauseText(ec)}));
        return out;
    }
    std::string text;
    std::vector<Entry> entries;
    list->ReadAll(text, kMaxListBytes);
    ParseList(text, *list, entries);

    const fs::path folder = Folder();
    std::vector<Entry> kept;
    std::set<std::tuple<std::string, std::uint64_t, std::uint64_t>> seen;
    for (const Entry& e : entries) {
        if (!seen.emplace(e.name, e.stamp.device, e.stamp.number).second) continue;
        const std::optional<fs::path> p = PathInFolder(e.name, folder);
        if (!p || KindOf(*p) != EntryKind::File) continue;  // gone, or never ours
        const auto now = StampOf(*p);
        if (!now || !now->SameFile(e.stamp)) continue;  // another file under that name now
        if (!deleteFiles || CCopyInUse::InUse(*p)) {
            kept.push_back(e);
            continue;
        }
        if (std::error_code rec = ops_->Remove(*p)) {
            out.problems.push_back(
                FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).", {p->string(), CauseText(rec)}));
            kept.push_back(e);
            continue;
        }
        out.deleted.push_back(e.name);
    }
    if (kept.empty()) {
        if (std::error_code rec = ops_->Remove(file_))
            out.problems.push_back(
                FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).", {file_.string(), CauseText(rec)}));
        return out;
    }
    if (kept.size() == entries.size()) return out;
    const std::optional<FileStamp> own = list->Stamp();
    if (!own) return out;
    std::string rewritten = HeadFor(*own);
    for (const Entry& e : kept) rewritten += e.stamp.Text() + " " + e.name + "\n";
    if (std::error_code rec = ops_->Overwrite(*list, rewritten))
        out.problems.push_back(
            FormatMsg("Die Hilfsdatei %1 kann nicht geschrieben werden (%2).", {file_.string(), CauseText(rec)}));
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
