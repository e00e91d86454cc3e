#include "layoutcore/files/SaveRecovery.h"

#include "core/FormatMsg.h"
#include "core/StringUtil.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/CopyInUse.h"

#include <algorithm>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

using Entry = CCommitRecord::Entry;

std::uintmax_t SizeOf(const fs::path& p)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(p, ec);
    return ec ? static_cast<std::uintmax_t>(-1) : size;
}

bool IsFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// The rest of `name` after `base` + ".", compared without regard to case
// (a grown copy is created as the layout writes the name, the file found
// may differ in case); nothing when `name` does not start so.
std::optional<std::string> SuffixAfter(const std::string& name, const std::string& base)
{
    if (name.size() <= base.size() + 1 || name[base.size()] != '.') return std::nullopt;
    if (ToLowerAscii(name.substr(0, base.size())) != ToLowerAscii(base)) return std::nullopt;
    return name.substr(base.size() + 1);
}

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "tavrik-neu", "tavrik-neu2", …
bool IsTagged(std::string_view suffix, std::string_view tag)
{
    return suffix.substr(0, tag.size()) == tag && AllDigits(suffix.substr(tag.size()));
}

bool IsGrownCopy(std::string_view suffix) { return suffix.size() == 3 && AllDigits(suffix); }

// A record names only files of ours beside their targets: a record that
// says otherwise (copied from elsewhere, edited) moves nothing.
bool Plausible(const Entry& e)
{
    auto beside = [&](const fs::path& other, bool backup) {
        if (other.parent_path() != e.target.parent_path()) return false;
        const auto suffix = SuffixAfter(other.filename().string(), e.target.filename().string());
        if (!suffix) return false;
        return backup ? IsTagged(*suffix, "tavrik-alt") : IsTagged(*suffix, "tavrik-neu") || IsGrownCopy(*suffix);
    };
    return beside(e.staged, false) && (e.backup.empty() || beside(e.backup, true));
}

std::string Names(const std::vector<Entry>& entries)
{
    std::string out;
    for (const Entry& e : entries) out += "\n" + e.target.filename().string();
    return out;
}

}  // namespace

CSaveRecovery::CSaveRecovery(FileOps& ops, const fs::path& layout) : ops_(ops), layout_(layout)
{
    // a layout opened through a link was saved beside the file the link names
    std::error_code ec;
    if (fs::is_symlink(layout_, ec)) {
        fs::path resolved = fs::canonical(layout_, ec);
        if (!ec) layout_ = std::move(resolved);
    }
}

bool CSaveRecovery::Lock()
{
    if (lock_) return true;
    if (lockRefused_) return false;
    try {
        lock_.emplace(ops_, layout_);
        return true;
    } catch (const std::exception& e) {
        lockRefused_ = true;
        notes_.push_back(FormatMsg("Neben der Anlage liegen Hilfsdateien eines Speicherns; sie bleiben "
                                   "unberührt, da die Anlage nicht gesperrt werden kann:%n%1",
                                   {ErrorDescriptionOf(e)}));
        return false;
    }
}

void CSaveRecovery::Remove(const fs::path& p)
{
    if (std::error_code ec = ops_.Remove(p))
        notes_.push_back(FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).", {p.string(), ec.message()}));
}

void CSaveRecovery::FinishInterruptedSave()
{
    const fs::path record = CCommitRecord::PathFor(layout_);
    if (!ops_.Exists(record) || !Lock()) return;
    const std::optional<std::vector<Entry>> read = CCommitRecord::Read(record);
    if (!read) {
        // the renames come only after the whole record is on the disk
        Remove(record);
        notes_.push_back("Ein Speichern dieser Anlage wurde abgebrochen, bevor es eine Datei ersetzt hatte. "
                         "Die Anlage ist unverändert.");
        return;
    }
    const std::vector<Entry>& entries = *read;
    if (!std::all_of(entries.begin(), entries.end(), Plausible)) {
        whole_ = false;
        notes_.push_back(FormatMsg("Die Datei %1 nennt Dateien, die nicht zu dieser Anlage gehören. "
                                   "Es wurde nichts verändert.",
                                   {record.string()}));
        return;
    }
    const bool forward = std::all_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return IsFile(e.staged) ? SizeOf(e.staged) == e.bytes : IsFile(e.target) && SizeOf(e.target) == e.bytes;
    });
    const bool back = std::all_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return IsFile(e.staged) || (e.backup.empty() ? true : IsFile(e.backup));
    });
    if (forward) {
        for (const Entry& e : entries) {
            if (!IsFile(e.staged)) continue;
            if (std::error_code ec = ops_.Rename(e.staged, e.target)) {
                whole_ = false;
                notes_.push_back(FormatMsg("Ein unterbrochenes Speichern konnte nicht abgeschlossen werden: "
                                           "%1 kann nicht durch %2 ersetzt werden (%3).",
                                           {e.target.string(), e.staged.string(), ec.message()}));
                return;
            }
        }
        ops_.Sync(layout_.parent_path());
        Remove(record);
        for (const Entry& e : entries)
            if (!e.backup.empty() && IsFile(e.backup)) Remove(e.backup);
        notes_.push_back("Ein Speichern dieser Anlage war unterbrochen worden. Es wurde abgeschlossen; "
                         "die Anlage und ihre Bitmaps sind auf dem Stand dieses Speicherns:" +
                         Names(entries));
        return;
    }
    if (back) {
        for (const Entry& e : entries) {
            std::error_code ec;
            if (!e.backup.empty() && IsFile(e.backup)) {
                ec = ops_.Rename(e.backup, e.target);
            } else if (e.backup.empty() && !IsFile(e.staged) && IsFile(e.target) && SizeOf(e.target) == e.bytes) {
                ec = ops_.Remove(e.target);  // made by that save, no older file of that name
            }
            if (ec) {
                whole_ = false;
                notes_.push_back(FormatMsg("Ein unterbrochenes Speichern konnte nicht zurückgenommen werden: "
                                           "%1 (%2).",
                                           {e.target.string(), ec.message()}));
                return;
            }
        }
        ops_.Sync(layout_.parent_path());
        Remove(record);
        for (const Entry& e : entries)
            if (IsFile(e.staged)) Remove(e.staged);
        notes_.push_back("Ein Speichern dieser Anlage war unterbrochen worden, und seine neuen Dateien waren "
                         "nicht vollständig. Es wurde zurückgenommen; die Anlage und ihre Bitmaps sind auf dem "
                         "Stand vor diesem Speichern:" +
                         Names(entries));
        return;
    }
    whole_ = false;
    notes_.push_back(FormatMsg("Ein Speichern dieser Anlage war unterbrochen worden; weder seine neuen noch die "
                               "alten Dateien sind vollständig vorhanden. Es wurde nichts verändert; die Datei "
                               "%1 nennt die Dateien.",
                               {record.string()}));
}

void CSaveRecovery::RemoveLeftovers(const std::vector<fs::path>& bitmaps)
{
    // a set that is not whole keeps every file that might still make it whole
    if (!whole_ || lockRefused_) return;
    std::vector<fs::path> found;
    auto scan = [&](const fs::path& base, bool bitmap) {
        std::error_code ec;
        const fs::path folder = base.parent_path().empty() ? fs::path(".") : base.parent_path();
        const std::string name = base.filename().string();
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path p = it->path();
            if (!IsFile(p)) continue;
            const auto suffix = SuffixAfter(p.filename().string(), name);
            if (!suffix) continue;
            const bool ours = IsTagged(*suffix, "tavrik-neu") || IsTagged(*suffix, "tavrik-alt") ||
                              (bitmap && IsGrownCopy(*suffix) && !CCopyInUse::InUse(p));
            if (ours && std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
        }
    };
    scan(layout_, false);
    for (const fs::path& b : bitmaps) scan(b, true);
    // the lock of a save that ended with its process is taken over and goes
    const bool lockLeft = ops_.Exists(CSaveLock::PathFor(layout_));
    if ((found.empty() && !lockLeft) || !Lock() || found.empty()) return;
    std::string names;
    for (const fs::path& p : found) {
        Remove(p);
        names += "\n" + p.filename().string();
    }
    notes_.push_back("Neben der Anlage lagen Hilfsdateien eines abgebrochenen Speicherns oder einer nicht "
                     "gespeicherten Vergrößerung. Sie wurden nicht verwendet und sind gelöscht:" +
                     names);
}

}  // namespace tavrik
