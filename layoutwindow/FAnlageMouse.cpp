// The mouse on the plan: picPlan's and imgRotCenter's events become plan
// points with button and keys for the core's tools (layoutcore/tools/PlanMouse.h);
// the window only shows what they ask for (popup, pointer, mouse grab).
#include "layoutwindow/FAnlage.h"

#include "layoutwindow/PlanCanvas.h"
#include "layoutwindow/ToolbarIcons.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace tavrik {

namespace {

std::int16_t ShiftState(Qt::KeyboardModifiers m)
{
    std::int16_t shift = 0;
    if (m & Qt::ShiftModifier) shift |= kShiftKey;
    if (m & Qt::ControlModifier) shift |= kCtrlKey;
    if (m & Qt::AltModifier) shift |= kAltKey;
    return shift;
}

std::int32_t Buttons(Qt::MouseButtons b)
{
    std::int32_t buttons = 0;
    if (b & Qt::LeftButton) buttons |= kLeftButton;
    if (b & Qt::RightButton) buttons |= kRightButton;
    if (b & Qt::MiddleButton) buttons |= kMiddleButton;
    return buttons;
}

}  // namespace

PlanMouseEvent FAnlage::PlanPoint(const QPointF& pos) const
{
    const QtPlanSurface& pic = picture_->Surface();
    PlanMouseEvent e;
    e.x = pic.FromPixelX(pos.x());
    e.y = pic.FromPixelY(pos.y());
    e.onPlan = picture_->isVisible() && picture_->rect().contains(pos.toPoint());
    return e;
}

bool FAnlage::HandlePlanMouse(QEvent* event)
{
    if (core_.Busy() || released_ || core_.Viewport().Zoom() <= 0) return false;
    switch (event->type()) {
    // Qt turns the second press of a quick double click into a double-click
    // event: for the tools it is a press like any other
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        FlushPendingMove();
        auto* me = static_cast<QMouseEvent*>(event);
        PlanMouseEvent e = PlanPoint(me->position());
        e.button = Buttons(me->button());
        e.shift = ShiftState(me->modifiers());
        if (e.button == kLeftButton && core_.Tools().Tool() == MouseTool::Move) {
            // the platform's drag distance, in plan units of the picture
            const QtPlanSurface& pic = picture_->Surface();
            const int d = QApplication::startDragDistance();
            core_.Mouse().Mover().SetDragDistance(std::abs(pic.PixelsToUnitsX(d)), std::abs(pic.PixelsToUnitsY(d)));
        }
        const PlanMouseAnswer answer = core_.Mouse().Press(e);
        ApplyPointer();
        if (answer.showPopup) ShowPlanPopup(me->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        PlanMouseEvent e = PlanPoint(me->position());
        e.button = Buttons(me->buttons());
        e.shift = ShiftState(me->modifiers());
        pendingMove_ = e;
        if (!moveQueued_) {
            moveQueued_ = true;
            QTimer::singleShot(0, this, [this] { FlushPendingMove(); });
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        FlushPendingMove();
        auto* me = static_cast<QMouseEvent*>(event);
        PlanMouseEvent e = PlanPoint(me->position());
        e.button = Buttons(me->button());
        e.shift = ShiftState(me->modifiers());
        core_.Mouse().Release(e);
        ApplyPointer();
        return true;
    }
    case QEvent::Leave:
        pendingMove_.reset();
        core_.Mouse().Leave();
        return false;
    default: return false;
    }
}

void FAnlage::FlushPendingMove()
{
    moveQueued_ = false;
    if (!pendingMove_) return;
    const PlanMouseEvent e = *pendingMove_;
    pendingMove_.reset();
    if (core_.Busy() || released_) return;
    core_.Mouse().Move(e);
}

bool FAnlage::HandleMarkerMouse(QEvent* event)
{
    if (core_.Busy() || released_ || core_.Viewport().Zoom() <= 0) return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // the pointer's place in picPlan: the marker is its sibling in the frame
    const QPointF inPicture = me->position() + QPointF(imgRotCenter_->pos() - picture_->pos());
    PlanMouseEvent e = PlanPoint(inPicture);
    e.shift = ShiftState(me->modifiers());
    if (type == QEvent::MouseMove) {
        if (!core_.Mouse().Marker().Active()) core_.Mouse().MarkerMove(e);
        return true;
    }
    e.button = Buttons(me->button());
    const PlanMouseAnswer answer = core_.Mouse().MarkerPress(e);
    ApplyPointer();
    if (answer.showPopup) ShowPlanPopup(me->globalPosition().toPoint());
    return true;
}

void FAnlage::ApplyPointer()
{
    switch (core_.Mouse().Pointer()) {
    case PlanPointer::Arrow: picPlan_->setCursor(Qt::ArrowCursor); break;
    case PlanPointer::SizeAll: picPlan_->setCursor(Qt::SizeAllCursor); break;
    case PlanPointer::RotMarker: {
        const QPixmap marker = RotCenterPicture();
        picPlan_->setCursor(QCursor(marker, marker.width() / 2, marker.height() / 2));
        break;
    }
    case PlanPointer::NoDrop: picPlan_->setCursor(Qt::ForbiddenCursor); break;
    }
    // while the marker is dragged or placed every mouse event goes to the
    // picture, so that a release or click elsewhere ends it
    const bool grab = core_.Mouse().Marker().Active();
    if (grab && !grabbing_) {
        picPlan_->grabMouse();
        grabbing_ = true;
    } else if (!grab && grabbing_) {
        picPlan_->releaseMouse();
        grabbing_ = false;
    }
}

void FAnlage::ToolChanged()
{
    SyncSwitches();
    ApplyPointer();
}

void FAnlage::ShowPlanPopup(const QPoint& globalPos)
{
    if (!popAnl_) return;
    // the entries are enabled as it opens (aboutToShow -> popAnl_Click)
    popAnl_->popup(globalPos);
}

}  // namespace tavrik
