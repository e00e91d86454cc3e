// Tracks on the plan, drawn on the recording surface: what is drawn and where,
// the visibility test, the height filter and the drag offset, the hit test,
// the end marks on a small network, signal markers and their labels, the id
// label, the end point, and whole track systems.
#include "tests/support/RecordingSurface.h"
#include "tests/track/TrackTestSupport.h"
#include "model/Options.h"
#include "track/GleisPaint.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

using Kind = RecordingSurface::Kind;
using Pt = RecordingSurface::Pt;

constexpr double kQuarter = 1570.796;  // a quarter circle of radius 1000

std::string Num(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A track of a test layout: by default 1000 cm straight east from (0, 0, 0),
// its normal to the left (north).
struct TrackSpec {
    explicit TrackSpec(int trackId) : id(trackId) {}
    TrackSpec& At(double px, double py, double pz = 0)
    {
        x = px;
        y = py;
        z = pz;
        return *this;
    }
    TrackSpec& Heading(double dx, double dy, double nx, double ny)
    {
        dirX = dx;
        dirY = dy;
        norX = nx;
        norY = ny;
        return *this;
    }
    TrackSpec& Curve(double kruemmung, double length)
    {
        k = kruemmung;
        laenge = length;
        return *this;
    }
    TrackSpec& Kind(std::string id)
    {
        clsid = std::move(id);
        return *this;
    }
    TrackSpec& With(std::string xml)
    {
        children = std::move(xml);
        return *this;
    }
    TrackSpec& WithoutCurve()
    {
        withCurve = false;
        return *this;
    }

    int id;
    double x = 0, y = 0, z = 0;
    double dirX = 1, dirY = 0;
    double norX = 0, norY = 1;
    double k = 0, laenge = 1000;
    std::string clsid;
    std::string children;  // after the frame and the curve
    bool withCurve = true;
};

std::string Vektor(double x, double y, double z, const char* name)
{
    return "<Vektor x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" z=\"" + Num(z) + "\">" + name + "</Vektor>";
}

std::string TrackXml(const TrackSpec& t)
{
    std::string xml = "<Gleis GleisID=\"" + std::to_string(t.id) + "\"";
    if (!t.clsid.empty()) xml += " clsid=\"" + t.clsid + "\"";
    xml += "><Dreibein>" + Vektor(t.x, t.y, t.z, "Pos") + Vektor(t.dirX, t.dirY, 0, "Dir") +
           Vektor(t.norX, t.norY, 0, "Nor") + Vektor(0, 0, 1, "Bin") + "</Dreibein>";
    if (t.withCurve)
        xml += "<Charakteristik Kruemmung=\"" + Num(t.k) + "\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"" +
               Num(t.laenge) + "\"/>";
    return xml + t.children + "</Gleis>";
}

std::string System(int id, const std::vector<TrackSpec>& tracks, const std::string& rest = "")
{
    std::string xml = "<Gleissystem GleissystemID=\"" + std::to_string(id) + "\">";
    for (const TrackSpec& t : tracks) xml += TrackXml(t);
    return xml + rest + "</Gleissystem>";
}

std::string Layout(const std::string& systems) { return "<Anlage>" + systems + "</Anlage>"; }

std::string Conn(int g1, const char* a1, int g2, const char* a2)
{
    return "<Gleisverbindung GleisID1=\"" + std::to_string(g1) + "\" Anschluss1=\"" + a1 + "\" GleisID2=\"" +
           std::to_string(g2) + "\" Anschluss2=\"" + a2 + "\"/>";
}

// The plan from (0, 0) to (10000, 5000) on 1000 × 500 pixels: 10 cm per pixel,
// so marks of 7 pixels are 70 cm, markers of 3 pixels 30 cm, curve segments
// of 5 pixels 50 cm.
void ToPlan(RecordingSurface& s) { s.SetPlanScale(0, 0, 10000, 5000); }

class GleisPaint : public TrackTest {
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        ResetOptions();
    }
    void TearDown() override
    {
        ResetOptions();
        TrackTest::TearDown();
    }

    // Loads a layout of track system 1 with these tracks (and connections).
    void Load(const std::vector<TrackSpec>& tracks, const std::string& connections = "")
    {
        ASSERT_TRUE(f.Load(Layout(System(1, tracks, connections)))) << f.platform.loadLog.Text();
    }
    CNodeGleis& T(int id)
    {
        auto t = Track(f, 1, id);
        if (!t) throw std::runtime_error("no track " + std::to_string(id));
        return *t;
    }

    LayoutFixture f;
};

void ExpectNear(const Pt& p, double x, double y, double tol = 0.01)
{
    EXPECT_NEAR(p.x, x, tol) << "(" << p.x << ", " << p.y << ")";
    EXPECT_NEAR(p.y, y, tol) << "(" << p.x << ", " << p.y << ")";
}

bool AllFinite(const RecordingSurface& s)
{
    for (const auto& p : s.primitives)
        for (const Pt& q : p.points)
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    return true;
}

}  // namespace

TEST_F(GleisPaint, StraightTracksAreOneLineAndCurvesOnePolyline)
{
    Load({TrackSpec(1).At(0, 0, 50), TrackSpec(2).Curve(0.001, kQuarter), TrackSpec(3).Curve(-0.001, kQuarter),
          TrackSpec(4).Curve(1e-6, 5000), TrackSpec(5).Curve(1e-11, 5000)});
    RecordingSurface s;
    ToPlan(s);

    EXPECT_TRUE(T(1).Paint(s));
    ASSERT_EQ(s.primitives.size(), 1u);
    EXPECT_EQ(s.primitives[0].kind, Kind::Line);
    EXPECT_EQ(s.primitives[0].points, (std::vector<Pt>{{0, 0}, {1000, 0}}));
    EXPECT_TRUE(T(1).OnPlan());
    EXPECT_TRUE(T(1).InHeightRange());

    // one segment per 5 pixels: 1570.796 / 50 + 1 gives 32 points, then the
    // last pixel that the polyline leaves unset
    for (auto [id, endY] : {std::pair{2, 1000.0}, std::pair{3, -1000.0}}) {
        s.Reset();
        T(id).Paint(s);
        ASSERT_EQ(s.primitives.size(), 2u) << id;
        const auto& curve = s.primitives[0];
        EXPECT_EQ(curve.kind, Kind::Polyline);
        ASSERT_EQ(curve.points.size(), 32u);
        ExpectNear(curve.points.front(), 0, 0);
        ExpectNear(curve.points.back(), 1000, endY);
        EXPECT_EQ(s.primitives[1].kind, Kind::Point);
        EXPECT_EQ(s.primitives[1].points[0], curve.points.back());
    }

    // |L × k| below 0.01: a polyline of points on the straight line
    s.Reset();
    T(4).Paint(s);
    const auto lines = s.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 101u);
    for (const Pt& p : lines[0].points) EXPECT_EQ(p.y, 0);
    EXPECT_EQ(lines[0].points.back().x, 5000);

    // a curvature that counts as none: one line
    s.Reset();
    T(5).Paint(s);
    ASSERT_EQ(s.primitives.size(), 1u);
    EXPECT_EQ(s.primitives[0].kind, Kind::Line);
}

TEST_F(GleisPaint, ATrackIsDrawnWhenItsStartLiesWithinItsLengthOfTheView)
{
    // the view runs from x 0 to 10000 and from y 0 to 5000; edges count as inside
    struct Case {
        double x, y, laenge;
        bool drawn;
    } cases[] = {
        {-900, 2500, 1000, true},     {-900, 2500, 800, false},     {-1000, 2500, 1000, true},
        {-1000.5, 2500, 1000, false}, {11000, 2500, 1000, true},    {11000.5, 2500, 1000, false},
        {5000, 6000, 1000, true},     {5000, 6000.5, 1000, false},  {5000, -1000, 1000, true},
        {5000, -1000.5, 1000, false}, {-5000, -5000, 1000, false},
    };
    std::vector<TrackSpec> tracks;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        tracks.push_back(TrackSpec(static_cast<int>(i + 1)).At(cases[i].x, cases[i].y).Curve(0, cases[i].laenge));
    Load(tracks);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CNodeGleis& t = T(static_cast<int>(i + 1));
        RecordingSurface s;
        ToPlan(s);
        EXPECT_TRUE(t.Paint(s));
        EXPECT_EQ(!s.primitives.empty(), c.drawn) << c.x << ", " << c.y << " L " << c.laenge;
        EXPECT_EQ(t.OnPlan(), c.drawn) << c.x << ", " << c.y << " L " << c.laenge;
        EXPECT_TRUE(t.InHeightRange());
    }
}

TEST_F(GleisPaint, OutsideTheHeightBandNothingIsDrawn)
{
    Load({TrackSpec(1).At(100, 100, 50), TrackSpec(2).At(100, 100, 100)});
    CHoehenFilter& filter = f.doc->HoehenFilter();
    filter.SetBottomActive(true);
    filter.SetBottom(100);

    RecordingSurface s;

    ToPlan(s);
    T(1).SetOnPlan(true);
    EXPECT_TRUE(T(1).Paint(s));
    EXPECT_TRUE(s.primitives.empty());
    EXPECT_FALSE(T(1).InHeightRange());
    EXPECT_FALSE(T(1).OnPlan());

    EXPECT_TRUE(T(2).Paint(s));  // the limit belongs to the band
    EXPECT_FALSE(s.primitives.empty());
    EXPECT_TRUE(T(2).InHeightRange());
    EXPECT_TRUE(T(2).OnPlan());

    filter.SetTopActive(true);
    filter.SetTop(99);
    s.Reset();
    T(2).Paint(s);
    EXPECT_TRUE(s.primitives.empty());
    EXPECT_FALSE(T(2).InHeightRange());
}

TEST_F(GleisPaint, ADraggedTrackIsDrawnAndEndsWhereItIsDragged)
{
    Load({TrackSpec(1).At(0, 0, 20), TrackSpec(2).At(-2500, 100), TrackSpec(3).Curve(0.001, kQuarter)});
    PlanOffset drag{500, -40};

    RecordingSurface s;

    ToPlan(s);
    T(1).Paint(s, drag);  // not selected: where it is
    EXPECT_EQ(s.primitives[0].points, (std::vector<Pt>{{0, 0}, {1000, 0}}));
    const CVector still = T(1).Endpunkt(drag);
    EXPECT_EQ(still.X, 1000);
    EXPECT_EQ(still.Y, 0);
    EXPECT_EQ(still.Z, 20);

    T(1).SetSelected(true);
    s.Reset();
    T(1).Paint(s, drag);
    EXPECT_EQ(s.primitives[0].points, (std::vector<Pt>{{500, -40}, {1500, -40}}));
    const CVector moved = T(1).Endpunkt(drag);
    EXPECT_EQ(moved.X, 1500);
    EXPECT_EQ(moved.Y, -40);
    EXPECT_EQ(moved.Z, 20);
    // selected but drawn and measured without a drag: where it is
    s.Reset();
    T(1).Paint(s);
    EXPECT_EQ(s.primitives[0].points, (std::vector<Pt>{{0, 0}, {1000, 0}}));
    EXPECT_EQ(T(1).Endpunkt().X, 1000);

    // the visibility test takes the dragged position
    s.Reset();
    T(2).Paint(s, drag);
    EXPECT_FALSE(T(2).OnPlan());
    T(2).SetSelected(true);
    drag.dx = 2000;
    T(2).Paint(s, drag);
    EXPECT_TRUE(T(2).OnPlan());
    EXPECT_EQ(s.primitives[0].points[0], (Pt{-500, 60}));

    T(3).SetSelected(true);
    const CVector arcEnd = T(3).Endpunkt(drag);
    EXPECT_NEAR(arcEnd.X, 3000, 0.01);
    EXPECT_NEAR(arcEnd.Y, 960, 0.01);
}

TEST_F(GleisPaint, TheEndPointIsTheLastPointAlsoFarFromTheOrigin)
{
    // a start that single precision cannot hold to 0.1 cm: the end is still the end
    Load({TrackSpec(1).At(3000000.125, -2000000.125, 7), TrackSpec(2).At(3000000.125, 0).Curve(-0.001, kQuarter)});
    const CVector e1 = T(1).Endpunkt();
    EXPECT_NEAR(e1.X, 3001000.125, 0.5);
    EXPECT_NEAR(e1.Y, -2000000.125, 0.5);
    EXPECT_EQ(e1.Z, 7);
    const CVector e2 = T(2).Endpunkt();
    EXPECT_NEAR(e2.X, 3001000.125, 0.5);
    EXPECT_NEAR(e2.Y, -1000, 0.5);
}

TEST_F(GleisPaint, HitTestFindsThePointsOfTheTrackOnly)
{
    // a straight track of 1000 cm is tested at nine points, 125 cm apart
    Load({TrackSpec(1), TrackSpec(2).Curve(0.001, kQuarter)});
    struct Case {
        const char* name;
        CRect rect;
        bool hit;
    } cases[] = {
        {"around the end", {990, 5, 1010, -5}, true},
        {"around the start", {-5, 5, 5, -5}, true},
        {"around point 3", {370, 1, 380, -1}, true},
        {"the end on the left edge", {1000, 10, 1100, -10}, true},
        {"across the track between points 0 and 1", {57.5, 50, 67.5, -50}, false},
        {"beside the track", {400, 100, 600, 50}, false},
        {"far away", {50000, 50100, 50100, 50000}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(T(1).inRect(c.rect), c.hit) << c.name;

    // the quarter circle is tested at 14 points
    auto onArc = [](double point) {
        const double a = point * kQuarter / 13 * 0.001;
        const double x = 1000 * std::sin(a), y = 1000 - 1000 * std::cos(a);
        return CRect{x - 5, y + 5, x + 5, y - 5};
    };
    EXPECT_TRUE(T(2).inRect(onArc(13)));   // its end
    EXPECT_TRUE(T(2).inRect(onArc(3)));
    EXPECT_FALSE(T(2).inRect(onArc(3.5)));  // on the arc, between two points
}

namespace {

struct MarkCount {
    int arrows = 0;
    int bars = 0;
    bool operator==(const MarkCount&) const = default;
};

std::ostream& operator<<(std::ostream& os, const MarkCount& m)
{
    return os << "{arrows " << m.arrows << ", bars " << m.bars << "}";
}

// The marks drawn with a straight track (whose first line is the track): the
// three lines of the arrow at its start, and bars of 70 cm across its end.
MarkCount MarksOf(const RecordingSurface& s, Pt end)
{
    const auto lines = s.OfKind(Kind::Line);
    MarkCount m;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Pt a = lines[i].points[0], b = lines[i].points[1];
        const Pt mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        if (std::hypot(mid.x - end.x, mid.y - end.y) < 0.01 && std::abs(std::hypot(a.x - b.x, a.y - b.y) - 70) < 0.01)
            ++m.bars;
    }
    const int others = static_cast<int>(lines.size()) - 1 - m.bars;
    m.arrows = others / 3;
    EXPECT_EQ(others % 3, 0) << "stray lines";
    return m;
}

}  // namespace

TEST_F(GleisPaint, EndMarksShowEveryJointOnce)
{
    // track 1 from (0, 0) east to (1000, 0); track 2 either continues it from
    // there (joined at its start) or comes from (2000, 0) west (joined at its end)
    struct Case {
        const char* name;
        bool joinedAtStart;
        bool trackMarks, gleisId, selected1, selected2;
        MarkCount track1, track2;
    } cases[] = {
        {"marks, end to start: the arrow of 2 marks the joint", true, true, false, false, false, {1, 0}, {1, 1}},
        {"marks, end to end: the larger id draws the bar", false, true, false, false, false, {1, 0}, {1, 1}},
        {"selected 1 only: a joint to an unselected track gets a bar", true, false, true, true, false, {1, 1}, {0, 0}},
        {"both selected", true, false, true, true, true, {1, 0}, {1, 1}},
        {"selected 2 only, end to end", false, false, true, false, true, {0, 0}, {1, 1}},
        {"selected 1 only, end to end", false, false, true, true, false, {1, 1}, {0, 0}},
        {"no marks", true, false, false, true, true, {0, 0}, {0, 0}},
        {"ids shown but nothing selected", true, false, true, false, false, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackSpec second =
            c.joinedAtStart ? TrackSpec(2).At(1000, 0) : TrackSpec(2).At(2000, 0).Heading(-1, 0, 0, -1);
        Load({TrackSpec(1), second}, Conn(1, "Ende", 2, c.joinedAtStart ? "Anfang" : "Ende"));
        Options().SetTrackMarks(c.trackMarks);
        Options().SetGleisId(c.gleisId);
        T(1).SetSelected(c.selected1);
        T(2).SetSelected(c.selected2);

        RecordingSurface s1, s2;

        ToPlan(s1);

        ToPlan(s2);
        T(1).Paint(s1);
        T(2).Paint(s2);
        EXPECT_EQ(MarksOf(s1, {1000, 0}), c.track1);
        EXPECT_EQ(MarksOf(s2, c.joinedAtStart ? Pt{2000, 0} : Pt{1000, 0}), c.track2);
    }
}

TEST_F(GleisPaint, TheStartArrowPointsAlongTheTrack)
{
    Load({TrackSpec(1).At(100, 200)});
    Options().SetTrackMarks(true);
    RecordingSurface s;
    ToPlan(s);
    T(1).Paint(s);
    const auto lines = s.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 5u);  // the track, three sides of the arrow, the bar at the free end
    EXPECT_EQ(lines[1].points, (std::vector<Pt>{{170, 200}, {100, 165}}));
    EXPECT_EQ(lines[2].points, (std::vector<Pt>{{100, 165}, {100, 235}}));
    EXPECT_EQ(lines[3].points, (std::vector<Pt>{{100, 235}, {170, 200}}));
    EXPECT_EQ(lines[4].points, (std::vector<Pt>{{1100, 165}, {1100, 235}}));
}

TEST_F(GleisPaint, ABufferStopShowsItsBarAtDoubleWidthWithoutMarks)
{
    Load({TrackSpec(1).Kind(kKind1), TrackSpec(2).Kind(kKind2)});
    for (int width : {1, 3}) {
        RecordingSurface s;
        ToPlan(s);
        s.SetDrawWidth(width);
        T(1).Paint(s);
        const auto lines = s.OfKind(Kind::Line);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].pen.width, width);
        EXPECT_EQ(lines[1].points, (std::vector<Pt>{{1000, -35}, {1000, 35}}));
        EXPECT_EQ(lines[1].pen.width, 2 * width);
        EXPECT_EQ(s.DrawWidth(), width);
    }
    RecordingSurface s;
    ToPlan(s);
    T(2).Paint(s);
    EXPECT_EQ(s.Count(Kind::Line), 1u);
}

TEST_F(GleisPaint, SignalMarkersStandBesideTheTrackWithTheirNames)
{
    const std::string entries = "<Meldung name=\"Sig\" Key_Id=\"12\" Position=\"0\" ParaOderAnti=\"1\"/>"
                                "<Kontakt Position=\"10\"/>"
                                "<Meldung name=\"Vor\" Position=\"600\" ParaOderAnti=\"0\"/>"
                                "<Meldung name=\"Null\" Key_Id=\"0\" Position=\"1000\" ParaOderAnti=\"1\"/>"
                                "<Meldung name=\"Gross\" Key_Id=\"12345\" Position=\"300\" ParaOderAnti=\"2\"/>";
    Load({TrackSpec(1).With(entries)});
    RecordingSurface s;
    ToPlan(s);
    T(1).Paint(s);
    EXPECT_EQ(s.Count(Kind::Circle), 0u);  // markers are switched off

    f.form.withSignals = true;
    s.Reset();
    T(1).Paint(s);
    const auto circles = s.OfKind(Kind::Circle);
    ASSERT_EQ(circles.size(), 4u);
    // right of the direction (south on a track running east) for ParaOderAnti 1, else left
    const std::vector<Pt> centres{{0, -30}, {600, 30}, {1000, -30}, {300, 30}};
    for (std::size_t i = 0; i < circles.size(); ++i) {
        EXPECT_EQ(circles[i].points[0], centres[i]) << i;
        EXPECT_EQ(circles[i].radius, 30) << i;
        EXPECT_EQ(circles[i].pen.fill, FillStyle::Solid);
        EXPECT_EQ(circles[i].pen.fillColor, PackRgb(255, 255, 0));
    }
    EXPECT_EQ(s.Pen(), PlanPen{});  // fill style and colour are back
    EXPECT_TRUE(s.Texts().empty());

    f.form.withNames = true;
    s.Reset();
    T(1).Paint(s);
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"Sig [0012]", "Vor", "Null", "Gross [12345]"}));
    // centred on the marker, standing on its top: 6 pixels a character, 10 a line
    const auto texts = s.OfKind(Kind::Text);
    EXPECT_EQ(texts[0].points[0], (Pt{-300, 100}));
    EXPECT_EQ(texts[1].points[0], (Pt{510, 160}));
}

TEST_F(GleisPaint, ASignalAtTheEndOfAShortCurveStandsAtItsEnd)
{
    Load({TrackSpec(1).Curve(0.001, kQuarter).With("<Meldung name=\"E\" Position=\"" + Num(kQuarter) +
                                                    "\" ParaOderAnti=\"1\"/>")});
    f.form.withSignals = true;
    // 5 pixels are half the track: a curve of three points
    RecordingSurface s;
    s.SetPlanScale(-5000, -5000, 1000 * kQuarter / 10, 500 * kQuarter / 10);
    T(1).Paint(s);
    ASSERT_EQ(s.OfKind(Kind::Polyline).at(0).points.size(), 3u);
    const auto circle = s.OfKind(Kind::Circle).at(0);
    const Pt c = circle.points[0];
    // beside the end, to the right of the last segment (which heads north-north-east)
    const double d = std::hypot(c.x - 1000, c.y - 1000);
    EXPECT_GT(d, 0.9 * circle.radius);
    EXPECT_LE(d, circle.radius * 1.0001);
    EXPECT_GT(c.x, 1000);
    EXPECT_LT(c.y, 1000);
}

TEST_F(GleisPaint, TheIdIsPrintedOnABoxAtTheMiddleOfTheTrack)
{
    Load({TrackSpec(42), TrackSpec(7).Curve(0.001, kQuarter)});
    RecordingSurface s;
    ToPlan(s);
    T(42).PrintId(s);
    ASSERT_EQ(s.primitives.size(), 2u);
    // " 42 ": 24 pixels wide, 10 high, centred on (500, 0)
    EXPECT_EQ(s.primitives[0].kind, Kind::Box);
    EXPECT_EQ(s.primitives[0].points, (std::vector<Pt>{{380, 50}, {620, -50}}));
    EXPECT_EQ(s.primitives[1].kind, Kind::Text);
    EXPECT_EQ(s.primitives[1].text, " 42 ");
    EXPECT_EQ(s.primitives[1].points[0], (Pt{380, 50}));

    s.Reset();
    T(7).PrintId(s);  // the middle of the arc, at 45°
    const Pt corner = s.primitives.at(0).points[0];
    EXPECT_NEAR(corner.x + 90, 1000 * std::sin(kQuarter * 0.0005), 0.01);
    EXPECT_NEAR(corner.y - 50, 1000 - 1000 * std::cos(kQuarter * 0.0005), 0.01);
}

TEST_F(GleisPaint, DegenerateTracksAreDrawnSanely)
{
    Load({TrackSpec(1).At(100, 100).WithoutCurve().With("<Meldung name=\"S\" Position=\"0\" ParaOderAnti=\"1\"/>"),
          TrackSpec(2).Curve(0.001, kQuarter), TrackSpec(3).Heading(1, 0, 0, 0).Curve(0.001, kQuarter)});
    Options().SetTrackMarks(true);
    f.form.withSignals = true;

    // no length: the marks stand along the start direction at full size
    RecordingSurface s;
    ToPlan(s);
    T(1).Paint(s);
    EXPECT_TRUE(AllFinite(s));
    const auto lines = s.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].points[0], (Pt{170, 100}));  // the arrow's tip 70 cm east
    EXPECT_EQ(s.OfKind(Kind::Circle).at(0).points[0], (Pt{100, 70}));

    // at the largest zooms the number of points is limited
    RecordingSurface close;
    close.SetPlanScale(0, 0, 1, 0.5);
    T(2).Paint(close);
    const auto curves = close.OfKind(Kind::Polyline);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points.size(), static_cast<std::size_t>(kMaxGleisPoints));
    EXPECT_TRUE(AllFinite(close));

    // a frame without a normal: the curve turns to the left of its direction
    s.Reset();
    T(3).Paint(s);
    EXPECT_TRUE(AllFinite(s));
    ExpectNear(s.OfKind(Kind::Polyline).at(0).points.back(), 1000, 1000);
}

TEST_F(GleisPaint, TrackSystemsAreDrawnInTheirColoursWithTheSelectionWide)
{
    ASSERT_TRUE(f.Load(Layout(System(1, {TrackSpec(1), TrackSpec(2).At(0, 100)}) +
                              System(2, {TrackSpec(1).At(0, 200)}))));
    Options().SetTrackColor(1, 255);
    Options().SetTrackVisible(2, false);
    Track(f, 1, 2)->SetSelected(true);

    RecordingSurface s;

    ToPlan(s);
    s.SetForeColor(77);
    s.SetDrawWidth(5);
    EXPECT_EQ(PaintAllGleisSysteme(f.form, s), 2);
    const auto lines = s.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.color, 255);
    EXPECT_EQ(lines[0].pen.width, 1);
    EXPECT_EQ(lines[1].pen.width, 3);
    EXPECT_EQ(s.ForeColor(), 77);
    EXPECT_EQ(s.DrawWidth(), 1);
    EXPECT_TRUE(Track(f, 1, 1)->Active());
    EXPECT_FALSE(Track(f, 2, 1)->Active());
}
