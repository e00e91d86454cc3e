#pragma once
// CPlanPainter: what the plan picture shows and how — the layers of the whole
// plan in their fixed order, the three view switches (ground image, names,
// signal markers), the rotation-centre marker and cross, the coordinate
// display, and the record of the temporary inverting marks on the picture.
// It draws the document it is given on the viewport's surface (or any other
// surface, for export and print) and tells the window through IPlanPainterHost.

#include "layoutcore/view/PlanMarks.h"
#include "layoutcore/view/PlanView.h"
#include "layoutcore/view/WaitCursor.h"

#include <cstdint>
#include <string>

namespace tavrik {

class CLayoutDocument;
class CPlanViewport;
class IPlanSurface;
class RgbImage;

// What the painter needs of the window around it; the hourglass while the
// plan is drawn (IWaitCursorHost) among it.
class IPlanPainterHost : public virtual IWaitCursorHost {
public:
    virtual ~IPlanPainterHost() = default;
    // The colour bitmap's picture for the ground image (loaded on first use);
    // null when there is none.
    virtual const RgbImage* GroundImage() = 0;
    // The ground image was turned off: its picture may go.
    virtual void DropGroundImage() = 0;
    // The colour bitmap passed the checks after loading ("Bodenbild" offered).
    virtual bool GroundImageUsable() const = 0;
    // The rotation centre (cm), where the marker sits.
    virtual double RotationCenterX() const = 0;
    virtual double RotationCenterY() const = 0;
    // The window's picture was drawn anew and its marks wiped: the marks of an
    // operation under way (a drag, a shrink preview) are drawn again.
    virtual void ReshowMarks() = 0;
    // The window's hooks: switches, marker, coordinates, picture.
    virtual void SwitchesChanged() = 0;
    virtual void RotMarkerChanged() = 0;
    virtual void CoordChanged() = 0;
    virtual void PictureChanged() = 0;
};

class CPlanPainter {
public:
    CPlanPainter(CLayoutDocument& doc, const CPlanViewport& viewport, IPlanPainterHost& host)
        : doc_(doc), viewport_(viewport), host_(host)
    {
    }
    CPlanPainter(const CPlanPainter&) = delete;
    CPlanPainter& operator=(const CPlanPainter&) = delete;

    // Draws the whole plan in the fixed order of its layers: background and
    // ground image, the area outside the layout below zoom 1, track systems
    // 1 to 4, building collections 1 to 6, goods (each shown category in its
    // colour, the selection with width 3; hidden categories made inactive
    // and deselected), the ids of selected tracks, then the rotation marker
    // is placed. Without a surface: the window's picture (when it has none,
    // nothing happens).
    void DrawAll(IPlanSurface* surface = nullptr);

    // The view switches: the state flips, the ticks and buttons follow and
    // the plan is drawn anew. Turning the ground image off drops its picture.
    void ToggleWorld();
    void ToggleNames();
    void ToggleSignals();
    ViewSwitchState Switches() const;
    bool WithWorld() const noexcept { return withWorld_; }
    bool WithNames() const noexcept { return withNames_; }
    bool WithSignals() const noexcept { return withSignals_; }
    // Set a switch without drawing (the window's start state, tests).
    void SetWithSignals(bool on) noexcept { withSignals_ = on; }
    void SetWithWorld(bool on) noexcept { withWorld_ = on; }

    // The marker image, centred on a plan point (never drawn into the picture).
    // Told to the window also when the point is the same: the picture's scale
    // may have changed.
    void PlaceRotMarker(double x, double y);
    // Places the marker and shows or hides it.
    void ShowRotMarkerAt(double x, double y, bool visible);
    // Shows the marker at the rotation centre and draws the cross through it.
    void DrawRotCenter();
    // The dotted inverting cross through the rotation centre across the
    // whole layout: drawn when it is not on the picture, erased (where it was
    // drawn) when it is; so two calls leave the picture as it was.
    void DrawRotCross();
    // Erases the cross when it is on the picture; else nothing. For callers
    // that mean "remove", whatever was drawn in between.
    void HideRotCross();
    // Hides the marker image.
    void HideRotMarker();
    const RotMarkerState& RotMarker() const noexcept { return rotMarker_; }

    // The coordinate display: "X: 1.234,50 m, Y: -12,00 m" for a plan point
    // in cm, in the user's number format; empty after ClearCoord.
    void ShowCoord(float x, float y);
    void ClearCoord();
    const std::string& CoordText() const noexcept { return coordText_; }

    // The window's picture (null for none).
    IPlanSurface* Picture() const noexcept;

    // The temporary marks on the window's picture (the mouse tools add theirs).
    CPlanMarks& Marks() noexcept { return marks_; }

private:
    void UpdateNamesSwitch();
    void ShowRotCross();
    void DrawBG(IPlanSurface& pic);
    void DrawOutside(IPlanSurface& pic);
    void DrawGleissystem(IPlanSurface& pic, std::int16_t id);
    void HideGleissystem(std::int16_t id);
    void DrawImmoSammlung(IPlanSurface& pic, std::int16_t id);
    void HideImmoSammlung(std::int16_t id);
    void DrawGoods(IPlanSurface& pic);
    void HideGoods();
    void DrawGleisIds(IPlanSurface& pic);

    CLayoutDocument& doc_;
    const CPlanViewport& viewport_;
    IPlanPainterHost& host_;
    bool withWorld_ = false, withNames_ = false, withSignals_ = false;
    // the plan is large enough for names to be offered
    bool namesOffered_ = true;
    RotMarkerState rotMarker_;
    std::string coordText_;
    CPlanMarks marks_;
};

}  // namespace tavrik
