#pragma once
// Where dialogs and message boxes appear, and how wide they are at least.
//
// A dialog placed by the program lands with its frame (title bar included)
// where it is asked to, and lies wholly on one screen: a title bar above the
// screen leaves no caption, no close box and nothing to drag. Before a
// window is shown the window manager has not told its frame yet, so the
// frame of an already shown window (the owner's) stands in for it.
//
// A window is at least as wide as its caption needs in the default font,
// with room for the title bar's icon and buttons; a narrower one shows the
// caption cut to "...".

#include <QMargins>
#include <QPoint>
#include <QRect>

class QString;
class QWidget;

namespace tavrik {

// The frame `frame` moved as little as possible to lie inside `available`.
// A frame larger than `available` keeps its top left corner inside, so that
// its title bar stays reachable.
QRect KeptInside(QRect frame, const QRect& available);

// Places `window`, at its current size, with the top left corner of its
// frame at `frameTopLeft` (global), kept inside the available area of the
// screen there. `like` is a shown window whose frame stands in for the
// window's own while it has none yet (usually the owner).
void PlaceFrame(QWidget& window, QPoint frameTopLeft, const QWidget* like);

// The dialog's frame at the frame corner of `owner`'s top-level window,
// kept on the screen.
void PlaceAtOwnerCorner(QWidget& dialog, const QWidget& owner);

// The dialog centred over `owner`, kept on the screen.
void PlaceCentredOver(QWidget& dialog, const QWidget& owner);

// The width (pixels) that a title bar with `caption` needs in the default
// font: the text, the window icon, the buttons and the margins.
int CaptionWidth(const QString& caption);

// Makes `window` at least CaptionWidth(its caption) wide. A message box,
// which sets its own fixed size when shown, gets a row of that width.
void FitCaption(QWidget& window);

}  // namespace tavrik
