/*
 * Handles the plan's mouse for three tools: a rubber-band select, a move drag and the
 * rotation-centre marker. CPlanMouse routes every event. An active marker takes presses and
 * releases first; otherwise the drag already under way (band or move) gets moves and releases, and
 * a new left press starts whichever tool is chosen. The tools draw their marks through the host's
 * ToolMarks on the tool surface, then report PictureChanged. Releases change the selection or the
 * document through the host and redraw the plan.
 */
#include "layoutcore/tools/PlanMouse.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/tools/PlanTools.h"
#include "layoutcore/view/PlanMarks.h"
#include "model/PlanSurface.h"

#include <cmath>

namespace tavrik {

namespace {

// A band whose two edge pairs lie this close counts as a click.
constexpr double kClickTolerance = 1e-7;
// A click selects what lies within this many pixels of it.
constexpr double kClickWidenPixels = 2;
constexpr PackedColor kRubberBandColor = PackRgb(128, 128, 128);

}  // namespace

// --- the select tool ----------------------------------------------------------------------

void CSelectTool::Press(double x, double y)
{
    // the press point stays the band's left and top edge
    band_ = CRect{x, y, x, y};
    banding_ = true;
    DrawBand();
}

void CSelectTool::Move(double x, double y)
{
    // Moves without a press, or after the band was dropped, are ignored.
    if (!banding_ || !band_) return;
    band_->Right = x;
    band_->Bottom = y;
    DrawBand();  // the band shown erases the one before
}

void CSelectTool::Release(std::int16_t shift)
{
    if (!banding_) return;
    banding_ = false;
    if (!band_) return;
    CRect band = *band_;
    // Normalize orders the edges, so the click test and the widening below do not depend on the
    // drag direction.
    band.Normalize();
    // A press and release at the same point, within 1e-7 on both axes, counts as a click.
    const bool click =
        std::abs(band.Left - band.Right) <= kClickTolerance && std::abs(band.Top - band.Bottom) <= kClickTolerance;
    IPlanToolsHost& host = tools_.Host();
    if (IPlanSurface* pic = host.ToolSurface()) {
        host.ToolMarks().Hide(CPlanMarks::Kind::RubberBand, *pic);
        if (click) {
            // Two pixels converted into plan units; abs keeps both widths positive whatever sign
            // the conversion gives. The click box grows by dx on each side horizontally, with Top
            // raised and Bottom lowered by dy.
            const double dx = std::abs(pic->PixelsToUnitsX(kClickWidenPixels));
            const double dy = std::abs(pic->PixelsToUnitsY(kClickWidenPixels));
            band.Left -= dx;
            band.Right += dx;
            band.Top += dy;
            band.Bottom -= dy;
        }
    }
    // banding_ is false and band_ cleared, so ReshowMark draws no band during the redraw.
    band_.reset();
    // A click matches tracks by their line and a band by their plan points. Without a tool
    // surface, a click keeps its zero size.
    tools_.SelectInRect(band, ConsiderMode::Shown, shift, click ? TrackHit::Line : TrackHit::PlanPoint);
    host.RedrawPlan();
}

void CSelectTool::ReshowMark()
{
    if (banding_) DrawBand();
}

void CSelectTool::DrawBand()
{
    IPlanToolsHost& host = tools_.Host();
    IPlanSurface* plan = host.ToolSurface();
    if (!plan) return;
    if (!band_) {
        // With no band, the mark is hidden instead.
        host.ToolMarks().Hide(CPlanMarks::Kind::RubberBand, *plan);
    } else {
        const CRect b = *band_;
        // Show replaces the earlier band mark with this one; the lambda captures a copy of the
        // corners.
        host.ToolMarks().Show(CPlanMarks::Kind::RubberBand, *plan, [b](IPlanSurface& pic) {
            pic.SetDrawMode(DrawMode::XorPen);
            pic.SetDrawWidth(1);
            pic.SetDrawStyle(LineStyle::Solid);
            pic.SetFillStyle(FillStyle::Transparent);
            pic.SetForeColor(kRubberBandColor);
            pic.Box(b.Left, b.Top, b.Right, b.Bottom);
        });
    }
    host.PictureChanged();
}

// --- the move tool --------------------------------------------------------------------------

void CMoveTool::Press(double x, double y)
{
    // A second press during a drag is ignored.
    if (dragging_) return;
    dragging_ = true;
    started_ = false;
    offsetX_ = offsetY_ = 0;
    startX_ = x;
    startY_ = y;
}

void CMoveTool::Move(double x, double y)
{
    if (!dragging_) return;
    const double dx = x - startX_, dy = y - startY_;
    // a hand that trembles while clicking moves nothing
    if (!started_ && std::abs(dx) < distX_ && std::abs(dy) < distY_) return;
    // Example: with distX_ and distY_ of 3, a move of 2 right and 1 down shows nothing. Once the
    // drag has started, every move counts, even one back inside that range.
    started_ = true;
    offsetX_ = dx;
    offsetY_ = dy;
    ShowPreview();
}

void CMoveTool::ShowPreview()
{
    IPlanToolsHost& host = tools_.Host();
    IPlanSurface* pic = host.ToolSurface();
    if (!pic) return;
    const PlanOffset drag{offsetX_, offsetY_};
    // The preview paints the selection shifted by the drag offset.
    host.ToolMarks().Show(CPlanMarks::Kind::DragPreview, *pic, [&host, drag](IPlanSurface& p) {
        // not-XOR: an XOR with a black pen would draw nothing
        p.SetDrawMode(DrawMode::NotXorPen);
        host.ToolDocument().Selection().Paint(p, drag);
    });
    host.PictureChanged();
}

void CMoveTool::Release(double x, double y)
{
    if (!dragging_) return;
    dragging_ = false;
    IPlanToolsHost& host = tools_.Host();
    CLayoutDocument& doc = host.ToolDocument();
    if (IPlanSurface* pic = host.ToolSurface()) {
        host.ToolMarks().Hide(CPlanMarks::Kind::DragPreview, *pic);
        host.PictureChanged();
    }
    double dx = x - startX_, dy = y - startY_;
    // A drag that never passed the threshold moves by zero, so a trembling click changes nothing.
    if (!started_ && std::abs(dx) < distX_ && std::abs(dy) < distY_) dx = dy = 0;
    started_ = false;
    offsetX_ = offsetY_ = 0;
    // a selection that may not move is refused before the question about the
    // layout's edges, and nothing moves
    if (doc.Selection().Count() > 0 && host.MayMoveSelection()) {
        // The selection's box, shifted by the move, must lie inside the layout rectangle that
        // starts at (PosX, PosY) and spans the host's width and height in cm; otherwise the user
        // is asked.
        const CBox box = doc.Selection().BoundingBox(PlanOffset{dx, dy});
        const double west = doc.PosX(), south = doc.PosY();
        const bool inside = box.West() >= west && box.East() <= west + host.LayoutWidthCm() &&
                            box.South() >= south && box.North() <= south + host.LayoutHeightCm();
        if (inside || AskYesNo(FormatMsg("Achtung:%mTeile der Auswahl befinden sich nach dem Verschieben außerhalb der "
                                         "Anlage!%mMöchten Sie die ausgewählten Objekte trotzdem verschieben?%n(Die "
                                         "Auswahl bleibt auf jeden Fall erhalten.)")))
            host.MoveSelectionBy(dx, dy);
    }
    startX_ = startY_ = 0;
    // The plan is redrawn whether or not anything moved.
    host.RedrawPlan();
}

void CMoveTool::ReshowMark()
{
    // A drag still within its threshold has no preview to show again.
    if (dragging_ && started_) ShowPreview();
}

// --- the rotation-centre marker ---------------------------------------------------------------

void CRotMarkerTool::BeginDrag()
{
    state_ = State::Dragging;
    pointer_ = PlanPointer::RotMarker;
    // A drag starts from the current rotation centre, while placement starts from the popup point.
    tools_.Host().ShowRotMarkerAt(tools_.RotCenterX(), tools_.RotCenterY(), false);
    tools_.Host().ToolChanged();
}

void CRotMarkerTool::BeginPlacement()
{
    state_ = State::Placing;
    pointer_ = PlanPointer::RotMarker;
    tools_.Host().ShowRotMarkerAt(tools_.PopupX(), tools_.PopupY(), false);
    tools_.Host().ToolChanged();
}

void CRotMarkerTool::Over(bool onPlan)
{
    if (state_ == State::Idle) return;
    const PlanPointer pointer = onPlan ? PlanPointer::RotMarker : PlanPointer::NoDrop;
    // a dragged marker shows where it would go back to while it is off the plan
    if (state_ == State::Dragging && (pointer != pointer_))
        tools_.Host().ShowRotMarkerAt(tools_.RotCenterX(), tools_.RotCenterY(), !onPlan);
    // Only a change of pointer is stored and reported.
    if (pointer != pointer_) {
        pointer_ = pointer;
        tools_.Host().ToolChanged();
    }
}

void CRotMarkerTool::Drop(const PlanMouseEvent& e)
{
    if (state_ == State::Idle) return;
    // A drop off the plan cancels and leaves the centre where it was.
    if (!e.onPlan) {
        Cancel();
        return;
    }
    tools_.Host().PlaceRotCenter(e.x, e.y);
    End();
}

void CRotMarkerTool::Cancel()
{
    if (state_ == State::Idle) return;
    End();
}

void CRotMarkerTool::End()
{
    // Both ways out end here: the marker is shown again at the rotation centre, which a drop has
    // just set.
    state_ = State::Idle;
    pointer_ = PlanPointer::RotMarker;
    tools_.Host().ShowRotMarkerAt(tools_.RotCenterX(), tools_.RotCenterY(), true);
    tools_.Host().ToolChanged();
}

// --- routing ------------------------------------------------------------------------------------

PlanMouseAnswer CPlanMouse::Press(const PlanMouseEvent& e)
{
    // An active marker takes every press. While placing, a left press on the plan drops it and any
    // other press cancels it; during a drag, presses are ignored until the release.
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
    // A right press on the plan stores the popup point, and the answer carries true.
    if (e.button == kRightButton) {
        tools_.SetPopupPoint(e.x, e.y);
        return {true};
    }
    if (e.button != kLeftButton) return {};
    switch (tools_.Tool()) {
    case MouseTool::Select: select_.Press(e.x, e.y); break;
    case MouseTool::Move: move_.Press(e.x, e.y); break;
    case MouseTool::Dock: break;  // docking runs through its own dialog
    }
    return {};
}

void CPlanMouse::Move(const PlanMouseEvent& e)
{
    // The pointer position goes to the host on every move, including during marker work.
    if (e.onPlan)
        tools_.Host().PointerAt(static_cast<float>(e.x), static_cast<float>(e.y));
    else
        tools_.Host().PointerGone();
    if (marker_.Active()) {
        marker_.Over(e.onPlan);
        return;
    }
    // button is tested as a bit set: only moves with the left button held continue a drag.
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
        // Only a left release ends a marker drag; a placing marker waits for a press.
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
    // While the marker is active, leaving the plan is not reported.
    if (!marker_.Active()) tools_.Host().PointerGone();
}

PlanMouseAnswer CPlanMouse::MarkerPress(const PlanMouseEvent& e)
{
    // A press on an active marker goes the plan's way, so a placement can end there too.
    if (marker_.Active()) return Press(e);
    if (e.button == kLeftButton) {
        marker_.BeginDrag();
        return {};
    }
    if (e.button == kRightButton) {
        tools_.SetPopupPoint(e.x, e.y);
        return {true};
    }
    return {};
}

void CPlanMouse::MarkerMove(const PlanMouseEvent& e)
{
    tools_.Host().PointerAt(static_cast<float>(e.x), static_cast<float>(e.y));
}

bool CPlanMouse::Escape()
{
    // Only an active marker consumes Escape; false leaves the key to the caller.
    if (!marker_.Active()) return false;
    marker_.Cancel();
    return true;
}

PlanPointer CPlanMouse::Pointer() const
{
    if (marker_.Active()) return marker_.Pointer();
    // The move tool shows the four-way pointer, and the other tools show the arrow.
    return tools_.Tool() == MouseTool::Move ? PlanPointer::SizeAll : PlanPointer::Arrow;
}

void CPlanMouse::ReshowMarks()
{
    // Each tool draws only when its own drag is under way.
    select_.ReshowMark();
    move_.ReshowMark();
}

}  // namespace tavrik
