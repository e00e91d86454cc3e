/*
 * Implements the plan tools' actions: switching the mouse tool, running selection passes over a
 * rectangle, and the popup menu's commands. These commands act at the stored popup point or at the
 * rotation centre and reach the window only through the host.
 */
#include "layoutcore/tools/PlanTools.h"

#include "model/PlanSurface.h"

namespace tavrik {

namespace {

// "Alles auswählen" and "Umkehren" span the whole plane.
constexpr double kEverywhere = 3e38;

}  // namespace

void CPlanTools::UseSelectTool()
{
    tool_ = MouseTool::Select;
    host_.ToolChanged();
}

void CPlanTools::UseMoveTool()
{
    tool_ = MouseTool::Move;
    host_.ToolChanged();
}

void CPlanTools::SelectInRect(const CRect& rect, ConsiderMode mode, std::int16_t shift, TrackHit trackHit)
{
    CSelectionPass(host_.ToolDocument(), rect, mode, shift, trackHit).Run();
}

void CPlanTools::SelectEverything(std::int16_t shift)
{
    const WaitCursorScope wait(host_);
    // The rectangle reaches ±3e38 on both axes, so every object the mode admits lies inside it.
    SelectInRect(CRect{-kEverywhere, kEverywhere, kEverywhere, -kEverywhere}, ConsiderMode::ActiveAnywhere, shift);
    host_.RedrawPlan();
}

// --- the popup menu and the rotation-centre marker ----------------------------------------------

PopupEnabling CPlanTools::PopupEntries() const
{
    PopupEnabling e;
    // Zoom 1 already shows the whole layout, so centring only makes sense beyond it.
    e.center = host_.ToolZoom() > 1;
    e.zoomIn = host_.ToolCanZoomIn();
    e.zoomOut = host_.ToolCanZoomOut();
    e.rotHide = host_.RotMarkerShown();
    return e;
}

void CPlanTools::PopupCenter()
{
    // Zoom 0 means the view is not set up yet; then nothing is done.
    if (host_.ToolZoom() > 0) host_.ViewAt(host_.ToolZoom(), popupX_, popupY_);
}

void CPlanTools::PopupZoomIn()
{
    host_.ViewZoomIn();
    // Zooms first, then recentres at the popup point with the new zoom.
    PopupCenter();
}

void CPlanTools::PopupZoomOut()
{
    host_.ViewZoomOut();
    PopupCenter();
}

void CPlanTools::PopupRotSet() { mouse_.Marker().BeginPlacement(); }

void CPlanTools::PopupRotShow()
{
    host_.ShowRotMarkerAt(rotCenterX_, rotCenterY_, true);
    // Scrolls only when the centre lies outside the visible part.
    if (host_.ToolZoom() > 0 && !InView(rotCenterX_, rotCenterY_))
        host_.ViewAt(host_.ToolZoom(), rotCenterX_, rotCenterY_);
}

void CPlanTools::PopupRotHide() { host_.HideRotMarkerImage(); }

bool CPlanTools::InView(double x, double y) const
{
    const IPlanSurface* plan = host_.ToolSurface();
    if (!plan) return true;  // no picture: nothing to bring into view
    const PlanScale& s = plan->Scale();
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float left = static_cast<float>(s.left), right = static_cast<float>(s.left + s.width);
    const float top = static_cast<float>(s.top), bottom = static_cast<float>(s.top + s.height);
    // With y north the top edge has the greater value, so bottom (top plus height) must be at or
    // below y. For example, top 100 and height -50 give bottom 50: y 60 is in view, y 40 is not.
    return left <= fx && fx <= right && bottom <= fy && fy <= top;
}

}  // namespace tavrik
