// The layout window core's side of the signal and contact deletion tools:
// counting over the selected tracks, deleting through the deletion engine,
// and the look-up of installed signal models.
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SignalContactDelete.h"
#include "layoutcore/ops/SignalKontaktProcs.h"
#include "scenery/TimeTable.h"
#include "tests/layoutcore/GleisToolLayouts.h"
#include "tests/layoutcore/SignalToolLayouts.h"
#include "track/Gleis.h"
#include "track/Meldung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// "name:count" of a signal count, in counter order.
std::vector<std::string> Counted(const CStringPack& pool, const CEntryCounter& counter)
{
    std::vector<std::string> out;
    // Counter positions run from 1 to Count() inclusive, and each entry becomes its pooled name, a
    // colon and its count, so two "A" entries counted read "A:2".
    for (std::int32_t pos = 1; pos <= counter.Count(); ++pos)
        out.push_back(pool.GetString(counter.Key(pos)) + ":" + std::to_string(counter.Counter(pos)));
    return out;
}

std::vector<std::string> SignalNames(const CNodeGleis& gleis)
{
    std::vector<std::string> out;
    // Only signal entries come back, not contacts: on track 2 the sound contact between "A" and
    // "Ks" stays out of this list, as the deletion test expects.
    CIterMeldung it(gleis.SubNodes());
    while (it.Next()) out.push_back(it.Current()->SignalName());
    return out;
}

// The signals that the timetable's entries switch, in order.
std::vector<std::int32_t> TimetableSignals(FormAnlageCore& core)
{
    auto tt = core.Fahrplan();
    // Attributes are scanned before the action entries are read; only train 0 is read, since the
    // layouts here hold one train.
    tt->ScanAttributes();
    std::vector<std::int32_t> out;
    for (std::int32_t j = 0; j < tt->FpActionEntries(0); ++j) out.push_back(tt->FpActionSigNo(0, j));
    return out;
}

class SignalDeletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The load log is printed on failure, so a broken layout string shows why it was refused.
        ASSERT_TRUE(f.Load(SignalLayout())) << f.platform.loadLog.Text();
        // Tracks 1 and 2 are selected; tracks 3 to 5 stay unselected, so each test can check what
        // outside the selection is kept.
        f.core.Selection().Add(f.Track(1, 1));
        f.core.Selection().Add(f.Track(1, 2));
    }
    CoreFixture f;
};

TEST_F(SignalDeletion, CountsTheEntriesOfTheSelectedTracksByExactName)
{
    CStringPack pool;
    CEntryCounter counter;
    // Track 1 gives "A", "A" and the unnamed entry, track 2 gives "A" and "Ks": "A" counts 3, the
    // other two 1 each, total 5; names appear in the order first met.
    CountSignals(f.core, pool, counter);
    // the unselected track's "A" is not counted; a name's pool index is its place in the counter
    EXPECT_EQ(Counted(pool, counter), (std::vector<std::string>{"A:3", ":1", "Ks:1"}));
    for (std::int32_t pos = 1; pos <= counter.Count(); ++pos) EXPECT_EQ(counter.Key(pos), pos);
    EXPECT_EQ(CountTotal(counter), 5);
    // Counting leaves the layout unchanged.
    EXPECT_FALSE(f.core.IsChanged());
}

// Deleted signals leave the plan through a redraw that the deletion asks
// for, while signal markers are shown; counting changes nothing and asks for
// none (the dialog counts when it opens and after every deletion).
TEST_F(SignalDeletion, TheDeletionRedrawsThePlanWhileSignalMarkersAreShownCountingNever)
{
    struct Case {
        bool markers;
        const char* name;
        int redraws;
    };
    // Both cases share one fixture, so the "A" deletion runs on a layout whose "Ks" was already
    // deleted.
    for (const Case& c : {Case{false, "Ks", 0}, Case{true, "A", 1}}) {
        SCOPED_TRACE(c.markers ? "signal markers shown" : "no signal markers");
        f.core.Painter().SetWithSignals(c.markers);
        const int before = f.view.Count("redraw");
        CStringPack pool;
        CEntryCounter counter;
        CountSignals(f.core, pool, counter);
        EXPECT_EQ(f.view.Count("redraw"), before) << "counting";
        ASSERT_TRUE(DeleteSignals(f.core, f.core.EditHost(), {c.name}));
        EXPECT_EQ(f.view.Count("redraw"), before + c.redraws) << "deleting";
    }
}

TEST_F(SignalDeletion, ANameGoesFromTheSelectedTracksWithItsContactsTimetableEntriesAndSignalData)
{
    // Track 1's "A" entries hold keys 3 and 4, track 2's key 5; target 20 was switched by key 3.
    ASSERT_TRUE(DeleteSignals(f.core, f.core.EditHost(), {"A"}));
    EXPECT_TRUE(f.core.IsChanged());
    // Track 1 keeps only its unnamed entry; track 2 keeps "Ks" and the sound contact.
    EXPECT_EQ(SignalNames(*f.Track(1, 1)), (std::vector<std::string>{""}));
    EXPECT_EQ(SignalNames(*f.Track(1, 2)), (std::vector<std::string>{"Ks"}));
    EXPECT_EQ(Kontakte(*f.Track(1, 2)), (std::vector<std::string>{"256:-1"}));
    // an unselected track keeps its "A", but not the contact that switched a deleted one
    EXPECT_EQ(SignalNames(*f.Track(1, 3)), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(Kontakte(*f.Track(1, 3)).empty());
    // entries without a signal (0) and those of the kept "A" stay
    EXPECT_EQ(TimetableSignals(f.core), (std::vector<std::int32_t>{0, 6}));
    // Track 4's signal data 3 pointed at a deleted key and is set to 0.
    EXPECT_EQ(f.Track(1, 4)->SignalData(), 0);
    EXPECT_EQ(f.Track(1, 5)->SignalData(), 6);
}

TEST_F(SignalDeletion, TheUnnamedEntryWithKeyIdZeroLeavesTheEntriesWithoutSignalAlone)
{
    // Track 5 is first given signal data 0, so the test shows that deleting key 0 does not touch
    // data that already means "no signal".
    f.Track(1, 5)->SetSignalData(0);
    ASSERT_TRUE(DeleteSignals(f.core, f.core.EditHost(), {""}));
    EXPECT_EQ(SignalNames(*f.Track(1, 1)), (std::vector<std::string>{"A", "A"}));
    // The timetable is unchanged, including its 0 entry.
    EXPECT_EQ(TimetableSignals(f.core), (std::vector<std::int32_t>{3, 0, 6, 4}));
    EXPECT_EQ(f.Track(1, 4)->SignalData(), 3);
    EXPECT_EQ(f.Track(1, 5)->SignalData(), 0);
}

TEST_F(SignalDeletion, NamesThatMatchNothingStillMarkTheLayoutChanged)
{
    const std::string before = Saved(f.core);
    // "a" differs in case and "A " by a trailing space: names match exactly, so nothing is
    // removed, yet the changed flag is set.
    ASSERT_TRUE(DeleteSignals(f.core, f.core.EditHost(), {"a", "A "}));
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(Saved(f.core), before);
}

TEST_F(SignalDeletion, WithoutASelectedTrackNothingHappens)
{
    f.core.Selection().Clear();
    const std::string before = Saved(f.core);
    // With no selection the call still reports success but neither changes the layout nor sets the
    // changed flag.
    EXPECT_TRUE(DeleteSignals(f.core, f.core.EditHost(), {"A"}));
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(Saved(f.core), before);
}

TEST(SignalDeletionRefused, AMalformedTimetableRefusesBeforeAnythingChanges)
{
    CoreFixture f;
    // the timetable claims two entries and holds one
    const std::string broken =
        R"(<TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="T" TTCount_0="2" )"
        R"(TTTime_0_0="10" TTSignal_0_0="3" TTEffect_0_0="1" TTRoute_0_0="0"/>)";
    ASSERT_TRUE(f.Load(SignalLayout(broken))) << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 1));
    const std::string before = Saved(f.core);
    f.core.Painter().SetWithSignals(true);
    const int redraws = f.view.Count("redraw");
    // The refusal comes before any deletion: no redraw, no changed flag, identical saved text, and
    // one message.
    EXPECT_FALSE(DeleteSignals(f.core, f.core.EditHost(), {"A"}));
    EXPECT_EQ(f.view.Count("redraw"), redraws) << "nothing left the plan";
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(Saved(f.core), before);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Es wurde nichts gelöscht."), std::string::npos);
    // an entry without key id needs no timetable
    EXPECT_TRUE(DeleteSignals(f.core, f.core.EditHost(), {""}));
    EXPECT_EQ(SignalNames(*f.Track(1, 1)), (std::vector<std::string>{"A", "A"}));
}

class KontaktDeletion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(KontaktLayout())) << f.platform.loadLog.Text();
        // Track 4 has no contacts, so a selected track without any adds nothing to counts.
        for (int id : {1, 2, 4}) f.core.Selection().Add(f.Track(1, id));
    }
    CoreFixture f;
};

TEST_F(KontaktDeletion, CountsTheContactsOfTheSelectedTracksByGroup)
{
    CEntryCounter counter;
    const int before = f.view.Count("redraw");
    f.core.Painter().SetWithSignals(true);
    CountContacts(f.core, counter);
    // vehicle contact types 1..7 are one group; contacts are not drawn
    EXPECT_EQ(Contents(counter), (Pairs{{1, 3}, {300, 1}, {0, 1}, {256, 1}}));
    // Signal markers are switched on, yet counting contacts asks for no redraw.
    EXPECT_EQ(f.view.Count("redraw"), before);
}

TEST_F(KontaktDeletion, GroupsGoFromTheSelectedTracksOnly)
{
    CArrayOfLong gruppen;
    gruppen.Add(1);
    gruppen.Add(300);
    // Track 1 loses types 2, 5 and 300, track 2 loses type 7: 4 contacts; unselected track 3 keeps
    // both.
    EXPECT_EQ(DeleteContacts(f.core, f.core.EditHost(), gruppen), 4);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(Kontakte(*f.Track(1, 1)), (std::vector<std::string>{"0:7"}));
    EXPECT_EQ(Kontakte(*f.Track(1, 2)), (std::vector<std::string>{"256:-1"}));
    EXPECT_EQ(Kontakte(*f.Track(1, 3)), (std::vector<std::string>{"1:-1", "300:-1"}));
}

TEST_F(KontaktDeletion, NothingMatchedStillMarksChangedButNoSelectedTrackDoesNothing)
{
    CArrayOfLong gruppen;
    gruppen.Add(512);
    // A group no contact has removes 0 but still marks the layout changed.
    EXPECT_EQ(DeleteContacts(f.core, f.core.EditHost(), gruppen), 0);
    EXPECT_TRUE(f.core.IsChanged());

    // A second fixture has nothing selected; the group list now holds 512 and 1, and all four of
    // track 1's contacts stay.
    CoreFixture g;
    ASSERT_TRUE(g.Load(KontaktLayout())) << g.platform.loadLog.Text();
    gruppen.Add(1);
    EXPECT_EQ(DeleteContacts(g.core, g.core.EditHost(), gruppen), 0);
    EXPECT_FALSE(g.core.IsChanged());
    EXPECT_EQ(Kontakte(*g.Track(1, 1)).size(), 4u);
}

TEST(SignalModels, APlainNameIsLookedUpWithoutRegardToCaseAnythingElseIsNotInstalled)
{
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs apart, and the folder is emptied first in case an
    // earlier run left it.
    const fs::path root = fs::temp_directory_path() / ("tavrik-signalmodels-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Res" / "SIGNALE" / "signale");
    for (const char* file : {"Hp0.gsb", "Ks.GSB", "x.gsb"}) std::ofstream(root / "Res" / "SIGNALE" / "signale" / file) << "m";
    // An x.gsb one level above the model folder lets "../x" show that names reaching out of the
    // folder are not installed.
    std::ofstream(root / "Res" / "SIGNALE" / "x.gsb") << "m";
    // A file literally named a?b.gsb exists, yet "a?b" must still be rejected: wildcard characters
    // are refused rather than matched.
    std::ofstream(root / "Res" / "SIGNALE" / "signale" / "a?b.gsb") << "m";

    const fs::path dir = SignalModelDir((root / "Res").string());
    ASSERT_FALSE(dir.empty());
    // A root without the model folder, or an empty root, gives an empty path.
    EXPECT_TRUE(SignalModelDir((root / "Nichts").string()).empty());
    EXPECT_TRUE(SignalModelDir("").empty());

    struct Row {
        const char* name;
        bool installed;
    } const rows[] = {
        {"Hp0", true},    {"hp0", true},  {"KS", true},    {"Sh1", false}, {"", false},
        {"../x", false},  {"..", false},  {"*", false},    {"H?0", false}, {"a?b", false},
        {"a/b", false},   {"a\\b", false}, {"Hp0\n", false}, {"x", true},
    };
    for (const Row& row : rows) EXPECT_EQ(SignalModelInstalled(dir, row.name), row.installed) << "'" << row.name << "'";
    // without the model folder no signal is installed
    EXPECT_FALSE(SignalModelInstalled({}, "Hp0"));
    // With an empty model folder no file path is produced, and a name leaving the folder gives
    // none either.
    EXPECT_TRUE(SignalModelFile({}, "Hp0").empty());
    EXPECT_TRUE(SignalModelFile(dir, "../x").empty());
    fs::remove_all(root);
}

}  // namespace
