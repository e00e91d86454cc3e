// The plan view's widgets: picPlan and the scroll bars placed in fraPlan as
// the core arranged them, the bars' positions and steps, the zoom list and
// the zoom buttons, the switches' ticks and buttons, the rotation-centre
// marker above the picture and the coordinate line. The core computes every
// value (CPlanViewport, CPlanPainter); these only mirror them.
#include "layoutwindow/FAnlage.h"

#include "layoutwindow/PlanCanvas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>

#include <cmath>

namespace tavrik {

namespace {

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

}  // namespace

PlanFrameSize FAnlage::PlanFrameNow() const
{
    PlanFrameSize f;
    f.width = fraPlan_->width();
    f.height = fraPlan_->height();
    f.vertBarWidth = scrVert_->sizeHint().width();
    f.horBarHeight = scrHor_->sizeHint().height();
    return f;
}

void FAnlage::PlanArranged()
{
    const PlanPlacement& p = core_.Viewport().Placement();
    // the picture first: the core scales and draws on it right afterwards
    picture_->Place(ToQRect(p.picture));
    scrVert_->setGeometry(ToQRect(p.vertBar));
    scrHor_->setGeometry(ToQRect(p.horBar));
    if (picture_->isHidden()) picture_->show();
    RotMarkerChanged();
}

void FAnlage::ScrollBarMoved(PlanScrollBar bar, std::int16_t value)
{
    QScrollBar* b = bar == PlanScrollBar::Vertical ? scrVert_ : scrHor_;
    // no notification would come to clear the core's mark
    if (b->value() == value) {
        core_.Viewport().BarAlreadyThere();
        return;
    }
    // valueChanged comes back at once (scrVert_Change / scrHor_Change), and
    // the core ignores it
    b->setValue(value);
}

void FAnlage::ScrollBarsChanged()
{
    auto mirror = [](QScrollBar* b, const ScrollBarState& s) {
        b->setPageStep(s.largeStep);
        b->setSingleStep(s.smallStep);
        b->setVisible(s.visible);
    };
    mirror(scrVert_, core_.Viewport().VertBar());
    mirror(scrHor_, core_.Viewport().HorBar());
}

void FAnlage::ZoomListChanged()
{
    const ZoomListState& z = core_.Viewport().Zooms();
    {
        // the list's own signals are for the user's clicks only
        const QSignalBlocker block(cbZoom_);
        QStringList texts;
        for (const std::string& t : z.texts) texts << QString::fromStdString(t);
        QStringList shown;
        for (int i = 0; i < cbZoom_->count(); ++i) shown << cbZoom_->itemText(i);
        if (shown != texts) {
            cbZoom_->clear();
            cbZoom_->addItems(texts);
        }
        cbZoom_->setCurrentIndex(z.selected);
    }
    auto enable = [](QAction* a, bool on) {
        if (a) a->setEnabled(on);
    };
    enable(ToolbarButton("ZoomIn"), z.canZoomIn);
    enable(MenuEntry("popAnlZoomIn"), z.canZoomIn);
    enable(ToolbarButton("ZoomOut"), z.canZoomOut);
    enable(MenuEntry("popAnlZoomOut"), z.canZoomOut);
}

void FAnlage::SwitchesChanged()
{
    SyncSwitches();
    // too small a plan for names: entry and button disabled (and released)
    const ViewSwitchState s = core_.Painter().Switches();
    if (QAction* names = MenuEntry("mnuAnlNames")) names->setEnabled(s.namesOffered);
    if (QAction* names = ToolbarButton("Names")) names->setEnabled(s.namesOffered);
}

void FAnlage::PictureChanged() { picture_->update(); }

void FAnlage::RotMarkerChanged()
{
    const RotMarkerState& m = core_.Painter().RotMarker();
    const QtPlanSurface& pic = picture_->Surface();
    // its middle on the point, in the picture's current scale
    const double x = picture_->x() + pic.ToPixelX(m.x) - imgRotCenter_->width() / 2.0;
    const double y = picture_->y() + pic.ToPixelY(m.y) - imgRotCenter_->height() / 2.0;
    if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e6 && std::abs(y) < 1e6)
        imgRotCenter_->move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    imgRotCenter_->raise();
    imgRotCenter_->setVisible(m.visible);
}

void FAnlage::CoordChanged() { lblCoord_->setText(QString::fromStdString(core_.Painter().CoordText())); }

void FAnlage::WaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace tavrik
