#include "layoutcore/files/SaveRecovery.h"

#include "core/FormatMsg.h"
#include "core/StringUtil.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/HelperFileList.h"
#include "layoutcore/files/NamesInFolder.h"

#include <algorithm>
#include <set>

namespace tavrik {

namespace fs = std::filesystem;

// One file of the record, as found now.
struct CSaveRecovery::Entry {
    CCommitRecord::Entry record;
    bool placed = false;      // the staged file is in place under the target's name
    bool pending = false;     // the staged file is still under its own name
    bool oldInPlace = false;  // the target is as it was before the save (or still absent)
    bool backupWhole = false; // the backup is the file the save kept
};

namespace {

constexpr const char* kAsideTag = "nicht-verwendet";

bool Is(const fs::path& p, const std::optional<FileStamp>& expected)
{
    if (!expected) return false;
    const std::optional<FileStamp> now = StampOf(p);
    return now && *now == *expected;
}

std::string Names(const std::vector<CCommitRecord::Entry>& entries)
{
    std::string out;
    for (const auto& e : entries) out += "\n" + e.target.filename().string();
    return out;
}

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `helper` is a name the program gives a helper file of `target`:
// beside it, the target's name (in any case: a grown copy is named as the
// layout writes the bitmap's name, the file found may differ in case) and
// ".tavrik-neu", ".tavrik-alt" with an optional number, or a grown copy's
// ".001" to ".999".
bool HelperNameOf(const fs::path& helper, const fs::path& target, bool backup)
{
    if (helper.parent_path() != target.parent_path()) return false;
    const std::string name = helper.filename().string(), base = target.filename().string();
    if (name.size() <= base.size() + 1 || name[base.size()] != '.') return false;
    if (ToLowerAscii(name.substr(0, base.size())) != ToLowerAscii(base)) return false;
    const std::string_view suffix = std::string_view(name).substr(base.size() + 1);
    auto tagged = [&](std::string_view tag) {
        return suffix.substr(0, tag.size()) == tag && AllDigits(suffix.substr(tag.size()));
    };
    if (backup) return tagged("tavrik-alt");
    return tagged("tavrik-neu") || (suffix.size() == 3 && AllDigits(suffix));
}

// A record of ours names every file once, each helper file under a name
// the program gives the helper files of its target: nothing else may be
// renamed or deleted.
bool Consistent(const std::vector<CCommitRecord::Entry>& entries, const fs::path& record)
{
    std::set<fs::path> names{record};
    for (const auto& e : entries) {
        if (!names.insert(e.target).second || !names.insert(e.staged).second) return false;
        if (!e.backup.empty() && !names.insert(e.backup).second) return false;
        if (!HelperNameOf(e.staged, e.target, false)) return false;
        if (!e.backup.empty() && !HelperNameOf(e.backup, e.target, true)) return false;
    }
    return true;
}

}  // namespace

CSaveRecovery::CSaveRecovery(FileOps& ops, const fs::path& layout) : ops_(ops), layout_(ResolvedLayoutPath(layout)) {}

CSaveRecovery::CSaveRecovery(FileOps& ops, CSaveLock& held) : ops_(ops), layout_(held.Layout()), held_(&held) {}

bool CSaveRecovery::Lock()
{
    if (held_ || lock_) return true;
    if (lockRefused_) return false;
    try {
        lock_.emplace(ops_, layout_);
        return true;
    } catch (const std::exception& e) {
        lockRefused_ = true;
        notes_.push_back(FormatMsg("Neben der Anlage liegen Hilfsdateien eines Speicherns;%nsie bleiben "
                                   "unberührt, da die Anlage nicht gesperrt werden kann:%n%1",
                                   {ErrorDescriptionOf(e)}));
        return false;
    }
}

void CSaveRecovery::Remove(const fs::path& p)
{
    if (std::error_code ec = ops_.Remove(p))
        notes_.push_back(FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).", {p.string(), CauseText(ec)}));
}

void CSaveRecovery::PutAside(const fs::path& record, const std::string& why, bool ours)
{
    std::string aside;
    try {
        aside = MakeSibling(ops_, record, kAsideTag, [&](const fs::path& candidate) {
                    return ops_.MoveAside(record, candidate);
                }).filename().string();
    } catch (const std::exception& e) {
        // it stays where it is; a save will find it again and not use it either
        notes_.push_back(FormatMsg("Neben der Anlage liegt die Datei %1,%ndie wie das Protokoll eines abgebrochenen "
                                   "Speicherns heißt.%n%2%nSie wurde nicht ausgeführt, und es wurde keine Datei "
                                   "verändert.%nSie kann nicht beiseitegelegt werden:%n%3",
                                   {record.filename().string(), why, ErrorDescriptionOf(e)}));
        if (ours) whole_ = false;
        return;
    }
    std::string text = FormatMsg("Neben der Anlage lag die Datei %1,%ndie wie das Protokoll eines abgebrochenen "
                                 "Speicherns heißt.%n%2%nSie wurde nicht ausgeführt und liegt jetzt als %3 beiseite;%n"
                                 "es wurde keine Datei verändert.",
                                 {record.filename().string(), why, aside});
    if (ours) {
        // The files it names stay as they are, for whoever can tell what they
        // hold: no clean-up may take them for leftovers.
        const fs::path list = CHelperFileList::PathFor(layout_);
        if (KindOf(list) != EntryKind::None) {
            try {
                const fs::path listAside = MakeSibling(ops_, list, kAsideTag, [&](const fs::path& candidate) {
                    return ops_.MoveAside(list, candidate);
                });
                text += FormatMsg("%nDie Hilfsdateien des Speicherns bleiben erhalten;%nihre Liste liegt jetzt als %1 "
                                  "beiseite.",
                                  {listAside.filename().string()});
            } catch (const std::exception& e) {
                whole_ = false;
                text += FormatMsg("%nIhre Liste der Hilfsdateien kann nicht beiseitegelegt werden:%n%1",
                                  {ErrorDescriptionOf(e)});
            }
        }
    }
    notes_.push_back(text);
}

void CSaveRecovery::FinishInterruptedSave(Prefer prefer)
{
    const fs::path record = CCommitRecord::PathFor(layout_);
    if (KindOf(record) == EntryKind::None || !Lock()) return;
    const fs::path folder = layout_.parent_path().empty() ? fs::path(".") : layout_.parent_path();
    switch (KindOf(record)) {
    case EntryKind::None: return;  // resolved by its own save meanwhile
    case EntryKind::File: break;
    case EntryKind::Folder: PutAside(record, "Sie ist ein Ordner.", false); return;
    case EntryKind::Link: PutAside(record, "Sie ist eine Verknüpfung.", false); return;
    case EntryKind::Other: PutAside(record, "Sie ist keine gewöhnliche Datei.", false); return;
    }
    if (!CHelperFileList(ops_, layout_).Proves(record)) {
        PutAside(record,
                 FormatMsg("Dieses Programm hat sie nicht beim Speichern dieser Anlage angelegt%n(sie steht nicht in "
                           "seiner Liste der Hilfsdateien; vielleicht wurde der Ordner kopiert oder ausgepackt).",
                           {}),
                 false);
        return;
    }
    CCommitRecord::Contents read = CCommitRecord::Read(record, folder);
    switch (read.state) {
    case CCommitRecord::Contents::State::CutOff:
        // the renames come only after the whole record is on the disk
        Remove(record);
        notes_.push_back(FormatMsg("Ein Speichern dieser Anlage wurde abgebrochen, bevor es eine Datei ersetzt "
                                   "hatte.%nDie Anlage ist unverändert.",
                                   {}));
        return;
    case CCommitRecord::Contents::State::Unusable: PutAside(record, read.why, true); return;
    case CCommitRecord::Contents::State::Complete: break;
    }
    if (!Consistent(read.entries, record)) {
        PutAside(record,
                 FormatMsg("Sie nennt eine Datei zweimal oder als neue oder alte Fassung einer Datei%neine, die nicht "
                           "so heißt, wie dieses Programm solche Hilfsdateien nennt.",
                           {}),
                 true);
        return;
    }
    std::vector<Entry> entries;
    for (CCommitRecord::Entry& r : read.entries) {
        Entry& e = entries.emplace_back();
        e.record = std::move(r);
        const CCommitRecord::Entry& c = e.record;
        e.placed = Is(c.target, c.stagedStamp);
        e.pending = KindOf(c.staged) == EntryKind::File && Is(c.staged, c.stagedStamp);
        e.oldInPlace = c.before ? Is(c.target, c.before) : KindOf(c.target) == EntryKind::None;
        e.backupWhole = !c.backup.empty() && Is(c.backup, c.backupStamp);
    }
    Resolve(record, entries, prefer);
}

void CSaveRecovery::Resolve(const fs::path& record, const std::vector<Entry>& entries, Prefer prefer)
{
    // Forward never replaces a file it does not know: each target holds its
    // new file already, or still its old one.
    const bool forward = std::all_of(entries.begin(), entries.end(),
                                     [](const Entry& e) { return e.placed || (e.pending && e.oldInPlace); });
    const bool back = std::all_of(entries.begin(), entries.end(), [](const Entry& e) {
        return e.oldInPlace || (e.placed && (e.backupWhole || !e.record.before));
    });
    std::vector<CCommitRecord::Entry> records;
    for (const Entry& e : entries) records.push_back(e.record);
    const bool undo = back && (prefer == Prefer::Undo || !forward);
    if (forward && !undo) {
        if (!Forward(entries)) return;
        Remove(record);
        notes_.push_back("Ein Speichern dieser Anlage war unterbrochen worden. Es wurde abgeschlossen; "
                         "die Anlage und ihre Bitmaps sind auf dem Stand dieses Speicherns:" +
                         Names(records));
        return;
    }
    if (undo) {
        if (!Back(entries)) return;
        Remove(record);
        notes_.push_back("Ein Speichern dieser Anlage war unterbrochen worden, und seine neuen Dateien waren "
                         "nicht vollständig. Es wurde zurückgenommen; die Anlage und ihre Bitmaps sind auf dem "
                         "Stand vor diesem Speichern:" +
                         Names(records));
        return;
    }
    whole_ = false;
    notes_.push_back(FormatMsg("Ein Speichern dieser Anlage war unterbrochen worden;%nseitdem fehlen Dateien, die "
                               "es nennt, oder sie wurden verändert,%nso dass weder seine neuen noch die alten "
                               "Dateien vollständig vorhanden sind.%nEs wurde nichts verändert; die Datei%n%1%nnennt "
                               "die Dateien. Die Anlage kann erst wieder gespeichert werden,%nwenn diese Datei "
                               "entfernt ist.",
                               {record.string()}));
}

bool CSaveRecovery::Forward(const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        if (e.placed) continue;
        if (std::error_code ec = ops_.Rename(e.record.staged, e.record.target)) {
            whole_ = false;
            notes_.push_back(FormatMsg("Ein unterbrochenes Speichern konnte nicht abgeschlossen werden: "
                                       "%1 kann nicht durch %2 ersetzt werden (%3).",
                                       {e.record.target.string(), e.record.staged.string(), CauseText(ec)}));
            return false;
        }
    }
    ops_.SyncFolder(layout_.parent_path().empty() ? fs::path(".") : layout_.parent_path());
    for (const Entry& e : entries)
        if (e.backupWhole) Remove(e.record.backup);
    return true;
}

bool CSaveRecovery::Back(const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        if (e.oldInPlace) continue;
        const CCommitRecord::Entry& c = e.record;
        // made by that save: the stamp says it is the staged file, renamed
        const std::error_code ec = c.before ? ops_.Rename(c.backup, c.target) : ops_.Remove(c.target);
        if (ec) {
            whole_ = false;
            notes_.push_back(FormatMsg("Ein unterbrochenes Speichern konnte nicht zurückgenommen werden: %1 (%2).",
                                       {c.target.string(), CauseText(ec)}));
            return false;
        }
    }
    ops_.SyncFolder(layout_.parent_path().empty() ? fs::path(".") : layout_.parent_path());
    for (const Entry& e : entries) {
        if (e.pending) Remove(e.record.staged);
        // a backup still there is a second name of the old file, in place
        if (e.oldInPlace && e.backupWhole) Remove(e.record.backup);
    }
    return true;
}

void CSaveRecovery::RemoveLeftovers()
{
    // a set that is not whole keeps every file that might still make it whole
    if (!whole_ || lockRefused_) return;
    const bool listLeft = KindOf(CHelperFileList::PathFor(layout_)) != EntryKind::None;
    // the lock of a save that ended with its process is taken over and goes
    const bool lockLeft = KindOf(CSaveLock::PathFor(layout_)) != EntryKind::None;
    if ((!listLeft && !lockLeft) || !Lock() || !listLeft) return;
    const CHelperFileList::Cleaned cleaned = CHelperFileList(ops_, layout_).CleanUp(true);
    notes_.insert(notes_.end(), cleaned.problems.begin(), cleaned.problems.end());
    if (cleaned.deleted.empty()) return;
    std::string names;
    for (const std::string& name : cleaned.deleted) names += "\n" + name;
    notes_.push_back("Neben der Anlage lagen Hilfsdateien eines abgebrochenen Speicherns oder einer nicht "
                     "gespeicherten Vergrößerung. Sie wurden nicht verwendet und sind gelöscht:" +
                     names);
}

}  // namespace tavrik
