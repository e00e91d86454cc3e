// Moving, dragging and turning a selection that holds a collector group whose
// tracks have no known position (the newest file format describes track
// geometry with elements this program does not read).
//
// What went wrong: "Alles auswählen" put the group's tracks into the
// selection through the collector; the move left them where they were, but
// the immovable and its collector went 100 m away and every connection
// between those tracks and the tracks outside the selection was dropped from
// the saved file. Now such a move is refused before anything changes, a
// track without a known position keeps every connection, and the older
// format still moves the whole group and cuts only across the selection's
// border.
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisStilProcs.h"
#include "layoutcore/ops/KeyIdRenumber.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "layoutcore/ops/SignalContactDelete.h"
#include "layoutcore/ops/TrackStyleChange.h"
#include "model/XmlIO.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "tests/support/XmlCompare.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;
using Icon = RecordingMessages::Icon;

const fs::path kData = TAVRIK_TEST_DATA;

// In both files: tracks 1 and 2 belong to collector 1 of the bridge
// (collection 1, at (-200, 0)), track 2 is joined to track 3 outside the
// group (a connection with "Flags" and an attribute of its own), and a kiosk
// (collection 4, at (500, 600)) stands apart. In the newest file the tracks
// have no frame; the bridge, its collector and the kiosk have one.
constexpr const char* kNewest = "group-newest.anl3";
constexpr const char* kOlder = "group-older.anl3";

constexpr std::string_view kRefusedMove =
    "1 ausgewählte(s) Objekt(e) gehören mit 2 Objekt(en) ohne Position zusammen, die nicht mitverschoben werden "
    "können.\r\n\r\nDie Auswahl wird nicht verschoben.";
constexpr std::string_view kRefusedRotate =
    "1 ausgewählte(s) Objekt(e) gehören mit 2 Objekt(en) ohne Position zusammen, die nicht mitgedreht werden "
    "können.\r\n\r\nDie Auswahl wird nicht gedreht.";
constexpr std::string_view kStayQuestion =
    "Die Anlage enthält 3 Objekt(e) ohne eine Lage, die Tavrik lesen kann. Sie bleiben beim Verschieben und Drehen "
    "liegen, wo sie sind, und behalten ihre Gleisverbindungen.\r\n\r\nMöchten Sie die Auswahl trotzdem verschieben oder "
    "drehen?";

std::string FileBytes(const char* name)
{
    std::string bytes;
    std::error_code ec;
    EXPECT_TRUE(ReadFileBytes(kData / name, bytes, ec)) << name << ": " << ec.message();
    return bytes;
}

class CollectorGroupMove : public ::testing::Test {
protected:
    void Open(const char* name)
    {
        fixture = FileBytes(name);
        ASSERT_TRUE(f.Load(fixture)) << f.platform.loadLog.Text();
        for (int id = 1; id <= 3; ++id) ASSERT_TRUE(f.Track(1, id)) << id;
        ASSERT_TRUE(Bridge() && Kiosk() && Kollektor());
        ASSERT_TRUE(plan.Open());  // drawn: what has a position is active on the plan
        ASSERT_EQ(CompareXml(fixture, Saved()), "") << "the fixture is written back as read";
    }

    std::shared_ptr<CNodeImmobilie> Bridge() const { return f.Immo(1, 0); }
    std::shared_ptr<CNodeImmobilie> Kiosk() const { return f.Immo(4, 0); }
    std::shared_ptr<CNodeKollektor> Kollektor() const
    {
        const NodePtr* n = f.core.Kollektors().Find("1");
        return n ? std::dynamic_pointer_cast<CNodeKollektor>(*n) : nullptr;
    }
    std::string Saved() const
    {
        std::string bytes, why;
        EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why)) << why;
        return bytes;
    }
    std::set<const IPaint*> Selected() const
    {
        std::set<const IPaint*> out;
        for (const auto& obj : f.core.Selection()) out.insert(obj.get());
        return out;
    }
    std::vector<std::string> Shown(Icon icon) const
    {
        std::vector<std::string> out;
        for (const auto& m : f.platform.messages.shown)
            if (m.icon == icon) out.push_back(m.text);
        return out;
    }
    void Drag(double dx, double dy)
    {
        f.core.Tools().UseMoveTool();
        f.core.Mouse().Press({0, 0, kLeftButton, 0, true});
        f.core.Mouse().Move({dx, dy, kLeftButton, 0, true});
        f.core.Mouse().Release({dx, dy, kLeftButton, 0, true});
    }
    // Nothing changed: no mark, no "*", the file as it was read.
    void ExpectUnchanged(const char* what) const
    {
        EXPECT_FALSE(f.core.IsChanged()) << what;
        EXPECT_NE(f.core.Caption().back(), '*') << what;
        EXPECT_EQ(CompareXml(fixture, Saved()), "") << what;
    }

    CoreFixture f;
    PlanTestView plan{f.core};
    std::string fixture;
};

TEST_F(CollectorGroupMove, SelectingEverythingTakesTheGroupsTracksButNotTheTrackOutside)
{
    Open(kNewest);
    f.core.Tools().SelectEverything(0);
    EXPECT_EQ(Selected(), (std::set<const IPaint*>{Bridge().get(), Kiosk().get(), f.Track(1, 1).get(),
                                                    f.Track(1, 2).get()}));
}

TEST_F(CollectorGroupMove, AMoveRotationOrDragOfTheCarryingImmovableIsRefusedAndNothingChanges)
{
    Open(kNewest);
    f.core.Tools().SelectEverything(0);
    const std::vector<std::pair<const char*, std::function<void()>>> operations{
        {"the move dialog", [&] { f.core.MoveSelectionAndRedraw(10000, 0, 0); }},
        {"the rotate dialog", [&] { f.core.RotateSelectionAndRedraw(90); }},
        {"a drag", [&] { Drag(900, 300); }},
    };
    for (const auto& [what, operation] : operations) {
        f.platform.messages.shown.clear();
        f.platform.messages.answers = {true, true};  // any question would be answered Yes
        operation();
        ExpectUnchanged(what);
        // refused with the reason, before any question
        const std::string expected{what == std::string_view("the rotate dialog") ? kRefusedRotate : kRefusedMove};
        EXPECT_EQ(Shown(Icon::Critical), std::vector<std::string>{expected}) << what;
        EXPECT_TRUE(Shown(Icon::Question).empty()) << what;
        EXPECT_EQ(Bridge()->DreiBein().Pos().X, -200) << what;
        EXPECT_EQ(Kollektor()->DreiBein().Pos().X, -200) << what;
    }
    // the selection stays as it was
    EXPECT_EQ(f.core.Selection().Count(), 4);
}

TEST_F(CollectorGroupMove, TheOrdinaryImmovableMovesAfterOneQuestionAndTheTracksStayByteIdentical)
{
    Open(kNewest);
    f.core.Selection().Add(Kiosk());
    const auto tracksBefore = SelectedElements(fixture, "//Gleissystem");
    ASSERT_EQ(tracksBefore.size(), 1u);

    // No: nothing changes, and the question comes again
    f.platform.messages.answers = {false};
    f.core.MoveSelectionAndRedraw(100, 50, 0);
    ExpectUnchanged("answered No");
    EXPECT_EQ(Shown(Icon::Question), std::vector<std::string>{std::string(kStayQuestion)});

    // Yes: the kiosk moves; the move, the turn and the drag after it ask no more
    f.platform.messages.shown.clear();
    f.platform.messages.answers = {true};
    f.core.MoveSelectionAndRedraw(100, 50, 0);
    EXPECT_EQ(Kiosk()->DreiBein().Pos().X, 600);
    EXPECT_EQ(Kiosk()->DreiBein().Pos().Y, 650);
    f.core.Tools().SetRotCenter(600, 650);
    f.core.RotateSelectionAndRedraw(90);
    Drag(-100, -50);
    EXPECT_EQ(Kiosk()->DreiBein().Pos().X, 500);
    EXPECT_EQ(Kiosk()->DreiBein().Pos().Y, 600);
    EXPECT_EQ(f.platform.messages.shown.size(), 1u) << "one question per window";
    EXPECT_TRUE(f.core.IsChanged());

    // every frameless track and every connection with its attributes as read
    const std::string saved = Saved();
    const auto tracksAfter = SelectedElements(saved, "//Gleissystem");
    ASSERT_EQ(tracksAfter.size(), 1u);
    EXPECT_EQ(tracksAfter[0], tracksBefore[0]);
    EXPECT_EQ(SelectedElements(saved, "//Kollektoren"), SelectedElements(fixture, "//Kollektoren"));
    EXPECT_EQ(SelectedElements(saved, "//Gebaeudesammlung[@GebaudesammlungID='1']"),
              SelectedElements(fixture, "//Gebaeudesammlung[@GebaudesammlungID='1']"));
}

TEST_F(CollectorGroupMove, ATrackWithoutAPositionKeepsEveryConnectionWhenTheSelectionMoves)
{
    Open(kNewest);
    // selected by hand, as a group selects them, with the kiosk that may move
    for (int id : {1, 2}) f.core.Selection().Add(f.Track(1, id));
    f.core.Selection().Add(Kiosk());
    f.platform.messages.answers = {true};
    f.core.MoveSelectionAndRedraw(100, 0, 0);
    EXPECT_EQ(Kiosk()->DreiBein().Pos().X, 600);
    f.core.RotateSelectionAndRedraw(30);
    EXPECT_EQ(f.Track(1, 2)->Verbindung(2), 3);
    EXPECT_EQ(f.Track(1, 3)->Verbindung(1), 2);
    EXPECT_EQ(SelectedElements(Saved(), "//Gleissystem"), SelectedElements(fixture, "//Gleissystem"));
}

TEST_F(CollectorGroupMove, TheOlderFormatMovesTheWholeGroupAndCutsOnlyAcrossTheSelectionsBorder)
{
    Open(kOlder);
    // a band around the bridge's position brings the whole group, not track 3
    f.core.Tools().SelectInRect(CRect{-250, 50, -150, -50}, ConsiderMode::Shown, 0);
    ASSERT_EQ(Selected(), (std::set<const IPaint*>{Bridge().get(), f.Track(1, 1).get(), f.Track(1, 2).get()}));

    f.core.MoveSelectionAndRedraw(100, 50, 0);
    EXPECT_TRUE(f.platform.messages.shown.empty()) << "no object without a position, no question";
    for (int id : {1, 2}) EXPECT_EQ(f.Track(1, id)->DreiBein().Pos().Y, 50) << id;
    EXPECT_EQ(f.Track(1, 3)->DreiBein().Pos().Y, 0);
    EXPECT_EQ(Bridge()->DreiBein().Pos().X, -100);
    EXPECT_EQ(Kollektor()->DreiBein().Pos().X, -100);
    const std::string saved = Saved();
    const auto connections = SelectedElements(saved, "//Gleisverbindung");
    EXPECT_EQ(connections, SelectedElements(fixture, "//Gleisverbindung[@GleisID1='1']"))
        << "1-2 inside the group stays, 2-3 across the border is cut";
    EXPECT_EQ(f.Track(1, 3)->Verbindung(1), 0);

    // a drag of everything cuts nothing more
    f.core.Tools().SelectEverything(0);
    Drag(-100, -50);
    EXPECT_EQ(f.Track(1, 3)->DreiBein().Pos().Y, -50);
    EXPECT_EQ(SelectedElements(Saved(), "//Gleisverbindung"), connections);
}

// The operations that need no position act on the group's tracks as before,
// and every other object without a known position stays byte-identical.
TEST_F(CollectorGroupMove, OperationsThatMoveNothingLeaveTheOtherFramelessTrackAlone)
{
    struct Case {
        const char* what;
        std::function<void(FormAnlageCore&)> run;
        bool connectionsKept;
        // the group's tracks were acted on
        std::function<bool(const CoreFixture&)> acted;
    };
    auto styled = [](int stil) {
        return [stil](const CoreFixture& g) { return g.Track(1, 1)->Stil() == stil && g.Track(1, 2)->Stil() == stil; };
    };
    auto any = [](const CoreFixture&) { return true; };
    const std::vector<Case> cases{
        {"track style", [](FormAnlageCore& c) { ChangeTrackStyle(c, c.EditHost(), 1, 12, 20); }, true, styled(20)},
        {"electrification", [](FormAnlageCore& c) { ChangeElectrification(c, c.EditHost(), 1, 12, true); }, true,
         any},
        {"signal deletion", [](FormAnlageCore& c) { DeleteSignals(c, c.EditHost(), {""}); }, true, any},
        {"contact deletion", [](FormAnlageCore& c) { DeleteContacts(c, c.EditHost(), CArrayOfLong{}); }, true, any},
        {"key-id renumbering", [](FormAnlageCore& c) { RenumberKeyIds(c, c.EditHost(), 1); }, true, any},
        {"deletion", [](FormAnlageCore& c) { DeleteSelection(c, c.EditHost()); }, false,
         [](const CoreFixture& g) { return !g.Track(1, 1) && !g.Track(1, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreFixture g;
        const std::string bytes = FileBytes(kNewest);
        ASSERT_TRUE(g.Load(bytes)) << g.platform.loadLog.Text();
        PlanTestView view(g.core);
        ASSERT_TRUE(view.Open());
        g.core.Tools().SelectEverything(0);
        ASSERT_TRUE(g.Track(1, 2)->Selected());
        g.platform.messages.answers = {true, true};
        c.run(g.core);
        std::string saved, why;
        ASSERT_TRUE(WriteAnlage(*g.core.AnlageDoc(), saved, &why)) << why;
        EXPECT_EQ(SelectedElements(saved, "//Gleis[@GleisID='3']"), SelectedElements(bytes, "//Gleis[@GleisID='3']"));
        EXPECT_TRUE(c.acted(g));
        if (c.connectionsKept) {
            EXPECT_EQ(SelectedElements(saved, "//Gleisverbindung"), SelectedElements(bytes, "//Gleisverbindung"));
        }
    }
}

}  // namespace
