#pragma once
// Pieces shared by the tool dialogs: the read-only path box at their top,
// the list helpers, text conversions, the fixed-pitch listing font and the
// hourglass.

#include "app/DialogParts.h"  // WaitCursor, the hourglass

#include <QLineEdit>
#include <QString>

#include <string>
#include <string_view>

class QFont;
class QListWidget;
class QWidget;

namespace tavrik {

// Model texts are UTF-8.
QString ToQ(std::string_view utf8);
std::string FromQ(const QString& text);
// A message text with CR LF line ends, for a Qt text control.
QString DisplayLines(std::string_view utf8);

// "txtAnlage": a read-only box with the layout's full path that always shows
// the end of the path (the file name), also after a resize.
class TxtAnlage final : public QLineEdit {
    Q_OBJECT

public:
    explicit TxtAnlage(const std::string& path, QWidget* parent = nullptr);
    void SetPath(const std::string& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// Ticks (for a list with check boxes) or selects (for a list with multiple
// selection) every entry, or none; only entries that differ change, and the
// current entry and the first visible entry stay.
void SelectAllItems(QListWidget& list, bool flag);

// Replaces the target's entries by the source's texts and item data, in
// order, and makes the source's current entry current. Ticks are not copied:
// with `checkable` the target's entries get an empty check box.
void CopyListBox(const QListWidget& source, QListWidget& target, bool checkable = false);

// The fixed-pitch font of listings: "Courier New", or the closest installed
// fixed-pitch font.
QFont ListingFont(double points, bool bold = false);

// Twips (1/1440 inch) in pixels of a widget's screen.
int TwipsToPixels(const QWidget& widget, double twips, Qt::Orientation orientation);

}  // namespace tavrik
