/*
 * Draws the toolbar pictures in code instead of loading image files: each picture is a function
 * painting on a 24 × 24 grid, and Draw runs it on a transparent, antialiased pixmap. Painters maps
 * the toolbar keys to these functions; ToolbarIcon looks a key up and wraps a freshly drawn pixmap
 * in a QIcon. RotCenterPicture draws its crosshair through the same Draw. All pictures share one
 * small set of colours.
 */
#include "layoutwindow/ToolbarIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace tavrik {

namespace {

// Every coordinate below is written for this grid; Draw does not scale, so another size would
// leave the picture at 24 units in the corner or cut it off.
constexpr int kSize = 24;

const QColor kInk(40, 40, 48);
const QColor kBlue(40, 96, 176);
const QColor kGreen(64, 140, 64);
const QColor kYellow(232, 196, 72);
const QColor kRed(200, 48, 40);

// A new QPixmap holds undefined pixels, so it is filled transparent before the painter runs.
QPixmap Draw(const std::function<void(QPainter&)>& paint, int size = kSize)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pm;
}

// Default width 1.5 with round ends and corners; callers pass thinner or thicker strokes where a
// detail needs it.
QPen Pen(const QColor& c, double width = 1.5)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Folder(QPainter& p)
{
    p.setPen(Pen(kInk));
    p.setBrush(kYellow);
    // The back panel with its tab first, then a lighter front flap drawn over its lower part.
    QPolygonF back({{2.5, 6.5}, {9, 6.5}, {11, 8.5}, {20.5, 8.5}, {20.5, 19.5}, {2.5, 19.5}});
    p.drawPolygon(back);
    p.setBrush(kYellow.lighter(125));
    QPolygonF front({{2.5, 19.5}, {6, 11.5}, {23, 11.5}, {20.5, 19.5}});
    p.drawPolygon(front);
}

void Disk(QPainter& p)
{
    p.setPen(Pen(kInk));
    p.setBrush(kBlue);
    // A blue body; the white shutter at the top and the grey label at the bottom are drawn over
    // it, then a blue stroke on the shutter.
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 3.5, 10, 7));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
    p.setPen(Pen(kBlue, 2));
    p.drawLine(QPointF(14, 5.5), QPointF(14, 8.5));
}

void DiskWithPen(QPainter& p)
{
    p.save();
    // Scaling about the origin shrinks the disk toward the top left (20.5 becomes 16.4), freeing
    // the lower right; save and restore keep the pencil at full size.
    p.scale(0.8, 0.8);
    Disk(p);
    p.restore();
    // a pencil across the lower right corner: "under a new name"
    p.setPen(Pen(kInk, 1));
    p.setBrush(kYellow);
    QPolygonF pencil({{13, 22}, {12.5, 19}, {20, 11.5}, {23, 14.5}, {15.5, 22}});
    p.drawPolygon(pencil);
    p.setBrush(kInk);
    // The dark tip at the pencil's lower left end.
    p.drawPolygon(QPolygonF({{13, 22}, {12.6, 20}, {14.6, 21.9}}));
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(Pen(kInk, 2));
    p.setBrush(QColor(220, 236, 250));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.setPen(Pen(kInk, 3.5));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(Pen(kBlue, 2));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    // Both magnifiers share the horizontal bar; the plus adds the vertical one.
    if (plus) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

void World(QPainter& p)
{
    // a piece of landscape: sky, hills, a field
    p.setPen(Pen(kInk));
    p.setBrush(QColor(170, 210, 240));
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    // The hills are filled without an outline and cover the inner edge of the frame, which is
    // therefore drawn again at the end with no brush.
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath hills;
    hills.moveTo(3, 20);
    hills.lineTo(3, 14);
    hills.quadTo(8, 8, 13, 13);
    hills.quadTo(17, 9, 21, 12);
    hills.lineTo(21, 20);
    hills.closeSubpath();
    p.drawPath(hills);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(16.5, 7.5), 2.2, 2.2);
    p.setPen(Pen(kInk));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
}

void Names(QPainter& p)
{
    // a building's outline with a label
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 15), 5, 5);
    // A dot marks the centre of the circle.
    p.drawPoint(QPointF(8, 15));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 12, 8));
    p.setPen(Pen(kBlue, 1.5));
    p.drawLine(QPointF(12, 6), QPointF(19, 6));
    p.drawLine(QPointF(12, 9), QPointF(17, 9));
}

void Signal(QPainter& p)
{
    // Mast and foot first, then the signal head over the mast's top with its two lamps.
    p.setPen(Pen(kInk, 2));
    p.drawLine(QPointF(12, 13), QPointF(12, 22));
    p.drawLine(QPointF(8, 22), QPointF(16, 22));
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(8, 2.5, 8, 11), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(12, 5.7), 1.8, 1.8);
    p.setBrush(kGreen.lighter(130));
    p.drawEllipse(QPointF(12, 10.2), 1.8, 1.8);
}

void HeightFilter(QPainter& p)
{
    // a mountain between two height marks
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(150, 120, 90));
    p.drawPolygon(QPolygonF({{2, 20}, {9, 7}, {13, 13}, {16, 9}, {22, 20}}));
    // Two dashed red lines, the height marks, cross the mountain.
    p.setPen(QPen(kRed, 1.5, Qt::DashLine));
    p.drawLine(QPointF(1, 16.5), QPointF(23, 16.5));
    p.drawLine(QPointF(1, 10.5), QPointF(23, 10.5));
}

void Pointer(QPainter& p)
{
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(Qt::white);
    // The arrow's outline as one polygon: tip at the top left, tail toward the bottom.
    p.drawPolygon(QPolygonF({{6, 2}, {6, 19}, {10, 15}, {13, 22}, {16, 20.5}, {13, 14}, {18.5, 14}}));
}

void Mover(QPainter& p)
{
    // A cross with an arrowhead at each of its four ends.
    p.setPen(Pen(kInk, 1.8));
    p.drawLine(QPointF(12, 3), QPointF(12, 21));
    p.drawLine(QPointF(3, 12), QPointF(21, 12));
    p.setPen(Pen(kInk, 1));
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({{12, 1.5}, {8.5, 6}, {15.5, 6}}));
    p.drawPolygon(QPolygonF({{12, 22.5}, {8.5, 18}, {15.5, 18}}));
    p.drawPolygon(QPolygonF({{1.5, 12}, {6, 8.5}, {6, 15.5}}));
    p.drawPolygon(QPolygonF({{22.5, 12}, {18, 8.5}, {18, 15.5}}));
}

using Painter = std::function<void(QPainter&)>;

const QHash<QString, Painter>& Painters()
{
    // Built once, on the first call; keys are compared exactly, so a toolbar key must match in
    // case and spelling.
    static const QHash<QString, Painter> painters = {
        {QStringLiteral("Open"), Folder},
        {QStringLiteral("Save"), Disk},
        {QStringLiteral("SaveAs"), DiskWithPen},
        {QStringLiteral("ZoomIn"), [](QPainter& p) { Magnifier(p, true); }},
        {QStringLiteral("ZoomOut"), [](QPainter& p) { Magnifier(p, false); }},
        {QStringLiteral("World"), World},
        {QStringLiteral("Names"), Names},
        {QStringLiteral("Signals"), Signal},
        {QStringLiteral("HeightFilter"), HeightFilter},
        {QStringLiteral("MousePointer"), Pointer},
        {QStringLiteral("MouseMover"), Mover},
    };
    return painters;
}

}  // namespace

QIcon ToolbarIcon(const QString& key)
{
    // drawn anew for each window: no picture outlives the application object
    const auto painter = Painters().constFind(key);
    // An unknown key gives a null QIcon.
    if (painter == Painters().constEnd()) return {};
    return QIcon(Draw(*painter));
}

QPixmap RotCenterPicture()
{
    // A red ring with two lines crossing at its centre (12, 12) and reaching to one pixel from
    // each edge.
    return Draw(
        [](QPainter& p) {
            p.setPen(Pen(kRed, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12, 12), 7, 7);
            p.setPen(Pen(kRed, 1.2));
            p.drawLine(QPointF(12, 1), QPointF(12, 23));
            p.drawLine(QPointF(1, 12), QPointF(23, 12));
        },
        kSize);
}

}  // namespace tavrik
