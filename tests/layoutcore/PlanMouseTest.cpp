// The mouse tools on the plan, driven with plan points as the plan widget
// hands them over: the select tool's clicks and bands with the keys held,
// the collector groups, the consider modes and hidden categories, selecting
// everything, the move tool, the popup menu and the rotation-centre marker.
#include "layoutcore/FormAnlageCore.h"
#include "model/Options.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <tuple>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string Track(int id, double x, double y)
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\">" + FrameXml(x, y) +
           "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"1000\"/></Gleis>";
}

std::string Pair(int system, int track)
{
    return "<Gleis gleisID=\"" + std::to_string(track) + "\" gleissystemID=\"" + std::to_string(system) + "\"/>";
}

// A layout of 8000 × 6000 cm around the origin (10 cm a pixel on the test
// picture of 800 × 600), every track 1000 cm long going east:
//   system 1: track 1 (-3500, 2500) and 2 (-2000, 2500) of the building's
//             collectors 5 and 6, track 3 (0, 2500) free, joined to track 2
//   system 2: track 1 (-2000, 1000) free, track 2 (-3500, 1000) of collector 5
//   system 3: track 1 (0, 1000) free
//   system 4: track 1 (2000, -1000) of collector 6
//   collection 1: the building "B" at (2000, 0), collector 5, and a moving
//                 part with collector 6
//   collection 4: a house "H" at (-3000, -2000); goods: "G" at (0, -2000)
// Collector 5 also names a track system and a track that do not exist.
const std::string kLayout =
    "<Anlage><Schandlaft extX=\"8000\" extY=\"6000\" posX=\"-4000\" posY=\"-3000\" dichte=\"1\"/>"
    "<Gleissystem GleissystemID=\"1\">" +
    Track(1, -3500, 2500) + Track(2, -2000, 2500) + Track(3, 0, 2500) +
    "<Gleisverbindung GleisID1=\"2\" Anschluss1=\"Ende\" GleisID2=\"3\" Anschluss2=\"Anfang\"/></Gleissystem>"
    "<Gleissystem GleissystemID=\"2\">" +
    Track(1, -2000, 1000) + Track(2, -3500, 1000) + "</Gleissystem><Gleissystem GleissystemID=\"3\">" +
    Track(1, 0, 1000) + "</Gleissystem><Gleissystem GleissystemID=\"4\">" + Track(1, 2000, -1000) +
    "</Gleissystem><Kollektoren><Kollektor id=\"5\">" + Pair(1, 1) + Pair(2, 2) + Pair(9, 1) + Pair(1, 99) +
    "</Kollektor><Kollektor id=\"6\">" + Pair(1, 2) + Pair(4, 1) +
    "</Kollektor></Kollektoren>"
    "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile gsbname=\"\\B.gsb\" kollektorID=\"5\">"
    "<BeweglichesTeil kollektorID=\"6\"/>" +
    FrameXml(2000, 0) + "</Immobile></Gebaeudesammlung><Gebaeudesammlung GebaudesammlungID=\"4\">" +
    "<Immobile gsbname=\"\\H.gsb\">" + FrameXml(-3000, -2000) + "</Immobile></Gebaeudesammlung><Goods><Good>" +
    FrameXml(0, -2000) + "</Good></Goods></Anlage>";

// The point on each object where a click hits it (the middle of a track).
struct Place {
    const char* name;
    double x, y;
};
constexpr Place kPlaces[] = {{"1/1", -3000, 2500}, {"1/2", -1500, 2500}, {"1/3", 500, 2500},
                             {"2/1", -1500, 1000}, {"2/2", -3000, 1000}, {"3/1", 500, 1000},
                             {"4/1", 2500, -1000}, {"B", 2000, 0},       {"H", -3000, -2000},
                             {"G", 0, -2000}};

Place At(const std::string& name)
{
    for (const Place& p : kPlaces)
        if (name == p.name) return p;
    ADD_FAILURE() << "no place " << name;
    return {"", 0, 0};
}

using Names = std::set<std::string>;

class PlanMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Options();
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        // the opening links every collector's tracks to it
        for (auto [system, track, kollektor] : {std::tuple{1, 1, 5}, {2, 2, 5}, {1, 2, 6}, {4, 1, 6}})
            f.Track(system, track)->SetKollektor(kollektor);
        objects_ = {{"1/1", f.Track(1, 1)}, {"1/2", f.Track(1, 2)}, {"1/3", f.Track(1, 3)},
                    {"2/1", f.Track(2, 1)}, {"2/2", f.Track(2, 2)}, {"3/1", f.Track(3, 1)},
                    {"4/1", f.Track(4, 1)}, {"B", f.Immo(1, 0)},    {"H", f.Immo(4, 0)},
                    {"G", f.Good(0)}};
        for (const auto& [name, obj] : objects_) ASSERT_TRUE(obj) << name;
        ASSERT_TRUE(plan.Open());
        ASSERT_EQ(plan.picture.PixelWidth(), 800);
    }
    void TearDown() override { Options() = saved_; }

    Names Selected() const
    {
        Names out;
        for (const auto& [name, obj] : objects_)
            if (obj->Selected()) out.insert(name);
        return out;
    }
    void Preselect(const Names& names)
    {
        f.core.Selection().Clear();
        for (const std::string& n : names) f.core.Selection().Add(objects_.at(n));
    }
    std::shared_ptr<IPaint> Obj(const std::string& name) const { return objects_.at(name); }
    // Where the picture's selected tracks (1000 cm lines of width 3) drawn
    // in `mode` start.
    std::vector<RecordingSurface::Pt> SelectedTrackStarts(DrawMode mode)
    {
        std::vector<RecordingSurface::Pt> starts;
        for (const auto& line : plan.picture.OfKind(RecordingSurface::Kind::Line))
            if (line.pen.width == 3 && line.pen.mode == mode && line.points[1].x - line.points[0].x == 1000)
                starts.push_back(line.points[0]);
        return starts;
    }

    void Press(double x, double y, std::int32_t button = kLeftButton, std::int16_t shift = 0)
    {
        f.core.Mouse().Press({x, y, button, shift, true});
    }
    void MoveTo(double x, double y, std::int32_t buttons = kLeftButton) { f.core.Mouse().Move({x, y, buttons, 0, true}); }
    void Release(double x, double y, std::int32_t button = kLeftButton, std::int16_t shift = 0)
    {
        f.core.Mouse().Release({x, y, button, shift, true});
    }
    void Click(double x, double y, std::int16_t shift = 0)
    {
        Press(x, y, kLeftButton, shift);
        Release(x, y, kLeftButton, shift);
    }
    void Band(double x1, double y1, double x2, double y2, std::int16_t shift = 0)
    {
        Press(x1, y1, kLeftButton, shift);
        MoveTo(x2, y2);
        Release(x2, y2, kLeftButton, shift);
    }
    // A pass in `mode` over the whole layout.
    void PassEverywhere(std::int16_t shift, ConsiderMode mode)
    {
        f.core.Tools().SelectInRect(CRect{-4000, 3000, 4000, -3000}, mode, shift);
    }

    COptions saved_;
    CoreFixture f;
    PlanTestView plan{f.core};
    std::map<std::string, std::shared_ptr<IPaint>> objects_;
};

// --- the select tool ------------------------------------------------------------------------

TEST_F(PlanMouse, ClicksAndBandsFollowTheKeysHeld)
{
    // free objects only: the collector groups have a test of their own
    struct Case {
        const char* what;
        Names before;
        std::int16_t shift;
        double x1, y1, x2, y2;  // a click when both points are equal
        Names after;
    };
    const Place t = At("1/3");
    const Case cases[] = {
        {"no key replaces", {"2/1", "H"}, 0, t.x, t.y, t.x, t.y, {"1/3"}},
        {"Shift adds", {"2/1"}, kShiftKey, t.x, t.y, t.x, t.y, {"2/1", "1/3"}},
        {"Alt adds like Shift", {"2/1"}, kAltKey, t.x, t.y, t.x, t.y, {"2/1", "1/3"}},
        {"Ctrl deselects a selected one", {"2/1", "1/3"}, kCtrlKey, t.x, t.y, t.x, t.y, {"2/1"}},
        {"Ctrl selects an unselected one", {"2/1"}, kCtrlKey, t.x, t.y, t.x, t.y, {"2/1", "1/3"}},
        {"a click on empty plan empties the selection", {"1/3", "H"}, 0, 500, 2000, 500, 2000, {}},
        {"Shift on empty plan keeps it", {"1/3"}, kShiftKey, 500, 2000, 500, 2000, {"1/3"}},
        {"a click 1 px beside a track hits it", {}, 0, t.x, t.y + 10, t.x, t.y + 10, {"1/3"}},
        {"a click 3 px beside misses it", {"1/3"}, 0, t.x, t.y + 30, t.x, t.y + 30, {}},
        {"a band in any direction", {"1/3"}, 0, 100, -1500, -3500, -2500, {"H", "G"}},
        {"a zero-height band is not widened", {}, 0, -100, 2510, 1100, 2510, {}},
        {"a zero-height band on the track", {}, 0, -100, 2500, 1100, 2500, {"1/3"}},
        {"Ctrl toggles each object of a band", {"1/3"}, kCtrlKey, -3600, 2600, 1100, 900, {"2/1", "3/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preselect(c.before);
        if (c.x1 == c.x2 && c.y1 == c.y2)
            Click(c.x1, c.y1, c.shift);
        else
            Band(c.x1, c.y1, c.x2, c.y2, c.shift);
        // the band of the Ctrl case also covers the collector tracks: leave them out here
        Names got = Selected();
        for (const char* grouped : {"1/1", "1/2", "2/2", "4/1", "B"}) got.erase(grouped);
        EXPECT_EQ(got, c.after);
        EXPECT_FALSE(f.core.Mouse().Select().Band());
        EXPECT_FALSE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::RubberBand));
    }
}

TEST_F(PlanMouse, TheBandIsAnInvertingGreyBoxThatComesBackAfterARedraw)
{
    plan.picture.Reset();
    Press(-1500, 1200);
    MoveTo(1000, -1000);
    ASSERT_TRUE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::RubberBand));
    ASSERT_TRUE(f.core.Mouse().Select().Band());
    // the press point stays the band's left and top edge
    EXPECT_EQ(f.core.Mouse().Select().Band()->Left, -1500);
    EXPECT_EQ(f.core.Mouse().Select().Band()->Top, 1200);
    EXPECT_EQ(f.core.Mouse().Select().Band()->Right, 1000);
    EXPECT_EQ(f.core.Mouse().Select().Band()->Bottom, -1000);
    const auto& prims = plan.picture.primitives;
    const auto boxes = std::count_if(prims.begin(), prims.end(), [](const RecordingSurface::Primitive& p) {
        return p.kind == RecordingSurface::Kind::Box;
    });
    EXPECT_EQ(boxes, 3);  // drawn at the press, erased and drawn again at the move
    EXPECT_EQ(prims.back().pen.color, PackRgb(128, 128, 128));
    EXPECT_EQ(prims.back().pen.mode, DrawMode::XorPen);
    EXPECT_EQ(prims.back().pen.fill, FillStyle::Transparent);

    // a redraw while the band is out (the resize timer) shows it again
    f.core.DrawAll();
    EXPECT_TRUE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::RubberBand));
    EXPECT_EQ(prims.back().kind, RecordingSurface::Kind::Box);
    Release(1000, -1000);
    EXPECT_FALSE(f.core.Mouse().Select().Band());
    EXPECT_EQ(Selected(), (Names{"2/1", "3/1"}));
}

// --- collector groups ----------------------------------------------------------------------

TEST_F(PlanMouse, ACollectorGroupFollowsTheFirstDecisionForAnyOfItsMembers)
{
    const Names group = {"1/1", "1/2", "2/2", "4/1", "B"};
    struct Case {
        const char* what;
        Names before;
        std::int16_t shift;
        std::vector<std::string> hit;  // one click on one, a band over two
        Names after;
    };
    const Case cases[] = {
        {"one track selects both collectors' tracks and the building", {}, 0, {"1/1"}, group},
        {"so does the moving part's track", {}, 0, {"1/2"}, group},
        {"so does the building", {"H"}, 0, {"B"}, group},
        {"Ctrl on a selected member deselects the group", group, kCtrlKey, {"1/2"}, {}},
        {"Ctrl on an unselected member selects it", {"H"}, kCtrlKey, {"2/2"}, {"H", "1/1", "1/2", "2/2", "4/1", "B"}},
        // 1/1 is hit first and deselected; 2/2 is toggled on afterwards, but
        // the group keeps the first decision
        {"the first decision of a pass wins", {"1/1"}, kCtrlKey, {"1/1", "2/2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preselect(c.before);
        if (c.hit.size() == 1) {
            const Place p = At(c.hit[0]);
            Click(p.x, p.y, c.shift);
        } else {
            const Place a = At(c.hit[0]), b = At(c.hit[1]);
            Band(a.x - 20, a.y + 20, b.x + 20, b.y - 20, c.shift);
        }
        EXPECT_EQ(Selected(), c.after);
    }
    // the pairs naming system 9 and track 99 were passed over without a word
    EXPECT_TRUE(f.platform.messages.shown.empty());

    // a member in a hidden category (system 4) is reached by the pass; the
    // redraw after a click then deselects it with its category
    Options().SetTrackVisible(4, false);
    f.core.DrawAll();
    Preselect({});
    f.core.Tools().SelectInRect(CRect{-3010, 2510, -2990, 2490}, ConsiderMode::Shown, 0);
    EXPECT_EQ(Selected(), group);
    f.core.DrawAll();
    EXPECT_FALSE(Obj("4/1")->Selected());
}

TEST_F(PlanMouse, MissingCollectorsAndTracksArePassedOver)
{
    f.core.Selection().Clear();
    CSelectionPass pass(f.core, CRect{0, 0, 0, 0}, ConsiderMode::Shown, 0);
    pass.MarkKollektor(77, true);  // registered nowhere
    pass.MarkKollektor(5, true);
    pass.MarkKollektor(5, false);  // the first mark stays
    EXPECT_TRUE(pass.IsKollektorMarked(5));
    EXPECT_FALSE(pass.IsKollektorMarked(6));
    pass.ApplyKollektorMarks();
    EXPECT_EQ(Selected(), (Names{"1/1", "2/2", "B"}));
    EXPECT_FALSE(pass.HasMarks());
    pass.SetGleisSelection(9, 1, true);
    pass.SetGleisSelection(1, 99, true);
    pass.SetKollektorImmoSelection(77, true);
    pass.SetKollektorImmoSelection(6, false);  // the building carries 6 too
    EXPECT_EQ(Selected(), (Names{"1/1", "2/2"}));
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

// --- modes, hidden categories, selecting everything ------------------------------------------------

TEST_F(PlanMouse, HiddenCategoriesTakePartOnlyInModeOne)
{
    COptions& o = Options();
    o.SetTrackVisible(3, false);
    o.SetImmoVisible(4, false);
    o.SetGoodsVisible(false);
    f.core.DrawAll();  // hides them: inactive and deselected
    const Names hidden = {"3/1", "H", "G"};
    struct Case {
        ConsiderMode mode;
        std::int16_t shift;
        Names before;
        Names hiddenAfter;
    };
    constexpr ConsiderMode shown = ConsiderMode::Shown, all = ConsiderMode::All,
                           anywhere = ConsiderMode::ActiveAnywhere;
    const Case cases[] = {
        {shown, 0, hidden, hidden}, {anywhere, 0, hidden, hidden}, {shown, 0, {}, {}},
        {anywhere, kCtrlKey, {}, {}}, {all, 0, {}, hidden},        {all, 0, {"G"}, hidden},
        {all, kCtrlKey, {"G"}, {"3/1", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " shift " << c.shift);
        Preselect(c.before);
        PassEverywhere(c.shift, c.mode);
        Names got;
        for (const std::string& n : hidden)
            if (Obj(n)->Selected()) got.insert(n);
        EXPECT_EQ(got, c.hiddenAfter);
    }
}

TEST_F(PlanMouse, SelectingEverythingAndInvertingReachObjectsOutsideTheView)
{
    // zoomed in on the north-west corner: most objects lie outside the view
    f.core.Viewport().SelectZoomEntry(3);
    ASSERT_EQ(f.core.Viewport().Zoom(), 2.0f);
    f.core.Viewport().SetView(f.core.Viewport().Zoom(), -2000, 1500);
    ASSERT_FALSE(Obj("G")->OnPlan());
    Preselect({"1/3", "H"});
    f.core.Tools().SelectEverything(2);  // "Umkehren"
    EXPECT_EQ(Selected(), (Names{"1/1", "1/2", "2/1", "2/2", "3/1", "4/1", "B", "G"}));
    f.core.Tools().SelectEverything(0);  // "Alles auswählen"
    EXPECT_EQ(Selected().size(), std::size(kPlaces));
    EXPECT_FALSE(f.core.Mouse().Select().Band());
    ASSERT_FALSE(plan.cursor.empty());
    EXPECT_FALSE(plan.cursor.back());
}

// --- the move tool -------------------------------------------------------------------------

TEST_F(PlanMouse, TheMoveToolMovesTheSelectionByTheDragAndCutsItsBorder)
{
    auto t3 = f.Track(1, 3);
    auto t2 = f.Track(1, 2);
    ASSERT_EQ(t2->Verbindung(2), 3);
    Preselect({"1/3"});
    f.core.Tools().UseMoveTool();
    Press(500, 2500);
    MoveTo(600, 2400);
    EXPECT_TRUE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::DragPreview));
    // the selection is drawn shifted only by the preview: a redraw now
    // shows it at home, and the preview comes back
    plan.picture.Reset();
    f.core.DrawAll();
    EXPECT_TRUE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::DragPreview));
    using Pt = RecordingSurface::Pt;
    EXPECT_EQ(SelectedTrackStarts(DrawMode::Copy), (std::vector<Pt>{{0, 2500}}));
    EXPECT_EQ(SelectedTrackStarts(DrawMode::NotXorPen), (std::vector<Pt>{{100, 2400}}));
    plan.picture.Reset();
    Release(800, 2000);
    EXPECT_FALSE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::DragPreview));
    EXPECT_EQ(t3->DreiBein().Pos().X, 300);
    EXPECT_EQ(t3->DreiBein().Pos().Y, 2000);
    EXPECT_EQ(t2->Verbindung(2), 0);
    EXPECT_EQ(t3->Verbindung(1), 0);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.core.Caption().back(), '*');
    // the preview erased where it was, the plan drawn with the track moved
    // once, and no drag left over
    EXPECT_EQ(SelectedTrackStarts(DrawMode::NotXorPen), (std::vector<Pt>{{100, 2400}}));
    EXPECT_EQ(SelectedTrackStarts(DrawMode::Copy), (std::vector<Pt>{{300, 2000}}));
    plan.picture.Reset();
    f.core.DrawAll();
    EXPECT_EQ(SelectedTrackStarts(DrawMode::Copy), (std::vector<Pt>{{300, 2000}}));
    EXPECT_TRUE(SelectedTrackStarts(DrawMode::NotXorPen).empty());
    EXPECT_EQ(f.core.Mouse().Mover().StartX(), 0);
    EXPECT_EQ(f.core.Mouse().Mover().StartY(), 0);
    EXPECT_EQ(Selected(), (Names{"1/3"}));
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(PlanMouse, AClickInTheMoveToolMovesByNothingButStillMarksAndCuts)
{
    Preselect({"1/3"});
    f.core.Tools().UseMoveTool();
    f.core.Mouse().Mover().SetDragDistance(40, 40);
    Press(500, 2500);
    MoveTo(520, 2490);  // within the drag distance: no preview
    EXPECT_FALSE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::DragPreview));
    Release(530, 2480);
    EXPECT_EQ(f.Track(1, 3)->DreiBein().Pos().X, 0);
    EXPECT_EQ(f.Track(1, 3)->DreiBein().Pos().Y, 2500);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.Track(1, 2)->Verbindung(2), 0);
}

TEST_F(PlanMouse, AMoveOutOfTheLayoutAsksFirst)
{
    struct Case {
        const char* what;
        double dy;
        std::deque<bool> answers;
        int questions;
        double y;
    };
    const Case cases[] = {
        {"onto the north edge: inside", 500, {}, 0, 3000},
        {"beyond it, No", 600, {false}, 1, 2500},
        {"beyond it, Yes", 600, {true}, 1, 3100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t3 = f.Track(1, 3);
        t3->Move(0, 2500 - t3->DreiBein().Pos().Y, 0);
        f.core.Changed(false);
        f.platform.messages.shown.clear();
        f.platform.messages.answers = c.answers;
        Preselect({"1/3"});
        f.core.Tools().UseMoveTool();
        Press(500, 2500);
        MoveTo(500, 2500 + c.dy);
        Release(500, 2500 + c.dy);
        EXPECT_EQ(static_cast<int>(f.platform.messages.shown.size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(f.platform.messages.shown[0].text,
                      "Achtung:\r\n\r\nTeile der Auswahl befinden sich nach dem Verschieben außerhalb der Anlage!\r\n\r\n"
                      "Möchten Sie die ausgewählten Objekte trotzdem verschieben?\r\n(Die Auswahl bleibt auf jeden "
                      "Fall erhalten.)");
        }
        EXPECT_EQ(t3->DreiBein().Pos().Y, c.y);
        EXPECT_EQ(f.core.IsChanged(), c.y != 2500);
        EXPECT_EQ(Selected(), (Names{"1/3"}));
    }
}

TEST_F(PlanMouse, OtherButtonsAndTheDockToolChangeNothing)
{
    Preselect({"1/3"});
    f.core.Tools().UseMoveTool();
    Press(500, 2500, kMiddleButton);
    MoveTo(900, 2000, kMiddleButton);
    Release(900, 2000, kMiddleButton);
    // a release without a left press in the move tool
    Release(900, 2000, kLeftButton);
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(f.Track(1, 3)->DreiBein().Pos().X, 0);

    // with nothing selected a drag (the tool stays after "Alles auswählen"
    // found nothing) asks nothing and marks nothing
    Preselect({});
    Press(500, 2500);
    MoveTo(500, 9000);
    Release(500, 9000);
    EXPECT_TRUE(f.platform.messages.shown.empty());
    EXPECT_FALSE(f.core.IsChanged());

    Preselect({"1/3"});
    f.core.Tools().SetTool(MouseTool::Dock);
    Click(At("H").x, At("H").y);
    EXPECT_EQ(Selected(), (Names{"1/3"}));
    EXPECT_FALSE(f.core.IsChanged());

    // changing the tool ends no drag under way
    f.core.Tools().UseSelectTool();
    Press(-3500, 3000);
    f.core.Tools().UseMoveTool();
    MoveTo(3000, 1500);
    Release(3000, 1500);
    EXPECT_EQ(Selected(), (Names{"1/1", "1/2", "1/3", "2/2", "4/1", "B"}));
    EXPECT_FALSE(f.core.IsChanged());
}

// --- the popup menu and the marker ------------------------------------------------------------------

TEST_F(PlanMouse, TheRightButtonSetsThePopupPointAndThePopupEnablesItsEntries)
{
    EXPECT_TRUE(f.core.Mouse().Press({1234, -567, kRightButton, 0, true}).showPopup);
    EXPECT_EQ(f.core.Tools().PopupX(), 1234);
    EXPECT_EQ(f.core.Tools().PopupY(), -567);
    EXPECT_FALSE(f.core.Mouse().Press({1, 2, kRightButton, 0, false}).showPopup);  // beside the plan

    struct Case {
        int zoomEntry;  // -1: the last
        bool markerShown;
        PopupEnabling expected;
    };
    // zoom list 0.2, 0.5, 1, 2, ...
    const Case cases[] = {
        {2, false, {false, true, true, false}},
        {3, true, {true, true, true, true}},
        {-1, false, {true, false, true, false}},
        {0, false, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoomEntry);
        f.core.Viewport().SelectZoomEntry(c.zoomEntry >= 0 ? c.zoomEntry : f.core.Viewport().Zooms().LastIndex());
        if (c.markerShown)
            f.core.Tools().PopupRotShow();
        else
            f.core.Tools().PopupRotHide();
        EXPECT_EQ(f.core.Tools().PopupEntries(), c.expected);
    }

    // "Zoom In" at the popup point, "Zentrieren" there, "Zoom Out"
    f.core.Viewport().SelectZoomEntry(2);
    f.core.Tools().SetPopupPoint(-2000, 1500);
    f.core.Tools().PopupZoomIn();
    EXPECT_EQ(f.core.Viewport().Zoom(), 2.0f);
    EXPECT_EQ(f.core.Viewport().CenterX(), -2000);
    EXPECT_EQ(f.core.Viewport().CenterY(), 1500);
    f.core.Tools().SetPopupPoint(0, f.core.Tools().PopupY());
    f.core.Tools().PopupCenter();
    EXPECT_EQ(f.core.Viewport().CenterX(), 0);
    f.core.Tools().PopupZoomOut();
    EXPECT_EQ(f.core.Viewport().Zoom(), 1.0f);
}

TEST_F(PlanMouse, ShowingTheRotationCentreCentresTheViewOnlyWhenItIsOutside)
{
    f.core.Viewport().SelectZoomEntry(3);
    f.core.Viewport().SetView(f.core.Viewport().Zoom(), -2000, 1500);  // view: x -4000…0, y 0…3000
    struct Case {
        double x, y;
        bool centred;
    };
    const Case cases[] = {{-1000, 1000, false}, {0, 0, false}, {-4000, 3000, false}, {1000, 1000, true},
                          {-1000, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        f.core.Viewport().SetView(f.core.Viewport().Zoom(), -2000, 1500);
        f.core.SetRotCenter(c.x, c.y);
        f.core.Tools().PopupRotHide();
        f.core.Tools().PopupRotShow();
        EXPECT_TRUE(f.core.Painter().RotMarker().visible);
        EXPECT_EQ(f.core.Viewport().CenterX() != -2000 || f.core.Viewport().CenterY() != 1500, c.centred);
        if (c.centred) {
            EXPECT_TRUE(f.core.Tools().InView(c.x, c.y));
        }
    }
}

TEST_F(PlanMouse, PlacingTheRotationCentreTakesTheNextClickAndEscOrElsewhereCancels)
{
    f.core.SetRotCenter(100, 200);
    f.core.Tools().PopupRotShow();
    struct Case {
        const char* what;
        int action;  // 0 click on the plan, 1 Esc, 2 click beside the plan, 3 right click on the plan
        double x, y;
        bool set;
    };
    const Case cases[] = {
        {"a left click on the plan sets it", 0, -700, 900, true},
        {"Esc keeps the centre", 1, 0, 0, false},
        {"a click elsewhere keeps it", 2, 0, 0, false},
        {"so does a right click", 3, 50, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double oldX = f.core.Tools().RotCenterX(), oldY = f.core.Tools().RotCenterY();
        f.core.Tools().SetPopupPoint(1500, -1500);
        f.core.Tools().PopupRotSet();
        EXPECT_FALSE(f.core.Painter().RotMarker().visible);
        EXPECT_EQ(f.core.Painter().RotMarker().x, 1500);
        EXPECT_EQ(f.core.Mouse().Pointer(), PlanPointer::RotMarker);
        // no tool acts while the marker is placed
        Preselect({});
        switch (c.action) {
        case 0: Click(c.x, c.y); break;
        case 1: EXPECT_TRUE(f.core.Mouse().Escape()); break;
        case 2: f.core.Mouse().Press({c.x, c.y, kLeftButton, 0, false}); break;
        case 3: EXPECT_FALSE(f.core.Mouse().Press({c.x, c.y, kRightButton, 0, true}).showPopup); break;
        }
        EXPECT_FALSE(f.core.Mouse().Marker().Active());
        EXPECT_EQ(f.core.Tools().RotCenterX(), c.set ? c.x : oldX);
        EXPECT_EQ(f.core.Tools().RotCenterY(), c.set ? c.y : oldY);
        EXPECT_EQ(f.core.Painter().RotMarker().x, f.core.Tools().RotCenterX());
        EXPECT_TRUE(f.core.Painter().RotMarker().visible);
        EXPECT_EQ(Selected(), Names{});
        EXPECT_EQ(f.core.Mouse().Pointer(), PlanPointer::Arrow);
    }
    EXPECT_FALSE(f.core.Mouse().Escape());  // nothing to end
}

TEST_F(PlanMouse, TheMarkerIsDraggedOntoThePlan)
{
    f.core.SetRotCenter(100, 200);
    f.core.Tools().PopupRotShow();
    const auto drag = [this](bool dropOnPlan) {
        EXPECT_FALSE(f.core.Mouse().MarkerPress({100, 200, kLeftButton, 0, true}).showPopup);
        EXPECT_FALSE(f.core.Painter().RotMarker().visible);
        f.core.Mouse().Move({-500, 500, kLeftButton, 0, true});
        EXPECT_FALSE(f.core.Painter().RotMarker().visible);
        EXPECT_EQ(f.core.Mouse().Pointer(), PlanPointer::RotMarker);
        EXPECT_FALSE(f.core.Painter().CoordText().empty());
        f.core.Mouse().Move({-5000, 500, kLeftButton, 0, false});  // off the plan
        EXPECT_TRUE(f.core.Painter().RotMarker().visible);
        EXPECT_EQ(f.core.Painter().RotMarker().x, f.core.Tools().RotCenterX());
        EXPECT_EQ(f.core.Mouse().Pointer(), PlanPointer::NoDrop);
        EXPECT_TRUE(f.core.Painter().CoordText().empty());
        f.core.Mouse().Move({-600, 700, kLeftButton, 0, true});
        f.core.Mouse().Release({-600, 700, kLeftButton, 0, dropOnPlan});
    };
    drag(false);
    EXPECT_EQ(f.core.Tools().RotCenterX(), 100);
    EXPECT_EQ(f.core.Tools().RotCenterY(), 200);
    EXPECT_TRUE(f.core.Painter().RotMarker().visible);
    drag(true);
    EXPECT_EQ(f.core.Tools().RotCenterX(), -600);
    EXPECT_EQ(f.core.Tools().RotCenterY(), 700);
    EXPECT_TRUE(f.core.Painter().RotMarker().visible);
    EXPECT_FALSE(f.core.Mouse().Marker().Active());
    EXPECT_EQ(Selected(), Names{});  // the select tool never saw the drag

    // right on the marker: the popup at the pointer's plan point; moving over it shows it
    EXPECT_TRUE(f.core.Mouse().MarkerPress({-610, 690, kRightButton, 0, true}).showPopup);
    EXPECT_EQ(f.core.Tools().PopupX(), -610);
    EXPECT_EQ(f.core.Tools().PopupY(), 690);
    f.core.Mouse().MarkerMove({-1000, 1000, 0, 0, true});
    EXPECT_EQ(plan.coords.back(), f.core.Painter().CoordText());
    f.core.Mouse().Leave();
    EXPECT_TRUE(f.core.Painter().CoordText().empty());
}

}  // namespace
