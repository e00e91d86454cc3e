// The plan view without widgets: arrangement in the frame, scale, view centre,
// scroll bars, zoom list and the repaint cycle.
#include "layoutcore/FormAnlageCore.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

using Bar = PlanScrollBar;

// A layout's landscape in cm as PlanLayoutXml writes it; y grows northward, so the south edge is
// posY and the north edge posY + height.
struct Extent {
    int width, height, posX, posY;
    double West() const { return posX; }
    double East() const { return posX + width; }
    double South() const { return posY; }
    double North() const { return posY + height; }
};

// Lets SCOPED_TRACE name a failing case, e.g. "4000x3000 at -2000,-1500".
std::ostream& operator<<(std::ostream& os, const Extent& e)
{
    return os << e.width << "x" << e.height << " at " << e.posX << "," << e.posY;
}

// Middle at (0, 0), so centring errors and sign errors in the origin can hide each other;
// kOffCentre spans x 1000…5000 and y -500…2500, with its middle at (3000, 1000).
constexpr Extent kCentred{4000, 3000, -2000, -1500};
constexpr Extent kOffCentre{4000, 3000, 1000, -500};

// Each test gets a fresh core and a PlanTestView bound to it.
class PlanView : public ::testing::Test {
protected:
    // Loads a layout of that extent and opens its view in the test frame.
    void Open(const Extent& e, const PlanFrameSize& frame = kPlanFrame)
    {
        ASSERT_TRUE(f.Load(PlanLayoutXml(e.width, e.height, e.posX, e.posY))) << f.platform.loadLog.Text();
        ASSERT_TRUE(plan.Open(frame));
    }
    // The scale the picture was last drawn with.
    const PlanScale& Scale() const { return plan.picture.Scale(); }

    // f must come before plan: plan is built from f.core and is destroyed first, so its destructor
    // still detaches from a living core.
    CoreFixture f;
    PlanTestView plan{f.core};
};

// Each case builds its own core and view below, because the fixture's view would already be set up
// after one load.
TEST_F(PlanView, AtZoomOneTheWholeLayoutIsInViewWithBothBarsHiddenAtTheMiddle)
{
    struct Case {
        Extent extent;
        PixelRect picture;
    };
    // a layout of the room's proportions fills it; a wider one keeps its own
    const Case cases[] = {
        {kCentred, {8, 16, 800, 600}},
        {kOffCentre, {8, 16, 800, 600}},
        {{6000, 2000, -3000, -1000}, {8, 16, 800, 267}},
        {{1000, 3000, 250, 250}, {8, 16, 200, 600}},
    };
    // Picture rectangles follow from the 800 × 600 room at (8, 16): 6000 × 2000 is 3 : 1, so 800 /
    // 3 = 266.7 rounds to 267 rows; 1000 × 3000 is 1 : 3, so 600 rows give 200 columns.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.extent);
        CoreFixture f;
        PlanTestView plan(f.core);
        ASSERT_TRUE(f.Load(PlanLayoutXml(c.extent.width, c.extent.height, c.extent.posX, c.extent.posY)));
        ASSERT_TRUE(plan.Open());
        const FormAnlageCore& core = f.core;
        EXPECT_EQ(core.Viewport().Zoom(), 1.0f);
        const PlanPlacement& p = core.Viewport().Placement();
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(p.picture, c.picture);
        // The vertical bar sits right of the picture, the horizontal one below it, both 16 pixels
        // thick and as long as the picture's side.
        EXPECT_EQ(p.vertBar, (PixelRect{8 + c.picture.width, 16, 16, c.picture.height}));
        EXPECT_EQ(p.horBar, (PixelRect{8, 16 + c.picture.height, c.picture.width, 16}));
        EXPECT_EQ(plan.picture.PixelWidth(), c.picture.width);
        // the view centre is the layout's own middle, wherever the layout lies
        EXPECT_DOUBLE_EQ(core.Viewport().CenterX(), c.extent.posX + c.extent.width / 2.0);
        EXPECT_DOUBLE_EQ(core.Viewport().CenterY(), c.extent.posY + c.extent.height / 2.0);
        const PlanScale& s = plan.picture.Scale();
        // The scale must take in the whole layout; the small slack allows for rounding of the
        // picture's pixel size.
        EXPECT_LE(s.left, c.extent.West());
        EXPECT_GE(s.left + s.width, c.extent.East() - 1e-9);
        // The scale's height is negative, north on top: top is the north edge and top + height the
        // south edge.
        EXPECT_GE(s.top, c.extent.North());
        EXPECT_LE(s.top + s.height, c.extent.South() + 1e-9);
        EXPECT_FALSE(core.Viewport().VertBar().visible);
        EXPECT_FALSE(core.Viewport().HorBar().visible);
        // 500 is the middle of the bars' range 0…1000, matching the centred view.
        EXPECT_EQ(core.Viewport().VertBar().value, 500);
        EXPECT_EQ(core.Viewport().HorBar().value, 500);
        EXPECT_EQ(plan.Drawings(), 1);
        EXPECT_FALSE(core.Viewport().ScrollByCode());
    }
}

// Entry 3 of the list for a 4000 cm layout (0.2, 0.5, 1, 2) is zoom 2.
TEST_F(PlanView, AtZoomTwoHalfTheLayoutIsInViewWithPageStepsOf500)
{
    Open(kOffCentre);
    f.core.Viewport().SelectZoomEntry(3);
    ASSERT_EQ(f.core.Viewport().Zoom(), 2.0f);
    EXPECT_EQ(f.core.Viewport().Placement().picture, (PixelRect{8, 16, 800, 600}));
    // At zoom 2 the view shows 4000 / 2 = 2000 cm by 3000 / 2 = 1500 cm, so the excess left to
    // scroll is 2000 by 1500.
    EXPECT_DOUBLE_EQ(Scale().width, 2000);
    EXPECT_DOUBLE_EQ(Scale().height, -1500);
    EXPECT_DOUBLE_EQ(f.core.Viewport().ExcessX(), 2000);
    EXPECT_DOUBLE_EQ(f.core.Viewport().ExcessY(), 1500);
    // the middle stays in view
    EXPECT_DOUBLE_EQ(Scale().left, 2000);
    // The centre (3000, 1000) is kept: left = 3000 - 1000, top = 1000 + 750.
    EXPECT_DOUBLE_EQ(Scale().top, 1750);
    for (const ScrollBarState* bar : {&f.core.Viewport().VertBar(), &f.core.Viewport().HorBar()}) {
        EXPECT_TRUE(bar->visible);
        // A page is the part of the range in view: 1000 × 2000 / 4000 = 500; an arrow step is a
        // quarter of it, 125.
        EXPECT_EQ(bar->largeStep, 500);
        EXPECT_EQ(bar->smallStep, 125);
        EXPECT_EQ(bar->value, 500);
    }
    // One drawing on opening, one for the zoom change.
    EXPECT_EQ(plan.Drawings(), 2);
}

// Bar positions map linearly onto the excess: at zoom 2 a horizontal position of 250 moves the
// west edge 250 / 1000 × 2000 = 500 cm east of the layout's.
TEST_F(PlanView, BarPositionsPutTheViewOnTheLayoutsEdges)
{
    for (const Extent& e : {kCentred, kOffCentre}) {
        SCOPED_TRACE(::testing::Message() << e);
        CoreFixture f;
        PlanTestView plan(f.core);
        ASSERT_TRUE(f.Load(PlanLayoutXml(e.width, e.height, e.posX, e.posY)));
        ASSERT_TRUE(plan.Open());
        f.core.Viewport().SelectZoomEntry(3);
        const PlanScale& s = plan.picture.Scale();
        struct Case {
            Bar bar;
            int position;
            double edge;  // where the view's named edge must lie
        };
        // For the vertical bar 0 is north: 500 puts the view's north edge half the layout plus
        // half a view (750) above the south edge.
        const Case cases[] = {
            {Bar::Vertical, 0, e.North()},      // the view's north edge on the layout's
            {Bar::Vertical, 1000, e.South()},   // its south edge on the layout's
            {Bar::Vertical, 500, e.South() + e.height / 2.0 + 750},
            {Bar::Horizontal, 0, e.West()},     // its west edge on the layout's
            {Bar::Horizontal, 1000, e.East()},  // its east edge on the layout's
            {Bar::Horizontal, 250, e.West() + 500},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.position);
            const int drawings = plan.Drawings();
            // Cleared so the check below sees whether handling the user's move called
            // ScrollBarMoved again.
            plan.moved.clear();
            f.core.Viewport().ScrollBarChanged(c.bar, c.position);
            if (c.bar == Bar::Vertical) {
                // Position 1000 is checked against the far edge (south or east), the others
                // against the near one.
                const double edge = c.position == 1000 ? s.top + s.height : s.top;
                EXPECT_NEAR(edge, c.edge, 1e-6);
                EXPECT_EQ(f.core.Viewport().VertBar().value, c.position);
            } else {
                const double edge = c.position == 1000 ? s.left + s.width : s.left;
                EXPECT_NEAR(edge, c.edge, 1e-6);
                EXPECT_EQ(f.core.Viewport().HorBar().value, c.position);
            }
            // the user's move is drawn once and does not move the bar back
            EXPECT_EQ(plan.Drawings(), drawings + 1);
            EXPECT_TRUE(plan.moved.empty());
        }
    }
}

// SetView takes a zoom and a centre; the centre is clamped so the view stays inside the layout,
// and the bars are set to match.
TEST_F(PlanView, ACentreBeyondAnEdgeIsPulledBackIntoTheLayout)
{
    Open(kOffCentre);
    f.core.Viewport().SelectZoomEntry(3);
    struct Case {
        double x, y;
        double left, top;  // the view's west and north edge afterwards
        int hor, vert;     // the bars afterwards
    };
    const Extent e = kOffCentre;
    // y = 0 lies inside the layout but only 500 cm above its south edge, less than half the view's
    // 1500 cm, so the view's south edge is put on the layout's: top = -500 + 1500.
    const Case cases[] = {
        {1e6, 0, e.East() - 2000, e.South() + 1500, 1000, 1000},     // east and south
        {-1e6, 1e6, e.West(), e.North(), 0, 0},                      // west and north
        {e.East(), e.North(), e.East() - 2000, e.North(), 1000, 0},  // the corner itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        // Each call moves the bars by code; PlanTestView answers at once, which is why
        // ScrollByCode is cleared afterwards.
        f.core.Viewport().SetView(2, c.x, c.y);
        EXPECT_DOUBLE_EQ(Scale().left, c.left);
        EXPECT_DOUBLE_EQ(Scale().top, c.top);
        EXPECT_EQ(f.core.Viewport().HorBar().value, c.hor);
        EXPECT_EQ(f.core.Viewport().VertBar().value, c.vert);
        // the bar was moved by the window itself: its notification changed nothing
        EXPECT_FALSE(f.core.Viewport().ScrollByCode());
    }
}

// The loop ends at zoom 1.2, whose steps are checked after it.
TEST_F(PlanView, ABarIsHiddenWhileTheViewCoversItsAxisWithinHalfAPercent)
{
    Open(kCentred);
    struct Case {
        float zoom;
        bool visible;
    };
    // 4000 / 1.004 = 3984 cm in view: within 0.5 %; 4000 / 1.006 = 3976 cm: not
    for (const Case c : {Case{1.004f, false}, Case{1.006f, true}, Case{1.2f, true}}) {
        SCOPED_TRACE(c.zoom);
        f.core.Viewport().SetZoom(c.zoom);
        EXPECT_EQ(f.core.Viewport().HorBar().visible, c.visible);
        EXPECT_EQ(f.core.Viewport().VertBar().visible, c.visible);
        if (!c.visible) {
            EXPECT_EQ(f.core.Viewport().HorBar().value, 500);
        }
    }
    // a page of 1000 / 1.2 = 833 positions, an arrow a quarter of it
    EXPECT_EQ(f.core.Viewport().HorBar().largeStep, 833);
    // 833 / 4 = 208.25, kept as 208.
    EXPECT_EQ(f.core.Viewport().HorBar().smallStep, 208);
}

// 6000 × 2000 at (500, -3000): middle at (3500, -2000).
TEST_F(PlanView, BelowZoomOneTheLayoutIsCentredAndKeepsItsProportions)
{
    Open({6000, 2000, 500, -3000});
    const int drawings = plan.Drawings();
    f.core.Viewport().SetView(1, 0, 0);  // a centre elsewhere ...
    f.core.Viewport().SelectZoomEntry(1);
    ASSERT_EQ(f.core.Viewport().Zoom(), 0.5f);
    // ... goes back to the layout's middle
    EXPECT_DOUBLE_EQ(f.core.Viewport().CenterX(), 3500);
    EXPECT_DOUBLE_EQ(f.core.Viewport().CenterY(), -2000);
    // The picture's size is the one from zoom 1; below zoom 1 only the scale grows, here to 6000 /
    // 0.5 = 12000 cm across.
    EXPECT_EQ(f.core.Viewport().Placement().picture, (PixelRect{8, 16, 800, 267}));
    EXPECT_DOUBLE_EQ(Scale().left + Scale().width / 2, 3500);
    EXPECT_NEAR(Scale().width, 12000, 1e-3);
    EXPECT_FALSE(f.core.Viewport().HorBar().visible);
    // Two drawings since the recorded count, one for each of the two calls above.
    EXPECT_EQ(plan.Drawings(), drawings + 2);
}

// The entries below 1 are always 0.2 and 0.5; how many doublings above 1 are offered grows with
// the longer side, with the halfway cases rounding as the comments show.
TEST_F(PlanView, ZoomListsFollowTheLayoutsLongerSide)
{
    struct Case {
        int width, height;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {2500, 1000, {"0,2", "0,5", "1"}},
        {2600, 2600, {"0,2", "0,5", "1", "2"}},
        {12500, 3000, {"0,2", "0,5", "1", "2", "4"}},          // 2.5 rounds to 2
        {3000, 17500, {"0,2", "0,5", "1", "2", "4", "8"}},     // 3.5 rounds to 4
        {20000, 20000, {"0,2", "0,5", "1", "2", "4", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        CoreFixture f;
        // Decimal comma, so the texts read "0,2" and "0,5".
        f.platform.locale.Set(",", ".");
        PlanTestView plan(f.core);
        ASSERT_TRUE(f.Load(PlanLayoutXml(c.width, c.height, 0, 0)));
        ASSERT_TRUE(plan.Open());
        const ZoomListState& z = f.core.Viewport().Zooms();
        EXPECT_EQ(z.texts, c.texts);
        ASSERT_EQ(z.values.size(), c.texts.size());
        EXPECT_EQ(z.values[0], 0.2f);
        // Opening always selects "1", the third entry; zooming in is offered only when an entry
        // above it exists.
        EXPECT_EQ(z.selected, 2);
        EXPECT_EQ(z.canZoomIn, c.texts.size() > 3);
        EXPECT_TRUE(z.canZoomOut);
        EXPECT_EQ(plan.Drawings(), 1);
    }
}

TEST_F(PlanView, ZoomEntriesAreWrittenInTheUsersNumberFormat)
{
    // Decimal point this time; the texts for 4000 cm follow it.
    f.platform.locale.Set(".", ",");
    Open(kCentred);
    EXPECT_EQ(f.core.Viewport().Zooms().texts, (std::vector<std::string>{"0.2", "0.5", "1", "2"}));
}

TEST_F(PlanView, ZoomInAndOutStepThroughTheListAndTheButtonsFollow)
{
    Open(kCentred);
    struct Step {
        // Each step calls ZoomIn or ZoomOut through a member-function pointer and states the list
        // and buttons afterwards.
        void (CPlanViewport::*op)();
        int selected;
        float zoom;
        bool canIn, canOut;
    };
    const Step steps[] = {
        {&CPlanViewport::ZoomIn, 3, 2.0f, false, true},
        {&CPlanViewport::ZoomIn, 3, 2.0f, false, true},  // at the end: nothing
        {&CPlanViewport::ZoomOut, 2, 1.0f, true, true},
        {&CPlanViewport::ZoomOut, 1, 0.5f, true, true},
        {&CPlanViewport::ZoomOut, 0, 0.2f, true, false},
        {&CPlanViewport::ZoomOut, 0, 0.2f, true, false},  // at the start: nothing
    };
    int expectedDrawings = plan.Drawings();
    float zoom = f.core.Viewport().Zoom();
    for (const Step& s : steps) {
        (f.core.Viewport().*s.op)();
        // A step draws only when the zoom really changed; at either end of the list the call is a
        // no-op.
        if (s.zoom != zoom) ++expectedDrawings;
        zoom = s.zoom;
        EXPECT_EQ(f.core.Viewport().Zooms().selected, s.selected);
        EXPECT_EQ(f.core.Viewport().Zoom(), s.zoom);
        EXPECT_EQ(f.core.Viewport().Zooms().canZoomIn, s.canIn);
        EXPECT_EQ(f.core.Viewport().Zooms().canZoomOut, s.canOut);
        EXPECT_EQ(plan.Drawings(), expectedDrawings);
    }
}

TEST_F(PlanView, ChoosingTheSameZoomAgainDrawsNothing)
{
    Open(kCentred);
    ASSERT_EQ(plan.Drawings(), 1);
    f.core.Viewport().SelectZoomEntry(2);  // "1", as it is
    EXPECT_EQ(plan.Drawings(), 1);
    f.core.Viewport().SelectZoomEntry(3);
    EXPECT_EQ(plan.Drawings(), 2);
    // Reselecting the current zoom, by entry or by value, must neither arrange nor draw.
    const int arranged = plan.arranged;
    f.core.Viewport().SelectZoomEntry(3);
    f.core.Viewport().SetZoom(2);
    EXPECT_EQ(plan.Drawings(), 2);
    EXPECT_EQ(plan.arranged, arranged);
}

// 2500 cm gives three entries, up to 1.
TEST_F(PlanView, GrowingTheLayoutAppendsZoomEntries)
{
    Open({2500, 2000, 0, 0});
    ASSERT_EQ(f.core.Viewport().Zooms().values.size(), 3u);
    f.core.Viewport().SetLayoutSize({12500, 2000});
    const int drawings = plan.Drawings();
    f.core.Viewport().UpdateZoomList();
    // one doubling earlier than a first filling would go (12500 cm: up to 4)
    EXPECT_EQ(f.core.Viewport().Zooms().values, (std::vector<float>{0.2f, 0.5f, 1, 2}));
    EXPECT_EQ(f.core.Viewport().Zooms().texts.size(), 4u);
    EXPECT_EQ(f.core.Viewport().Zooms().selected, 2);
    EXPECT_TRUE(f.core.Viewport().Zooms().canZoomIn);
    EXPECT_EQ(f.core.Viewport().Zoom(), 1.0f);
    EXPECT_EQ(plan.Drawings(), drawings);
}

// 17500 cm gives six entries up to 8; entry 5 is 8, entry 2 is 1.
TEST_F(PlanView, ShrinkingTheLayoutRemovesEntriesAndChoosesTheLastWhenTheChosenOneWent)
{
    struct Case {
        int chosen;
        int selectedAfter;
        float zoomAfter;
    };
    // chosen 8 (removed): the last entry, 2, is chosen and applied; chosen 1: stays
    for (const Case c : {Case{5, 3, 2.0f}, Case{2, 2, 1.0f}}) {
        SCOPED_TRACE(c.chosen);
        CoreFixture f;
        PlanTestView plan(f.core);
        ASSERT_TRUE(f.Load(PlanLayoutXml(17500, 17500, -8750, -8750)));
        ASSERT_TRUE(plan.Open());
        f.core.Viewport().SelectZoomEntry(c.chosen);
        // Shrinking to 2500 cm then updating keeps entries up to 2, one more than a first filling
        // for 2500 cm gives.
        f.core.Viewport().SetLayoutSize({2500, 2500});
        f.core.Viewport().UpdateZoomList();
        EXPECT_EQ(f.core.Viewport().Zooms().values, (std::vector<float>{0.2f, 0.5f, 1, 2}));
        EXPECT_EQ(f.core.Viewport().Zooms().texts.size(), 4u);
        EXPECT_EQ(f.core.Viewport().Zooms().selected, c.selectedAfter);
        EXPECT_EQ(f.core.Viewport().Zoom(), c.zoomAfter);
        // Zooming in stays possible only when the selected entry is not the last, 2.
        EXPECT_EQ(f.core.Viewport().Zooms().canZoomIn, c.selectedAfter < 3);
    }
}

// Each resize rearranges the picture at once but only restarts the paint timer; Repaint stands for
// the timer firing.
TEST_F(PlanView, ABurstOfResizesDrawsOnceWhenTheTimerFires)
{
    Open(kCentred);
    const int drawings = plan.Drawings(), starts = plan.timerStarts;
    // The last frame, 1232 × 940, less the same 32 and 40 pixels of margins and bars as
    // kPlanFrame, leaves a room of 1200 × 900, which a 4 : 3 layout fills.
    for (int w : {700, 650, 900, 1000, 1232}) f.core.Viewport().Resize({w, 940, 16, 16});
    EXPECT_EQ(plan.timerStarts, starts + 5);
    EXPECT_EQ(plan.Drawings(), drawings);
    // the picture already has its new size: 1200 × 900 in a room of 1200 × 900
    EXPECT_EQ(f.core.Viewport().Placement().picture, (PixelRect{8, 16, 1200, 900}));
    EXPECT_EQ(plan.picture.PixelWidth(), 1200);
    f.core.Viewport().Repaint();
    EXPECT_EQ(plan.Drawings(), drawings + 1);
}

// Without SetUpView, Resize neither shows the picture nor starts the timer, and Repaint draws
// nothing.
TEST_F(PlanView, BeforeTheViewIsSetUpResizesAndPaintsDoNothing)
{
    ASSERT_TRUE(f.Load(PlanLayoutXml(4000, 3000, 0, 0)));
    f.core.Viewport().Resize(kPlanFrame);
    f.core.Viewport().Repaint();
    f.core.Viewport().Repaint();
    EXPECT_FALSE(f.core.Viewport().Placement().shown);
    EXPECT_EQ(plan.arranged, 0);
    EXPECT_EQ(plan.timerStarts, 0);
    EXPECT_EQ(plan.Drawings(), 0);
}

// Each case ends with two repaints that must draw nothing, leave no scale and show no message.
TEST_F(PlanView, NothingIsDrawnForSizesThatGiveNoView)
{
    struct Case {
        const char* what;
        Extent extent;
        PlanFrameSize frame;
        // A captureless lambda, or nullptr, that spoils the loaded layout before the view is set
        // up.
        void (*change)(FormAnlageCore&);
        bool setUp;
        bool widthLostAfterSetUp = false;
    };
    // A 40 × 40 frame leaves 8 × 0 pixels of room; 400000 × 30 cm at 800 pixels across is 0.06
    // pixels high. Both still set up.
    const Case cases[] = {
        {"a layout without width", kCentred, kPlanFrame, [](FormAnlageCore& c) { c.SetextX(0); }, false},
        {"a negative density", kCentred, kPlanFrame, [](FormAnlageCore& c) { c.SetDichte(-1); }, false},
        {"a frame without room", kCentred, {40, 40, 16, 16}, nullptr, true},
        {"a picture thinner than a pixel", {400000, 30, 0, 0}, kPlanFrame, nullptr, true},
        {"a width lost after set-up", kCentred, kPlanFrame, nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreFixture f;
        PlanTestView plan(f.core);
        ASSERT_TRUE(f.Load(PlanLayoutXml(c.extent.width, c.extent.height, c.extent.posX, c.extent.posY)));
        if (c.change) c.change(f.core);
        f.core.Viewport().Resize(c.frame);
        ASSERT_EQ(f.core.SetUpView(), c.setUp);
        // Set up with a real picture, then the width goes; the placement stays shown here, so it
        // is not checked.
        if (c.widthLostAfterSetUp) {
            f.core.Viewport().SetLayoutSize({0, f.core.Viewport().HeightCm()});
            plan.picture.Reset();
        } else {
            EXPECT_FALSE(f.core.Viewport().Placement().shown);
        }
        f.core.Viewport().Repaint();
        f.core.Viewport().Repaint();
        EXPECT_EQ(plan.Drawings(), 0);
        EXPECT_FALSE(f.core.Viewport().Scale());
        EXPECT_TRUE(f.platform.messages.shown.empty());
    }
}

// SetVertValue moves the bar by code; PlanTestView reports the move and answers at once, and that
// answer must clear ScrollByCode without drawing.
TEST_F(PlanView, TheWindowsOwnBarMovesAreIgnoredOnceAndKeptInRange)
{
    Open(kCentred);
    f.core.Viewport().SelectZoomEntry(3);
    const int drawings = plan.Drawings();
    plan.moved.clear();
    f.core.Viewport().SetVertValue(300);
    ASSERT_EQ(plan.moved.size(), 1u);
    EXPECT_EQ(plan.moved[0].value, 300);
    EXPECT_FALSE(f.core.Viewport().ScrollByCode());  // its notification came and cleared it
    EXPECT_EQ(plan.Drawings(), drawings);
    f.core.Viewport().SetVertValue(300);  // where it is: not moved, nothing to ignore
    EXPECT_EQ(plan.moved.size(), 1u);
    EXPECT_FALSE(f.core.Viewport().ScrollByCode());
    struct Case {
        int value, kept;
    };
    // Values outside 0…1000, even beyond the 16-bit range, end at the nearer end, whether set by
    // code or reported by the window.
    for (const Case c : {Case{-5, 0}, Case{5000, 1000}, Case{70000, 1000}, Case{-70000, 0}}) {
        f.core.Viewport().SetHorValue(c.value);
        EXPECT_EQ(f.core.Viewport().HorBar().value, c.kept) << c.value;
        f.core.Viewport().ScrollBarChanged(Bar::Vertical, c.value);
        EXPECT_EQ(f.core.Viewport().VertBar().value, c.kept) << c.value;
    }
}

}  // namespace
