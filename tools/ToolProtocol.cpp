/*
 * Implements the resource-folder check that starts a counting tool and the list helpers its
 * dialogs share. FillSortedList is the one place that sorts and fills a list, and FillStilList
 * only gathers entries from a counter before handing them to it. ChosenData and ChosenText read
 * the first selected entry. ChooseByData finds an entry again by its item data after a refill.
 */
#include "tools/ToolProtocol.h"

#include "core/Containers.h"
#include "core/Settings.h"

#include <QCollator>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace tavrik {

bool ResourceFolderOrRefuse()
{
    if (!Startup().gbNoResBase) return true;
    MsgNoResDir();
    return false;
}

void FillSortedList(QListWidget& list, std::vector<ListEntry> entries, bool checkable)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // one key per entry instead of a comparison of texts per step: lists of
    // signal names reach thousands of entries
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(entries.size());
    // The index i is kept with each key so that the sorted order can be mapped back to the entry's
    // text and data.
    for (std::size_t i = 0; i < entries.size(); ++i) keys.emplace_back(collator.sortKey(entries[i].text), i);
    // A stable sort keeps entries whose keys compare equal in their input order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });

    // The blocker keeps the clear and refill from raising selection signals, and switching updates
    // off avoids a repaint for each added item.
    const QSignalBlocker blocker(&list);
    list.setUpdatesEnabled(false);
    list.clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(keys.size()));
    for (const auto& k : keys) texts.push_back(entries[k.second].text);
    list.addItems(texts);
    for (int row = 0; row < list.count(); ++row) {
        QListWidgetItem* item = list.item(row);
        // Row r holds the text of keys[r], because addItems appended the texts in key order into
        // the cleared list, so keys[r].second finds that row's data.
        item->setData(Qt::UserRole, entries[keys[static_cast<std::size_t>(row)].second].data);
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    list.setUpdatesEnabled(true);
}

void FillStilList(QListWidget& list, const CEntryCounter* counter, int nothingData,
                  const std::function<std::optional<ListEntry>(std::int32_t pos)>& entryAt)
{
    std::vector<ListEntry> entries;
    if (counter) {
        // Counter positions run from 1 up to and including Count(); positions for which entryAt
        // gives nothing are skipped.
        for (std::int32_t pos = 1; pos <= counter->Count(); ++pos)
            if (std::optional<ListEntry> entry = entryAt(pos)) entries.push_back(std::move(*entry));
    }
    if (entries.empty()) entries.push_back({QStringLiteral("-- Nichts ausgewählt --"), nothingData});
    FillSortedList(list, std::move(entries));
}

std::optional<int> ChosenData(const QListWidget& list)
{
    const QList<QListWidgetItem*> chosen = list.selectedItems();
    if (chosen.isEmpty()) return std::nullopt;
    // Only the first selected entry counts; a non-integer item data reads as 0.
    return chosen.front()->data(Qt::UserRole).toInt();
}

QString ChosenText(const QListWidget& list)
{
    const QList<QListWidgetItem*> chosen = list.selectedItems();
    return chosen.isEmpty() ? QString() : chosen.front()->text();
}

bool ChooseByData(QListWidget& list, int data)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->data(Qt::UserRole).toInt() != data) continue;
        // ClearAndSelect makes this entry the only chosen one, as a click would.
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        list.scrollToItem(list.item(row));
        return true;
    }
    list.clearSelection();
    return false;
}

}  // namespace tavrik
