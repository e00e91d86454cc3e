#pragma once
// CPlanViewport: which part of the layout the plan picture shows — the
// layout's size in cm, the zoom factor and the view centre, where picture and
// scroll bars sit in the plan frame, the bars' positions and steps, and the
// zoom list. Everything is arithmetic on plain values; the window's widgets
// mirror the results, told through IViewportListener.
//
// Invariants: the zoom is 0 until SetUp and positive afterwards; the centre
// is kept inside the layout by every scaling (at zoom 1 and below it is the
// layout's middle); the bars' values stay within 0…1000.

#include "layoutcore/document/LayoutSize.h"
#include "layoutcore/view/PlanView.h"

#include <cstdint>
#include <optional>

namespace tavrik {

class IFormAnlage;
class IPlanSurface;

// What the viewport tells the window, and asks of it.
class IViewportListener {
public:
    virtual ~IViewportListener() = default;
    // The picture and the bars have new places (Placement); the window resizes
    // the picture's surface before it returns.
    virtual void PlanArranged() = 0;
    // The picture got a new size: it starts blank, no mark is on it any more.
    virtual void PictureResized() = 0;
    // A burst of resizes began or went on: the repaint timer starts anew.
    virtual void RestartPaintTimer() = 0;
    virtual void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) = 0;
    virtual void ScrollBarsChanged() = 0;
    virtual void ZoomListChanged() = 0;
    // The scale is set: the whole plan is drawn on the picture.
    virtual void DrawPlan() = 0;
};

class CPlanViewport {
public:
    // `layout` gives the south-west corner (PosX, PosY); both outlive the viewport.
    CPlanViewport(const IFormAnlage& layout, IViewportListener& listener) : layout_(layout), listener_(listener) {}
    CPlanViewport(const CPlanViewport&) = delete;
    CPlanViewport& operator=(const CPlanViewport&) = delete;

    // The window's plan picture, owned by the window (null for none).
    void SetSurface(IPlanSurface* surface) noexcept { plan_ = surface; }
    IPlanSurface* Surface() const noexcept { return plan_; }

    // The view after a layout has been opened: its size, zoom 1, the
    // layout's middle in view, the arrangement in the frame (with the repaint
    // timer started) and the zoom list. The plan is drawn by the caller's
    // Repaint or by the timer.
    void SetUp(const LayoutSize& size);
    // The layout's size changed (a resize): the new size and proportions; the
    // zoom list and the arrangement are the caller's to renew.
    void SetLayoutSize(const LayoutSize& size) noexcept;
    // Whether the view is set up (a zoom above 0).
    bool IsSetUp() const noexcept { return zoom_ > 0; }

    // The window's resize handling, after it has placed the frame: the frame's
    // size is kept; once the view is set up the plan is arranged and the
    // repaint timer restarted, so a burst of resizes draws once.
    void Resize(const PlanFrameSize& frame);
    // Only keeps the frame's size for the next arrangement.
    void SetFrame(const PlanFrameSize& frame) noexcept { frame_ = frame; }
    // Places the picture and the bars inside the frame: below zoom 1 the
    // picture has the layout's proportions; above, its free side grows with
    // the zoom until it fills the room. Nothing when the room leaves the
    // picture less than a pixel on a side.
    void Arrange();
    // The picture's user scale from the zoom, the proportions and the view
    // centre (which it keeps in bounds); ExcessX/Y. False, drawing nothing
    // afterwards, when there is no picture, no view or the scale is refused.
    bool Scale();
    // Keeps the view centre in bounds for a view of 2 × halfWidth by
    // 2 × halfHeight cm (halfHeight negative, as the scale's) and moves the
    // scroll bars to match.
    void ClampCenter(double halfWidth, double halfHeight);
    // Shows or hides the bars (hidden when the view covers the layout on
    // that axis, within 0.5 %) and sizes their steps.
    void UpdateScrollBars();
    // Moves a bar to a position (clamped to 0…1000) when it is elsewhere,
    // marking the change notification that follows as the viewport's own.
    void SetVertValue(std::int32_t value);
    void SetHorValue(std::int32_t value);
    // The change notification of a bar (the user released the thumb, clicked
    // an arrow or the track): moves the view there. A notification caused by
    // the viewport itself only clears its mark.
    void ScrollBarChanged(PlanScrollBar bar, std::int32_t position);
    // The window found its bar already at the value the viewport moved it to:
    // no notification will come, so the mark is cleared here.
    void BarAlreadyThere() noexcept { scrollByCode_ = false; }
    // New zoom and centre; scaled and drawn (the bars' steps follow with the
    // next Redraw).
    void SetView(float zoom, double x, double y);
    // A new zoom factor: at 1 and below the layout's middle is centred; the
    // plan is arranged and drawn. The same factor again does nothing.
    void SetZoom(float zoom);
    // The next or previous entry of the zoom list, when there is one.
    void ZoomIn();
    void ZoomOut();
    // Chooses an entry of the zoom list, as a click in it does: then ZoomFromList.
    void SelectZoomEntry(std::int32_t index);
    // The chosen entry's factor becomes the zoom; the zoom buttons follow.
    void ZoomFromList();
    // The zoom list after opening: 0.2, 0.5, 1 and doublings until the
    // layout's longer side / 50 m is passed; "1" chosen.
    void FillZoomList();
    // The zoom list after the layout's size changed: doublings added or
    // removed; when the chosen entry went, the last one is chosen.
    void UpdateZoomList();
    void UpdateZoomButtons();
    // Scale, scroll bars, then the whole plan on the picture.
    void Redraw();
    // Redraw once the view is set up.
    void Repaint();

    float Zoom() const noexcept { return zoom_; }
    double CenterX() const noexcept { return centerX_; }
    double CenterY() const noexcept { return centerY_; }
    std::int32_t WidthCm() const noexcept { return widthCm_; }
    std::int32_t HeightCm() const noexcept { return heightCm_; }
    double AspectRatio() const noexcept { return aspectRatio_; }
    // How much of the layout's width and height lies outside the view (cm).
    double ExcessX() const noexcept { return excessX_; }
    double ExcessY() const noexcept { return excessY_; }
    // The next change notification of a scroll bar is the viewport's own.
    bool ScrollByCode() const noexcept { return scrollByCode_; }
    const PlanPlacement& Placement() const noexcept { return placement_; }
    const PlanFrameSize& FrameSize() const noexcept { return frame_; }
    const ScrollBarState& VertBar() const noexcept { return vertBar_; }
    const ScrollBarState& HorBar() const noexcept { return horBar_; }
    const ZoomListState& Zooms() const noexcept { return zooms_; }

private:
    void MoveBar(PlanScrollBar bar, std::int32_t value);
    void CentreLayout() noexcept;

    const IFormAnlage& layout_;
    IViewportListener& listener_;
    IPlanSurface* plan_ = nullptr;
    std::int32_t widthCm_ = 0, heightCm_ = 0;
    double aspectRatio_ = 0.0;
    double excessX_ = 0.0, excessY_ = 0.0;
    float zoom_ = 0.0f;
    double centerX_ = 0.0, centerY_ = 0.0;
    bool scrollByCode_ = false;
    PlanFrameSize frame_;
    PlanPlacement placement_;
    ScrollBarState vertBar_, horBar_;
    ZoomListState zooms_;
};

}  // namespace tavrik
