#include "platform/WindowFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavrik {

namespace {

// The frame around the client area: the window's own once it is shown, else
// that of `like`'s top-level window; nothing when neither is known yet.
std::optional<QMargins> FrameMargins(const QWidget& window, const QWidget* like)
{
    if (window.windowFlags() & Qt::FramelessWindowHint) return QMargins();
    auto marginsOf = [](const QWidget& w) {
        const QRect frame = w.frameGeometry(), client = w.geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    };
    if (window.isVisible()) {
        const QMargins own = marginsOf(window);
        if (!own.isNull()) return own;
    }
    if (like && like->window()->isVisible()) return marginsOf(*like->window());
    return std::nullopt;
}

QRect AvailableAt(QPoint point, const QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

const char* const kCaptionRow = "tavrikCaptionRow";

}  // namespace

QRect KeptInside(QRect frame, const QRect& available)
{
    if (!available.isValid()) return frame;
    // the right and bottom edges first, then the left and top ones win
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    return frame;
}

void PlaceFrame(QWidget& window, QPoint frameTopLeft, const QWidget* like)
{
    const std::optional<QMargins> margins = FrameMargins(window, like);
    const QSize client = window.size();
    const QRect frame =
        KeptInside(QRect(frameTopLeft, client.grownBy(margins.value_or(QMargins()))), AvailableAt(frameTopLeft, window));
    if (!margins) {
        // nothing shown to learn the frame from: Qt's own frame position
        window.move(frame.topLeft());
        return;
    }
    // The client rectangle, not move(): before the window is shown Qt takes
    // a moved position as the client's on some systems and as the frame's on
    // others.
    window.setGeometry(QRect(frame.topLeft() + QPoint(margins->left(), margins->top()), client));
}

void PlaceAtOwnerCorner(QWidget& dialog, const QWidget& owner)
{
    PlaceFrame(dialog, owner.window()->frameGeometry().topLeft(), &owner);
}

void PlaceCentredOver(QWidget& dialog, const QWidget& owner)
{
    const QSize frame = dialog.size().grownBy(FrameMargins(dialog, &owner).value_or(QMargins()));
    const QPoint centre = owner.mapToGlobal(owner.rect().center());
    PlaceFrame(dialog, centre - QPoint(frame.width() / 2, frame.height() / 2), &owner);
}

int CaptionWidth(const QString& caption)
{
    // Window managers often draw the caption bold; the icon and the
    // buttons (minimise, maximise, close) are about as wide as the bar is
    // high, the bar a little higher than a line of text.
    const QFontMetrics metrics(QApplication::font());
    const int text = static_cast<int>(std::ceil(metrics.horizontalAdvance(caption) * 1.15));
    const int square = metrics.height() + 8;
    return text + 4 * square + 2 * metrics.averageCharWidth() + 16;
}

void FitCaption(QWidget& window)
{
    const int width = CaptionWidth(window.windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(&window)) {
        // the box sets its own fixed size from its layout when shown
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        if (!grid || box->property(kCaptionRow).toBool()) return;
        box->setProperty(kCaptionRow, true);
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
        return;
    }
    if (window.minimumWidth() < width) window.setMinimumWidth(width);
}

}  // namespace tavrik
