#include "layoutcore/files/FileSetCommit.h"

#include "core/FormatMsg.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tavrik {

namespace fs = std::filesystem;

CFileSetCommit::CFileSetCommit(FileOps& ops, fs::path record) : ops_(ops), record_(std::move(record)) {}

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
    for (const fs::path& folder : folders) ops_.Sync(folder.empty() ? fs::path(".") : folder);
}

void CFileSetCommit::Commit()
{
    whole_ = true;
    std::vector<CCommitRecord::Entry> entries;
    try {
        for (Item& item : items_) {
            std::error_code ec;
            CCommitRecord::Entry& entry = entries.emplace_back();
            entry.target = item.target;
            entry.staged = item.staged;
            entry.bytes = fs::file_size(item.staged, ec);
            if (ec)
                throw FileError(ec, FormatMsg("Die Datei %1 kann nicht gelesen werden (%2).",
                                              {item.staged.string(), ec.message()}));
            if (!ops_.Exists(item.target)) continue;
            // the replaced file's permission bits stay the file's
            const fs::file_status st = fs::status(item.target, ec);
            if (!ec) fs::permissions(item.staged, st.permissions(), ec);
            item.backup = KeepSibling(ops_, item.target, "tavrik-alt");
            entry.backup = item.backup;
        }
        if (!record_.empty()) {
            recordWritten_ = true;  // a record cut off in writing is deleted as well
            CCommitRecord::Write(ops_, record_, entries);
            // the record must be on the disk before the first file changes
            if (std::error_code ec = ops_.Sync(record_.parent_path().empty() ? fs::path(".") : record_.parent_path()))
                throw FileError(ec, FormatMsg("Der Ordner %1 kann nicht geschrieben werden (%2).",
                                              {record_.parent_path().string(), ec.message()}));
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
                if (std::error_code ec = LinkOrCopy(ops_, item.target, item.staged))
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
