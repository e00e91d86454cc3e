/*
 * Checks the plan-drawing surface through a RecordingSurface, which keeps each drawing call as a
 * record of its kind, points, radius, text and pen instead of painting it. The tests cover
 * conversion between pixels and plan units, refusal of scales and input that cannot be drawn,
 * where each primitive leaves the current point, and which pen each record carries.
 */
#include "model/PlanSurface.h"

#include "core/Geometry.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace tavrik {
namespace {

using test::RecordingSurface;
using Kind = RecordingSurface::Kind;
using Pt = RecordingSurface::Pt;

TEST(PlanSurface, ConvertsLengthsAndPositionsInAYUpPlanScale)
{
    RecordingSurface pic(1000, 500);
    // 20 cm a pixel across and down; y grows north
    ASSERT_TRUE(pic.SetScale(-5000, 3000, 20000, -10000));
    // On 1000 × 500 pixels this scale gives 20000 / 1000 = 20 units a pixel across and -10000 /
    // 500 = -20 down, so unit 0 lies at (0 + 5000) / 20 = 250 across and (0 - 3000) / -20 = 150
    // down.
    EXPECT_DOUBLE_EQ(pic.PixelsToUnitsX(5), 100);
    EXPECT_DOUBLE_EQ(pic.PixelsToUnitsY(5), -100);
    EXPECT_DOUBLE_EQ(pic.UnitsToPixelsX(100), 5);
    EXPECT_DOUBLE_EQ(pic.UnitsToPixelsY(100), -5);
    EXPECT_DOUBLE_EQ(pic.FromPixelX(0), -5000);
    EXPECT_DOUBLE_EQ(pic.FromPixelY(0), 3000);
    EXPECT_DOUBLE_EQ(pic.FromPixelX(1000), 15000);
    EXPECT_DOUBLE_EQ(pic.FromPixelY(500), -7000);
    EXPECT_DOUBLE_EQ(pic.ToPixelX(0), 250);
    EXPECT_DOUBLE_EQ(pic.ToPixelY(0), 150);
    // twips: 600 cm at 20 cm a pixel are 30 pixels, 450 twips
    EXPECT_DOUBLE_EQ(pic.UnitsToPixelsX(600) * IPlanSurface::kTwipsPerPixel, 450);
}

// Zero sizes, NaN and infinities each make SetScale return false, and the scale set before stays
// in force after every refusal.
TEST(PlanSurface, RefusesScalesThatCannotBeDrawnAndKeepsTheOldOne)
{
    RecordingSurface pic(100, 50);
    EXPECT_EQ(pic.Scale(), (PlanScale{0, 0, 100, 50}));  // a new surface counts in pixels
    ASSERT_TRUE(pic.SetScale(1, 2, 3, -4));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const PlanScale bad : {PlanScale{0, 0, 0, 10}, PlanScale{0, 0, 10, 0}, PlanScale{nan, 0, 10, 10},
                                PlanScale{0, 0, inf, 10}, PlanScale{0, -inf, 10, 10}}) {
        EXPECT_FALSE(pic.SetScale(bad));
        EXPECT_EQ(pic.Scale(), (PlanScale{1, 2, 3, -4}));
    }
    // A surface of no pixels refuses even a proper scale and still converts a length to 0.
    RecordingSurface empty(0, 0);
    EXPECT_FALSE(empty.SetScale(0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(empty.PixelsToUnitsX(5), 0);
}

TEST(PlanSurface, PrimitivesMoveTheCurrentPointToWhereTheyEnd)
{
    RecordingSurface pic(100, 100);
    pic.Line(1, 2, 3, 4);
    EXPECT_EQ((Pt{pic.CurrentX(), pic.CurrentY()}), (Pt{3, 4}));
    // LineTo records a line from the current point, so the second record runs from (3, 4) to (7,
    // 8).
    pic.LineTo(7, 8);
    const std::array<float, 3> xs{10, 20, 30}, ys{11, 21, 31};
    pic.Polyline(xs, ys);
    EXPECT_EQ((Pt{pic.CurrentX(), pic.CurrentY()}), (Pt{30, 31}));
    pic.Box(40, 41, 42, 43);
    EXPECT_EQ((Pt{pic.CurrentX(), pic.CurrentY()}), (Pt{42, 43}));
    pic.Circle(50, 51, -5);  // a radius is a length
    EXPECT_EQ((Pt{pic.CurrentX(), pic.CurrentY()}), (Pt{50, 51}));
    // Print advances x by the text width, 3 characters at 6 pixels each in the default pixel
    // scale, and leaves y where it was.
    pic.Print("abc");
    EXPECT_EQ((Pt{pic.CurrentX(), pic.CurrentY()}), (Pt{50 + 18, 51}));

    // There is one record per call, in call order, and the circle's negative radius is kept as its
    // length 5.
    ASSERT_EQ(pic.primitives.size(), 6U);
    EXPECT_EQ(pic.primitives[1].kind, Kind::Line);
    EXPECT_EQ(pic.primitives[1].points, (std::vector<Pt>{{3, 4}, {7, 8}}));
    EXPECT_EQ(pic.primitives[2].points, (std::vector<Pt>{{10, 11}, {20, 21}, {30, 31}}));
    EXPECT_DOUBLE_EQ(pic.primitives[4].radius, 5);
    EXPECT_EQ(pic.primitives[5].points, (std::vector<Pt>{{50, 51}}));
}

TEST(PlanSurface, TakesAPointListAsOneCurve)
{
    // Point 0 is never set and comes through as (0, 0).
    CPoints pts;
    pts.SetCount(3);
    pts.SetPoint(1, 5.5F, -2.0F);
    pts.SetPoint(2, 10.0F, 0.25F);
    RecordingSurface pic;
    pic.Polyline(pts.Xs(), pts.Ys());
    ASSERT_EQ(pic.Count(Kind::Polyline), 1U);
    EXPECT_EQ(pic.primitives[0].points, (std::vector<Pt>{{0, 0}, {5.5, -2}, {10, 0.25}}));
}

// Non-finite coordinates, a single point and x and y lists of different sizes each draw nothing.
TEST(PlanSurface, NonFiniteOrShapelessInputDrawsNothing)
{
    RecordingSurface pic(100, 100);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    pic.Line(0, 0, nan, 1);
    pic.Box(0, 0, 1, std::numeric_limits<double>::infinity());
    pic.Circle(1, 1, nan);
    pic.Point(nan, 0);
    const std::array<float, 2> xs{1, std::numeric_limits<float>::quiet_NaN()}, ys{1, 2};
    pic.Polyline(xs, ys);
    const std::array<float, 1> one{1};
    pic.Polyline(one, one);
    const std::array<float, 2> two{1, 2};
    pic.Polyline(two, one);  // sizes differ
    EXPECT_TRUE(pic.primitives.empty());
}

// Each record copies the whole pen at the time of its call. The circle keeps every setting, with
// the yellow fill packed as 255 + 256 × 255 = 65535, and the box drawn under a default pen carries
// PlanPen{}.
TEST(PlanSurface, EveryPrimitiveCarriesThePenItWasDrawnWith)
{
    RecordingSurface pic(100, 100);
    pic.SetForeColor(PackRgb(1, 2, 3));
    pic.SetDrawWidth(0);  // never below one pixel
    EXPECT_EQ(pic.DrawWidth(), 1);
    pic.SetDrawWidth(3);
    pic.SetDrawStyle(LineStyle::Dotted);
    pic.SetDrawMode(DrawMode::NotXorPen);
    pic.SetFillStyle(FillStyle::Solid);
    pic.SetFillColor(PackRgb(255, 255, 0));
    pic.Circle(10, 10, 3);
    const PlanPen saved = pic.Pen();
    pic.SetPen(PlanPen{});
    pic.FilledBox(0, 0, 5, 5);
    pic.SetPen(saved);
    EXPECT_EQ(pic.Pen(), saved);

    ASSERT_EQ(pic.primitives.size(), 2U);
    const PlanPen& p = pic.primitives[0].pen;
    EXPECT_EQ(p.color, PackRgb(1, 2, 3));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.style, LineStyle::Dotted);
    EXPECT_EQ(p.mode, DrawMode::NotXorPen);
    EXPECT_EQ(p.fill, FillStyle::Solid);
    EXPECT_EQ(p.fillColor, 65535);
    EXPECT_EQ(pic.primitives[1].kind, Kind::FilledBox);
    EXPECT_EQ(pic.primitives[1].pen, PlanPen{});
}

// Each SetBackColor records a Clear even if the colour is unchanged; 16777215 is PackRgb(255, 255,
// 255).
TEST(PlanSurface, SettingTheBackgroundClearsEvenWithTheSameColour)
{
    RecordingSurface pic(10, 10);
    pic.SetBackColor(16777215);
    pic.SetBackColor(16777215);
    const auto clears = pic.OfKind(Kind::Clear);
    ASSERT_EQ(clears.size(), 2U);
    EXPECT_EQ(clears[1].color, 16777215);
    EXPECT_EQ(pic.BackColor(), 16777215);
}

// SetPlanScale with a positive height makes y grow north: "ab" is 12 by 10 pixels, which at 2
// units a pixel is 24 wide and -20 high.
TEST(PlanSurface, TextExtentFollowsTheSignOfTheScale)
{
    RecordingSurface pic(1000, 500);
    pic.SetPlanScale(0, 0, 2000, 1000);  // 2 units a pixel, y north
    EXPECT_DOUBLE_EQ(pic.TextWidth("ab"), 24);
    EXPECT_DOUBLE_EQ(pic.TextHeight("ab"), -20);
}

// The source may start outside the picture, as at (-2, -1). A width or height not above zero, or
// an empty picture, returns false and records nothing.
TEST(PlanSurface, StretchingNeedsAPictureAndAPartWithASize)
{
    RecordingSurface pic(10, 10);
    const RgbImage img(4, 3);
    EXPECT_TRUE(pic.StretchPicture(img, -2, -1, 8, 6));
    EXPECT_FALSE(pic.StretchPicture(img, 0, 0, 0, 3));
    EXPECT_FALSE(pic.StretchPicture(img, 0, 0, 4, -3));
    EXPECT_FALSE(pic.StretchPicture(RgbImage(), 0, 0, 4, 3));
    ASSERT_EQ(pic.Count(Kind::Picture), 1U);
    const auto p = pic.OfKind(Kind::Picture)[0];
    EXPECT_EQ((std::array{p.src[0], p.src[1], p.src[2], p.src[3]}), (std::array<double, 4>{-2, -1, 8, 6}));
}

}  // namespace
}  // namespace tavrik
