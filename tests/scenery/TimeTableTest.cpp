// The timetable element: kept exactly as read until a removal or renumbering
// changes it, then regenerated as a whole; malformed timetables fail every
// operation before anything is changed.
#include "core/StringPack.h"
#include "model/ElementFactory.h"
#include "scenery/SceneryElements.h"
#include "scenery/TimeTable.h"
#include "tests/support/LayoutFixture.h"
#include "track/TrackElements.h"

#include "tests/scenery/SceneryTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
// Two timetables, three assignments (train 10 twice), an attribute the program
// does not know and a number with a leading zero. Timetable 1 has two entries
// with the same time, out of time order.
const std::string kTimetable =
    R"(<A><TimeTable TimeTableItems="2" VehicleItems="3" VehicleId_0="10" TableId_0="1" Farbe="rot" )"
    R"(VehicleId_1="011" TableId_1="2" VehicleId_2="10" TableId_2="1" )"
    R"(TTId_0="1" TTName_0="Früh" TTCount_0="3" )"
    R"(TTTime_0_0="300" TTSignal_0_0="5" TTEffect_0_0="1" TTRoute_0_0="0" )"
    R"(TTTime_0_1="100" TTSignal_0_1="6" TTEffect_0_1="2" TTRoute_0_1="1" )"
    R"(TTTime_0_2="100" TTSignal_0_2="7" TTEffect_0_2="3" TTRoute_0_2="2" )"
    R"(TTId_1="2" TTName_1="Spät" TTCount_1="1" )"
    R"(TTTime_1_0="-5" TTSignal_1_0="5" TTEffect_1_0="1" TTRoute_1_0="0"/></A>)";

// The timetables of the fixture as they are regenerated when only the
// assignments change.
const std::string kTablesRegenerated =
    R"(TTId_0="1" TTName_0="Früh" TTCount_0="3" )"
    R"(TTTime_0_0="300" TTSignal_0_0="5" TTEffect_0_0="1" TTRoute_0_0="0" )"
    R"(TTTime_0_1="100" TTSignal_0_1="6" TTEffect_0_1="2" TTRoute_0_1="1" )"
    R"(TTTime_0_2="100" TTSignal_0_2="7" TTEffect_0_2="3" TTRoute_0_2="2" )"
    R"(TTId_1="2" TTName_1="Spät" TTCount_1="1" )"
    R"(TTTime_1_0="-5" TTSignal_1_0="5" TTEffect_1_0="1" TTRoute_1_0="0")";

// The assignments as regeneration writes them: "011" comes back as "11", and the unknown Farbe
// attribute of the fixture is not written again. The trailing space joins this text to the
// timetable attributes that follow.
const std::string kAssignmentsRegenerated =
    R"(VehicleId_0="10" TableId_0="1" VehicleId_1="11" TableId_1="2" VehicleId_2="10" TableId_2="1" )";

// Builds a CArrayOfLong in the order given. The order matters to RenumSignals, where a listed id's
// position plus one becomes its new number.
CArrayOfLong List(std::initializer_list<std::int32_t> ids)
{
    CArrayOfLong a;
    for (std::int32_t id : ids) a.Add(id);
    return a;
}

// Each test starts from the element registry that SceneryTest resets and fills. It has one fixture
// that lives as long as the test.
class TimeTable : public tavrik::test::SceneryTest {
protected:

    // A failed load is only expected, not asserted, and prints the load log. The result is null
    // when the document has no timetable element.
    std::shared_ptr<CNodeTimeTable> Load(const std::string& xml)
    {
        EXPECT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        return f.doc->Fahrplan() ? node_cast<CNodeTimeTable>(f.doc->Fahrplan()) : nullptr;
    }
    // Fixtures made inside a test (g) while this one lives share its string pools, so its nodes
    // keep their names.
    LayoutFixture f;
};
}  // namespace

TEST_F(TimeTable, AnUntouchedTimetableGoesBackExactlyAndIsReadIntoTables)
{
    auto tt = Load(kTimetable);
    ASSERT_TRUE(tt);
    EXPECT_EQ(f.doc->Version().GetVersion(), "4");
    // Scanning and sorting change only memory: the saved text below still has Farbe, "011" and the
    // unsorted times.
    tt->ScanAttributes();
    tt->SortFps();
    EXPECT_EQ(f.Save(), kTimetable);

    ASSERT_EQ(tt->FahrplanCount(), 2);
    EXPECT_EQ(tt->FahrplanId(1), 2);
    EXPECT_EQ(tt->FahrplanName(0), "Früh");
    // FahrplanZuege takes a table id, not an index. It lists the vehicle ids assigned to that
    // table in assignment order, duplicates kept. Table 3 has no assignment and gives an empty
    // list.
    EXPECT_EQ(tt->FahrplanZuege(1), (std::vector<std::int32_t>{10, 10}));
    EXPECT_EQ(tt->FahrplanZuege(2), (std::vector<std::int32_t>{11}));
    EXPECT_TRUE(tt->FahrplanZuege(3).empty());
    ASSERT_EQ(tt->FpActionEntries(0), 3);
    EXPECT_EQ(tt->FpActionRoute(1, 0), 0);
    // Table index 1 has one entry, so entry 1 is out of range, as is table index 2 of two tables.
    EXPECT_THROW(tt->FpActionTime(1, 1), TavrikError);
    EXPECT_THROW(tt->FahrplanId(2), TavrikError);
}

TEST_F(TimeTable, SortFpsIsStableByTimeAndStaysInMemory)
{
    auto tt = Load(kTimetable);
    tt->ScanAttributes();
    tt->SortFps();
    // equal times keep their stored order
    EXPECT_EQ(tt->FpActionSigNo(0, 0), 6);
    EXPECT_EQ(tt->FpActionSigNo(0, 1), 7);
    EXPECT_EQ(tt->FpActionSigNo(0, 2), 5);
    EXPECT_EQ(tt->FpActionTime(1, 0), -5);

    LayoutFixture g;
    // Times 50, -7, 0 sort to -7, 0, 50, so they compare as signed numbers.
    ASSERT_TRUE(g.Load(R"(<A><TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTCount_0="3" )"
                       R"(TTTime_0_0="50" TTSignal_0_0="1" TTEffect_0_0="1" TTRoute_0_0="0" )"
                       R"(TTTime_0_1="-7" TTSignal_0_1="2" TTEffect_0_1="1" TTRoute_0_1="0" )"
                       R"(TTTime_0_2="0" TTSignal_0_2="3" TTEffect_0_2="1" TTRoute_0_2="0"/></A>)"));
    auto neg = node_cast<CNodeTimeTable>(g.doc->Fahrplan());
    neg->ScanAttributes();
    neg->SortFps();
    EXPECT_EQ(neg->FpActionSigNo(0, 0), 2);
    EXPECT_EQ(neg->FpActionSigNo(0, 1), 3);
    EXPECT_EQ(neg->FpActionSigNo(0, 2), 1);
    EXPECT_EQ(neg->FahrplanName(0), "");  // no TTName: empty, no failure
}

TEST_F(TimeTable, RemoveZugRegeneratesTheAttributesInFileOrderOfEntries)
{
    auto tt = Load(kTimetable);
    tt->ScanAttributes();
    tt->SortFps();

    tt->RemoveZug(99);  // no assignment: nothing is written, not even normalised numbers
    EXPECT_EQ(f.Save(), kTimetable);

    tt->RemoveZug(11);  // the later row moves up; no key with position 2 remains
    // The regenerated entries keep their stored order (300 first) although SortFps ran, and Farbe
    // is dropped.
    EXPECT_EQ(f.Save(), R"(<A><TimeTable TimeTableItems="2" VehicleItems="2" )"
                        R"(VehicleId_0="10" TableId_0="1" VehicleId_1="10" TableId_1="1" )" +
                            kTablesRegenerated + "/></A>");
    EXPECT_EQ(tt->VehicleCount(), 2);

    tt->RemoveZug(10);  // a train with two assignments loses both
    EXPECT_EQ(f.Save(), R"(<A><TimeTable TimeTableItems="2" VehicleItems="0" )" + kTablesRegenerated + "/></A>");

    LayoutFixture g;
    // An unknown attribute ahead of the counts is dropped too. With no tables and no assignments,
    // only the two counts are written.
    ASSERT_TRUE(g.Load(R"(<A><TimeTable x="1" TimeTableItems="0" VehicleItems="1" VehicleId_0="4" TableId_0="1"/></A>)"));
    node_cast<CNodeTimeTable>(g.doc->Fahrplan())->RemoveZug(4);
    EXPECT_EQ(g.Save(), R"(<A><TimeTable TimeTableItems="0" VehicleItems="0"/></A>)");
}

TEST_F(TimeTable, RemoveZuegeTakesTheRowsOfEveryListedTrainInOnePass)
{
    auto tt = Load(kTimetable);
    tt->RemoveZuege(List({99, -1}));  // none assigned: nothing is written
    EXPECT_EQ(f.Save(), kTimetable);

    // Both trains in one call take all three assignment rows.
    tt->RemoveZuege(List({10, 11}));
    EXPECT_EQ(f.Save(), R"(<A><TimeTable TimeTableItems="2" VehicleItems="0" )" + kTablesRegenerated + "/></A>");
    EXPECT_EQ(tt->VehicleCount(), 0);
}

TEST_F(TimeTable, RemoveSignalsDropsEntriesAndKeepsEmptiedTimetables)
{
    auto tt = Load(kTimetable);
    // Signal 42 is in no entry, so not even Farbe or "011" is rewritten.
    tt->RemoveSignals(List({42}));
    EXPECT_EQ(f.Save(), kTimetable);

    // Table 0 loses its stored first entry and the rest move up. Table 1 loses its only entry but
    // keeps its id and name with a count of 0.
    tt->RemoveSignals(List({5, 42}));
    EXPECT_EQ(f.Save(), R"(<A><TimeTable TimeTableItems="2" VehicleItems="3" )" + kAssignmentsRegenerated +
                            R"(TTId_0="1" TTName_0="Früh" TTCount_0="2" )"
                            R"(TTTime_0_0="100" TTSignal_0_0="6" TTEffect_0_0="2" TTRoute_0_0="1" )"
                            R"(TTTime_0_1="100" TTSignal_0_1="7" TTEffect_0_1="3" TTRoute_0_1="2" )"
                            R"(TTId_1="2" TTName_1="Spät" TTCount_1="0"/></A>)");
    EXPECT_EQ(tt->FpActionEntries(1), 0);
}

TEST_F(TimeTable, RenumSignalsGivesListedKeyIdsTheirPositionPlusOne)
{
    auto tt = Load(kTimetable);
    tt->RenumSignals(CArrayOfLong());
    EXPECT_EQ(f.Save(), kTimetable);

    // 7 is at position 0 and becomes 1; 5 is at position 1 and becomes 2. Signal 6 is not listed
    // and stays 6.
    tt->RenumSignals(List({7, 5}));
    EXPECT_EQ(f.Save(), R"(<A><TimeTable TimeTableItems="2" VehicleItems="3" )" + kAssignmentsRegenerated +
                            R"(TTId_0="1" TTName_0="Früh" TTCount_0="3" )"
                            R"(TTTime_0_0="300" TTSignal_0_0="2" TTEffect_0_0="1" TTRoute_0_0="0" )"
                            R"(TTTime_0_1="100" TTSignal_0_1="6" TTEffect_0_1="2" TTRoute_0_1="1" )"
                            R"(TTTime_0_2="100" TTSignal_0_2="1" TTEffect_0_2="3" TTRoute_0_2="2" )"
                            R"(TTId_1="2" TTName_1="Spät" TTCount_1="1" )"
                            R"(TTTime_1_0="-5" TTSignal_1_0="2" TTEffect_1_0="1" TTRoute_1_0="0"/></A>)");

    // a key id found in the list rewrites the attributes even when its new
    // number equals the old one
    LayoutFixture g;
    ASSERT_TRUE(g.Load(kTimetable));
    // 5 maps to 5, while 6 and 7 are unlisted. No number changes, yet the whole element is
    // regenerated, so Farbe goes and "011" becomes "11".
    node_cast<CNodeTimeTable>(g.doc->Fahrplan())->RenumSignals(List({1, 2, 3, 4, 5}));
    EXPECT_EQ(g.Save(), R"(<A><TimeTable TimeTableItems="2" VehicleItems="3" )" + kAssignmentsRegenerated +
                            kTablesRegenerated + "/></A>");
}

TEST_F(TimeTable, AMalformedTimetableFailsEveryOperationAndStaysUntouched)
{
    // valid as it stands: each of the three operations would change it
    const std::string good = R"(TimeTableItems="1" VehicleItems="1" VehicleId_0="10" TableId_0="1" )"
                             R"(TTId_0="1" TTName_0="F" TTCount_0="1" )"
                             R"(TTTime_0_0="100" TTSignal_0_0="5" TTEffect_0_0="1" TTRoute_0_0="0")";
    // Each case edits one attribute of `good` and names the error number that every operation must
    // report.
    struct Case {
        const char* what;
        std::string from, to;  // replaced in `good`
        int error;
    };
    // Counts must be non-negative and fit 16 bits, ids 32 bits and effects 16 bits, or the error
    // is Overflow. Text that is no whole number, an empty or missing value, or fewer entries than
    // TTCount gives TypeMismatch.
    const Case cases[] = {
        {"missing count", R"(VehicleItems="1" )", "", err::TypeMismatch},
        {"count no number", R"(TimeTableItems="1")", R"(TimeTableItems="eins")", err::TypeMismatch},
        {"negative count", R"(TTCount_0="1")", R"(TTCount_0="-1")", err::Overflow},
        {"negative table count", R"(TimeTableItems="1")", R"(TimeTableItems="-2")", err::Overflow},
        {"count beyond 16 bits", R"(TTCount_0="1")", R"(TTCount_0="40000")", err::Overflow},
        {"id beyond 32 bits", R"(VehicleId_0="10")", R"(VehicleId_0="3000000000")", err::Overflow},
        {"effect beyond 16 bits", R"(TTEffect_0_0="1")", R"(TTEffect_0_0="70000")", err::Overflow},
        {"time no number", R"(TTTime_0_0="100")", R"(TTTime_0_0="12:00")", err::TypeMismatch},
        {"fraction", R"(TTSignal_0_0="5")", R"(TTSignal_0_0="5.5")", err::TypeMismatch},
        {"empty value", R"(TableId_0="1")", R"(TableId_0="")", err::TypeMismatch},
        {"missing entry value", R"( TTRoute_0_0="0")", "", err::TypeMismatch},
        {"entries beyond the count", R"(TTCount_0="1")", R"(TTCount_0="2")", err::TypeMismatch},
    };
    for (const Case& c : cases) {
        std::string attrs = good;
        // Only the first match is replaced. The assertion stops a case whose `from` no longer
        // occurs in `good`.
        std::size_t at = attrs.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        attrs.replace(at, c.from.size(), c.to);
        const std::string xml = "<A><TimeTable " + attrs + "/></A>";
        LayoutFixture g;
        ASSERT_TRUE(g.Load(xml)) << c.what;
        auto tt = node_cast<CNodeTimeTable>(g.doc->Fahrplan());
        // ScanAttributes and all four changing operations are tried in turn on the same element.
        // Each one must throw with the case's number.
        const std::function<void()> ops[] = {[&] { tt->ScanAttributes(); }, [&] { tt->RemoveZug(10); },
                                             [&] { tt->RemoveZuege(List({10})); },
                                             [&] { tt->RemoveSignals(List({5})); },
                                             [&] { tt->RenumSignals(List({5})); }};
        for (const auto& op : ops) {
            try {
                op();
                ADD_FAILURE() << c.what << ": no failure";
            } catch (const TavrikError& e) {
                EXPECT_EQ(e.Number(), c.error) << c.what << ": " << e.Description();
            }
        }
        // After all five failures the element is written byte for byte as read, and no table
        // reached memory.
        EXPECT_EQ(g.Save(), xml) << c.what;
        EXPECT_EQ(tt->FahrplanCount(), 0) << c.what;
    }

    LayoutFixture bare;
    // A timetable without any attributes fails as well and is saved unchanged.
    ASSERT_TRUE(bare.Load("<A><TimeTable/></A>"));
    auto tt = node_cast<CNodeTimeTable>(bare.doc->Fahrplan());
    EXPECT_THROW(tt->RemoveZug(1), TavrikError);
    EXPECT_EQ(bare.Save(), "<A><TimeTable/></A>");
}

TEST_F(TimeTable, AFailedChangeKeepsTheTablesOfTheLastScan)
{
    auto tt = Load(kTimetable);
    tt->ScanAttributes();
    // a value that breaks after the scan: the operation changes nothing
    auto key = AttrNamePack().GetIndex("TTRoute_1_0");
    tt->Attributes()->SetValue(key, "x");
    EXPECT_THROW(tt->RemoveZug(10), TavrikError);
    // The counts of the last scan remain: three assignments and three entries in table 0.
    EXPECT_EQ(tt->VehicleCount(), 3);
    EXPECT_EQ(tt->FpActionEntries(0), 3);
    std::string expected = kTimetable;
    // 15 is the length of `TTRoute_1_0="0"`: eleven characters of name, then =, two quotes and the
    // digit.
    expected.replace(expected.find(R"(TTRoute_1_0="0")"), 15, R"(TTRoute_1_0="x")");
    EXPECT_EQ(f.Save(), expected);
}

TEST_F(TimeTable, ALargeTimetableIsRenumberedCompletely)
{
    // thousands of attributes: look-ups are hashed, the work stays linear
    constexpr int kEntries = 4000;
    std::string xml = R"(<A><TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="Lang" TTCount_0=")" +
                      std::to_string(kEntries) + "\"";
    CArrayOfLong renum;
    for (int j = 0; j < kEntries; ++j) {
        std::string n = std::to_string(j);
        xml += " TTTime_0_" + n + "=\"" + n + "\" TTSignal_0_" + n + "=\"" + std::to_string(1000 + j) +
               "\" TTEffect_0_" + n + "=\"1\" TTRoute_0_" + n + "=\"0\"";
        // Entry j has signal 1000+j, and that id stands at position kEntries-1-j. Its new number
        // is therefore kEntries-j: entry 0 gets 4000 and entry 3999 gets 1.
        renum.Add(1000 + kEntries - 1 - j);  // reverses the key ids
    }
    xml += "/></A>";
    auto tt = Load(xml);
    tt->RenumSignals(renum);
    // The renumbering rewrote the attributes, so a new scan reads the new numbers.
    tt->ScanAttributes();
    ASSERT_EQ(tt->FpActionEntries(0), kEntries);
    EXPECT_EQ(tt->FpActionSigNo(0, 0), kEntries);
    EXPECT_EQ(tt->FpActionSigNo(0, kEntries - 1), 1);
    // Two counts, TTId, TTName and TTCount, and four per entry: 16005 attributes, none lost or
    // added.
    EXPECT_EQ(tt->Attributes()->Count(), 2 + 3 + 4 * kEntries);
}

TEST_F(TimeTable, TheLastTimetableElementIsTheDocumentsTimetable)
{
    // Both elements load and are saved, but the document's timetable is the later one.
    ASSERT_TRUE(f.Load(R"(<A><TimeTable a="1"/><TimeTable a="2"/></A>)"));
    EXPECT_EQ(f.doc->Fahrplan()->AttributeText("a"), "2");
    EXPECT_EQ(f.Save(), R"(<A><TimeTable a="1"/><TimeTable a="2"/></A>)");
}
