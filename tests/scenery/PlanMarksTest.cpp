// Immovables and goods on the plan: visible within the view widened by their
// margin (edges included), inside the height filter, following a drag; the
// name label stays at the stored position.
#include "model/PrintLabel.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "tests/scenery/SceneryTestSupport.h"
#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using Kind = RecordingSurface::Kind;
using Pt = RecordingSurface::Pt;

// Each test starts with one immovable in collection 4 and one good, both from Frame at the origin,
// and a surface showing plan x 0 to 10000 and y 0 to 5000; the tests then place the objects
// themselves.
class PlanMarks : public SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        ASSERT_TRUE(f.Load("<A><Gebaeudesammlung GebaudesammlungID=\"4\"><Immobile gsbname=\"Modelle\\Haus\\Bahnhof.gsb\">" +
                           Frame("0", "0") + "</Immobile></Gebaeudesammlung><Goods><Good gsbname=\"Ladegut.gsb\">" +
                           Frame("0", "0") + "</Good></Goods></A>"))
            << f.platform.loadLog.Text();
        // The immovable is found through the window's collection keyed by its GebaudesammlungID
        // "4", the good as the first of the window's goods.
        immo = node_cast<CNodeImmobilie>(node_cast<Node>(f.form.ImmoSammlungen().Item("4"))->SubNodes()->Item(0));
        good = node_cast<CNodeGood>(f.form.LadeGueter()->Item(0));
        // the visible area from (0, 0) to (10000, 5000): L 0, W 10000, T 5000, H -5000
        pic.SetPlanScale(0, 0, 10000, 5000);
        // Mark and Label copy this pen, so expected primitives compare equal only if Paint draws
        // with the surface's own pen.
        pic.SetForeColor(PackRgb(10, 20, 30));
        pic.SetDrawWidth(3);
    }
    // Writes straight into the stored position; z defaults to 0, which no height filter is set to
    // hide here.
    static void Place(CPlacedObject& o, double x, double y, double z = 0)
    {
        CVector& pos = o.ChangeableDreiBein().Pos();
        pos.X = x;
        pos.Y = y;
        pos.Z = z;
    }
    // What the object's mark looks like at (x, y).
    std::vector<RecordingSurface::Primitive> Mark(CPlacedObject& o, double x, double y)
    {
        RecordingSurface expected;
        expected.SetPlanScale(0, 0, 10000, 5000);
        expected.SetPen(pic.Pen());
        // The immovable's mark is a point then a circle of radius 300; the good's is a square
        // reaching 220 each way, then a point. These 300 and 220 are the margins the visibility
        // test widens the view by.
        if (&o == immo.get()) {
            expected.Point(x, y);
            expected.Circle(x, y, 300);
        } else {
            expected.Box(x - 220, y + 220, x + 220, y - 220);
            expected.Point(x, y);
        }
        return expected.primitives;
    }
    RecordingSurface::Primitive Label(const std::string& text, double x, double y)
    {
        RecordingSurface expected;
        expected.SetPlanScale(0, 0, 10000, 5000);
        expected.SetPen(pic.Pen());
        // Only PrintLabel's first primitive is kept, with the position given as float.
        PrintLabel(expected, text, static_cast<float>(x), static_cast<float>(y));
        return expected.primitives.at(0);
    }

    LayoutFixture f;
    std::shared_ptr<CNodeImmobilie> immo;
    std::shared_ptr<CNodeGood> good;
    RecordingSurface pic;
};

// Primitives as text (kind, points, radius, text and pen), for comparing.
std::vector<std::string> Described(const std::vector<RecordingSurface::Primitive>& primitives)
{
    std::vector<std::string> out;
    for (const auto& p : primitives) {
        std::ostringstream s;
        // Comparing the streamed text makes a failing EXPECT_EQ print readable primitives.
        s << p;
        out.push_back(s.str());
    }
    return out;
}
}  // namespace

TEST_F(PlanMarks, ObjectsAreDrawnWithinTheViewWidenedByTheirMarginEdgesIncluded)
{
    struct Case {
        double x, y;
        bool drawn;
    };
    for (CPlacedObject* o : std::initializer_list<CPlacedObject*>{immo.get(), good.get()}) {
        // With margin m, a position exactly m beyond a view edge is drawn and one unit further is
        // not: the immovable at x -300 is drawn, at -301 it is not.
        const double m = o == immo.get() ? 300 : 220;
        const Case cases[] = {
            {-m, 2500, true},        {-m - 1, 2500, false}, {10000 + m, 2500, true}, {10000 + m + 1, 2500, false},
            {5000, 5000 + m, true},  {5000, 5001 + m, false}, {5000, -m, true},      {5000, -m - 1, false},
        };
        for (const Case& c : cases) {
            Place(*o, c.x, c.y);
            pic.Reset();
            // OnPlan is set to the opposite of the expected result first, so the check shows that
            // Paint sets it each time.
            o->SetOnPlan(!c.drawn);
            EXPECT_TRUE(o->Paint(pic));
            EXPECT_EQ(o->OnPlan(), c.drawn) << o->Name() << " " << c.x << "," << c.y;
            EXPECT_TRUE(o->InHeightRange());
            if (c.drawn)
                EXPECT_EQ(Described(pic.primitives), Described(Mark(*o, c.x, c.y))) << o->Name() << " " << c.x << "," << c.y;
            else
                EXPECT_TRUE(pic.primitives.empty()) << o->Name() << " " << c.x << "," << c.y;
        }
    }
    // the square of a good at (1000, 2000)
    Place(*good, 1000, 2000);
    pic.Reset();
    good->Paint(pic);
    ASSERT_EQ(pic.Count(Kind::Box), 1u);
    // A good at (1000, 2000) with margin 220 gives the corners (780, 2220) and (1220, 1780): the
    // first with the greater y.
    EXPECT_EQ(pic.OfKind(Kind::Box)[0].points, (std::vector<Pt>{{780, 2220}, {1220, 1780}}));
}

TEST_F(PlanMarks, TheHeightFilterHidesObjects)
{
    // With the top bound at 100, z 100 is inside (edge included) and 100.5 is outside, which hides
    // the object and clears OnPlan while Paint still returns true.
    f.doc->HoehenFilter().SetTopActive(true);
    f.doc->HoehenFilter().SetTop(100);
    for (CPlacedObject* o : std::initializer_list<CPlacedObject*>{immo.get(), good.get()}) {
        for (double z : {100.0, 100.5}) {
            Place(*o, 1000, 1000, z);
            pic.Reset();
            o->SetOnPlan(true);
            EXPECT_TRUE(o->Paint(pic));
            const bool in = z <= 100;
            EXPECT_EQ(o->InHeightRange(), in) << z;
            EXPECT_EQ(o->OnPlan(), in) << z;
            EXPECT_EQ(pic.primitives.empty(), !in) << z;
        }
    }
}

TEST_F(PlanMarks, ADraggedObjectIsDrawnWhereItWillBeAndItsLabelStaysAtTheStoredPosition)
{
    f.form.withNames = true;
    const PlanOffset drag{500, -300};

    // not selected: no drag
    Place(*immo, 1000, 2000);
    // Unselected, the drag is ignored and mark and label stay at (1000, 2000).
    immo->Paint(pic, drag);
    auto expected = Mark(*immo, 1000, 2000);
    expected.push_back(Label("Bahnhof", 1000, 2000));
    EXPECT_EQ(Described(pic.primitives), Described(expected));

    immo->SetSelected(true);
    good->SetSelected(true);
    Place(*good, 4000, 3000);
    pic.Reset();
    immo->Paint(pic, drag);
    good->Paint(pic, drag);
    // Selected, each mark is drawn shifted by the drag, (1000, 2000) to (1500, 1700) and (4000,
    // 3000) to (4500, 2700), while each label stays at the stored position and follows its mark.
    expected = Mark(*immo, 1500, 1700);
    expected.push_back(Label("Bahnhof", 1000, 2000));
    for (const auto& p : Mark(*good, 4500, 2700)) expected.push_back(p);
    expected.push_back(Label("Ladegut", 4000, 3000));
    EXPECT_EQ(Described(pic.primitives), Described(expected));

    // the visibility follows the drag too
    Place(*immo, -750, 2000);
    pic.Reset();
    // Stored x -750 lies beyond the widened view edge at -300, but shifted by 500 it is -250,
    // inside.
    immo->Paint(pic, drag);
    EXPECT_TRUE(immo->OnPlan());
    // the ordinary drawing takes no drag, also for a selected object
    pic.Reset();
    immo->Paint(pic);
    EXPECT_FALSE(immo->OnPlan());
    EXPECT_TRUE(pic.primitives.empty());

    // the hit test uses the stored position, edges included
    Place(*immo, 100, 200);
    // The first field bounds x from below: at 100 the point on that edge is inside, at 100.5 it is
    // not.
    EXPECT_TRUE(immo->inRect(CRect{100, 300, 200, 200}));
    EXPECT_FALSE(immo->inRect(CRect{100.5, 300, 200, 200}));
    EXPECT_FALSE(immo->inRect(CRect{600, 300, 700, 0}));
    // For the immovable, isDeleteable follows the selection.
    EXPECT_TRUE(immo->isDeleteable());
    immo->SetSelected(false);
    EXPECT_FALSE(immo->isDeleteable());
}

TEST(ModelLabel, TheFileNameWithoutFolderAndExtension)
{
    struct Case {
        const char* path;
        const char* label;
    };
    // The label is the text after the last backslash with only the last extension removed; a dot
    // in a folder name is ignored, and a path ending in a backslash gives an empty label.
    const Case cases[] = {
        {"Modelle\\Haus\\Bahnhof.gsb", "Bahnhof"},
        {"\\Bahnhof.gsb", "Bahnhof"},
        {"Bahnhof.gsb", "Bahnhof"},
        {"Bahnhof", "Bahnhof"},
        {"Ordner.x\\Bahnhof", "Bahnhof"},
        {"Ordner\\", ""},
        {"", ""},
        {"a.b.gsb", "a.b"},
    };
    for (const Case& c : cases) EXPECT_EQ(ModelLabel(c.path), c.label) << c.path;
}
