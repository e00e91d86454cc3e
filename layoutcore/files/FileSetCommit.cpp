#include "layoutcore/files/FileSetCommit.h"

#include "core/FormatMsg.h"

#include <algorithm>
#include <set>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// The replaced file's permission bits stay the file's: given to the staged
// file through a handle on exactly that file, never through a link.
void TakePermissions(const fs::path& target, const fs::path& staged, const FileStamp& stagedStamp)
{
#ifndef _WIN32
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;  // a link has no bits of its own
    const int fd = ::open(staged.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat own {};
    if (::fstat(fd, &own) == 0 && static_cast<std::uint64_t>(own.st_dev) == stagedStamp.device &&
        static_cast<std::uint64_t>(own.st_ino) == stagedStamp.number)
        ::fchmod(fd, st.st_mode & 07777);
    ::close(fd);
#else
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (!ec) fs::permissions(staged, st.permissions(), ec);
    (void)stagedStamp;
#endif
}

}  // namespace

CFileSetCommit::CFileSetCommit(FileOps& ops, fs::path record, CHelperFileList* list)
    : ops_(ops), record_(std::move(record)), list_(list)
{
}

NoteOwnFile CFileSetCommit::Noter() const { return list_ ? list_->Noter() : NoteOwnFile(); }

void CFileSetCommit::Add(fs::path target, fs::path staged, bool keepStaged)
{
    items_.push_back(Item{std::move(target), std::move(staged), {}, keepStaged, false});
}

void CFileSetCommit::SyncFolders()
{
    std::set<fs::path> folders;
    for (const Item& item : items_) folders.insert(item.target.parent_path());
    if (!record_.empty()) folders.insert(record_.parent_path());
    // Only durability is at stake here: the renames are done and visible.
    for (const fs::path& folder : folders) ops_.SyncFolder(folder.empty() ? fs::path(".") : folder);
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
            TakePermissions(item.target, item.staged, *staged);
            item.backup = KeepSibling(ops_, item.target, "tavrik-alt", Noter());
            entry.backup = item.backup;
            entry.backupStamp = StampOf(item.backup);
        }
        if (!record_.empty()) {
            CCommitRecord::Write(ops_, record_, entries, Noter(), recordWritten_);
            // the record must be on the disk before the first file changes
            const fs::path folder = record_.parent_path().empty() ? fs::path(".") : record_.parent_path();
            if (std::error_code ec = ops_.SyncFolder(folder))
                throw FileError(ec, FormatMsg("Der Ordner %1 kann nicht geschrieben werden (%2).",
                                              {folder.string(), CauseText(ec)}));
        }
        for (Item& item : items_) {
            if (std::error_code ec = ops_.Rename(item.staged, item.target))
                throw FileError(ec, FormatMsg("Die Datei %1 kann nicht durch %2 ersetzt werden (%3).",
                                              {item.target.string(), item.staged.string(), ec.message()}));
            item.placed = true;
        }
    } catch (...) {
        std::vector<std::string> problems;
        Undo(problems);
        whole_ = problems.empty();
        if (!whole_) {
            std::string text;
            for (const std::string& p : problems) text += p + "\n";
            // the reason of the failure comes first; what is left is told after it
            try {
                throw;
            } catch (const TavrikError& e) {
                throw TavrikError(e.Number(), e.Description() + "\n" + text);
            }
        }
        throw;
    }
    SyncFolders();
}

void CFileSetCommit::Undo(std::vector<std::string>& problems)
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item& item = *it;
        if (item.placed) {
            // the grown copy gets its name back before its target is put back
            if (item.keepStaged) {
                if (std::error_code ec = LinkOrCopy(ops_, item.target, item.staged, Noter()))
                    problems.push_back(FormatMsg("Die Datei %1 kann nicht wiederhergestellt werden (%2).",
                                                 {item.staged.string(), ec.message()}));
            }
            std::error_code ec = item.backup.empty() ? ops_.Remove(item.target) : ops_.Rename(item.backup, item.target);
            if (ec) {
                problems.push_back(FormatMsg("Die ursprüngliche Datei %1 kann nicht wiederhergestellt werden (%2).",
                                             {item.target.string(), ec.message()}));
                continue;
            }
            item.placed = false;
            item.backup.clear();
        }
        if (!item.backup.empty()) {
            if (std::error_code ec = ops_.Remove(item.backup))
                problems.push_back(FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).",
                                             {item.backup.string(), ec.message()}));
            else
                item.backup.clear();
        }
    }
    // Only a whole old set lets the record go: else the next opening needs it.
    const bool restored = std::none_of(items_.begin(), items_.end(), [](const Item& i) { return i.placed; });
    if (recordWritten_ && restored) {
        if (std::error_code ec = ops_.Remove(record_))
            problems.push_back(FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).",
                                         {record_.string(), ec.message()}));
        else
            recordWritten_ = false;
    }
}

std::vector<std::string> CFileSetCommit::Finish()
{
    std::vector<std::string> problems;
    if (recordWritten_) {
        if (std::error_code ec = ops_.Remove(record_))
            problems.push_back(FormatMsg("Die Hilfsdatei %1 kann nicht gelöscht werden (%2).",
                                         {record_.string(), ec.message()}));
        recordWritten_ = false;
    }
    for (Item& item : items_) {
        if (item.backup.empty()) continue;
        if (std::error_code ec = ops_.Remove(item.backup))
            problems.push_back(FormatMsg("Die ersetzte Datei %1 kann nicht gelöscht werden (%2).",
                                         {item.backup.string(), ec.message()}));
        item.backup.clear();
    }
    return problems;
}

}  // namespace tavrik
