// Growing and shrinking a layout through the window's core: the strips that a
// shrink cuts off (their objects confirmed and deleted, their local weather
// points removed), the landscape bitmaps, the landscape values and the shift
// that keeps the layout centred. Every refusal leaves the layout, its bitmaps
// and its extent as they were.

#include "layoutcore/FormAnlageCore.h"
#include "model/XmlIO.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "scenery/Kameras.h"
#include "scenery/LayoutSettings.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tavrik::test {
namespace {

// Answers the resize's questions from a script. Like the window's resize
// dialog it previews the requested strips until it is closed, and it logs
// what the plan showed when the confirmation was asked.
class ScriptedResize final : public IResizeDialogs {
public:
    std::optional<ResizeRequest> request;
    std::deque<bool> confirms;  // used up: "NEIN !"
    std::vector<std::int64_t> selectedAtConfirm;
    std::vector<std::string> log;
    int closes = 0;

    std::optional<ResizeRequest> AskResize(FormAnlageCore& core) override
    {
        if (request) core.ShowShrinkingArea(shown_, request->edges, false);
        return request;
    }
    bool ConfirmShrink(FormAnlageCore& core) override
    {
        selectedAtConfirm.push_back(core.Selection().Count());
        log.push_back(core.ShrinkPreview() == shown_ && closes == 0 ? "confirm over the strips" : "confirm, strips gone");
        if (confirms.empty()) return false;
        const bool answer = confirms.front();
        confirms.pop_front();
        return answer;
    }
    void CloseResizeDialog(FormAnlageCore& core) override
    {
        ++closes;
        log.push_back("close");
        core.ShowShrinkingArea(shown_, EdgeChanges{}, true);
    }

private:
    EdgeChanges shown_{};
};

ResizeRequest Edges(std::int32_t w, std::int32_t n, std::int32_t e, std::int32_t s)
{
    return ResizeRequest{{w, n, e, s}, 0, PackRgb(10, 20, 30)};
}

std::string Track(int id, double x, double y, double length, const std::string& inner = {})
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\">" + FrameXml(x, y) +
           "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"" +
           std::to_string(length) + "\"/>" + inner + "</Gleis>";
}

// 7 × 5 raster points of 100 cm, centred: x from -350 to 350, y from -250 to
// 250. Every kind of positioned node: tracks in the north-west corner, the
// middle and the south-east corner, a collector with its immovable (with a
// moving part), a tree in the north-west corner, a good, a camera, a frame
// element kept as a child, local weather points in the corner and the
// middle, and a weather child of another kind.
struct Layout {
    std::string landscape = R"(extX="7" extY="5" posX="-350" posY="-250" dichte="0.01")";
    std::string track1Inner;
    double cornerY = 240;  // of track 1; the tree lies 20 cm below
    std::string moreTracks;
    std::string tail;
    // also names a texture scale bitmap, as newer layouts do
    bool textureScale = false;

    std::string Xml() const
    {
        return "<Anlage><Schandlaft " + landscape +
               R"( HoehenFile="\gH.bmp" FarbenFile="\gF.bmp" TexturenFile="\gT.bmp" TextureBinFile="\gB.bmp")" +
               (textureScale ? R"( TextureScaleFile="\gS.bmp")" : "") + "/>" +
               R"(<Weather Typ="1"><Local PosX="-300" PosY="200" Regen="0"/><Wolke PosX="-300" PosY="200"/>)"
               R"(<Local PosX="0" PosY="0"/></Weather>)"
               R"(<Gleissystem GleissystemID="1">)" +
               FrameXml(0, 0) + Track(1, -340, cornerY, 5, track1Inner) + Track(2, -100, 0, 200) + Track(3, 300, -200, 10) +
               moreTracks +
               R"(</Gleissystem><Kollektoren><Kollektor id="1">)" + FrameXml(100, 100) +
               R"(<Gleis gleisID="2" gleissystemID="1"/></Kollektor></Kollektoren>)"
               R"(<Gebaeudesammlung GebaudesammlungID="1"><Immobile gsbname="Gleisobjekte\Drehscheibe.gsb" kollektorID="1">)"
               R"(<BeweglichesTeil>)" +
               FrameXml(5, 5) + "</BeweglichesTeil>" + FrameXml(100, 100) + R"(</Immobile><Immobile gsbname="Baum.gsb">)" +
               FrameXml(-320, cornerY - 20) + R"(</Immobile></Gebaeudesammlung><Goods count="1"><Good gsbname="Kiste.gsb">)" +
               FrameXml(50, -50) + R"(</Good></Goods><Kammerasammlung cnt="1"><Kammera name="A">)" +
               FrameXml(0, -100, 500) + R"(</Kammera></Kammerasammlung><Marke>)" + FrameXml(10, 20) + "</Marke>" + tail +
               "</Anlage>";
    }
};

class ResizeLayoutTest : public ::testing::Test {
protected:
    ResizeLayoutTest() { f.core.Files().Bitmaps().SetFileOps(ops); }

    // Writes the layout and its four bitmaps (odd widths: rows with filler),
    // and the texture scale of one value where it names one, into the folder
    // and reads it, as the window opens it.
    void Open(const Layout& layout, std::int32_t width = 7, std::int32_t height = 5)
    {
        BmpShape shape;
        shape.width = width;
        shape.height = height;
        for (const char* kind : {"F", "H", "T", "B"}) WriteFile(dir / (std::string("g") + kind + ".bmp"), MakeBmp(shape));
        if (layout.textureScale) WriteFile(dir / "gS.bmp", UniformBmp(width, height, kScalePixel));
        f.core.SetFilename((dir / "g.anl3").string());
        ASSERT_TRUE(f.core.ReadLayout(layout.Xml()).ok && !f.platform.loadLog.HasError()) << f.platform.loadLog.Text();
        f.core.SetLayoutOpen(true);
        f.core.Files().Bitmaps().Init(dir.Path(), f.core.BitmapFiles());
    }
    std::string Written() const
    {
        std::string bytes;
        EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes));
        return bytes;
    }
    std::string Shown() const { return f.platform.messages.Texts(); }
    std::shared_ptr<CNodeWeather> Weather() const
    {
        return std::dynamic_pointer_cast<CNodeWeather>(f.core.AnlageDoc()->Weather());
    }
    std::vector<std::string> WeatherChildren() const
    {
        std::vector<std::string> out;
        const NodeArrayPtr& children = Weather()->SubNodes();
        for (std::int32_t i = 0; children && i < children->Count(); ++i) {
            const auto* local = dynamic_cast<const CNodeWeatherLocal*>(children->Item(i).get());
            out.push_back(local ? "Local " + std::to_string(static_cast<int>(local->PosX())) + "," +
                                      std::to_string(static_cast<int>(local->PosY()))
                                : children->Item(i)->Name());
        }
        return out;
    }
    std::shared_ptr<CNodeKollektor> Kollektor(int id) const
    {
        const NodePtr* k = f.core.Kollektors().Find(std::to_string(id));
        return k ? std::dynamic_pointer_cast<CNodeKollektor>(*k) : nullptr;
    }
    std::shared_ptr<CNodeKamera> Camera() const
    {
        return std::dynamic_pointer_cast<CNodeKamera>(f.core.Kameras()->Item(0));
    }
    // The frame kept as a child of "Marke".
    std::shared_ptr<CNodeDreibein> KeptFrame() const
    {
        const NodeArrayPtr& top = f.core.AnlageDoc()->DocumentElement()->SubNodes();
        for (std::int32_t i = 0; i < top->Count(); ++i)
            if (top->Item(i)->Name() == "Marke") return std::dynamic_pointer_cast<CNodeDreibein>(top->Item(i)->SubNodes()->Item(0));
        return nullptr;
    }

    FailingFileOps ops;
    TempFolder dir;
    CoreFixture f;
    ScriptedResize dialogs;
};

TEST_F(ResizeLayoutTest, GrowingWestMovesEveryPositionedNodeButMovingPartsAndSystemFrames)
{
    Open(Layout{});
    ASSERT_TRUE(KeptFrame()) << "the kept frame element of the fixture";
    dialogs.request = Edges(200, 0, 0, 0);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
    EXPECT_TRUE(dialogs.selectedAtConfirm.empty()) << "nothing is cut: no confirmation";
    EXPECT_EQ(dialogs.log, std::vector<std::string>{"close"});
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(f.core.IsChanged());

    // the landscape: 200 cm more on the west side, still centred
    EXPECT_EQ(f.core.PosX(), -450);
    EXPECT_EQ(f.core.PosY(), -250);
    EXPECT_EQ(f.core.extX(), 9);
    EXPECT_EQ(f.core.extY(), 5);
    EXPECT_EQ(f.core.Viewport().WidthCm(), 900);
    EXPECT_EQ(f.core.Viewport().HeightCm(), 500);
    EXPECT_DOUBLE_EQ(f.core.Viewport().AspectRatio(), 900.0 / 500.0);
    EXPECT_NE(Written().find(R"(<Schandlaft extX="9" extY="5" posX="-450" posY="-250" )"),
              std::string::npos)
        << Written();

    // every node 100 cm east relative to the origin
    EXPECT_EQ(f.Track(1, 1)->DreiBein().Pos().X, -240);
    EXPECT_EQ(f.Track(1, 1)->DreiBein().Pos().Y, 240);
    EXPECT_EQ(f.Track(1, 2)->DreiBein().Pos().X, 0);
    EXPECT_EQ(f.Track(1, 3)->DreiBein().Pos().X, 400);
    EXPECT_EQ(Kollektor(1)->DreiBein().Pos().X, 200) << "shifted by the walk, once";
    EXPECT_EQ(f.Immo(1, 0)->DreiBein().Pos().X, 200);
    EXPECT_EQ(f.Immo(1, 1)->DreiBein().Pos().X, -220);
    EXPECT_EQ(f.Good(0)->DreiBein().Pos().X, 150);
    EXPECT_EQ(Camera()->DreiBein().Pos().X, 100);
    EXPECT_EQ(Camera()->DreiBein().Pos().Z, 500);
    EXPECT_EQ(KeptFrame()->DreiBein().Pos().X, 110);
    EXPECT_EQ(WeatherChildren(), (std::vector<std::string>{"Local -200,200", "Wolke", "Local 100,0"}));
    // not moved: the moving part (relative to its immovable) and the system's frame
    const auto movingPartFrame = [&] {
        return std::dynamic_pointer_cast<CNodeDreibein>(f.Immo(1, 0)->BewegTeile()->Item(0)->SubNodes()->Item(0));
    };
    ASSERT_TRUE(movingPartFrame());
    EXPECT_EQ(movingPartFrame()->DreiBein().Pos().X, 5);
    EXPECT_EQ(f.System(1)->DreiBein().Pos().X, 0);
    EXPECT_NE(Written().find(R"(<Wolke PosX="-300" PosY="200"/>)"), std::string::npos);

    // the bitmaps: two columns on the west side, in new copies; the loaded files stay
    for (const char* kind : {"F", "H", "T", "B"}) {
        SCOPED_TRACE(kind);
        const BmpRead r = ReadBmp(dir / (std::string("g") + kind + ".bmp.001"));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.width, 9);
        EXPECT_EQ(r.height, 5);
        EXPECT_EQ(r.rows[0][2], PatternPixel(0, 0));
        EXPECT_EQ(r.rows[4][8], PatternPixel(6, 4));
        EXPECT_EQ(ReadBmp(dir / (std::string("g") + kind + ".bmp")).width, 7);
    }
    EXPECT_EQ(ReadBmp(dir / "gF.bmp.001").rows[0][0], (Px{30, 20, 10}));
    EXPECT_FALSE(f.core.Files().Bitmaps().GrowPending()) << "accepted";
}

TEST_F(ResizeLayoutTest, ShrinkingEverySideDeletesTheStripsOnceConfirmed)
{
    Open(Layout{});
    f.core.Selection().Add(f.Good(0));  // replaced by the strips' objects
    dialogs.request = Edges(-100, -100, -100, -100);
    dialogs.confirms = {true};
    const std::string frameBefore = Written().substr(Written().find("<Gleissystem"), 200);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();

    // the corner objects are caught by two strips each and listed once:
    // tracks 1 and 3 and the tree
    EXPECT_EQ(dialogs.selectedAtConfirm, (std::vector<std::int64_t>{3}));
    EXPECT_FALSE(f.Track(1, 1));
    EXPECT_FALSE(f.Track(1, 3));
    EXPECT_TRUE(f.Track(1, 2));
    EXPECT_FALSE(f.Immo(1, 1));
    EXPECT_TRUE(f.Immo(1, 0));
    EXPECT_TRUE(f.Good(0));
    EXPECT_EQ(f.core.Selection().Count(), 0);
    // the corner weather point is gone, the other kind of child stays
    EXPECT_EQ(WeatherChildren(), (std::vector<std::string>{"Wolke", "Local 0,0"}));
    EXPECT_FALSE(f.core.Mouse().Select().Band());

    EXPECT_EQ(f.core.extX(), 5);
    EXPECT_EQ(f.core.extY(), 3);
    EXPECT_EQ(f.core.PosX(), -250);
    EXPECT_EQ(f.core.PosY(), -150);
    // shrunk alike on opposite sides: a shift of nothing, nothing written anew
    EXPECT_EQ(f.Track(1, 2)->DreiBein().Pos().X, -100);
    EXPECT_EQ(Written().substr(Written().find("<Gleissystem"), 200), frameBefore);
    const BmpRead r = ReadBmp(dir / "gH.bmp.001");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 3);
    EXPECT_EQ(r.rows[0][0], PatternPixel(1, 1));
}

// A layout that names a texture scale grows and shrinks with all five of
// its bitmaps at the new extent; the scale keeps its one value.
TEST_F(ResizeLayoutTest, TheTextureScaleGrowsAndShrinksWithTheOtherBitmaps)
{
    Layout layout;
    layout.textureScale = true;
    Open(layout);
    struct Step {
        ResizeRequest request;
        std::int32_t width, height;
    };
    const Step steps[] = {{Edges(200, 200, 0, 0), 9, 7}, {Edges(0, 0, -100, -300), 8, 4}};
    for (const Step& step : steps) {
        dialogs.request = step.request;
        dialogs.confirms = {true};
        ASSERT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
        ASSERT_EQ(f.core.extX(), step.width);
        ASSERT_EQ(f.core.extY(), step.height);
        for (BitmapKind kind : kBitmapKinds) {
            SCOPED_TRACE(BitmapKindText(kind));
            const BmpRead r = ReadBmp(f.core.Files().Bitmaps().PathOf(f.core.Files().Bitmaps().CurrentName(kind)));
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.width, step.width);
            EXPECT_EQ(r.height, step.height);
            if (kind != BitmapKind::S) continue;
            for (const std::vector<Px>& row : r.rows)
                for (const Px& p : row) EXPECT_EQ(p, kScalePixel);
        }
    }
    EXPECT_EQ(ReadBmp(dir / "gS.bmp").width, 7) << "the loaded file stays until a save";
    EXPECT_EQ(Shown(), "");
}

TEST_F(ResizeLayoutTest, TheViewHearsWhetherTheStripsLeaveASelection)
{
    // "Nein": the strips' objects stay selected; "Ja": they are deleted
    Open(Layout{});
    dialogs.request = Edges(-100, -100, -100, -100);
    dialogs.confirms = {false, true};
    EXPECT_FALSE(f.core.ResizeLayout(dialogs)) << Shown();
    ASSERT_GT(f.core.Selection().Count(), 0);
    EXPECT_EQ(f.view.selectionEmpty, (std::vector<bool>{false}));
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
    EXPECT_EQ(f.core.Selection().Count(), 0);
    EXPECT_EQ(f.view.selectionEmpty, (std::vector<bool>{false, true}));
}

// The question "Selektierte Objekte Löschen" once came with the strips already
// erased from the plan: the user saw neither what would be cut nor the
// objects listed. The dialog's strips stay until the answer, and go then.
TEST_F(ResizeLayoutTest, TheStripsStayPreviewedUntilTheConfirmationIsAnswered)
{
    struct Case {
        const char* what;
        std::deque<bool> confirms;
        bool changed;
    };
    const Case cases[] = {{"Ja", {true}, true}, {"Nein", {false}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreFixture g;
        ASSERT_TRUE(g.core.ReadLayout(Layout{}.Xml()).ok);
        ScriptedResize script;
        script.request = Edges(-100, 0, 0, 0);
        script.confirms = c.confirms;
        EXPECT_EQ(g.core.ResizeLayout(script), c.changed);
        EXPECT_EQ(script.log, (std::vector<std::string>{"confirm over the strips", "close"}));
        EXPECT_EQ(g.core.ShrinkPreview(), EdgeChanges{});
    }
}

TEST_F(ResizeLayoutTest, StripsWithOnlyWeatherPointsNeedNoConfirmation)
{
    // the north strip (y 150 to 250) holds the weather point at y 200 and no object
    Layout layout;
    layout.cornerY = 100;
    Open(layout);
    dialogs.request = Edges(0, -100, 0, 0);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
    EXPECT_TRUE(dialogs.selectedAtConfirm.empty());
    EXPECT_EQ(WeatherChildren(), (std::vector<std::string>{"Wolke", "Local 0,50"}));
    EXPECT_TRUE(f.Track(1, 1));
    EXPECT_EQ(f.core.extY(), 4);
    EXPECT_TRUE(f.core.IsChanged());
}

TEST_F(ResizeLayoutTest, AnOddSumMovesNodesByHalfCentimetres)
{
    // a 3 cm raster: 1 m snaps to 99 cm (33 raster points)
    Layout layout;
    layout.landscape = R"(extX="7" extY="5" posX="-10" posY="-8" dichte="0.3333333333333333")";
    Open(layout);
    dialogs.request = Edges(99, 0, 0, 0);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
    EXPECT_EQ(f.core.PosX(), -60) << "-59.5 to the even neighbour";
    EXPECT_EQ(f.core.extX(), 40);
    EXPECT_DOUBLE_EQ(f.Track(1, 2)->DreiBein().Pos().X, -100 + 49.5);
    EXPECT_DOUBLE_EQ(f.Good(0)->DreiBein().Pos().X, 50 + 49.5);
    EXPECT_EQ(ReadBmp(dir / "gF.bmp.001").width, 40);
}

TEST_F(ResizeLayoutTest, AllChangesZeroStillCountAsAChange)
{
    Open(Layout{});
    const std::string before = Written();
    dialogs.request = Edges(0, 0, 0, 0);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs));
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(ReadBmp(dir / "gF.bmp.001").width, 7);
}

// Every refusal leaves the layout and its bitmaps byte for byte as they were
// and no temporary copy behind.
TEST_F(ResizeLayoutTest, EveryRefusalLeavesLayoutAndBitmapsAsTheyWere)
{
    enum class Step { None, MissingBitmap, FailingWrite };
    struct Case {
        const char* what;
        Layout layout;
        std::optional<ResizeRequest> request;
        std::deque<bool> confirms;
        Step step;
        std::string message;  // a part of the one message shown; "" for none
        bool stripsStaySelected;
    };
    Layout frameless;
    frameless.moreTracks = R"(<Gleis GleisID="9"/>)";
    Layout timetable;
    timetable.track1Inner = R"(<Meldung name="Hp" Position="1" Key_Id="3"/>)";
    timetable.tail = R"(<TimeTable TimeTableItems="kaputt"/>)";
    const std::vector<Case> cases = {
        {"dialog cancelled", {}, std::nullopt, {}, Step::None, "", false},
        {"confirmation cancelled", {}, Edges(-100, 0, 0, 0), {false}, Step::None, "", true},
        {"a named bitmap missing", {}, Edges(-100, 0, 200, 0), {true}, Step::MissingBitmap, "gT.bmp", true},
        {"a write fails", {}, Edges(0, 300, 0, 0), {}, Step::FailingWrite, "CBitmap.Grow", false},
        {"timetable cannot be read", timetable, Edges(-100, 0, -100, 0), {true}, Step::None,
         "Es wurde nichts gelöscht.", true},
        {"frameless track, W and E differ", frameless, Edges(200, 0, 0, 0), {}, Step::None,
         "1 Objekt(e) ohne Position können nicht mitverschoben werden.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder here;
        FailingFileOps caseOps;
        ScriptedResize script;
        script.request = c.request;
        script.confirms = c.confirms;
        {
            CoreFixture g;
            g.core.Files().Bitmaps().SetFileOps(caseOps);
            BmpShape shape;
            for (const char* kind : {"F", "H", "T", "B"})
                WriteFile(here / (std::string("g") + kind + ".bmp"), MakeBmp(shape));
            if (c.step == Step::MissingBitmap) std::filesystem::remove(here / "gT.bmp");
            g.core.SetFilename((here / "g.anl3").string());
            ASSERT_TRUE(g.core.ReadLayout(c.layout.Xml()).ok) << g.platform.loadLog.Text();
            g.core.Files().Bitmaps().Init(here.Path(), g.core.BitmapFiles());
            if (c.step == Step::FailingWrite) caseOps.failOn = "Sync gF.bmp.001";

            std::string before;
            ASSERT_TRUE(WriteAnlage(*g.core.AnlageDoc(), before));
            const Snapshot files = Snap(here.Path());
            EXPECT_FALSE(g.core.ResizeLayout(script));
            std::string after;
            ASSERT_TRUE(WriteAnlage(*g.core.AnlageDoc(), after));
            EXPECT_EQ(after, before);
            EXPECT_EQ(Snap(here.Path()), files) << Names(Snap(here.Path()));
            EXPECT_FALSE(g.core.IsChanged());
            EXPECT_EQ(g.core.extX(), 7);
            EXPECT_EQ(g.core.PosX(), -350);
            EXPECT_FALSE(g.core.Files().Bitmaps().GrowPending());
            EXPECT_EQ(g.core.Files().Bitmaps().CurrentName(BitmapKind::F), "\\gF.bmp");
            EXPECT_FALSE(g.core.Mouse().Select().Band());
            std::string shown;
            for (const auto& m : g.platform.messages.shown) shown += m.text + "\n";
            if (c.message.empty())
                EXPECT_EQ(shown, "");
            else
                EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
            // the west strip's track and tree stay selected, as the dialog warned
            EXPECT_EQ(g.core.Selection().Count() > 0, c.stripsStaySelected);
            EXPECT_EQ(script.closes, 1) << "the dialog and its strips go exactly once";
            EXPECT_EQ(g.core.ShrinkPreview(), EdgeChanges{});
        }
    }
}

// The window asks between the two steps, so working a resize out must leave
// nothing to put back when the user says "Nein" or a check refuses: tree,
// extent and bitmaps stay, and only the strips' objects become the selection.
TEST_F(ResizeLayoutTest, WorkingAResizeOutChangesNothingButTheSelectionAndApplyingCarriesItOut)
{
    Open(Layout{});
    const std::string before = Written();
    const Snapshot files = Snap(dir.Path());
    f.core.Selection().Add(f.Good(0));

    // a refusal selects nothing, and its plan cannot be carried out
    const PlannedResize tooSmall = PlanResize(f.core, Edges(-100, 0, -700, 0));
    EXPECT_EQ(tooSmall.refusal, ResizeRefusal::TooSmall);
    EXPECT_TRUE(tooSmall.strips.empty());
    EXPECT_FALSE(ApplyResize(f.core, f.core.Files().Bitmaps(), f.core.EditHost(), tooSmall));
    EXPECT_EQ(f.core.Selection().Count(), 1);

    // three sides cut, the south grown: the corner objects of the west and
    // north strips (track 1, the tree) and track 3 in the east strip
    const PlannedResize plan = PlanResize(f.core, Edges(-100, -100, -100, 200));
    ASSERT_FALSE(plan.Refused());
    EXPECT_EQ(plan.strips.size(), 3u);
    EXPECT_EQ(plan.objects, 3);
    EXPECT_EQ(f.core.Selection().Count(), 3);
    EXPECT_FALSE(f.core.Selection().Contains(*f.Good(0)));
    ASSERT_EQ(plan.weatherPoints.Count(), 1);
    EXPECT_EQ(plan.weatherPoints.Item(0), 0);
    EXPECT_EQ(plan.raster, (std::array<std::int32_t, 4>{-1, -1, -1, 2}));
    EXPECT_DOUBLE_EQ(plan.dy, 150);
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(Snap(dir.Path()), files) << Names(Snap(dir.Path()));
    EXPECT_EQ(f.core.extX(), 7);
    EXPECT_FALSE(f.core.IsChanged());

    ASSERT_TRUE(ApplyResize(f.core, f.core.Files().Bitmaps(), f.core.EditHost(), plan)) << Shown();
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.core.extX(), 5);
    EXPECT_EQ(f.core.extY(), 6);
    EXPECT_EQ(f.core.PosX(), -250);
    EXPECT_EQ(f.core.PosY(), -300);
    EXPECT_FALSE(f.Track(1, 1));
    EXPECT_FALSE(f.Track(1, 3));
    EXPECT_FALSE(f.Immo(1, 1));
    EXPECT_EQ(f.Track(1, 2)->DreiBein().Pos().Y, 150);
    EXPECT_EQ(WeatherChildren(), (std::vector<std::string>{"Wolke", "Local 0,150"}));
    EXPECT_EQ(ReadBmp(dir / "gF.bmp.001").height, 6);
    EXPECT_FALSE(f.core.Files().Bitmaps().GrowPending());
}

TEST_F(ResizeLayoutTest, AFramelessTrackIsNoObstacleWhenNothingMoves)
{
    Layout layout;
    layout.moreTracks = R"(<Gleis GleisID="9"/>)";
    Open(layout);
    dialogs.request = Edges(200, 0, 200, 0);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
    EXPECT_EQ(f.core.extX(), 11);
    EXPECT_EQ(f.core.PosX(), -550);
    EXPECT_NE(Written().find(R"(<Gleis GleisID="9"/>)"), std::string::npos);
}

TEST_F(ResizeLayoutTest, AShiftMovesOnlyThePositionVectorsAFrameHad)
{
    // a frame element with only its position: no direction is made up
    Layout layout;
    layout.tail = R"(<Goods count="1"><Good gsbname="Fass.gsb"><Dreibein><Vektor x="1" y="2" z="3">Pos</Vektor>)"
                  R"(</Dreibein></Good></Goods>)";
    Open(layout);
    dialogs.request = Edges(0, 0, 0, 400);
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << Shown();
    EXPECT_NE(Written().find(R"(<Good gsbname="Fass.gsb"><Dreibein><Vektor x="1" y="202" z="3">Pos</Vektor></Dreibein>)"),
              std::string::npos)
        << Written();
}

}  // namespace
}  // namespace tavrik::test
