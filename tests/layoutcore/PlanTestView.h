#pragma once
// A plan window without widgets, for the tests of the view and the drawing:
// its picture is a RecordingSurface that takes the size the arrangement
// gives it, a scroll bar moved by the core answers at once with its change
// notification (as the toolkit does, inside the move), and it counts what a
// window would be told.
//
//   CoreFixture f;
//   PlanTestView plan(f.core);
//   f.Load(PlanLayoutXml(4000, 3000, -2000, -1500));
//   plan.Open();          // frame 832 × 640 (a picture of 800 × 600), view set up, drawn

#include "layoutcore/FormAnlageCore.h"
#include "tests/support/RecordingSurface.h"

#include <string>
#include <vector>

namespace tavrik::test {

// The frame of the tests: bars 16 pixels thick, room for a picture of
// 800 × 600 pixels (4 : 3).
inline constexpr PlanFrameSize kPlanFrame{832, 640, 16, 16};

// A layout with nothing but its landscape data: width × height cm, west edge
// posX, south edge posY (one raster point per cm).
inline std::string PlanLayoutXml(int widthCm, int heightCm, int posX, int posY)
{
    return "<Anlage><Schandlaft extX=\"" + std::to_string(widthCm) + "\" extY=\"" + std::to_string(heightCm) +
           "\" posX=\"" + std::to_string(posX) + "\" posY=\"" + std::to_string(posY) + "\" dichte=\"1\"/></Anlage>";
}

// What the window does after a successful opening: its resize handling
// (which tells the core the frame), the view set-up, then the refresh that
// draws the plan. False when the view could not be set up.
inline bool OpenView(FormAnlageCore& core, const PlanFrameSize& frame = kPlanFrame)
{
    core.Viewport().Resize(frame);
    if (!core.SetUpView()) return false;
    core.Viewport().Repaint();
    return true;
}

class PlanTestView final : public IAnlageView {
public:
    explicit PlanTestView(FormAnlageCore& core) : core_(core)
    {
        core_.SetView(this);
        core_.SetPlanSurface(&picture);
    }
    ~PlanTestView() override
    {
        core_.SetPlanSurface(nullptr);
        core_.SetView(nullptr);
    }
    PlanTestView(const PlanTestView&) = delete;
    PlanTestView& operator=(const PlanTestView&) = delete;

    bool Open(const PlanFrameSize& frame = kPlanFrame) { return OpenView(core_, frame); }

    void PlanArranged() override
    {
        ++arranged;
        const PixelRect& r = core_.Viewport().Placement().picture;
        picture.Resize(r.width, r.height);
    }
    void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) override
    {
        moved.push_back({bar, value});
        core_.Viewport().ScrollBarChanged(bar, value);
    }
    void ScrollBarsChanged() override { ++barUpdates; }
    void ZoomListChanged() override { ++zoomLists; }
    void SwitchesChanged() override { ++switches; }
    void PictureChanged() override { ++pictures; }
    void RotMarkerChanged() override { ++markers; }
    void CoordChanged() override { coords.push_back(core_.Painter().CoordText()); }
    void WaitCursor(bool on) override { cursor.push_back(on); }
    void RestartPaintTimer() override { ++timerStarts; }

    // Full drawings of the picture: each starts by clearing it.
    int Drawings() const { return static_cast<int>(picture.Count(RecordingSurface::Kind::Clear)); }

    struct Move {
        PlanScrollBar bar;
        std::int16_t value;
    };

    RecordingSurface picture{0, 0};
    int arranged = 0, barUpdates = 0, zoomLists = 0, switches = 0, pictures = 0, markers = 0, timerStarts = 0;
    std::vector<Move> moved;
    std::vector<std::string> coords;
    std::vector<bool> cursor;

private:
    FormAnlageCore& core_;
};

}  // namespace tavrik::test
