#pragma once
// What the plan tools need of the window they work in: the document, the
// plan's picture and its marks, a few view values, and the window's answers
// to what a tool did (redraws, the marker, the viewport, the move). The
// window core implements it; tests may drive the tools through the core.
// The hourglass during a long pass is IWaitCursorHost's.

#include "layoutcore/view/WaitCursor.h"

namespace tavrik {

class CLayoutDocument;
class CPlanMarks;
class IPlanSurface;

class IPlanToolsHost : public virtual IWaitCursorHost {
public:
    virtual ~IPlanToolsHost() = default;

    // --- what the tools work on ---
    virtual CLayoutDocument& ToolDocument() = 0;
    // The window's plan picture; null when it has none.
    virtual IPlanSurface* ToolSurface() const = 0;
    // The temporary marks on that picture (rubber band, drag preview).
    virtual CPlanMarks& ToolMarks() = 0;

    // --- view values the tools read ---
    // The zoom factor: 1 shows the whole layout, 0 until the view is set up.
    virtual float ToolZoom() const = 0;
    // Whether the zoom list has a next or a previous step.
    virtual bool ToolCanZoomIn() const = 0;
    virtual bool ToolCanZoomOut() const = 0;
    // The layout's size in cm.
    virtual double LayoutWidthCm() const = 0;
    virtual double LayoutHeightCm() const = 0;
    // Whether the rotation-centre marker is shown.
    virtual bool RotMarkerShown() const = 0;

    // --- notifications ---
    // The whole plan drawn anew.
    virtual void RedrawPlan() = 0;
    // The tool or the pointer it asks for changed.
    virtual void ToolChanged() = 0;
    // The picture was drawn on (a mark shown or hidden).
    virtual void PictureChanged() = 0;
    // The pointer is over the plan at (x, y) cm; or it left the plan.
    virtual void PointerAt(float x, float y) = 0;
    virtual void PointerGone() = 0;

    // --- the rotation centre's marker ---
    // The marker image at a plan point, shown or hidden (the centre stays).
    virtual void ShowRotMarkerAt(double x, double y, bool visible) = 0;
    virtual void HideRotMarkerImage() = 0;
    // The centre moves to the point, the marker with it.
    virtual void PlaceRotCenter(double x, double y) = 0;

    // --- the viewport commands of the popup ---
    virtual void ViewAt(float zoom, double x, double y) = 0;
    virtual void ViewZoomIn() = 0;
    virtual void ViewZoomOut() = 0;

    // --- moving the selection ---
    // Whether the selection may move now (may ask the user).
    virtual bool MayMoveSelection() = 0;
    // Marks the layout changed and moves the selection; drawing is the caller's.
    virtual void MoveSelectionBy(double dx, double dy) = 0;

protected:
    IPlanToolsHost() = default;
    IPlanToolsHost(const IPlanToolsHost&) = default;
    IPlanToolsHost& operator=(const IPlanToolsHost&) = default;
};

}  // namespace tavrik
