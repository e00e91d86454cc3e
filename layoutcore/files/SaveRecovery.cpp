#include "layoutcore/files/SaveRecovery.h"

#include "core/FormatMsg.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/HelperNames.h"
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

bool Is(const fs::path& p, const std::optional<FileStamp>& expected) { return expected && StampOf(p) == expected; }

// A record of ours names every file once, each target the layout or one of
// its bitmaps, its staged file and backup under names the program gives that
// target's such files (CLayoutTargets::HelperOf), and a backup for every
// target there was before. Nothing else may be renamed or deleted.
bool Consistent(const std::vector<CCommitRecord::Entry>& entries, const fs::path& record, CLayoutTargets& targets)
{
    std::set<fs::path> names{record};
    for (const auto& e : entries) {
        if (!names.insert(e.target).second || !names.insert(e.staged).second) return false;
        if (!e.backup.empty() && !names.insert(e.backup).second) return false;
        if (!targets.IsTarget(e.target) || e.before.has_value() == e.backup.empty()) return false;
        const HelperName staged = targets.HelperOf(e.staged, e.target);
        if (staged != HelperName::Staged && staged != HelperName::Copy) return false;
        if (!e.backup.empty() && targets.HelperOf(e.backup, e.target) != HelperName::Backup) return false;
    }
    return true;
}

}  // namespace

CSaveRecovery::CSaveRecovery(FileOps& ops, const fs::path& layout)
    : ops_(ops), layout_(ResolvedLayoutPath(layout)), ownList_(std::in_place, ops, layout_), list_(*ownList_)
{
}

CSaveRecovery::CSaveRecovery(FileOps& ops, CSaveLock& held, CHelperFileList* list)
    : ops_(ops), layout_(held.Layout()), held_(&held),
      ownList_(list ? std::nullopt : std::make_optional<CHelperFileList>(ops, layout_)), list_(list ? *list : *ownList_)
{
}

bool CSaveRecovery::Lock(bool helperFilesFound)
{
    if (held_ || lock_) return true;
    if (lockRefused_) return false;
    try {
        lock_.emplace(ops_, layout_);
        return true;
    } catch (const std::exception& e) {
        lockRefused_ = true;
        if (helperFilesFound)
            notes_.push_back(FormatMsg("Neben der Anlage liegen Hilfsdateien eines Speicherns;%nsie bleiben "
                                       "unberührt, da die Anlage nicht gesperrt werden kann:%n%1",
                                       {ErrorDescriptionOf(e)}));
        return false;
    }
}

void CSaveRecovery::Remove(const fs::path& p)
{
    if (std::string problem = RemoveHelperFile(ops_, p); !problem.empty()) notes_.push_back(std::move(problem));
}

void CSaveRecovery::PutAside(const fs::path& record, const std::string& why, bool ours)
{
    std::string aside;
    try {
        aside = tavrik::PutAside(ops_, record).filename().string();
    } catch (const std::exception& e) {
        // it stays where it is, and a save cannot write its own record there
        whole_ = false;
        notes_.push_back(FormatMsg("Neben der Anlage liegt die Datei %1,%ndie wie das Protokoll eines abgebrochenen "
                                   "Speicherns heißt.%n%2%nSie wurde nicht ausgeführt, und es wurde keine Datei "
                                   "verändert.%nSie kann nicht beiseitegelegt werden:%n%3%nDie Anlage kann erst "
                                   "wieder gespeichert werden, wenn die Datei%n%4%nentfernt ist.",
                                   {record.filename().string(), why, ErrorDescriptionOf(e), record.string()}));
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
                text += FormatMsg("%nDie Hilfsdateien des Speicherns bleiben erhalten;%nihre Liste liegt jetzt als %1 "
                                  "beiseite.",
                                  {tavrik::PutAside(ops_, list).filename().string()});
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
    if (KindOf(record) == EntryKind::None || !Lock(true)) return;
    const EntryKind kind = KindOf(record);
    if (kind == EntryKind::None) return;  // resolved by its own save meanwhile
    // never followed, never more read than a record holds; what it is, it says
    CCommitRecord::Contents read = CCommitRecord::Read(record, FolderOf(layout_));
    // another user's record is none of ours, whatever the list says
    const bool foreign = kind == EntryKind::File && OfAnotherUser(record);
    if (kind != EntryKind::File || foreign || !list_.Proves(record)) {
        PutAside(record,
                 kind != EntryKind::File ? read.why
                 : foreign ? FormatMsg("Sie gehört einem anderen Benutzer; dieses Programm hat sie nicht für Sie "
                                       "angelegt.")
                           : FormatMsg("Dieses Programm hat sie nicht beim Speichern dieser Anlage angelegt%n(sie "
                                       "steht nicht in seiner Liste der Hilfsdateien; vielleicht wurde der Ordner "
                                       "kopiert oder ausgepackt)."),
                 false);
        return;
    }
    switch (read.state) {
    case CCommitRecord::Contents::State::CutOff:
        // the renames come only after the whole record is on the disk
        Remove(record);
        notes_.push_back(FormatMsg("Ein Speichern dieser Anlage wurde abgebrochen, bevor es eine Datei ersetzt "
                                   "hatte.%nDie Anlage ist unverändert."));
        return;
    case CCommitRecord::Contents::State::Unusable: PutAside(record, read.why, true); return;
    case CCommitRecord::Contents::State::Complete: break;
    }
    CLayoutTargets targets(layout_, list_.Bitmaps());
    if (!Consistent(read.entries, record, targets)) {
        PutAside(record,
                 FormatMsg("Sie nennt eine Datei zweimal, eine Datei, die weder die Anlage noch eine ihrer Bitmaps "
                           "ist,%noder als neue oder alte Fassung einer Datei eine, die nicht so heißt,%nwie dieses "
                           "Programm solche Hilfsdateien dieser Datei nennt."),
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
    if (!forward && !back) {
        whole_ = false;
        notes_.push_back(FormatMsg("Ein Speichern dieser Anlage war unterbrochen worden;%nseitdem fehlen Dateien, "
                                   "die es nennt, oder sie wurden verändert,%nso dass weder seine neuen noch die "
                                   "alten Dateien vollständig vorhanden sind.%nEs wurde nichts verändert; die "
                                   "Datei%n%1%nnennt die Dateien. Die Anlage kann erst wieder gespeichert werden,%n"
                                   "wenn diese Datei entfernt ist.",
                                   {record.string()}));
        return;
    }
    const bool undo = back && (prefer == Prefer::Undo || !forward);
    if (!Replace(entries, undo)) return;
    Remove(record);
    std::string text = undo ? "Ein Speichern dieser Anlage war unterbrochen worden, und seine neuen Dateien waren "
                              "nicht vollständig. Es wurde zurückgenommen; die Anlage und ihre Bitmaps sind auf dem "
                              "Stand vor diesem Speichern:"
                            : "Ein Speichern dieser Anlage war unterbrochen worden. Es wurde abgeschlossen; "
                              "die Anlage und ihre Bitmaps sind auf dem Stand dieses Speicherns:";
    for (const Entry& e : entries) text += "\n" + e.record.target.filename().string();
    notes_.push_back(text);
}

bool CSaveRecovery::Replace(const std::vector<Entry>& entries, bool undo)
{
    for (const Entry& e : entries) {
        const CCommitRecord::Entry& c = e.record;
        if (undo ? e.oldInPlace : e.placed) continue;
        // undone, a target made by that save is removed: the stamp says it is
        // the staged file, renamed
        const std::error_code ec = !undo    ? ops_.Rename(c.staged, c.target)
                                   : c.before ? ops_.Rename(c.backup, c.target)
                                              : ops_.Remove(c.target);
        if (ec) {
            whole_ = false;
            notes_.push_back(undo ? FormatMsg("Ein unterbrochenes Speichern konnte nicht zurückgenommen werden: "
                                              "%1 (%2).",
                                              {c.target.string(), CauseText(ec)})
                                  : FormatMsg("Ein unterbrochenes Speichern konnte nicht abgeschlossen werden: "
                                              "%1 kann nicht durch %2 ersetzt werden (%3).",
                                              {c.target.string(), c.staged.string(), CauseText(ec)}));
            return false;
        }
    }
    ops_.SyncFolder(FolderOf(layout_));
    for (const Entry& e : entries) {
        if (undo && e.pending) Remove(e.record.staged);
        // undone, a backup still there is a second name of the old file, in place
        if (e.backupWhole && (!undo || e.oldInPlace)) Remove(e.record.backup);
    }
    return true;
}

void CSaveRecovery::RemoveLeftovers()
{
    // a set that is not whole keeps every file that might still make it whole
    if (!whole_ || lockRefused_) return;
    const bool listLeft = KindOf(CHelperFileList::PathFor(layout_)) != EntryKind::None;
    // the lock of a save that ended with its process is taken over and goes;
    // one held by a running save is no helper file left over
    const bool lockLeft = KindOf(CSaveLock::PathFor(layout_)) != EntryKind::None;
    if ((!listLeft && !lockLeft) || !Lock(listLeft) || !listLeft) return;
    const CHelperFileList::Cleaned cleaned = list_.CleanUp(true);
    notes_.insert(notes_.end(), cleaned.problems.begin(), cleaned.problems.end());
    // Another user's list that could not be put aside stays, and no save can
    // note its files while it is there.
    if (const fs::path list = CHelperFileList::PathFor(layout_);
        KindOf(list) != EntryKind::None && OfAnotherUser(list)) {
        whole_ = false;
        notes_.push_back(FormatMsg("Die Anlage kann erst wieder gespeichert werden, wenn die Datei%n%1%nentfernt ist.",
                                   {list.string()}));
    }
    if (cleaned.deleted.empty()) return;
    std::string names;
    for (const std::string& name : cleaned.deleted) names += "\n" + name;
    notes_.push_back("Neben der Anlage lagen Hilfsdateien eines abgebrochenen Speicherns oder einer nicht "
                     "gespeicherten Vergrößerung. Sie wurden nicht verwendet und sind gelöscht:" +
                     names);
}

}  // namespace tavrik
