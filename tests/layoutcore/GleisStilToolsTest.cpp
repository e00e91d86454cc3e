// Track styles and electrification of the selected tracks: counting into the
// four per-system counters, replacing a style, setting and clearing the
// electrification bit, and what the saved file then holds.
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisStilProcs.h"
#include "layoutcore/ops/TrackStyleChange.h"
#include "model/XmlIO.h"
#include "scenery/ForAll.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/GleisToolLayouts.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Each test gets a fresh CoreFixture. The tool calls act on the selection, so LoadAndSelect has to
// run before any of them.
class GleisStilToolsTest : public ::testing::Test {
protected:
    // Loads the layout and adds each (system, id) track to the selection. An ASSERT that fails
    // here returns only from this helper, and the test body goes on.
    void LoadAndSelect(const std::string& xml, const std::vector<std::pair<int, int>>& selected)
    {
        ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        for (const auto& [system, id] : selected) {
            auto track = f.Track(system, id);
            ASSERT_TRUE(track) << system << "/" << id;
            f.core.Selection().Add(track);
        }
    }
    void LoadStyleLayout()
    {
        // Track 7 of system 1 is left out of the selection. It shows that an unselected track of
        // style 12 is neither counted nor changed.
        LoadAndSelect(StyleLayout(), {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 1}, {7, 1}});
    }

    CoreFixture f;
};

TEST_F(GleisStilToolsTest, StylesAreCountedPerSystemForTheSelectedTracksOnly)
{
    LoadStyleLayout();
    StilCounters counters;
    CountTrackStyles(f.core, counters);
    // System 1 counts tracks 1 to 3 as unstyled (-1, three), tracks 4 and 5 as style 12 (two, not
    // three, since track 7 is unselected) and the moving track 6 as -2. The expected order follows
    // the tracks' order in the file.
    EXPECT_EQ(Contents(counters[0]), (Pairs{{-1, 3}, {12, 2}, {-2, 1}}));
    // Counter 1 gets system 2, whose one selected track has style 12.
    EXPECT_EQ(Contents(counters[1]), (Pairs{{12, 1}}));
    // the track of system 7 belongs to no counter
    EXPECT_EQ(Contents(counters[2]), Pairs{});
    EXPECT_EQ(Contents(counters[3]), Pairs{});
    // Counting reads the layout only, so the changed mark stays clear.
    EXPECT_FALSE(f.core.IsChanged());
}

TEST_F(GleisStilToolsTest, ReplacingTheUnstyledTracksGivesExactlyThemTheStyleAsTheirLastAttribute)
{
    LoadStyleLayout();
    // The unchanged layout must save back byte for byte, so any later difference in the saved file
    // comes from the style change alone.
    ASSERT_EQ(Saved(f.core), StyleLayout());
    // Arguments are the system, the old style and the new style. The old style -1 picks the
    // unstyled tracks.
    ChangeTrackStyle(f.core, f.core.EditHost(), 1, -1, 34);
    EXPECT_TRUE(f.core.IsChanged());
    // Each unstyled track gains stil="34" after its data attribute. Tracks 4 and 5 keep their
    // attribute order.
    EXPECT_EQ(Saved(f.core), StyleLayout(" stil=\"34\""));
    StilCounters counters;
    CountTrackStyles(f.core, counters);
    // The -1 entry becomes 34 with the same count of three and stays in first place.
    EXPECT_EQ(Contents(counters[0]), (Pairs{{34, 3}, {12, 2}, {-2, 1}}));
}

TEST_F(GleisStilToolsTest, OnlyTheTracksOfTheGivenSystemAndStyleChange)
{
    LoadStyleLayout();
    // Replacing 12 by 20 in system 1 touches only the selected tracks 4 and 5.
    ChangeTrackStyle(f.core, f.core.EditHost(), 1, 12, 20);
    EXPECT_EQ(f.Track(1, 4)->Stil(), 20);
    EXPECT_EQ(f.Track(1, 5)->Stil(), 20);
    EXPECT_EQ(f.Track(1, 7)->Stil(), 12) << "not selected";
    EXPECT_EQ(f.Track(2, 1)->Stil(), 12) << "another system";
    EXPECT_EQ(f.Track(1, 1)->Stil(), -1);
    // a new style from another system's catalogue still acts on the system given
    ChangeTrackStyle(f.core, f.core.EditHost(), 2, 12, 300);
    // The change in system 2 hits only its own selected track. System 1's tracks, now 20, are not
    // matched by old style 12 anyway.
    EXPECT_EQ(f.Track(2, 1)->Stil(), 300);
    EXPECT_EQ(f.Track(1, 4)->Stil(), 20);
}

TEST(GleisStilReplacementTest, PairsThatAreNoReplacementChangeNoTrackButStillMarkTheLayoutChanged)
{
    // `changes` says whether the saved file differs after the call.
    struct Case {
        int system, stilOld, stilNew;
        bool changes;
    };
    // Only 12→34 and -1→34 in system 1 change a track. -2 is the moving track's style and is never
    // replaced. 12→12 is no change. A new style of -1 or -2 is refused. -99 matches no track.
    // System 7 has a selected track of style 12 and still stays unchanged, and systems 0 and 5
    // have no selected track.
    const Case cases[] = {
        {1, 12, 34, true},   {1, -1, 34, true},   {1, -2, 34, false}, {1, 12, 12, false},
        {1, 12, -1, false},  {1, 12, -2, false},  {1, -1, -2, false}, {1, -99, 34, false},
        {7, 12, 34, false},  {0, 12, 34, false},  {5, 12, 34, false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps one case's change out of the next case's layout.
        CoreFixture fixture;
        ASSERT_TRUE(fixture.Load(StyleLayout()));
        for (auto [system, id] : {std::pair{1, 1}, {1, 4}, {1, 6}, {7, 1}})
            fixture.core.Selection().Add(fixture.Track(system, id));
        const std::string before = Saved(fixture.core);
        ChangeTrackStyle(fixture.core, fixture.core.EditHost(), static_cast<std::int16_t>(c.system),
                         static_cast<std::int16_t>(c.stilOld), static_cast<std::int16_t>(c.stilNew));
        EXPECT_EQ(Saved(fixture.core) != before, c.changes) << c.system << ": " << c.stilOld << " -> " << c.stilNew;
        // The changed mark is set even when the file ends up the same.
        EXPECT_TRUE(fixture.core.IsChanged()) << c.system << ": " << c.stilOld << " -> " << c.stilNew;
        EXPECT_EQ(fixture.Track(1, 6)->Stil(), -2) << "a moving track keeps its style";
    }
}

TEST_F(GleisStilToolsTest, ReplacementVisitorCountsTheTracksItChanged)
{
    LoadStyleLayout();
    // The visitor is driven directly: the walk over the selected tracks hands each track to proc.
    // Changed() then reports 3 for tracks 1 to 3.
    CProcGleisStilChange proc(1, -1, 34);
    ForAll().GleiseSelected(f.core.Selection(), proc);
    EXPECT_EQ(proc.Changed(), 3);
}

// --- electrification --------------------------------------------------------------------------

class GleisElektroToolsTest : public GleisStilToolsTest {
protected:
    void LoadElektroLayout()
    {
        // Track 9 of system 1 stays unselected, so it must keep its data.
        LoadAndSelect(ElektroLayout(), {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 1}});
    }
    // (all, electrified) of a style in a counter
    static std::pair<std::int32_t, std::int32_t> Counts(const CEntryCounter& counter, std::int32_t stil)
    {
        // The two keys of a style come from ElekKeyAll and ElekKeyElectrified.
        return {CountOf(counter, ElekKeyAll(stil)), CountOf(counter, ElekKeyElectrified(stil))};
    }
};

TEST_F(GleisElektroToolsTest, EveryStyleIsCountedUnderTwoKeysAlsoBeyondSixteenBits)
{
    LoadElektroLayout();
    StilCounters counters;
    CountElectrification(f.core, counters);
    // The expected keys are twice the style for all tracks and one more for electrified ones.
    // Style 12 gives 24 (five tracks) and 25 (tracks 1 and 2; track 3's data 6 lacks the bit).
    // Unstyled track 6 gives -2 and -1. Style 20000 gives 40000 and 40001, values beyond 16 bits.
    EXPECT_EQ(Contents(counters[0]), (Pairs{{24, 5}, {25, 2}, {-2, 1}, {-1, 1}, {40000, 2}, {40001, 1}}));
    // System 2's track is not electrified, so its electrified key has no entry at all.
    EXPECT_EQ(Contents(counters[1]), (Pairs{{24, 1}}));
    EXPECT_FALSE(f.core.IsChanged());
}

TEST_F(GleisElektroToolsTest, ElectrifyingAndFreeingAStyleKeepsTheOtherBitsAndAddsAMissingDataAtTheEnd)
{
    LoadElektroLayout();
    ASSERT_EQ(Saved(f.core), ElektroLayout());
    ChangeElectrification(f.core, f.core.EditHost(), 1, 12, true);
    EXPECT_TRUE(f.core.IsChanged());
    // Setting the bit turns data 1 into 1, 6 into 7 and 0 into 1. Track 5 had no data attribute
    // and gets data="1" appended after its style.
    EXPECT_EQ(Saved(f.core), ElektroLayout(" data=\"1\"", " data=\"1\"", " data=\"7\"", " data=\"1\"", " data=\"1\""));
    StilCounters counters;
    CountElectrification(f.core, counters);
    EXPECT_EQ(Counts(counters[0], 12), std::pair(5, 5));

    // Clearing the bit gives 1→0 and 7→6, keeping data 6's other bits. Track 5's appended
    // attribute stays, now as 0.
    ChangeElectrification(f.core, f.core.EditHost(), 1, 12, false);
    EXPECT_EQ(Saved(f.core), ElektroLayout(" data=\"0\"", " data=\"0\"", " data=\"6\"", " data=\"0\"", " data=\"0\""));
    StilCounters after;
    CountElectrification(f.core, after);
    EXPECT_EQ(Counts(after[0], 12), std::pair(5, 0));
    // the same style in system 2 and the unselected track stay as they were
    EXPECT_EQ(Counts(after[1], 12), std::pair(1, 0));
    EXPECT_EQ(f.Track(1, 9)->Data(), 0);
}

TEST_F(GleisElektroToolsTest, TracksWithoutACatalogueStyleAreNeverElectrifiedOrFreed)
{
    LoadElektroLayout();
    const std::string before = Saved(f.core);
    // Unstyled (-1) and moving (-2) tracks are passed both ways. Unstyled track 6 is electrified
    // and must keep its data.
    for (std::int16_t stil : {-1, -2}) {
        ChangeElectrification(f.core, f.core.EditHost(), 1, stil, true);
        ChangeElectrification(f.core, f.core.EditHost(), 1, stil, false);
    }
    EXPECT_EQ(Saved(f.core), before);
    // Even calls that change nothing set the changed mark.
    EXPECT_TRUE(f.core.IsChanged());
}

TEST_F(GleisElektroToolsTest, AStyleBeyondSixteenBitKeysIsElectrifiedLikeAnyOther)
{
    LoadElektroLayout();
    // Style 20000 fits the visitor's argument, but its counter keys exceed 16 bits. Track 7 is
    // already electrified, so only track 8 counts as changed.
    CProcGleisElekChange proc(1, 20000, true);
    ForAll().GleiseSelected(f.core.Selection(), proc);
    EXPECT_EQ(proc.Changed(), 1);
    EXPECT_EQ(f.Track(1, 8)->Data(), 1);
    StilCounters counters;
    CountElectrification(f.core, counters);
    EXPECT_EQ(Counts(counters[0], 20000), std::pair(2, 2));
}

}  // namespace
