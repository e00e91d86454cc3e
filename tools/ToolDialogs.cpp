/*
 * Shared helpers for the tool dialogs. They convert UTF-8 between std::string and QString, and
 * provide a read-only path box that keeps the end of the path in view. The list helpers tick or
 * select all items and copy list boxes, and the last two build the fixed-pitch listing font and
 * convert twips to pixels.
 */
#include "tools/ToolDialogs.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QScrollBar>

namespace tavrik {

QString ToQ(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string FromQ(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString DisplayLines(std::string_view utf8)
{
    QString s = ToQ(utf8);
    // Only CRLF pairs are turned into LF, so "a\r\nb" becomes "a\nb"; a lone CR stays.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// --- path box -------------------------------------------------------------------------------

TxtAnlage::TxtAnlage(const std::string& path, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("txtAnlage"));
    setReadOnly(true);
    SetPath(path);
}

void TxtAnlage::SetPath(const std::string& path)
{
    setText(ToQ(path));
    // With the caret at the end, a path longer than the box shows its file name.
    setCursorPosition(static_cast<int>(text().size()));
}

void TxtAnlage::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // the line edit scrolls so that the caret is visible: keep it at the end
    end(false);
}

// --- lists ----------------------------------------------------------------------------------

void SelectAllItems(QListWidget& list, bool flag)
{
    const int current = list.currentRow();
    const int firstVisible = list.verticalScrollBar() ? list.verticalScrollBar()->value() : 0;
    const Qt::CheckState state = flag ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        // Checkable items are ticked or unticked; other items are selected only in multi or
        // extended selection mode, and a single-selection list keeps its selection.
        if (item->flags() & Qt::ItemIsUserCheckable) {
            if (item->checkState() != state) item->setCheckState(state);
        } else if (list.selectionMode() == QAbstractItemView::MultiSelection ||
                   list.selectionMode() == QAbstractItemView::ExtendedSelection) {
            if (item->isSelected() != flag) item->setSelected(flag);
        }
    }
    // Current row and scroll position are restored so the list does not jump; NoUpdate leaves the
    // selection as set above.
    if (current >= 0 && list.currentRow() != current) list.setCurrentRow(current, QItemSelectionModel::NoUpdate);
    if (list.verticalScrollBar()) list.verticalScrollBar()->setValue(firstVisible);
}

void CopyListBox(const QListWidget& source, QListWidget& target, bool checkable)
{
    target.clear();
    for (int i = 0; i < source.count(); ++i) {
        const QListWidgetItem* from = source.item(i);
        auto* item = new QListWidgetItem(from->text());
        // The UserRole data goes along so each entry keeps its key; the check state always starts
        // unchecked, whatever the source had.
        item->setData(Qt::UserRole, from->data(Qt::UserRole));
        if (checkable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        target.addItem(item);
    }
    if (source.currentRow() >= 0) target.setCurrentRow(source.currentRow());
}

// --- fonts and measures ---------------------------------------------------------------------

QFont ListingFont(double points, bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // When no fixed-pitch font resolves for Courier New, the system's fixed font is used instead.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

int TwipsToPixels(const QWidget& widget, double twips, Qt::Orientation orientation)
{
    const int dpi = orientation == Qt::Horizontal ? widget.logicalDpiX() : widget.logicalDpiY();
    // Adding 0.5 rounds to the nearest pixel: 1440 twips at 96 dpi give 96 pixels, and 700 twips
    // give 46.67+0.5, so 47.
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

}  // namespace tavrik
