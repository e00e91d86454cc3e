/*
 * Presents a QListWidget, held by reference, as an IListBox: each item carries its text and a
 * 64-bit value in Qt::UserRole, and when an index names no item the readers return an empty
 * string, 0 or false, while SetSelected and SetTopIndex do nothing.
 */
#include "platform/QtListBox.h"

#include <QListWidget>
#include <QScrollBar>

namespace tavrik {

int QtListBox::Count() const { return list_.count(); }

std::string QtListBox::ItemText(int index) const
{
    const QListWidgetItem* item = list_.item(index);
    return item ? item->text().toStdString() : std::string();
}

std::int64_t QtListBox::ItemData(int index) const
{
    const QListWidgetItem* item = list_.item(index);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

bool QtListBox::Selected(int index) const
{
    const QListWidgetItem* item = list_.item(index);
    return item && item->isSelected();
}

void QtListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* item = list_.item(index)) item->setSelected(selected);
}

int QtListBox::CurrentIndex() const { return list_.currentRow(); }

void QtListBox::SetCurrentIndex(int index)
{
    // the current item moves without changing the selection
    list_.setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

int QtListBox::TopIndex() const
{
    // The item under the viewport's top-left point is the first visible row; with no item there, 0
    // is returned.
    const QListWidgetItem* top = list_.itemAt(0, 0);
    return top ? list_.row(top) : 0;
}

void QtListBox::SetTopIndex(int index)
{
    if (QListWidgetItem* item = list_.item(index)) list_.scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void QtListBox::Clear() { list_.clear(); }

void QtListBox::AddItem(const std::string& text, std::int64_t data)
{
    auto* item = new QListWidgetItem(QString::fromStdString(text), &list_);
    // Stored as qlonglong so the whole 64-bit value comes back unchanged through toLongLong in
    // ItemData.
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
}

}  // namespace tavrik
