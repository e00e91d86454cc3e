#include "layoutwindow/PlanCanvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace tavrik {

PlanCanvas::PlanCanvas(QWidget* parent) : QWidget(parent)
{
    // every pixel comes from the picture: nothing to erase first
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlanCanvas::Place(const QRect& geometry)
{
    if (geometry.size() != QSize(surface_.PixelWidth(), surface_.PixelHeight()))
        surface_.Resize(geometry.width(), geometry.height());
    setGeometry(geometry);
}

void PlanCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r, surface_.Image(), r);
}

}  // namespace tavrik
