// The layout window's core without a window: path and caption, the changed
// mark, the status line while a layout is built and torn down, the close
// question, the release, the look-ups, the drag offset, the track-id switch
// and the menu rules.
#include "layoutcore/FormAnlageCore.h"
#include "model/Chapters.h"
#include "model/Options.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

using Strings = std::vector<std::string>;

// The exact text of the close question for the fixture's path, lines joined by CR-LF, compared
// whole by the close test.
const std::string kQuestion =
    "Änderungen an der Anlage\r\n/Anlagen/Test.anl3\r\nsind noch nicht gespeichert worden!\r\n\r\n"
    "Haben Sie vor, Ihre Änderungen zu speichern?";

// Two track systems, a collector, two building collections, two goods, two
// vehicle pools with trains, and what else a layout may hold.
const std::string kLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Anlage><Settings Plan2DZoom=\"1\"/>"
    "<Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"4\"/><Gleis GleisID=\"9\"/></Gleissystem>"
    "<Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"4\"/></Gleissystem>"
    "<Gebaeudesammlung GebaudesammlungID=\"2\"><Immobile kollektorID=\"5\"/></Gebaeudesammlung>"
    "<Gebaeudesammlung GebaudesammlungID=\"4\"><Immobile/></Gebaeudesammlung>"
    "<Kollektor id=\"5\"><Gleis gleisID=\"9\" gleissystemID=\"1\"/></Kollektor>"
    "<Goods count=\"2\"><Good/><Good/></Goods>"
    "<Fuhrpark FuhrparkID=\"2\"><Zugverband ZugID=\"7\" name=\"Nahverkehr\"/><Zugverband ZugID=\"3\" name=\"Erz\"/>"
    "</Fuhrpark>"
    "<Fuhrpark FuhrparkID=\"1\"><Zugverband ZugID=\"3\" name=\"Kohle\"/><Zugverband ZugID=\"8\" name=\"IC\"/>"
    "</Fuhrpark></Anlage>";

}  // namespace

// The folder is everything before the last slash; the file part keeps that slash, so folder + file
// gives back the path. Without a slash the folder is empty, and "[*]" and a missing extension are
// taken literally.
TEST(FormAnlageCore, ThePathSplitsIntoFolderAndFileAndJoinsAgainExactly)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* file;
    };
    const Case cases[] = {
        {"/home/anna/Anlagen/Bahnhof.anl3", "/home/anna/Anlagen", "/Bahnhof.anl3"},
        {"/Bahnhof.anl3", "", "/Bahnhof.anl3"},
        {"Bahnhof.anl3", "", "Bahnhof.anl3"},
        {"/Anlagen/Neu [*] 2.anl3", "/Anlagen", "/Neu [*] 2.anl3"},
        {"/Anlagen/Ohne Endung", "/Anlagen", "/Ohne Endung"},
    };
    for (const Case& c : cases) {
        FormAnlageCore core;
        core.SetFilename(c.path);
        EXPECT_EQ(core.AnlageDir(), c.dir) << c.path;
        EXPECT_EQ(core.AnlageFile(), c.file) << c.path;
        EXPECT_EQ(core.Filename(), c.path);
        EXPECT_EQ(core.Caption(), c.path);
    }
}

// The caption gains one star while the layout is changed, and the view hears of the caption only
// when the changed state flips: 0, 1, 1, 2, 2 notices over the five steps.
TEST(FormAnlageCore, TheCaptionCarriesOneStarExactlyWhileChanged)
{
    CoreFixture f;
    f.core.SetFilename("/Anlagen/Neu [*].anl3");
    f.view.events.clear();
    struct Step {
        bool changed;
        const char* caption;
        int notices;  // captions the view has heard of so far
    };
    const Step steps[] = {
        {false, "/Anlagen/Neu [*].anl3", 0},   // unchanged stays unchanged, nothing cut off
        {true, "/Anlagen/Neu [*].anl3*", 1},
        {true, "/Anlagen/Neu [*].anl3*", 1},   // a second True leaves one star
        {false, "/Anlagen/Neu [*].anl3", 2},
        {false, "/Anlagen/Neu [*].anl3", 2},
    };
    for (const Step& s : steps) {
        f.core.Changed(s.changed);
        EXPECT_EQ(f.core.IsChanged(), s.changed);
        EXPECT_EQ(f.core.Caption(), s.caption);
        EXPECT_EQ(f.view.Count("caption"), s.notices);
    }
    // a new name while changed (saving under another name) keeps the star
    f.core.Changed(true);
    f.core.SetFilename("/Anlagen/Andere.anl3");
    // The star is re-applied to the new name, and the view is told of the new caption.
    EXPECT_EQ(f.view.events.back(), "caption /Anlagen/Andere.anl3*");
}

TEST(FormAnlageCore, BuildingAndTearingDownShowTheirProgressInTheStatusLine)
{
    CoreFixture f;
    f.core.SetBusy(true, "wird aufgebaut ...");
    ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
    f.core.SetBusy(false, "");
    // The expected start of the event stream while the layout is built: one status per section as
    // it is read.
    const Strings built = {"busy", "status wird aufgebaut ...", "caption /Anlagen/Test.anl3",
                           "status wird aufgebaut ... (Gleise Eisenbahn)", "status wird aufgebaut ... (Straßen / Wege)",
                           "status wird aufgebaut ... (Gleis-Objekte U-Bahn/Straßenbahn)",
                           "status wird aufgebaut ... (Immobilien)"};
    ASSERT_GE(f.view.events.size(), built.size());
    EXPECT_EQ(Strings(f.view.events.begin(), f.view.events.begin() + built.size()), built);
    // Ending the busy state blanks the status line and signals ready exactly once.
    EXPECT_EQ(f.view.events.back(), "status ");
    EXPECT_EQ(f.view.Count("ready"), 1);

    f.view.events.clear();
    f.core.Unload();
    // the main window forgets the window first; the collections and pools name
    // themselves while they go
    ASSERT_GE(f.view.events.size(), 3u);
    EXPECT_EQ(f.view.events[0], "busy");
    EXPECT_EQ(f.view.events[1], "status wird abgebaut ...");
    EXPECT_EQ(f.view.events[2], "releasing");
    EXPECT_EQ(f.view.Count("status wird abgebaut ... (Immobilien)"), 1);
    EXPECT_EQ(f.view.Count("status wird abgebaut ... (Gleis-Objekte U-Bahn/Straßenbahn)"), 1);
    // Tearing down ends with ready followed by a blank status, and the core is no longer busy.
    EXPECT_EQ(f.view.events[f.view.events.size() - 2], "ready");
    EXPECT_EQ(f.view.events.back(), "status ");
    EXPECT_FALSE(f.core.Busy());
}

// Asked only when the layout is opened, changed and not busy. Busy refuses whatever the other
// flags are; a layout not opened but changed closes without asking; answering Yes keeps the
// window.
TEST(FormAnlageCore, TheCloseQuestionIsAskedOnlyOfAnOpenedReadyChangedLayout)
{
    struct Case {
        const char* what;
        bool opened, changed, busy;
        bool answerYes;
        CloseAnswer expected;
        bool asked;
    };
    const Case cases[] = {
        {"unchanged", true, false, false, false, CloseAnswer::Close, false},
        {"changed, Yes keeps it", true, true, false, true, CloseAnswer::Keep, true},
        {"changed, No drops the changes", true, true, false, false, CloseAnswer::Close, true},
        {"opening failed after a repair changed it", false, true, false, true, CloseAnswer::Close, false},
        {"still loading", false, false, true, true, CloseAnswer::Refuse, false},
        {"changed and closing already", true, true, true, true, CloseAnswer::Refuse, false},
    };
    for (const Case& c : cases) {
        CoreFixture f;
        ASSERT_TRUE(f.Load("<Anlage/>"));
        f.core.SetLayoutOpen(c.opened);
        f.core.Changed(c.changed);
        if (c.busy) f.core.SetBusy(true, "wird aufgebaut ...");
        // The queued answer is the one the recording message box gives if it is asked.
        f.platform.messages.answers = {c.answerYes};
        EXPECT_EQ(f.core.QueryClose(), c.expected) << c.what;
        if (c.asked) {
            ASSERT_EQ(f.platform.messages.shown.size(), 1u) << c.what;
            EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Question);
            EXPECT_EQ(f.platform.messages.shown[0].text, kQuestion);
        } else {
            EXPECT_TRUE(f.platform.messages.shown.empty()) << c.what;
        }
        // asking changes nothing: a kept window still shows its star
        EXPECT_EQ(f.core.Caption(), c.changed ? "/Anlagen/Test.anl3*" : "/Anlagen/Test.anl3") << c.what;
    }
}

TEST(FormAnlageCore, TheReleaseLetsGoOfEveryNodeAndEveryLookUp)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
    ASSERT_TRUE(f.core.Kameras() == nullptr);
    std::weak_ptr<Node> track = f.Track(1, 9), immo = f.Immo(4, 0), good = f.Good(1);
    std::weak_ptr<Node> root = f.core.AnlageDoc()->RootNode();
    std::weak_ptr<Node> pool = *f.core.Fuhrparks().begin(), collector = *f.core.Kollektors().begin();
    f.core.Selection().Add(f.Track(1, 9));
    f.core.Selection().Add(f.Good(1));
    // A strong reference from outside the core, so the release can be seen to deselect the good
    // without destroying it.
    auto selectedGood = f.Good(1);  // held by the test beyond the release

    f.core.ReleaseAll();
    EXPECT_EQ(f.core.AnlageDoc(), nullptr);
    EXPECT_FALSE(f.core.LayoutOpen());
    EXPECT_EQ(f.core.Selection().Count(), 0);
    EXPECT_FALSE(selectedGood->Selected());
    EXPECT_EQ(f.core.Gleissysteme().Count(), 0);
    EXPECT_EQ(f.core.Kollektors().Count(), 0);
    EXPECT_EQ(f.core.ImmoSammlungen().Count(), 0);
    EXPECT_EQ(f.core.Fuhrparks().Count(), 0);
    EXPECT_EQ(f.core.LadeGueter(), nullptr);
    EXPECT_EQ(f.core.Fahrplan(), nullptr);
    EXPECT_EQ(f.core.Version().GetVersion(), "???");
    // nothing of the tree is kept alive by the window
    for (const auto& w : {track, immo, root, pool, collector}) EXPECT_TRUE(w.expired());
    EXPECT_FALSE(good.expired());  // only by the test
    selectedGood.reset();
    EXPECT_TRUE(good.expired());
    // a second release finds nothing to do
    f.core.ReleaseAll();
    // Each ReleaseAll announces "releasing" to the view, including the second one with nothing
    // loaded, so the count is 2.
    EXPECT_EQ(f.view.Count("releasing"), 2);
}

TEST(FormAnlageCore, ReadingASecondLayoutStartsFromNothing)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 4));
    std::weak_ptr<Node> first = f.core.AnlageDoc()->RootNode();
    // Loading again drops the first root node and the selection without a release, so the view
    // hears no "releasing".
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"2\"/></Anlage>")) << f.platform.loadLog.Text();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(f.core.Selection().Count(), 0);
    EXPECT_EQ(f.core.Gleissysteme().Count(), 1);
    EXPECT_TRUE(f.core.Gleissysteme().Exists("2"));
    EXPECT_EQ(f.core.Fuhrparks().Count(), 0);
    EXPECT_EQ(f.core.LadeGueter(), nullptr);
    // the sections of the first layout no longer count as found
    EXPECT_EQ(f.core.Chapters().NextMissing(), "Der Abschnitt \"Gleise Eisenbahn\" fehlt vollständig");
    // and the main window is not told that the window goes
    EXPECT_EQ(f.view.Count("releasing"), 0);
}

TEST(FormAnlageCore, TheDocumentsVersionTimetableAndRoutes)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Settings Plan2DZoom=\"1\"/><TimeTable TimeTableItems=\"0\" VehicleItems=\"0\"/>"
                       "<Options RouteItems=\"1\" RouteId_0=\"3\" RouteName_0=\"Nord\"/></Anlage>"))
        << f.platform.loadLog.Text();
    // The version "5" comes from the loaded document.
    EXPECT_EQ(f.core.Version().GetVersion(), "5");
    ASSERT_NE(f.core.Fahrplan(), nullptr);
    ASSERT_NE(f.core.Routen(), nullptr);
    // Routes come from the Options element: route id 3 is named "Nord".
    EXPECT_EQ(f.core.Routen()->RouteName(3), "Nord");
}

TEST(FormAnlageCore, FindGleisAnswersNoneForAnyTrackThatDoesNotExist)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
    struct Case {
        std::int16_t system;
        std::int32_t track;
        bool found;
    };
    // Systems 1 and 3 both hold a track 4, so the lookup must match the system as well; a missing
    // system, system 0 and -1 all give null.
    const Case cases[] = {{1, 4, true}, {1, 9, true}, {3, 4, true}, {1, 5, false},
                          {2, 4, false} /* no such system */, {0, 4, false}, {-1, 4, false}};
    for (const Case& c : cases) {
        auto t = f.core.FindGleis(c.system, c.track);
        ASSERT_EQ(t != nullptr, c.found) << c.system << "/" << c.track;
        if (t) {
            EXPECT_EQ(t->ID(), c.track);
            EXPECT_EQ(t->GleisSysID(), c.system);
        }
    }
    // Failed lookups show no message.
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST(FormAnlageCore, ZugverbandNameTakesTheFirstTrainThroughThePoolsInTheirOrder)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
    // ZugID 3 lives in both pools; pool 2 is written first in the layout, so its "Erz" wins over
    // pool 1's "Kohle".
    EXPECT_EQ(f.core.ZugverbandName(3), "Erz");  // pool 2 stands first
    EXPECT_EQ(f.core.ZugverbandName(8), "IC");
    EXPECT_EQ(f.core.ZugverbandName(7), "Nahverkehr");
    // An unknown id and id 0 give an empty name.
    EXPECT_EQ(f.core.ZugverbandName(99), "");
    EXPECT_EQ(f.core.ZugverbandName(0), "");
}

TEST(FormAnlageCore, OnlySelectedObjectsAreDrawnWithTheDragOffset)
{
    CoreFixture f;
    PlanTestView plan(f.core);
    ASSERT_TRUE(f.Load("<Anlage><Schandlaft extX=\"4000\" extY=\"3000\" posX=\"-2000\" posY=\"-1500\" "
                       "dichte=\"1\"/><Goods count=\"2\"><Good>" +
                       FrameXml(100, 200) + "</Good><Good>" + FrameXml(-300, 50) + "</Good></Goods></Anlage>"))
        << f.platform.loadLog.Text();
    ASSERT_TRUE(plan.Open());
    auto good = f.Good(0);
    auto other = f.Good(1);
    f.core.Selection().Add(good);
    // The good lies at (100, 200), so with this offset it is drawn at (112.5, 197).
    const PlanOffset drag{12.5, -3};
    using Pt = RecordingSurface::Pt;
    // the goods' marks are boxes about their places
    const auto placesDrawn = [&plan] {
        std::vector<Pt> places;
        for (const auto& box : plan.picture.OfKind(RecordingSurface::Kind::Box))
            places.push_back({(box.points[0].x + box.points[1].x) / 2, (box.points[0].y + box.points[1].y) / 2});
        plan.picture.Reset();
        return places;
    };

    plan.picture.Reset();
    good->Paint(plan.picture, drag);
    other->Paint(plan.picture, drag);
    // Each node applies the offset only while selected: the unselected good stays at (-300, 50).
    EXPECT_EQ(placesDrawn(), (std::vector<Pt>{{112.5, 197}, {-300, 50}}));

    // the preview of the dragged selection, and its box
    f.core.Selection().Paint(plan.picture, drag);
    // Painting the selection draws only the selected good, shifted.
    EXPECT_EQ(placesDrawn(), (std::vector<Pt>{{112.5, 197}}));
    const CBox box = f.core.Selection().BoundingBox(drag);
    // The box's west and north edges sit at the shifted place, 112.5 and 197.
    EXPECT_EQ(box.West(), 112.5f);
    EXPECT_EQ(box.North(), 197.0f);

    // the plan as it is drawn while the good stays selected: everything where it lies
    f.core.DrawAll();
    // The regular drawing ignores any drag offset, even for the selected good.
    EXPECT_EQ(placesDrawn(), (std::vector<Pt>{{100, 200}, {-300, 50}}));
}

TEST(FormAnlageCore, TheTrackIdSwitchIsOneForAllWindowsAndEachKeepsItsTick)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
    FormAnlageCore other;
    // The switch lives in the shared options, so it starts off and one window's toggle changes it
    // for all.
    ASSERT_FALSE(Options().GleisId());

    // nothing selected: tick and switch, no redraw
    EXPECT_TRUE(f.core.ToggleGleisId());
    EXPECT_TRUE(Options().GleisId());
    // The other window's own tick does not follow the shared switch.
    EXPECT_FALSE(other.GleisIdTicked());
    EXPECT_EQ(f.view.Count("redraw"), 0);

    f.core.Selection().Add(f.Good(0));
    // The return value is the switch's new state; with only a good selected it is turned off again
    // and nothing is redrawn.
    EXPECT_FALSE(f.core.ToggleGleisId());
    EXPECT_FALSE(Options().GleisId());
    EXPECT_EQ(f.view.Count("redraw"), 0);

    f.core.Selection().Add(f.Track(3, 4));
    EXPECT_TRUE(f.core.ToggleGleisId());
    // With a track in the selection the toggle redraws once.
    EXPECT_EQ(f.view.Count("redraw"), 1);
}

TEST(FormAnlageCore, ARedrawAskedForWhileBusyComesOnceWhenReady)
{
    CoreFixture f;
    f.core.SetBusy(true, "wird aufgebaut ...");
    f.core.RequestRedraw();
    // Requests made while busy are gathered into one.
    f.core.RequestRedraw();
    EXPECT_EQ(f.view.Count("redraw"), 0);
    f.core.SetBusy(false, "");
    // The gathered redraw comes when busy ends.
    EXPECT_EQ(f.view.Count("redraw"), 1);
    f.core.SetBusy(true, "wird abgebaut ...");
    f.core.SetBusy(false, "");
    // A busy spell with no request brings no redraw.
    EXPECT_EQ(f.view.Count("redraw"), 1);
    f.core.RequestRedraw();
    // When not busy a request redraws at once.
    EXPECT_EQ(f.view.Count("redraw"), 2);
}

TEST(FormAnlageCore, MenuEntriesFollowWhatTheLayoutHoldsAndWhatIsSelected)
{
    const std::string withEverything =
        "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"/></Gleissystem>"
        "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile kollektorID=\"5\"/><Immobile/></Gebaeudesammlung>"
        "<Goods><Good/></Goods><Kammerasammlung><Kammera name=\"Blick\"/></Kammerasammlung><TimeTable TimeTableItems=\"0\" VehicleItems=\"0\"/>"
        "<Beschreibung>Text</Beschreibung></Anlage>";
    const std::string withoutExtras =
        "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"/></Gleissystem>"
        "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile kollektorID=\"5\"/><Immobile/></Gebaeudesammlung>"
        "<Goods><Good/></Goods></Anlage>";
    // a camera collection without cameras gives the window no camera array
    const std::string emptyCameras = "<Anlage><Kammerasammlung/><Beschreibung/></Anlage>";
    // What each case puts into the selection before asking for the menu rules.
    enum Pick { Nothing, GoodsOnly, TrackObjectAlone, PlainImmovable, Tracks };
    struct Case {
        const char* what;
        const std::string* layout;
        Pick pick;
        bool usableF;
        MenuEnabling expected;
    };
    // cameras, timetable, description, world, selection, tracks, trackObjects
    const Case cases[] = {
        {"nothing selected", &withEverything, Nothing, true, {true, true, true, true, false, false, false}},
        {"goods only", &withEverything, GoodsOnly, false, {true, true, true, false, true, false, false}},
        {"a track-carrying immovable alone", &withEverything, TrackObjectAlone, false,
         {true, true, true, false, true, false, true}},
        {"a plain immovable", &withEverything, PlainImmovable, false, {true, true, true, false, true, false, false}},
        {"tracks", &withEverything, Tracks, false, {true, true, true, false, true, true, false}},
        {"no cameras, timetable or description", &withoutExtras, Nothing, false,
         {false, false, false, false, false, false, false}},
        {"no camera in the collection, an empty description", &emptyCameras, Nothing, false,
         {false, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        CoreFixture f;
        ASSERT_TRUE(f.Load(*c.layout)) << f.platform.loadLog.Text();
        // Set per case, because it decides the world entry together with an empty selection.
        f.core.Files().SetColourUsable(c.usableF);
        CSelection& sel = f.core.Selection();
        switch (c.pick) {
        case Nothing: break;
        case GoodsOnly: sel.Add(f.Good(0)); break;
        case TrackObjectAlone: sel.Add(f.Immo(1, 0)); break;
        case PlainImmovable: sel.Add(f.Immo(1, 1)); break;
        case Tracks:
            sel.Add(f.Track(1, 1));
            sel.Add(f.Good(0));
            break;
        }
        // The struct is compared whole, so a mismatch reports every field at once.
        EXPECT_EQ(f.core.Enabling(), c.expected) << c.what;
    }
}
