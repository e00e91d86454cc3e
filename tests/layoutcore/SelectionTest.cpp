// The selection: counts and order through adding and removing, the
// track-carrying count, cutting connections at the selection's border, taking
// deleted objects out, the bounding box of a dragged selection, and drawing.
#include "layoutcore/document/Selection.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "model/Options.h"
#include "scenery/ForAll.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/support/RecordingSurface.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string StraightTrack(int id, double x, double y)
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\">" + FrameXml(x, y) +
           "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"1000\"/></Gleis>";
}

std::string Connection(int from, int to)
{
    return "<Gleisverbindung GleisID1=\"" + std::to_string(from) + "\" Anschluss1=\"Ende\" GleisID2=\"" +
           std::to_string(to) + "\" Anschluss2=\"Anfang\"/>";
}

// Three tracks in a chain 1 - 2 - 3 going east in track system 1, one track in
// system 2, a track-carrying immovable in collection 1, two plain immovables
// in collection 4 and two goods.
const std::string kLayout =
    "<Anlage><Gleissystem GleissystemID=\"1\">" + StraightTrack(1, 0, 0) + StraightTrack(2, 1000, 0) +
    StraightTrack(3, 2000, 0) + Connection(1, 2) + Connection(2, 3) + "</Gleissystem>" +
    "<Gleissystem GleissystemID=\"2\">" + StraightTrack(1, 0, 800) + "</Gleissystem>" +
    "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile gsbname=\"\\Stellwerk.gsb\" kollektorID=\"5\">" +
    FrameXml(500, 300) + "</Immobile></Gebaeudesammlung>" +
    "<Gebaeudesammlung GebaudesammlungID=\"4\"><Immobile gsbname=\"\\Haus.gsb\">" + FrameXml(-400, 200, 50) +
    "</Immobile><Immobile gsbname=\"\\Baum.gsb\">" + FrameXml(-800, -200) + "</Immobile></Gebaeudesammlung>" +
    "<Goods><Good>" + FrameXml(100, -500, 20) + "</Good><Good>" + FrameXml(300, -500) + "</Good></Goods></Anlage>";

// Count, CountGleise, CountImmos, CountGoods, CountGleisObjekte
struct Counts {
    int count, gleise, immos, goods, gleisObjekte;
    bool operator==(const Counts&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Counts& c)
    {
        return os << '{' << c.count << ", " << c.gleise << ", " << c.immos << ", " << c.goods << ", "
                  << c.gleisObjekte << '}';
    }
};

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text(); }

    Counts CountsNow() const
    {
        const CSelection& s = f.core.Selection();
        return {s.Count(), s.CountGleise(), s.CountImmos(), s.CountGoods(), s.CountGleisObjekte()};
    }
    std::vector<std::shared_ptr<IPaint>> InOrder() const
    {
        return {f.core.Selection().begin(), f.core.Selection().end()};
    }

    CoreFixture f;
    CSelection& sel = f.core.Selection();
};

}  // namespace

TEST_F(SelectionTest, CountsAndOrderFollowEveryAddAndRemove)
{
    auto t1 = f.Track(1, 1), t2 = f.Track(1, 2), sys2 = f.Track(2, 1);
    auto stellwerk = f.Immo(1, 0), haus = f.Immo(4, 0);
    auto good = f.Good(0);
    ASSERT_TRUE(t1 && t2 && sys2 && stellwerk && haus && good);
    ASSERT_TRUE(stellwerk->isGleisObjekt());

    struct Step {
        const char* what;
        std::shared_ptr<IPaint> obj;
        bool select;
        Counts after;
    };
    const std::vector<Step> steps = {
        {"track", t1, true, {1, 1, 0, 0, 0}},
        {"track-carrying immovable", stellwerk, true, {2, 1, 1, 0, 1}},
        {"good", good, true, {3, 1, 1, 1, 1}},
        {"same good again", good, true, {3, 1, 1, 1, 1}},
        {"track of another system", sys2, true, {4, 2, 1, 1, 1}},
        {"plain immovable", haus, true, {5, 2, 2, 1, 1}},
        {"first track out", t1, false, {4, 1, 2, 1, 1}},
        {"track not selected out", t2, false, {4, 1, 2, 1, 1}},
        {"track-carrying immovable out", stellwerk, false, {3, 1, 1, 1, 0}},
        {"first track in again", t1, true, {4, 2, 1, 1, 0}},
    };
    for (const Step& s : steps) {
        if (s.select)
            sel.Add(s.obj);
        else
            sel.Remove(s.obj);
        EXPECT_EQ(CountsNow(), s.after) << s.what;
        EXPECT_EQ(s.obj->Selected(), s.select) << s.what;
    }
    // the order of selection, the removed ones gone, the re-added one last
    const std::vector<std::shared_ptr<IPaint>> expected = {good, sys2, haus, t1};
    EXPECT_EQ(InOrder(), expected);

    // SetSelection with the state an object has changes nothing
    sel.SetSelection(good, true);
    sel.SetSelection(t2, false);
    EXPECT_EQ(InOrder(), expected);
    sel.SetSelection(good, false);
    sel.SetSelection(t2, true);
    EXPECT_EQ(InOrder(), (std::vector<std::shared_ptr<IPaint>>{sys2, haus, t1, t2}));

    // the walker of the tools sees the tracks in selection order
    struct Ids final : IProc {
        bool Process(const NodePtr& n, std::int32_t) override
        {
            ids.push_back(node_cast<CNodeGleis>(*n).GleisSysID() * 100 + node_cast<CNodeGleis>(*n).ID());
            return true;
        }
        bool Start() override { return true; }
        bool Finish() override { return true; }
        std::vector<int> ids;
    } walk;
    EXPECT_TRUE(ForAll().GleiseSelected(sel, walk));
    EXPECT_EQ(walk.ids, (std::vector<int>{201, 101, 102}));

    sel.Clear();
    EXPECT_EQ(CountsNow(), (Counts{0, 0, 0, 0, 0}));
    for (const auto& obj : expected) EXPECT_FALSE(obj->Selected());
}

TEST_F(SelectionTest, AFlagChangedBehindItsBackNeitherDuplicatesNorMiscounts)
{
    auto t1 = f.Track(1, 1), t2 = f.Track(1, 2);
    sel.Add(t1);
    t1->SetSelected(false);
    sel.Add(t1);  // one entry only
    EXPECT_EQ(CountsNow(), (Counts{1, 1, 0, 0, 0}));
    t2->SetSelected(true);
    sel.Remove(t2);  // never counted, so nothing is lowered
    EXPECT_EQ(CountsNow(), (Counts{1, 1, 0, 0, 0}));
    EXPECT_FALSE(t2->Selected());
}

TEST_F(SelectionTest, AnImmovableReleasedFromItsTracksWhileSelectedLeavesTheCountsRight)
{
    auto stellwerk = f.Immo(1, 0), haus = f.Immo(4, 0);
    sel.Add(haus);
    sel.Add(stellwerk);
    EXPECT_EQ(CountsNow(), (Counts{2, 0, 2, 0, 1}));
    // what releasing track-side objects into plain immovables does
    stellwerk->SetisGleisObjekt(false);
    sel.DecrObjektCount();
    EXPECT_EQ(CountsNow(), (Counts{2, 0, 2, 0, 0}));
    sel.Remove(stellwerk);
    EXPECT_EQ(CountsNow(), (Counts{1, 0, 1, 0, 0}));
}

TEST_F(SelectionTest, CuttingClearsOnlyTheConnectionsThatCrossTheSelectionsBorder)
{
    auto t1 = f.Track(1, 1), t2 = f.Track(1, 2), t3 = f.Track(1, 3);
    ASSERT_EQ(t2->Verbindung(2), 3);

    // an empty selection cuts nothing
    sel.CutSelection();
    EXPECT_EQ(t1->Verbindung(2), 2);
    EXPECT_EQ(t2->Verbindung(2), 3);

    sel.Add(t2);
    sel.Add(f.Immo(4, 0));  // not a track: passed over
    sel.Add(t1);
    sel.CutSelection();
    // 1 and 2 are both selected: still joined
    EXPECT_EQ(t1->Verbindung(2), 2);
    EXPECT_EQ(t1->Anschluss(2), 1);
    EXPECT_EQ(t2->Verbindung(1), 1);
    EXPECT_EQ(t2->Anschluss(1), 2);
    // 2 - 3 crossed the border: gone on both sides
    EXPECT_EQ(t2->Verbindung(2), 0);
    EXPECT_EQ(t2->Anschluss(2), 0);
    EXPECT_EQ(t3->Verbindung(1), 0);
    EXPECT_EQ(t3->Anschluss(1), 0);
    // and the layout is written without it
    std::string bytes;
    ASSERT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes));
    EXPECT_NE(bytes.find(Connection(1, 2)), std::string::npos);
    EXPECT_EQ(bytes.find(Connection(2, 3)), std::string::npos);
}

TEST_F(SelectionTest, AfterADeletionEveryErasedObjectLeavesEvenWhenATrackIsMissingFromItsIndex)
{
    auto t1 = f.Track(1, 1), t3 = f.Track(1, 3), t2 = f.Track(1, 2);
    auto stellwerk = f.Immo(1, 0);
    auto good = f.Good(1);
    // t3 first: its index entry is gone already, which is reported while the
    // pass goes on with the others
    for (const std::shared_ptr<IPaint>& obj : std::vector<std::shared_ptr<IPaint>>{t3, stellwerk, t1, good})
        sel.Add(obj);
    ASSERT_TRUE(f.System(1)->Gleise().Remove(3));
    // what the deletion does with the selected objects: they leave the tree
    for (const NodePtr& n : std::vector<NodePtr>{t3, stellwerk, t1, good}) n->Clear();

    sel.RemoveDeleteables();
    EXPECT_EQ(CountsNow(), (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(sel.begin(), sel.end());
    EXPECT_FALSE(f.System(1)->Gleise().Exists(1));
    EXPECT_TRUE(f.System(1)->Gleise().Exists(2));
    // the index reported the missing track once, by name
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("CGleise.Remove"), std::string::npos);
    // deleted objects keep their flag: they have left the layout
    EXPECT_TRUE(t1->Selected());
    EXPECT_TRUE(good->Selected());
    EXPECT_FALSE(t2->Selected());
}

TEST_F(SelectionTest, TheViewHearsEachChangeOfEmptinessOnceWhateverMadeIt)
{
    auto t1 = f.Track(1, 1), t2 = f.Track(1, 2);
    auto good = f.Good(0);
    std::vector<bool>& told = f.view.selectionEmpty;
    sel.Add(t1);
    sel.Add(good);
    sel.Remove(t1);
    EXPECT_EQ(told, (std::vector<bool>{false})) << "not empty once, however many are added or removed";
    sel.SetSelection(good, false);
    sel.Clear();
    sel.Remove(t2);
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << "empty once";

    sel.SetSelection(t1, true);
    sel.Add(t2);
    sel.Clear();
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true})) << "Clear";

    // a deletion takes its objects out
    sel.Add(good);
    sel.Add(t2);
    t2->SetSelected(false);  // kept by RemoveDeleteables
    good->Clear();
    sel.RemoveDeleteables();
    EXPECT_EQ(told.size(), 5u) << "one of two left";
    t2->SetSelected(true);
    t2->Clear();
    sel.RemoveDeleteables();
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true, false, true})) << "RemoveDeleteables";

    // the deletion of the window, and the release
    told.clear();
    sel.Add(f.Track(2, 1));
    EXPECT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << "DeleteSelection";
    sel.Add(f.Immo(4, 0));
    f.core.Unload();
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true})) << "the release";
}

TEST_F(SelectionTest, AHookIsToldNothingByTheDestructor)
{
    int told = 0;
    auto good = f.Good(1);
    {
        CSelection own;
        own.OnEmptinessChanged([&told](bool) { ++told; });
        own.Add(good);
        EXPECT_EQ(told, 1);
    }
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(good->Selected());
}

TEST_F(SelectionTest, RemoveDeleteablesKeepsWhatIsNotDeleteable)
{
    // an entry whose object no longer answers deleteable (here: its flag was
    // cleared behind the selection's back) stays, counted as before
    auto t1 = f.Track(1, 1);
    auto good = f.Good(0);
    sel.Add(t1);
    sel.Add(good);
    good->SetSelected(false);
    sel.RemoveDeleteables();
    EXPECT_EQ(InOrder(), (std::vector<std::shared_ptr<IPaint>>{good}));
    EXPECT_EQ(CountsNow(), (Counts{1, 0, 0, 1, 0}));
}

TEST_F(SelectionTest, TheBoxOfADraggedSelectionEqualsTheBoxAfterTheMove)
{
    const CBox empty = sel.BoundingBox(PlanOffset{});
    EXPECT_EQ(empty.West(), 3e38f);
    EXPECT_EQ(empty.East(), -3e38f);
    EXPECT_EQ(empty.Bottom(), 3e38f);

    sel.Add(f.Track(1, 2));
    sel.Add(f.Immo(4, 0));
    sel.Add(f.Good(0));
    const double dx = 250.5, dy = -120.25;

    const CBox during = sel.BoundingBox(PlanOffset{dx, dy});
    sel.Move(dx, dy, 0);
    const CBox after = sel.BoundingBox(PlanOffset{});

    EXPECT_FLOAT_EQ(during.West(), after.West());
    EXPECT_FLOAT_EQ(during.East(), after.East());
    EXPECT_FLOAT_EQ(during.South(), after.South());
    EXPECT_FLOAT_EQ(during.North(), after.North());
    EXPECT_FLOAT_EQ(during.Bottom(), after.Bottom());
    EXPECT_FLOAT_EQ(during.Top(), after.Top());
    // the house stands north-west, the track's end east, the good south, the house highest
    EXPECT_FLOAT_EQ(after.West(), static_cast<float>(-400 + dx));
    EXPECT_FLOAT_EQ(after.East(), static_cast<float>(2000 + dx));
    EXPECT_FLOAT_EQ(after.South(), static_cast<float>(-500 + dy));
    EXPECT_FLOAT_EQ(after.North(), static_cast<float>(200 + dy));
    EXPECT_FLOAT_EQ(after.Top(), 50.0f);
    EXPECT_FLOAT_EQ(after.Bottom(), 0.0f);
}

TEST_F(SelectionTest, RotatingTurnsEverySelectedObjectAboutTheCentre)
{
    auto haus = f.Immo(4, 0);
    auto good = f.Good(1);
    sel.Add(haus);
    sel.Add(good);
    sel.Rotate(90, 100, 100);
    // (-400, 200) and (300, -500) a quarter turn counter-clockwise about (100, 100)
    EXPECT_NEAR(haus->DreiBein().Pos().X, 0, 1e-9);
    EXPECT_NEAR(haus->DreiBein().Pos().Y, -400, 1e-9);
    EXPECT_NEAR(good->DreiBein().Pos().X, 700, 1e-9);
    EXPECT_NEAR(good->DreiBein().Pos().Y, 300, 1e-9);
    EXPECT_NEAR(f.Good(0)->DreiBein().Pos().X, 100, 1e-9);  // not selected
}

TEST_F(SelectionTest, DrawsTrackObjectCollectionsDottedAndRestoresThePen)
{
    Options().SetImmoColor(1, PackRgb(200, 0, 0));
    Options().SetImmoColor(4, PackRgb(0, 200, 0));
    Options().SetTrackColor(1, PackRgb(0, 0, 200));
    Options().SetGoodsColor(PackRgb(90, 90, 0));
    RecordingSurface pic;
    pic.SetPlanScale(-3000, -3000, 6000, 6000);
    PlanPen pen;
    pen.color = PackRgb(1, 2, 3);
    pen.width = 2;
    pen.style = LineStyle::Dotted;
    pen.mode = DrawMode::NotXorPen;
    pic.SetPen(pen);

    // an empty selection draws nothing and leaves the line style solid
    sel.Paint(pic, PlanOffset{});
    EXPECT_TRUE(pic.primitives.empty());
    EXPECT_EQ(pic.DrawStyle(), LineStyle::Solid);
    pic.SetDrawStyle(LineStyle::Dotted);

    sel.Add(f.Immo(1, 0));
    sel.Add(f.Track(1, 1));
    sel.Add(f.Immo(4, 0));
    sel.Add(f.Good(0));
    sel.Paint(pic, PlanOffset{});

    // immovable marks are circles, the track a line, the good a box
    const auto circles = pic.OfKind(RecordingSurface::Kind::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].pen.style, LineStyle::Dotted);
    EXPECT_EQ(circles[0].pen.color, PackRgb(200, 0, 0));
    EXPECT_EQ(circles[1].pen.style, LineStyle::Solid);
    EXPECT_EQ(circles[1].pen.color, PackRgb(0, 200, 0));
    const auto lines = pic.OfKind(RecordingSurface::Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.style, LineStyle::Solid);
    EXPECT_EQ(lines[0].pen.color, PackRgb(0, 0, 200));
    const auto boxes = pic.OfKind(RecordingSurface::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].pen.color, PackRgb(90, 90, 0));
    for (const auto& p : pic.primitives) {
        EXPECT_EQ(p.pen.width, 3) << p;
        EXPECT_EQ(p.pen.mode, DrawMode::NotXorPen) << p;
    }
    EXPECT_EQ(pic.ForeColor(), PackRgb(1, 2, 3));
    EXPECT_EQ(pic.DrawWidth(), 2);
    EXPECT_EQ(pic.DrawStyle(), LineStyle::Solid);
    EXPECT_EQ(pic.GetDrawMode(), DrawMode::NotXorPen);
}

TEST(SelectionWithoutLayout, ANodeThatDoesNotDrawIsNoSelectableObject)
{
    EXPECT_EQ(AsPaint(std::make_shared<CNodeUnknown>()), nullptr);
    EXPECT_EQ(AsPaint(nullptr), nullptr);
    EXPECT_NE(AsPaint(std::make_shared<CNodeGood>()), nullptr);
    CSelection sel;
    sel.Add(nullptr);
    EXPECT_EQ(sel.Count(), 0);
    // the selection lets go of its objects' flags when it goes
    auto good = std::make_shared<CNodeGood>();
    {
        CSelection scoped;
        scoped.Add(good);
        EXPECT_TRUE(good->Selected());
    }
    EXPECT_FALSE(good->Selected());
}

// The time of adding and removing many objects is measured by
// tavrik-selectionbench; here only what they leave behind counts.
TEST(SelectionWithoutLayout, ObjectsKeepTheirOrderThroughRemovals)
{
    constexpr int kCount = 1000;
    std::vector<std::shared_ptr<CNodeGood>> goods;
    goods.reserve(kCount);
    for (int i = 0; i < kCount; ++i) goods.push_back(std::make_shared<CNodeGood>());
    CSelection sel;
    for (const auto& g : goods) sel.Add(g);
    for (int i = 0; i < kCount; i += 2) sel.Remove(goods[static_cast<std::size_t>(i)]);
    EXPECT_EQ(sel.Count(), kCount / 2);
    EXPECT_EQ(sel.CountGoods(), kCount / 2);
    int expected = 1;
    bool inOrder = true;
    for (const auto& p : sel) {
        inOrder = inOrder && p == goods[static_cast<std::size_t>(expected)];
        expected += 2;
    }
    EXPECT_TRUE(inOrder);
    sel.Clear();
    EXPECT_FALSE(goods[1]->Selected());
}
