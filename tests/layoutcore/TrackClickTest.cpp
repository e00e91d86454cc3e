// Clicking on a track selects it wherever the click touches its drawn line,
// at the zoom of the whole layout and zoomed in, on a straight track and on a
// tight curve; a band (and a shrink strip) still takes only a track with a
// plan point inside, and a track without a known position is never hit.
//
// What went wrong: a click hit a track only near one of its plan points,
// which lie 120 cm apart (12 pixels at zoom 1 here, 120 zoomed in ten
// times), so a click on the drawn line mostly selected nothing.
#include "layoutcore/FormAnlageCore.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string Track(int id, const std::string& frame, double kruemmung, double laenge)
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\">" + frame + "<Charakteristik Kruemmung=\"" +
           std::to_string(kruemmung) + "\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"" + std::to_string(laenge) +
           "\"/></Gleis>";
}

// 8000 × 6000 cm around the origin: 10 cm a pixel on the picture of 800 × 600
// at zoom 1, 1 cm a pixel at zoom 10.
//   track 1: straight, 1000 cm east from (1000, 1000); plan points every 125 cm
//   track 2: a quarter circle of radius 500 cm turning left from (-3000, -2000)
//            going east, centre (-3000, -1500); plan points every 130.9 cm
//   track 3: 1000 cm long without a frame: its place is not known
constexpr double kRadius = 500;
constexpr double kQuarter = 785.398;
const std::string kLayout = "<Anlage><Schandlaft extX=\"8000\" extY=\"6000\" posX=\"-4000\" posY=\"-3000\" dichte=\"1\"/>"
                            "<Gleissystem GleissystemID=\"1\">" +
                            Track(1, FrameXml(1000, 1000), 0, 1000) +
                            Track(2, FrameXml(-3000, -2000), 1 / kRadius, kQuarter) + Track(3, "", 0, 1000) +
                            "</Gleissystem></Anlage>";

// The point of the curve at the angle a from its start, `out` cm outside it
// (negative: towards the centre).
struct Spot {
    double x, y;
};
Spot OnCurve(double a, double out = 0)
{
    const double r = kRadius + out;
    return {-3000 + r * std::sin(a), -1500 - r * std::cos(a)};
}
// Half-way between the curve's first two plan points, where the chord between
// them stands furthest (4.3 cm) inside the arc.
constexpr double kBetweenPlanPoints = kQuarter / 6 / 2 / kRadius;

using Names = std::set<int>;

class TrackClick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        ASSERT_TRUE(f.Track(1, 3));
        ASSERT_FALSE(f.Track(1, 3)->HasPosition());
        ASSERT_TRUE(plan.Open());
        ASSERT_EQ(plan.picture.PixelWidth(), 800);
    }

    Names Selected() const
    {
        Names out;
        for (int id : {1, 2, 3})
            if (f.Track(1, id)->Selected()) out.insert(id);
        return out;
    }
    void Click(double x, double y, std::int16_t shift = 0)
    {
        f.core.Mouse().Press({x, y, kLeftButton, shift, true});
        f.core.Mouse().Release({x, y, kLeftButton, shift, true});
    }
    void Band(double x1, double y1, double x2, double y2)
    {
        f.core.Mouse().Press({x1, y1, kLeftButton, 0, true});
        f.core.Mouse().Move({x2, y2, kLeftButton, 0, true});
        f.core.Mouse().Release({x2, y2, kLeftButton, 0, true});
    }

    CoreFixture f;
    PlanTestView plan{f.core};
};

TEST_F(TrackClick, AClickTouchingTheDrawnLineSelectsTheTrackAtAnyZoom)
{
    struct Case {
        const char* what;
        float zoom;
        Spot at;
        Names after;
    };
    const Spot mid = OnCurve(kBetweenPlanPoints);
    const Case cases[] = {
        // zoom 1: the click's rectangle reaches 2 pixels = 20 cm
        {"straight, between plan points", 1, {1060, 1000}, {1}},
        {"straight, 1.5 px beside", 1, {1060, 1015}, {1}},
        {"straight, 3 px beside", 1, {1060, 1030}, {}},
        {"straight, 3 px beyond its end", 1, {2030, 1000}, {}},
        {"curve, between plan points", 1, mid, {2}},
        {"curve, 3 px outside", 1, OnCurve(kBetweenPlanPoints, 30), {}},
        {"curve, 3 px inside", 1, OnCurve(kBetweenPlanPoints, -30), {}},
        // zoom 10: 2 pixels = 2 cm
        {"straight, between plan points zoomed in", 10, {1060, 1001}, {1}},
        {"straight, 3 px beside zoomed in", 10, {1060, 1003}, {}},
        {"curve, on the arc zoomed in", 10, mid, {2}},
        {"curve, near the end zoomed in", 10, OnCurve(kQuarter / kRadius - 0.01), {2}},
        // the chord between the plan points is 4.3 cm inside: still off the line
        {"curve, 3 px inside zoomed in", 10, OnCurve(kBetweenPlanPoints, -3), {}},
        {"curve, 3 px outside zoomed in", 10, OnCurve(kBetweenPlanPoints, 3), {}},
        // the frameless track's made-up place would be the origin
        {"where a track without a place would be", 1, {0, 0}, {}},
        {"there zoomed in", 10, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.core.Viewport().SetView(c.zoom, c.at.x, c.at.y);
        ASSERT_EQ(f.core.Viewport().Zoom(), c.zoom);
        Click(c.at.x, c.at.y);
        EXPECT_EQ(Selected(), c.after);
        // Ctrl toggles by the same rule
        Click(c.at.x, c.at.y, kCtrlKey);
        EXPECT_EQ(Selected(), Names{});
    }
}

TEST_F(TrackClick, ABandAndAShrinkStripStillNeedAPlanPointInside)
{
    // 6 × 2 pixels across the straight track between its plan points
    Band(1030, 1010, 1090, 990);
    EXPECT_EQ(Selected(), Names{});
    // the same across a plan point (1125)
    Band(1100, 1010, 1160, 990);
    EXPECT_EQ(Selected(), Names{1});
    // across the curve's arc between its plan points
    const Spot mid = OnCurve(kBetweenPlanPoints);
    Band(mid.x - 20, mid.y + 20, mid.x + 20, mid.y - 20);
    EXPECT_EQ(Selected(), Names{});

    // a pass as the shrink strips make it, in mode 1
    f.core.Tools().SelectInRect(CRect{1030, 1010, 1090, 990}, ConsiderMode::All, 0);
    EXPECT_EQ(Selected(), Names{});
    f.core.Tools().SelectInRect(CRect{-4000, 3000, 4000, -3000}, ConsiderMode::All, 0);
    EXPECT_EQ(Selected(), (Names{1, 2}));
}

}  // namespace
