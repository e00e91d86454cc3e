#pragma once
// The layout window's own pictures, drawn with QPainter when first asked for:
// one icon per toolbar key ("Open", "Save", ... "MouseMover") and the
// rotation-centre marker, which is also the picture its drag shows.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tavrik {

// The icon of a toolbar button by its key; a null icon for an unknown key.
QIcon ToolbarIcon(const QString& key);

// The rotation-centre marker: a circle with a cross hair, its middle is the
// centre.
QPixmap RotCenterPicture();

}  // namespace tavrik
