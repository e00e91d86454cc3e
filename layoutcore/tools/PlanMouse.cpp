#include "layoutcore/tools/PlanMouse.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/PlanSurface.h"

#include <cmath>

namespace tavrik {

namespace {

// A band whose two edge pairs lie this close counts as a click.
constexpr double kClickTolerance = 1e-7;
// A click selects what lies within this many pixels of it.
constexpr double kClickWidenPixels = 2;

}  // namespace

// --- the select tool ----------------------------------------------------------------------

void CSelectTool::Press(double x, double y)
{
    // the press point stays the band's left and top edge
    core_.RubberBand = CRect{x, y, x, y};
    banding_ = true;
    core_.DrawRubberBand();
}

void CSelectTool::Move(double x, double y)
{
    if (!banding_ || !core_.RubberBand) return;
    core_.RubberBand->Right = x;
    core_.RubberBand->Bottom = y;
    core_.DrawRubberBand();  // the band shown erases the one before
}

void CSelectTool::Release(std::int16_t shift)
{
    if (!banding_) return;
    banding_ = false;
    if (!core_.RubberBand) return;
    CRect band = *core_.RubberBand;
    band.Normalize();
    const bool click =
        std::abs(band.Left - band.Right) <= kClickTolerance && std::abs(band.Top - band.Bottom) <= kClickTolerance;
    if (IPlanSurface* pic = core_.PlanSurface()) {
        core_.Marks().Hide(CPlanMarks::Kind::RubberBand, *pic);
        if (click) {
            const double dx = std::abs(pic->PixelsToUnitsX(kClickWidenPixels));
            const double dy = std::abs(pic->PixelsToUnitsY(kClickWidenPixels));
            band.Left -= dx;
            band.Right += dx;
            band.Top += dy;
            band.Bottom -= dy;
        }
    }
    core_.RubberBand = band;
    core_.SelectInRect(shift, 0, click ? TrackHit::Line : TrackHit::PlanPoint);
    core_.RubberBand.reset();
    core_.DrawAll();
}

void CSelectTool::ReshowMark()
{
    if (banding_) core_.DrawRubberBand();
}

// --- the move tool --------------------------------------------------------------------------

void CMoveTool::Press(double x, double y)
{
    if (dragging_) return;
    dragging_ = true;
    started_ = false;
    offsetX_ = offsetY_ = 0;
    core_.DragStartX = x;
    core_.DragStartY = y;
}

void CMoveTool::Move(double x, double y)
{
    if (!dragging_) return;
    const double dx = x - core_.DragStartX, dy = y - core_.DragStartY;
    // a hand that trembles while clicking moves nothing
    if (!started_ && std::abs(dx) < distX_ && std::abs(dy) < distY_) return;
    started_ = true;
    offsetX_ = dx;
    offsetY_ = dy;
    ShowPreview();
}

void CMoveTool::ShowPreview()
{
    IPlanSurface* pic = core_.PlanSurface();
    if (!pic) return;
    FormAnlageCore& core = core_;
    const PlanOffset drag{offsetX_, offsetY_};
    core_.Marks().Show(CPlanMarks::Kind::DragPreview, *pic, [&core, drag](IPlanSurface& p) {
        // not-XOR: an XOR with a black pen would draw nothing
        p.SetDrawMode(DrawMode::NotXorPen);
        core.Selection().Paint(p, drag);
    });
    core_.NotifyPictureChanged();
}

void CMoveTool::Release(double x, double y)
{
    if (!dragging_) return;
    dragging_ = false;
    if (IPlanSurface* pic = core_.PlanSurface()) {
        core_.Marks().Hide(CPlanMarks::Kind::DragPreview, *pic);
        core_.NotifyPictureChanged();
    }
    double dx = x - core_.DragStartX, dy = y - core_.DragStartY;
    if (!started_ && std::abs(dx) < distX_ && std::abs(dy) < distY_) dx = dy = 0;
    started_ = false;
    offsetX_ = offsetY_ = 0;
    // a selection that may not move is refused before the question about the
    // layout's edges, and nothing moves
    if (core_.Selection().Count() > 0 && core_.MayTransformSelection(FormAnlageCore::SelectionTransform::Move)) {
        const CBox box = core_.Selection().BoundingBox(PlanOffset{dx, dy});
        const double west = core_.PosX(), south = core_.PosY();
        const bool inside = box.West() >= west && box.East() <= west + core_.Viewport().WidthCm() &&
                            box.South() >= south && box.North() <= south + core_.Viewport().HeightCm();
        if (inside || AskYesNo(FormatMsg("Achtung:%mTeile der Auswahl befinden sich nach dem Verschieben außerhalb der "
                                         "Anlage!%mMöchten Sie die ausgewählten Objekte trotzdem verschieben?%n(Die "
                                         "Auswahl bleibt auf jeden Fall erhalten.)")))
            core_.MoveSelection(dx, dy, 0);
    }
    core_.DragStartX = core_.DragStartY = 0;
    core_.DrawAll();
}

void CMoveTool::ReshowMark()
{
    if (dragging_ && started_) ShowPreview();
}

// --- the rotation-centre marker ---------------------------------------------------------------

void CRotMarkerTool::BeginDrag()
{
    state_ = State::Dragging;
    pointer_ = PlanPointer::RotMarker;
    core_.ShowRotMarkerAt(core_.RotCenterX, core_.RotCenterY, false);
    core_.NotifyToolChanged();
}

void CRotMarkerTool::BeginPlacement()
{
    state_ = State::Placing;
    pointer_ = PlanPointer::RotMarker;
    core_.ShowRotMarkerAt(core_.PopupX, core_.PopupY, false);
    core_.NotifyToolChanged();
}

void CRotMarkerTool::Over(bool onPlan)
{
    if (state_ == State::Idle) return;
    const PlanPointer pointer = onPlan ? PlanPointer::RotMarker : PlanPointer::NoDrop;
    // a dragged marker shows where it would go back to while it is off the plan
    if (state_ == State::Dragging && (pointer != pointer_)) core_.ShowRotMarkerAt(core_.RotCenterX, core_.RotCenterY, !onPlan);
    if (pointer != pointer_) {
        pointer_ = pointer;
        core_.NotifyToolChanged();
    }
}

void CRotMarkerTool::Drop(const PlanMouseEvent& e)
{
    if (state_ == State::Idle) return;
    if (!e.onPlan) {
        Cancel();
        return;
    }
    core_.SetRotCenter(e.x, e.y);
    End();
}

void CRotMarkerTool::Cancel()
{
    if (state_ == State::Idle) return;
    End();
}

void CRotMarkerTool::End()
{
    state_ = State::Idle;
    pointer_ = PlanPointer::RotMarker;
    core_.ShowRotMarkerAt(core_.RotCenterX, core_.RotCenterY, true);
    core_.NotifyToolChanged();
}

// --- routing ------------------------------------------------------------------------------------

PlanMouseAnswer CPlanMouse::Press(const PlanMouseEvent& e)
{
    if (marker_.Active()) {
        // while the marker is placed, the next click decides; a drag ends with its release
        if (marker_.GetState() == CRotMarkerTool::State::Placing) {
            if (e.button == kLeftButton && e.onPlan)
                marker_.Drop(e);
            else
                marker_.Cancel();
        }
        return {};
    }
    if (!e.onPlan) return {};
    if (e.button == kRightButton) {
        core_.PopupX = e.x;
        core_.PopupY = e.y;
        return {true};
    }
    if (e.button != kLeftButton) return {};
    switch (core_.Tool) {
    case MouseTool::Select: select_.Press(e.x, e.y); break;
    case MouseTool::Move: move_.Press(e.x, e.y); break;
    case MouseTool::Dock: break;  // docking runs through its own dialog
    }
    return {};
}

void CPlanMouse::Move(const PlanMouseEvent& e)
{
    if (e.onPlan)
        core_.ShowCoord(static_cast<float>(e.x), static_cast<float>(e.y));
    else
        core_.ClearCoord();
    if (marker_.Active()) {
        marker_.Over(e.onPlan);
        return;
    }
    if (!(e.button & kLeftButton)) return;
    // by the drag under way, not by the tool: changing the tool ends no drag
    if (select_.Banding())
        select_.Move(e.x, e.y);
    else if (move_.Dragging())
        move_.Move(e.x, e.y);
}

void CPlanMouse::Release(const PlanMouseEvent& e)
{
    if (marker_.Active()) {
        if (marker_.GetState() == CRotMarkerTool::State::Dragging && e.button == kLeftButton) marker_.Drop(e);
        return;
    }
    if (select_.Banding())
        select_.Release(e.shift);
    else if (move_.Dragging())
        move_.Release(e.x, e.y);
}

void CPlanMouse::Leave()
{
    if (!marker_.Active()) core_.ClearCoord();
}

PlanMouseAnswer CPlanMouse::MarkerPress(const PlanMouseEvent& e)
{
    if (marker_.Active()) return Press(e);
    if (e.button == kLeftButton) {
        marker_.BeginDrag();
        return {};
    }
    if (e.button == kRightButton) {
        core_.PopupX = e.x;
        core_.PopupY = e.y;
        return {true};
    }
    return {};
}

void CPlanMouse::MarkerMove(const PlanMouseEvent& e) { core_.ShowCoord(static_cast<float>(e.x), static_cast<float>(e.y)); }

bool CPlanMouse::Escape()
{
    if (!marker_.Active()) return false;
    marker_.Cancel();
    return true;
}

PlanPointer CPlanMouse::Pointer() const
{
    if (marker_.Active()) return marker_.Pointer();
    return core_.Tool == MouseTool::Move ? PlanPointer::SizeAll : PlanPointer::Arrow;
}

void CPlanMouse::ReshowMarks()
{
    select_.ReshowMark();
    move_.ReshowMark();
}

}  // namespace tavrik
