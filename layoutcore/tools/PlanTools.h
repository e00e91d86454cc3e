#pragma once
// The plan's tools: which mouse tool is in use, the rotation centre, the
// point of the last popup menu, the mouse router with its tools, the
// selection passes and the popup menu's commands. They reach the window only
// through IPlanToolsHost.

#include "core/Geometry.h"
#include "layoutcore/document/SelectionPass.h"
#include "layoutcore/tools/PlanMouse.h"
#include "layoutcore/tools/PlanToolsHost.h"
#include "model/Paint.h"

#include <cstdint>

namespace tavrik {

// The mouse tool of the plan.
enum class MouseTool : std::int32_t { Select = 0, Move = 1, Dock = 2 };

// Which entries of the plan's popup menu are enabled when it opens.
struct PopupEnabling {
    bool center = false;   // "Zentrieren": zoomed in beyond 1
    bool zoomIn = false;   // "Zoom In": a next zoom step
    bool zoomOut = false;  // "Zoom Out": a previous zoom step
    bool rotHide = false;  // "Verstecke Rotationszentrum": the marker is shown
    bool operator==(const PopupEnabling&) const = default;
};

class CPlanTools {
public:
    explicit CPlanTools(IPlanToolsHost& host) : host_(host), mouse_(*this) {}
    CPlanTools(const CPlanTools&) = delete;
    CPlanTools& operator=(const CPlanTools&) = delete;

    IPlanToolsHost& Host() noexcept { return host_; }
    const IPlanToolsHost& Host() const noexcept { return host_; }

    // The plan widget hands its mouse events to this router.
    CPlanMouse& Mouse() noexcept { return mouse_; }
    const CPlanMouse& Mouse() const noexcept { return mouse_; }

    // --- the tool choice ---
    MouseTool Tool() const noexcept { return tool_; }
    // Takes the tool without telling the window (the docking sets its own
    // state, the opening tells the window afterwards).
    void SetTool(MouseTool tool) noexcept { tool_ = tool; }
    // The select tool (arrow) or the move tool (size-all pointer); the
    // window hears ToolChanged.
    void UseSelectTool();
    void UseMoveTool();

    // --- the rotation centre (cm) ---
    double RotCenterX() const noexcept { return rotCenterX_; }
    double RotCenterY() const noexcept { return rotCenterY_; }
    // Only keeps the point; the window's marker is the caller's.
    void SetRotCenter(double x, double y) noexcept
    {
        rotCenterX_ = x;
        rotCenterY_ = y;
    }

    // --- the point of the last right-button press on the plan or the marker ---
    double PopupX() const noexcept { return popupX_; }
    double PopupY() const noexcept { return popupY_; }
    void SetPopupPoint(double x, double y) noexcept
    {
        popupX_ = x;
        popupY_ = y;
    }

    // --- selection passes ---
    // One selection pass over `rect` (CSelectionPass): `mode` says which
    // objects take part, `shift` 0 replaces, Shift or Alt adds, Ctrl toggles;
    // `trackHit` how a track is hit. The window hears SelectionChanged when
    // the selection's emptiness changes.
    void SelectInRect(const CRect& rect, ConsiderMode mode, std::int16_t shift,
                      TrackHit trackHit = TrackHit::PlanPoint);
    // "Alles auswählen" (0) and "Umkehren" (2): a pass over the whole plane
    // with the objects active anywhere, then the plan is drawn anew.
    void SelectEverything(std::int16_t shift);

    // --- the popup menu (its commands act at the popup point) ---
    PopupEnabling PopupEntries() const;
    void PopupCenter();
    void PopupZoomIn();
    void PopupZoomOut();
    void PopupRotSet();
    void PopupRotShow();
    void PopupRotHide();
    // Whether the plan point lies in the visible part of the picture (edges
    // included, in single precision). Without a picture: true.
    bool InView(double x, double y) const;

private:
    IPlanToolsHost& host_;
    MouseTool tool_ = MouseTool::Select;
    double rotCenterX_ = 0.0, rotCenterY_ = 0.0;
    double popupX_ = 0.0, popupY_ = 0.0;
    CPlanMouse mouse_;
};

}  // namespace tavrik
