// The plan geometry of tracks on plain values: point lists of straight tracks
// and arcs for both senses of turning and both sides of the normal, the
// degenerate frames, the limits of the point count, and the figures along a
// point list.
#include "track/GleisGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

using namespace tavrik;

namespace {

constexpr double kTol = 0.01;  // cm; single precision at some thousand centimetres
constexpr double kQuarter = std::numbers::pi / 2 / 0.001;  // length of a quarter circle of radius 1000

GleisShape Shape(double x, double y, double headingDeg, bool normalLeft, double k, double laenge, double twist = 0)
{
    const double h = headingDeg * std::numbers::pi / 180;
    GleisShape s;
    s.x = x;
    s.y = y;
    s.dirX = std::cos(h);
    s.dirY = std::sin(h);
    const double side = normalLeft ? 1 : -1;
    // the twist tilts the normal out of the plan: its plan part shrinks by cos φ
    s.norX = -side * std::sin(h) * std::cos(twist);
    s.norY = side * std::cos(h) * std::cos(twist);
    s.kruemmung = k;
    s.laenge = laenge;
    s.verdrehung = twist;
    return s;
}

// Where the track is after the distance d along it, worked out from the
// geometry: the centre lies towards the normal for k > 0, and the track turns
// about it towards the centre's side.
PlanPoint Expected(const GleisShape& s, double d)
{
    const double r = 1 / s.kruemmung;
    const double len = std::hypot(s.norX, s.norY);
    const double cx = s.x + s.norX / len * r, cy = s.y + s.norY / len * r;
    const bool centreLeft = s.dirX * (cy - s.y) - s.dirY * (cx - s.x) > 0;
    const double turn = (centreLeft ? 1 : -1) * d / std::abs(r);
    const double px = s.x - cx, py = s.y - cy;
    return {static_cast<float>(cx + px * std::cos(turn) - py * std::sin(turn)),
            static_cast<float>(cy + px * std::sin(turn) + py * std::cos(turn))};
}

std::string Describe(const GleisShape& s)
{
    return "start (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") dir (" + std::to_string(s.dirX) + ", " +
           std::to_string(s.dirY) + ") nor (" + std::to_string(s.norX) + ", " + std::to_string(s.norY) +
           ") k " + std::to_string(s.kruemmung) + " twist " + std::to_string(s.verdrehung);
}

void ExpectAlongArc(const GleisShape& s, const CPoints& p)
{
    const std::int32_t n = p.Count();
    for (std::int32_t i = 0; i < n; ++i) {
        const PlanPoint e = Expected(s, s.laenge * i / (n - 1));
        EXPECT_NEAR(p.X(i), e.x, kTol) << Describe(s) << " point " << i;
        EXPECT_NEAR(p.Y(i), e.y, kTol) << Describe(s) << " point " << i;
    }
}

}  // namespace

TEST(GleisGeometry, StraightTrackRunsAlongItsDirectionInEqualSteps)
{
    CPoints p;
    GetGleisPoints(Shape(0, 0, 0, true, 0, 1000), 5, p);
    ASSERT_EQ(p.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(p.X(i), 250.0f * i);
        EXPECT_FLOAT_EQ(p.Y(i), 0.0f);
    }
    // the plan projection of a sloped direction: the plan length is shorter
    GleisShape sloped = Shape(10, 20, 90, true, 0, 1000);
    sloped.dirY = 0.6;  // (0, 0.6, 0.8) seen from above
    GetGleisPoints(sloped, 2, p);
    EXPECT_FLOAT_EQ(p.X(1), 10.0f);
    EXPECT_FLOAT_EQ(p.Y(1), 620.0f);
}

TEST(GleisGeometry, QuarterCirclesAtEveryHeadingWithEitherNormalAndEitherSense)
{
    for (double heading : {0.0, 30.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0}) {
        for (bool normalLeft : {true, false}) {
            for (double k : {0.001, -0.001}) {
                const GleisShape s = Shape(120, -340, heading, normalLeft, k, kQuarter);
                CPoints p;
                GetGleisPoints(s, 17, p);
                ASSERT_EQ(p.Count(), 17);
                ExpectAlongArc(s, p);
            }
        }
    }
}

TEST(GleisGeometry, QuarterCircleEndsWhereTheTextbookSaysForBothNormals)
{
    struct Case {
        bool normalLeft;
        double k;
        float endX, endY;
    } cases[] = {
        {true, 0.001, 1000, 1000},     // towards a normal on the left: a left turn
        {true, -0.001, 1000, -1000},   // away from it: a right turn
        {false, 0.001, 1000, -1000},   // towards a normal on the right: a right turn
        {false, -0.001, 1000, 1000},
    };
    for (const Case& c : cases) {
        CPoints p;
        GetGleisPoints(Shape(0, 0, 0, c.normalLeft, c.k, kQuarter), 2, p);
        EXPECT_NEAR(p.X(0), 0, kTol) << c.normalLeft << " " << c.k;
        EXPECT_NEAR(p.Y(0), 0, kTol) << c.normalLeft << " " << c.k;
        EXPECT_NEAR(p.X(1), c.endX, kTol) << c.normalLeft << " " << c.k;
        EXPECT_NEAR(p.Y(1), c.endY, kTol) << c.normalLeft << " " << c.k;
    }
}

TEST(GleisGeometry, TheStartTwistDoesNotMoveTheArc)
{
    // a normal tilted by the twist has the same centre and end as an untilted one
    for (double twist : {0.5, -1.2, 1.5}) {
        for (bool normalLeft : {true, false}) {
            const GleisShape s = Shape(0, 0, 0, normalLeft, 0.001, kQuarter, twist);
            CPoints p;
            GetGleisPoints(s, 9, p);
            ExpectAlongArc(s, p);
            EXPECT_NEAR(p.Y(8), normalLeft ? 1000 : -1000, kTol) << twist;
        }
    }
}

TEST(GleisGeometry, DegenerateNormalsGiveSaneArcs)
{
    // a twist of 90°: the normal stands upright and has no plan direction left
    // (or only rounding noise, which a division by cos φ would blow up);
    // the arc then turns to the left of the start direction
    struct Case {
        const char* name;
        double norX, norY, twist;
    } cases[] = {
        {"upright normal", 0, 0, std::numbers::pi / 2},
        {"rounding noise", 0, 1e-9, std::numbers::pi / 2},
        {"noise beside the direction", 1e-15, 1e-9, std::numbers::pi / 2},
        {"normal longer than a unit", 0, 3, 0},
        {"short normal, no twist given", 0, 0.2, 0},
        // only the normal's direction counts: with a length of 0.6 the arc
        // was once drawn about a centre 400 cm away from the right one
        {"normal of length 0.6", 0, 0.6, 0},
        {"normal of length 1.9", 0, 1.9, 0},
        {"normal of length 0.6, tilted by a twist", 0, 0.6 * std::cos(0.5), 0.5},
        {"normal of length 1.5 with a slant", 0.0, 1.5, 0.3},
    };
    for (const Case& c : cases) {
        GleisShape s = Shape(0, 0, 0, true, 0.001, kQuarter);
        s.norX = c.norX;
        s.norY = c.norY;
        s.verdrehung = c.twist;
        CPoints p;
        GetGleisPoints(s, 5, p);
        EXPECT_NEAR(p.X(0), 0, kTol) << c.name;
        EXPECT_NEAR(p.Y(0), 0, kTol) << c.name;
        EXPECT_NEAR(p.X(4), 1000, kTol) << c.name;
        EXPECT_NEAR(p.Y(4), 1000, kTol) << c.name;
    }

    // no plan direction at all (a frame of zero vectors): every point at the start
    GleisShape none;
    none.x = 5;
    none.y = 6;
    none.kruemmung = 0.001;
    none.laenge = 1000;
    CPoints p;
    GetGleisPoints(none, 4, p);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.X(i), 5.0f);
        EXPECT_EQ(p.Y(i), 6.0f);
    }
}

TEST(GleisGeometry, SlightCurvesLieOnTheStraightLine)
{
    // |L × k| = 0.005: drawn from points on the straight line
    CPoints p;
    GetGleisPoints(Shape(0, 0, 0, true, 1e-6, 5000), 11, p);
    for (int i = 0; i < 11; ++i) {
        EXPECT_FLOAT_EQ(p.X(i), 500.0f * i);
        EXPECT_EQ(p.Y(i), 0.0f);
    }
    EXPECT_FALSE(IsArcShape(Shape(0, 0, 0, true, 1e-6, 5000)));
    EXPECT_TRUE(IsArcShape(Shape(0, 0, 0, true, 2e-6, 5000)));
    EXPECT_TRUE(IsArcShape(Shape(0, 0, 0, true, -2e-6, 5000)));
}

TEST(GleisGeometry, PointCountsAreRoundedAndLimited)
{
    struct Case {
        double wanted;
        std::int32_t count;
    } cases[] = {
        {0, 2},
        {1, 2},
        {-5, 2},
        {2.5, 2},  // halves to the even neighbour
        {3.5, 4},
        {32.4, 32},
        {32766.7, 32767},
        {1e9, kMaxGleisPoints},
        {std::numeric_limits<double>::infinity(), kMaxGleisPoints},
        {std::numeric_limits<double>::quiet_NaN(), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(GleisPointCount(c.wanted), c.count) << c.wanted;

    CPoints p;
    GetGleisPoints(Shape(0, 0, 0, true, 0.001, kQuarter), 0, p);
    EXPECT_EQ(p.Count(), 2);
    GetGleisPoints(Shape(0, 0, 0, true, 0.001, kQuarter), 1, p);
    EXPECT_EQ(p.Count(), 2);
}

TEST(GleisGeometry, PointsAreAlwaysFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GleisShape huge = Shape(0, 0, 0, true, 0, 1e300);
    GleisShape farAway = Shape(1e39, -1e39, 0, true, 0.001, kQuarter);
    GleisShape infinite = Shape(0, 0, 0, true, 0.001, inf);
    GleisShape noNumber = Shape(nan, 0, 0, true, 0.001, kQuarter);
    GleisShape noCurve = Shape(0, 0, 0, true, nan, 1000);
    for (const GleisShape& s : {huge, farAway, infinite, noNumber, noCurve}) {
        CPoints p;
        GetGleisPoints(s, 50, p);
        for (int i = 0; i < p.Count(); ++i) {
            EXPECT_TRUE(std::isfinite(p.X(i)) && std::isfinite(p.Y(i))) << Describe(s) << " point " << i;
        }
    }
}

TEST(GleisGeometry, FiguresAlongAPointList)
{
    // a straight track of 1000 cm east in 4 segments of 250 cm
    CPoints p;
    GetGleisPoints(Shape(0, 0, 0, true, 0, 1000), 5, p);
    const GleisPolyline line(p, 1000, {1, 0});

    const auto arrow = StartArrowPoints(line, 70);
    EXPECT_EQ(arrow[0], (PlanPoint{70, 0}));   // the tip along the track
    EXPECT_EQ(arrow[1], (PlanPoint{0, -35}));  // the base across it at the start
    EXPECT_EQ(arrow[2], (PlanPoint{0, 35}));

    const auto bar = EndBarPoints(line, 70);
    EXPECT_EQ(bar[0], (PlanPoint{1000, -35}));
    EXPECT_EQ(bar[1], (PlanPoint{1000, 35}));

    // markers touch the track: right of its direction, or left
    EXPECT_EQ(SignalMarkerPos(line, 0, true, 30), (PlanPoint{0, -30}));
    EXPECT_EQ(SignalMarkerPos(line, 0, false, 30), (PlanPoint{0, 30}));
    EXPECT_EQ(SignalMarkerPos(line, 600, true, 30), (PlanPoint{600, -30}));
    EXPECT_EQ(SignalMarkerPos(line, 1000, false, 30), (PlanPoint{1000, 30}));  // on the last segment
    // beyond the ends: along the first or last segment, never outside the list
    EXPECT_EQ(SignalMarkerPos(line, -100, true, 30), (PlanPoint{-100, -30}));
    EXPECT_EQ(SignalMarkerPos(line, 1100, true, 30), (PlanPoint{1100, -30}));
    EXPECT_EQ(SignalMarkerPos(line, std::numeric_limits<double>::quiet_NaN(), true, 30), (PlanPoint{0, -30}));
}

TEST(GleisGeometry, FiguresOfATrackWithoutLengthStandAlongItsStartDirection)
{
    CPoints p;
    GetGleisPoints(Shape(100, 200, 90, true, 0.001, 0), 3, p);
    const GleisPolyline line(p, 0, {0, 1});
    const auto arrow = StartArrowPoints(line, 70);
    EXPECT_EQ(arrow[0], (PlanPoint{100, 270}));
    EXPECT_EQ(arrow[1], (PlanPoint{135, 200}));
    EXPECT_EQ(arrow[2], (PlanPoint{65, 200}));
    const auto bar = EndBarPoints(line, 70);
    EXPECT_EQ(bar[0], (PlanPoint{135, 200}));
    EXPECT_EQ(bar[1], (PlanPoint{65, 200}));
    EXPECT_EQ(SignalMarkerPos(line, 0, true, 30), (PlanPoint{130, 200}));
}

TEST(GleisGeometry, ASegmentTouchesARectangleWhereItCrossesOrEndsInIt)
{
    const CRect r{0, 10, 10, 0};  // x 0…10, y 0…10
    struct Case {
        const char* what;
        double ax, ay, bx, by;
        bool touches;
    };
    const Case cases[] = {
        {"crosses without an end inside", -5, 5, 15, 5, true},
        {"crosses diagonally", -5, -5, 15, 15, true},
        {"one end inside", 5, 5, 50, 50, true},
        {"both ends inside", 2, 2, 3, 3, true},
        {"a point inside", 4, 4, 4, 4, true},
        {"runs along an edge", -5, 10, 15, 10, true},
        {"touches a corner", -5, 5, 5, 15, true},
        {"ends on an edge", -5, 5, 0, 5, true},
        {"passes beside", -5, 11, 15, 11, false},
        {"passes a corner", -5, 6, 6, 17, false},
        {"stops short", -5, 5, -1, 5, false},
        {"vertical beside", 11, -5, 11, 15, false},
        {"vertical through", 5, -5, 5, 15, true},
        {"a point beside", 12, 4, 12, 4, false},
        {"an end at infinity", -5, 5, std::numeric_limits<double>::infinity(), 5, false},
        {"no number", std::numeric_limits<double>::quiet_NaN(), 5, 15, 5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentTouchesRect(r, c.ax, c.ay, c.bx, c.by), c.touches) << c.what;
        // the same segment run the other way
        EXPECT_EQ(SegmentTouchesRect(r, c.bx, c.by, c.ax, c.ay), c.touches) << c.what << ", reversed";
    }
    // a rectangle that is not normalised touches nothing
    EXPECT_FALSE(SegmentTouchesRect(CRect{10, 0, 0, 10}, -5, 5, 15, 5));
}

TEST(GleisGeometry, PointsWithinADeviationFollowTheArcClosely)
{
    // straight tracks need their two ends only, whatever the deviation asked
    EXPECT_EQ(GleisPointCountWithin(Shape(0, 0, 30, true, 0, 5000), 0.01), 2);
    EXPECT_EQ(GleisPointCountWithin(Shape(0, 0, 30, true, 1e-7, 5000), 0.01), 2);
    // no deviation at all: as many as a list may have
    EXPECT_EQ(GleisPointCountWithin(Shape(0, 0, 0, true, 0.002, 500), 0), kMaxGleisPoints);

    for (const double deviation : {0.05, 0.5, 5.0}) {
        for (const double k : {0.002, -0.01, 0.0005}) {
            // a track longer than a full circle comes round on itself
            for (const double laenge : {100.0, 785.0, 20000.0}) {
                const GleisShape s = Shape(100, -50, 70, k > 0, std::abs(k), laenge);
                SCOPED_TRACE(Describe(s) + " L " + std::to_string(laenge) + " deviation " + std::to_string(deviation));
                CPoints points;
                GetGleisPoints(s, GleisPointCountWithin(s, deviation), points);
                // the middle of every chord stands off the circle by no more than asked
                const double r = 1 / std::abs(k);
                const double len = std::hypot(s.norX, s.norY);
                const double cx = s.x + s.norX / len * r, cy = s.y + s.norY / len * r;
                double worst = 0;
                for (std::int32_t i = 1; i < points.Count(); ++i) {
                    const double mx = (points.X(i - 1) + points.X(i)) / 2.0, my = (points.Y(i - 1) + points.Y(i)) / 2.0;
                    worst = std::max(worst, r - std::hypot(mx - cx, my - cy));
                }
                EXPECT_LE(worst, deviation + kTol);
                // and the list is not needlessly fine: four times the deviation asks for fewer points
                if (points.Count() > 3) EXPECT_LT(GleisPointCountWithin(s, 4 * deviation), points.Count());
            }
        }
    }
}
