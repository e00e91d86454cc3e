// The deletion engine's building blocks and the operations the layout tools
// call: the two-phase erasure of an array, contacts by target and by group,
// signal entries by name, and the tracks' signal data and collectors.
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/EraserProcs.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/ForAll.h"
#include "scenery/TimeTable.h"
#include "tests/layoutcore/EraserFixture.h"
#include "track/Gleis.h"
#include "track/Meldung.h"
#include "track/TrackProcs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Keeps the given order and any duplicates, as the renumbering case {17, 5, 17} needs.
CArrayOfLong Ids(std::initializer_list<std::int32_t> values)
{
    CArrayOfLong ids;
    for (std::int32_t v : values) ids.Add(v);
    return ids;
}

}  // namespace

// Seven distinct nodes, so each surviving slot can be checked by identity.
TEST(Eraser, EraseNodesEmptiesTheListedPositionsAndKeepsTheOrderOfTheRest)
{
    CArrayOfNodes children;
    std::vector<NodePtr> nodes;
    for (int i = 0; i < 7; ++i) {
        nodes.push_back(std::make_shared<CNodeUnknown>());
        children.Add(nodes.back());
    }
    CEraser eraser;
    // Removing positions 1, 4 and 5 of 0..6 leaves 0, 2, 3 and 6 in that order, count 4.
    eraser.EraseNodes(children, Ids({1, 4, 5}));
    ASSERT_EQ(children.Count(), 4);
    EXPECT_EQ(children.Item(0), nodes[0]);
    EXPECT_EQ(children.Item(1), nodes[2]);
    EXPECT_EQ(children.Item(2), nodes[3]);
    EXPECT_EQ(children.Item(3), nodes[6]);

    // an empty list compacts only
    children.SetItem(1, nullptr);
    // The null put at position 1 is removed even though no positions are listed, so the count
    // falls from 4 to 3.
    eraser.EraseNodes(children, CArrayOfLong());
    EXPECT_EQ(children.Count(), 3);
}

TEST(Eraser, SignalContactsGoByTheirTargetInEveryTrackSystemAndNoOtherGroupGoes)
{
    CoreFixture f;
    // targets on two systems: group 0 aiming at 12 goes wherever it stands;
    // a sound contact and a vehicle contact with the same value stay, as do
    // group-0 contacts aiming elsewhere, at 0 or at nothing
    ASSERT_TRUE(f.Load("<Anlage>" +
                       System(1, Gleis(1, Kontakt(0, 12) + Kontakt(0, 13) + Kontakt(256, 12) + Kontakt(3, 12) +
                                              Kontakt(0, 12)) +
                                     Weiche(2, 12, 5)) +
                       System(2, Gleis(1, Kontakt(0, -1) + Kontakt(0, 0) + Kontakt(0, 12))) + "</Anlage>"))
        << f.platform.loadLog.Text();

    CEraser eraser;
    eraser.Init(f.core);
    // Three contacts go: two group-0 contacts aiming at 12 on system 1 track 1, and one on system
    // 2 track 1.
    EXPECT_EQ(eraser.EraseKontakteSig(Ids({12})), 3);
    // The contact written with SetType 3 reads back as group 1, and it stays even though it aims
    // at 12.
    EXPECT_EQ(Kontakte(*f.Track(1, 1)), (std::vector<std::string>{"0:13", "256:12", "1:12"}));
    EXPECT_EQ(Kontakte(*f.Track(2, 1)), (std::vector<std::string>{"0:-1", "0:0"}));
    // the switch itself is no contact: it keeps its target
    EXPECT_EQ(f.Track(1, 2)->KontaktZiel(), 12);
    // the arrays hold no empty entries
    for (const std::string& name : ChildNames(*f.Track(1, 1))) EXPECT_NE(name, "");
}

TEST(Eraser, SignalDataIsClearedOrRenumberedByTheAbsoluteKeyId)
{
    // One row per check: starting signal data, function code, id list, and the value expected
    // afterwards.
    struct Case {
        std::int32_t signalData;
        std::int32_t func;
        std::vector<std::int32_t> ids;
        std::int32_t after;
    };
    constexpr std::int32_t erase = CProcGleisSignalData::FuncErase, renum = CProcGleisSignalData::FuncRenum;
    // Erase clears the value when its absolute value is listed; renumber replaces it with the
    // 1-based place of that absolute value and keeps the sign: -17 with {5, 17} gives -2, and 17
    // with {17, 5, 17} gives 1. An unlisted value, 0, and the int32 minimum (written as
    // -2147483647 - 1 because 2147483648 does not fit an int) are left as they are.
    const std::vector<Case> cases = {
        {-17, erase, {17}, 0},
        {-17, renum, {17}, -1},
        {-17, renum, {5, 17}, -2},
        {17, renum, {5, 17}, 2},
        {17, renum, {17, 5, 17}, 1},  // the first place counts
        {-17, erase, {5}, -17},
        {0, erase, {0}, 0},
        {-2147483647 - 1, erase, {2147483647}, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // A fresh fixture per row, so no row sees another's track.
        CoreFixture f;
        ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1, {}, "SignalData=\"" + std::to_string(c.signalData) + "\"")) +
                           "</Anlage>"))
            << f.platform.loadLog.Text();
        CArrayOfLong ids;
        for (std::int32_t id : c.ids) ids.Add(id);
        auto visitor = std::make_shared<CProcGleisSignalData>();
        visitor->Init(ids, c.func);
        auto gleise = std::make_shared<CProcGleise>();
        // The track walker is chained ahead of the visitor so each track it reaches is handed on;
        // ForAll returns true when the walk completes.
        ChainProcs({gleise, visitor});
        EXPECT_TRUE(ForAll().Gleissysteme(f.core.Gleissysteme(), *gleise));
        EXPECT_EQ(f.Track(1, 1)->SignalData(), c.after) << c.signalData << " func " << c.func;
    }

    // the window's form of the erasure, over every track system; an unknown
    // function code changes nothing and stops the walk
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1, {}, "SignalData=\"-4\"") + Gleis(2, {}, "SignalData=\"5\"")) +
                       System(3, Gleis(1, {}, "SignalData=\"4\"")) + "</Anlage>"))
        << f.platform.loadLog.Text();
    auto visitor = std::make_shared<CProcGleisSignalData>();
    // Code 3 is neither FuncErase nor FuncRenum, so the walk reports false and track 1 of system 1
    // keeps -4.
    visitor->Init(Ids({4}), 3);
    auto gleise = std::make_shared<CProcGleise>();
    ChainProcs({gleise, visitor});
    EXPECT_FALSE(ForAll().Gleissysteme(f.core.Gleissysteme(), *gleise));
    EXPECT_EQ(f.Track(1, 1)->SignalData(), -4);
    // Clears -4 on system 1 and 4 on system 3, and keeps 5 because 5 is not listed.
    GleiseAdjustSignalData(f.core, Ids({4}));
    EXPECT_EQ(f.Track(1, 1)->SignalData(), 0);
    EXPECT_EQ(f.Track(1, 2)->SignalData(), 5);
    EXPECT_EQ(f.Track(3, 1)->SignalData(), 0);
}

TEST(Eraser, ContactGroupsGoFromTheSelectedTracksOnly)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" +
                       System(1, Gleis(1, Kontakt(256, -1) + Kontakt(0, 5) + Kontakt(256, -1)) +
                                     Gleis(2, Kontakt(1, -1) + Kontakt(256, -1)) + Gleis(3, Kontakt(256, -1))) +
                       "</Anlage>"))
        << f.platform.loadLog.Text();
    // Only tracks 1 and 2 are selected, so track 3's group-256 contact must survive.
    f.core.Selection().Add(f.Track(1, 1));
    f.core.Selection().Add(f.Track(1, 2));
    CEraser eraser;
    eraser.Init(f.core);
    // Three group-256 contacts go: two from track 1 and one from track 2.
    EXPECT_EQ(eraser.EraseKontaktGruppen(Ids({256})), 3);
    EXPECT_EQ(Kontakte(*f.Track(1, 1)), (std::vector<std::string>{"0:5"}));
    EXPECT_EQ(Kontakte(*f.Track(1, 2)), (std::vector<std::string>{"1:-1"}));
    EXPECT_EQ(Kontakte(*f.Track(1, 3)), (std::vector<std::string>{"256:-1"}));
}

TEST(Eraser, SignalEntriesGoByTheirExactNameWithTheirContactsAndTimetableEntries)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(
        "<Anlage>" +
        System(1, Gleis(1, Meldung("Hp0", 3, 20) + Meldung("hp0", 4, -1) + Meldung("Hp0 ", 5, -1) + Meldung("Hp0", -1, 21) +
                               Meldung("Sh1", 7, -1)) +
                      Gleis(2, Meldung("Hp0", 6, -1) + Kontakt(0, 20) + Kontakt(0, 21) + Kontakt(0, 22) + Kontakt(256, 20)) +
                      Gleis(3, {}, "SignalData=\"3\"")) +
        R"(<TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="T" TTCount_0="4" )"
        R"(TTTime_0_0="10" TTSignal_0_0="3" TTEffect_0_0="1" TTRoute_0_0="0" )"
        R"(TTTime_0_1="20" TTSignal_0_1="4" TTEffect_0_1="1" TTRoute_0_1="0" )"
        R"(TTTime_0_2="30" TTSignal_0_2="6" TTEffect_0_2="1" TTRoute_0_2="0" )"
        R"(TTTime_0_3="40" TTSignal_0_3="7" TTEffect_0_3="1" TTRoute_0_3="0"/></Anlage>)"))
        << f.platform.loadLog.Text();
    // Only track 1 is selected; track 2's "Hp0" entry is out of reach of the deletion.
    f.core.Selection().Add(f.Track(1, 1));
    CEraser eraser;
    eraser.Init(f.core);
    CArrayOfLong keyIds = Ids({99});
    // keyIds already holds 99, and the key ids of the deleted entries are appended after it.
    ASSERT_TRUE(eraser.DeleteSelectedSignals({"Hp0", "Sh1"}, keyIds));

    std::vector<std::string> names;
    CIterMeldung it(f.Track(1, 1)->SubNodes());
    while (it.Next()) names.push_back(it.Current()->SignalName());
    EXPECT_EQ(names, (std::vector<std::string>{"hp0", "Hp0 "}));
    // The two exact "Hp0" matches carry key 3 and none, and "Sh1" carries 7, so only 3 and 7 are
    // appended.
    EXPECT_EQ(std::vector<std::int32_t>(keyIds.begin(), keyIds.end()), (std::vector<std::int32_t>{99, 3, 7}));
    // the unselected track keeps its entry; its group-0 contacts aiming at the
    // deleted entries' targets go
    EXPECT_EQ(ChildNames(*f.Track(1, 2)).front(), "Meldung");
    // The contacts aiming at 20 and 21, the deleted entries' targets, go; 22 stays because no
    // deleted entry aims at it, and the group-256 contact at 20 stays.
    EXPECT_EQ(Kontakte(*f.Track(1, 2)), (std::vector<std::string>{"0:22", "256:20"}));
    auto tt = f.core.Fahrplan();
    tt->ScanAttributes();
    // Of the four timetable actions (signals 3, 4, 6, 7), those for the deleted keys 3 and 7 go,
    // leaving 4 and 6.
    ASSERT_EQ(tt->FpActionEntries(0), 2);
    EXPECT_EQ(tt->FpActionSigNo(0, 0), 4);
    EXPECT_EQ(tt->FpActionSigNo(0, 1), 6);
    // the signal data is the caller's to clear
    EXPECT_EQ(f.Track(1, 3)->SignalData(), 3);
}

TEST(Eraser, SignalEntriesAreNotDeletedWhenTheTimetableCannotBeRead)
{
    CoreFixture f;
    // The timetable declares one item but gives none of its attributes, so it cannot be read.
    ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1, Meldung("Hp0", 3, -1) + Meldung("Sh1", -1, -1))) +
                       R"(<TimeTable TimeTableItems="1"/></Anlage>)"))
        << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 1));
    CEraser eraser;
    eraser.Init(f.core);
    CArrayOfLong keyIds;
    // an entry without key id needs no timetable
    EXPECT_TRUE(eraser.DeleteSelectedSignals({"Sh1"}, keyIds));
    EXPECT_FALSE(eraser.CanDeleteSignals({"Hp0"}));
    // Fails as a whole: "Hp0" with key 3 stays, and keyIds stays empty.
    EXPECT_FALSE(eraser.DeleteSelectedSignals({"Hp0"}, keyIds));
    CIterMeldung left(f.Track(1, 1)->SubNodes());
    ASSERT_TRUE(left.Next());
    EXPECT_EQ(left.Current()->SignalName(), "Hp0");
    EXPECT_FALSE(left.Next());
    EXPECT_EQ(keyIds.Count(), 0);
    ASSERT_EQ(f.platform.messages.shown.size(), 2u);
    // The second shown message states that nothing was deleted.
    EXPECT_NE(f.platform.messages.shown[1].text.find("Es wurde nichts gelöscht."), std::string::npos);
}

TEST(Eraser, TracksForgetOnlyTheListedCollectors)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1) + Gleis(2) + Gleis(3)) + "</Anlage>")) << f.platform.loadLog.Text();
    f.Track(1, 1)->SetKollektor(4);
    f.Track(1, 2)->SetKollektor(5);
    // Listing 0 does not disturb track 3, which has no collector; collector 4 is cleared and 5 is
    // kept.
    ClearGleisKollektors(f.core, Ids({4, 0}));
    EXPECT_EQ(f.Track(1, 1)->Kollektor(), 0);
    EXPECT_EQ(f.Track(1, 2)->Kollektor(), 5);
    EXPECT_EQ(f.Track(1, 3)->Kollektor(), 0);
}
