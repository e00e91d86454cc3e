#pragma once
// The mouse on the plan: one small state machine per tool, fed with plan
// coordinates (cm, y north), the button and the keys held. The plan widget
// only converts its events into PlanMouseEvent values and hands them to
// CPlanMouse, which routes them to the tool in use; tests do the same with
// synthetic points.
//
//   CSelectTool     idle ─left press→ banding ─any release→ idle (selection pass)
//   CMoveTool       idle ─left press→ dragging ─any release→ idle (move)
//   CRotMarkerTool  idle ─left press on the marker→ dragging ─release→ idle
//                   idle ─"Setze Rotationszentrum"→ placing ─click, Esc→ idle
//
// The rubber band and the drag preview are inverting marks of the window's
// marks record: drawn again after a redraw while a drag is under way, and
// erased only where they were drawn.

#include "core/Geometry.h"
#include "layoutcore/document/SelectionPass.h"  // the keys held

#include <cstdint>
#include <optional>

namespace tavrik {

class CPlanTools;

// Mouse buttons as the tools count them.
inline constexpr std::int32_t kLeftButton = 1;
inline constexpr std::int32_t kRightButton = 2;
inline constexpr std::int32_t kMiddleButton = 4;

// One mouse event on the plan.
struct PlanMouseEvent {
    double x = 0, y = 0;       // the pointer's plan point (cm)
    std::int32_t button = 0;   // press/release: the button; move: the buttons held
    std::int16_t shift = 0;    // kShiftKey | kCtrlKey | kAltKey
    bool onPlan = true;        // the pointer is over the plan picture
};

// The pointer the plan widget shows.
enum class PlanPointer { Arrow, SizeAll, RotMarker, NoDrop };

// The select tool: a left press starts a rubber band, moves stretch it, the
// release of any button ends it with a selection pass over it.
class CSelectTool {
public:
    explicit CSelectTool(CPlanTools& tools) : tools_(tools) {}
    bool Banding() const noexcept { return banding_; }
    // The rectangle while the band is dragged (the press point stays its
    // left and top edge); none otherwise.
    const std::optional<CRect>& Band() const noexcept { return band_; }
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(std::int16_t shift);
    // The band again after the picture was drawn anew.
    void ReshowMark();

private:
    // Shows the band as an inverting grey box (erasing the one shown); hides
    // it when there is no band.
    void DrawBand();

    CPlanTools& tools_;
    bool banding_ = false;
    std::optional<CRect> band_;
};

// The move tool: a left press notes the start, each move shows the selection
// at the pointer's offset (inverting), the release moves the selection there
// (when the window allows the selection to move).
// Until the pointer has left the start by the drag distance nothing is shown
// and the release moves by (0, 0).
class CMoveTool {
public:
    explicit CMoveTool(CPlanTools& tools) : tools_(tools) {}
    bool Dragging() const noexcept { return dragging_; }
    // Where the drag began (cm); 0 when no drag is under way.
    double StartX() const noexcept { return startX_; }
    double StartY() const noexcept { return startY_; }
    // The platform's drag distance in plan units (positive).
    void SetDragDistance(double dx, double dy) noexcept
    {
        distX_ = dx;
        distY_ = dy;
    }
    void Press(double x, double y);
    void Move(double x, double y);
    void Release(double x, double y);
    void ReshowMark();

private:
    void ShowPreview();

    CPlanTools& tools_;
    bool dragging_ = false;
    bool started_ = false;  // the pointer has left the drag distance
    double startX_ = 0, startY_ = 0;
    double offsetX_ = 0, offsetY_ = 0;
    double distX_ = 0, distY_ = 0;
};

// The rotation-centre marker, dragged onto the plan (a left press on it) or
// placed with the next click after "Setze Rotationszentrum".
class CRotMarkerTool {
public:
    enum class State { Idle, Dragging, Placing };
    explicit CRotMarkerTool(CPlanTools& tools) : tools_(tools) {}
    State GetState() const noexcept { return state_; }
    bool Active() const noexcept { return state_ != State::Idle; }

    // A left press on the marker: the drag begins, the marker is hidden.
    void BeginDrag();
    // "Setze Rotationszentrum": the marker goes to the popup point and
    // hides; the next left click on the plan sets the centre.
    void BeginPlacement();
    // The pointer moved while dragging or placing: over the plan the marker
    // stays hidden and the pointer shows it; outside, a drag shows the
    // marker again and the pointer says "no drop".
    void Over(bool onPlan);
    // The drag ends (left release) or the placement's click: on the plan the
    // point becomes the rotation centre; elsewhere it ends as Cancel.
    void Drop(const PlanMouseEvent& e);
    // Esc or a click elsewhere: the centre stays, the marker is shown at it.
    void Cancel();
    PlanPointer Pointer() const noexcept { return pointer_; }

private:
    void End();

    CPlanTools& tools_;
    State state_ = State::Idle;
    PlanPointer pointer_ = PlanPointer::RotMarker;
};

// What a mouse event asks of the widget.
struct PlanMouseAnswer {
    bool showPopup = false;  // open popAnl at the pointer (the popup point set)
};

// Routes the plan widget's events to the tools.
class CPlanMouse {
public:
    explicit CPlanMouse(CPlanTools& tools) : tools_(tools), select_(tools), move_(tools), marker_(tools) {}

    PlanMouseAnswer Press(const PlanMouseEvent& e);
    void Move(const PlanMouseEvent& e);
    void Release(const PlanMouseEvent& e);
    // The pointer left the plan (no drag under way).
    void Leave();
    // Events on the marker image, in plan coordinates of the pointer.
    PlanMouseAnswer MarkerPress(const PlanMouseEvent& e);
    void MarkerMove(const PlanMouseEvent& e);
    // Esc: ends a marker placement or drag. True when it did.
    bool Escape();

    // The pointer the picture shows now.
    PlanPointer Pointer() const;
    // The picture was drawn anew: the marks of a drag under way come back.
    void ReshowMarks();

    CSelectTool& Select() noexcept { return select_; }
    const CSelectTool& Select() const noexcept { return select_; }
    CMoveTool& Mover() noexcept { return move_; }
    const CMoveTool& Mover() const noexcept { return move_; }
    CRotMarkerTool& Marker() noexcept { return marker_; }
    const CRotMarkerTool& Marker() const noexcept { return marker_; }

private:
    CPlanTools& tools_;
    CSelectTool select_;
    CMoveTool move_;
    CRotMarkerTool marker_;
};

}  // namespace tavrik
