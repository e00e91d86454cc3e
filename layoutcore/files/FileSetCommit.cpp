#include "layoutcore/files/FileSetCommit.h"

#include "core/FormatMsg.h"
#include "core/HelperFileNames.h"
#include "layoutcore/files/CommitRecord.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// The replaced file's owner and group stay the file's where the system lets
// this user give them (as editors do): a save by an administrator must not
// leave the owner a file he can no longer replace. Best effort: a refused
// owner is tried as the group alone, and a refused group is no failure.
void TakeOwner(FileOps& ops, OwnFile& staged, const fs::path& target)
{
    const std::optional<FileOwner> wanted = OwnerOf(target);
    const std::optional<FileOwner> has = OwnerOf(staged);
    if (!wanted || !has || *wanted == *has) return;
    if (ops.SetOwner(staged, *wanted) && wanted->group != has->group)
        ops.SetOwner(staged, FileOwner{has->user, wanted->group});
}

// The replaced file's permission bits stay the file's: given to the staged
// file through a handle on exactly that file, never through a link, after
// its owner (a change of owner may clear set-id bits). A staged file that
// cannot take them fails the save: a private layout must not come back
// readable by all.
void TakePermissions(FileOps& ops, const fs::path& target, const fs::path& staged, const FileStamp& stagedStamp)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (!ec && st.type() != fs::file_type::regular) return;  // a link has no bits of its own
    std::unique_ptr<OwnFile> file;
    if (!ec) file = OwnFile::OpenExisting(staged, ec, OwnFile::Access::Read);
    const std::optional<FileStamp> now = file ? file->Stamp() : std::nullopt;
    if (file && !(now && now->SameFile(stagedStamp))) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (!ec) TakeOwner(ops, *file, target);
    if (!ec) ec = ops.SetPermissions(*file, st.permissions());
    if (ec)
        throw FileError(ec, FormatMsg("Die Datei %1 kann die Zugriffsrechte von %2 nicht übernehmen (%3).",
                                      {staged.string(), target.string(), CauseText(ec)}));
}

// Whether `ec` is no failure; else the sentence saying what could not be done
// (`tpl` with the file and the cause) goes to `problems`, and the first cause
// is kept for the message's reason.
bool Done(std::error_code ec, std::string_view tpl, const fs::path& p, std::vector<std::string>& problems,
          std::error_code& firstCause)
{
    if (!ec) return true;
    problems.push_back(FormatMsg(tpl, {p.string(), CauseText(ec)}));
    if (!firstCause) firstCause = ec;
    return false;
}

}  // namespace

CFileSetCommit::CFileSetCommit(FileOps& ops, fs::path record, CHelperFileList* list)
    : ops_(ops), record_(std::move(record)), note_(list ? list->Noter() : NoteOwnFile())
{
}

void CFileSetCommit::Add(fs::path target, fs::path staged, bool keepStaged)
{
    items_.push_back(Item{std::move(target), std::move(staged), {}, keepStaged, false});
}

void CFileSetCommit::Commit()
{
    whole_ = true;
    std::vector<CCommitRecord::Entry> entries;
    recordWritten_ = false;
    try {
        for (Item& item : items_) {
            CCommitRecord::Entry& entry = entries.emplace_back();
            entry.target = item.target;
            entry.staged = item.staged;
            const std::optional<FileStamp> staged = StampOf(item.staged);
            if (!staged || KindOf(item.staged) != EntryKind::File)
                throw FileError(std::make_error_code(std::errc::no_such_file_or_directory),
                                FormatMsg("Die Datei %1 fehlt.", {item.staged.string()}));
            entry.stagedStamp = *staged;
            const EntryKind kind = KindOf(item.target);
            if (kind == EntryKind::None) continue;
            if (kind != EntryKind::File && kind != EntryKind::Link)
                throw FileError(std::make_error_code(std::errc::is_a_directory),
                                FormatMsg("%1 ist keine Datei.", {item.target.string()}));
            entry.before = StampOf(item.target);
            TakePermissions(ops_, item.target, item.staged, *staged);
            item.backup = MakeSibling(ops_, item.target, kBackupTag, [&](const fs::path& candidate) {
                return LinkOrCopy(ops_, item.target, candidate, note_);
            });
            entry.backup = item.backup;
            entry.backupStamp = StampOf(item.backup);
        }
        if (!record_.empty()) {
            CCommitRecord::Write(ops_, record_, entries, note_, recordWritten_);
            // the record must be on the disk before the first file changes
            const fs::path folder = record_.parent_path().empty() ? fs::path(".") : record_.parent_path();
            if (std::error_code ec = ops_.SyncFolder(folder))
                throw FileError(ec, FormatMsg("Der Ordner %1 kann nicht geschrieben werden (%2).",
                                              {folder.string(), CauseText(ec)}));
        }
        for (Item& item : items_) {
            if (std::error_code ec = ops_.Rename(item.staged, item.target))
                throw FileError(ec, FormatMsg("Die Datei %1 kann nicht durch %2 ersetzt werden (%3).",
                                              {item.target.string(), item.staged.string(), CauseText(ec)}));
            item.placed = true;
        }
    } catch (...) {
        std::vector<std::string> problems;
        const std::error_code undoCause = Undo(problems);
        // Lost is only a user's file that is not back as it was; a helper
        // file that could not be deleted (a backup, the record) is named,
        // but the old set is whole.
        whole_ = std::none_of(items_.begin(), items_.end(), [](const Item& i) { return i.placed; });
        if (!problems.empty()) {
            std::string text;
            for (const std::string& p : problems) text += "\n" + p;
            // The reason of the failure comes first, and its cause stays the
            // message's reason (a file in use); what is left is told after it.
            try {
                throw;
            } catch (const std::exception& e) {
                const std::error_code cause = CauseOf(e) ? CauseOf(e) : undoCause;
                if (cause) throw FileError(cause, ErrorDescriptionOf(e) + text);
                throw TavrikError(ErrorNumberOf(e), ErrorDescriptionOf(e) + text);
            }
        }
        throw;
    }
    std::set<fs::path> folders;
    for (const Item& item : items_) folders.insert(item.target.parent_path());
    if (!record_.empty()) folders.insert(record_.parent_path());
    // Only durability is at stake here: the renames are done and visible.
    for (const fs::path& folder : folders) ops_.SyncFolder(folder.empty() ? fs::path(".") : folder);
}

std::error_code CFileSetCommit::Undo(std::vector<std::string>& problems)
{
    std::error_code cause;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item& item = *it;
        if (item.placed) {
            // the grown copy gets its name back before its target is put back
            if (item.keepStaged)
                Done(LinkOrCopy(ops_, item.target, item.staged, note_),
                     "Die Datei %1 kann nicht wiederhergestellt werden (%2).", item.staged, problems, cause);
            if (!Done(item.backup.empty() ? ops_.Remove(item.target) : ops_.Rename(item.backup, item.target),
                      "Die ursprüngliche Datei %1 kann nicht wiederhergestellt werden (%2).", item.target, problems,
                      cause))
                continue;
            item.placed = false;
            item.backup.clear();
        }
        if (!item.backup.empty() && Done(ops_.Remove(item.backup), kHelperNotRemoved, item.backup, problems, cause))
            item.backup.clear();
    }
    // Only a whole old set lets the record go: else the next opening needs it.
    const bool restored = std::none_of(items_.begin(), items_.end(), [](const Item& i) { return i.placed; });
    if (recordWritten_ && restored && Done(ops_.Remove(record_), kHelperNotRemoved, record_, problems, cause))
        recordWritten_ = false;
    return cause;
}

std::vector<std::string> CFileSetCommit::Finish()
{
    std::vector<std::string> problems;
    std::error_code cause;
    if (recordWritten_) Done(ops_.Remove(record_), kHelperNotRemoved, record_, problems, cause);
    recordWritten_ = false;
    for (Item& item : items_) {
        if (!item.backup.empty())
            Done(ops_.Remove(item.backup), kHelperNotRemoved, item.backup, problems, cause);
        item.backup.clear();
    }
    return problems;
}

}  // namespace tavrik
