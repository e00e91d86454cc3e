// Renumbering the key ids of signals and switches over the whole layout:
// every holder in both orders, the references afterwards and the round trip
// of the file, ids that take no part, and the refusals that leave the layout
// as it was.
#include "core/Numbers.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/KeyIdProcs.h"
#include "layoutcore/ops/KeyIdRenumber.h"
#include "model/XmlIO.h"
#include "scenery/TimeTable.h"
#include "tests/layoutcore/EraserFixture.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string Written(const CoreFixture& f)
{
    std::string bytes, why;
    EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why)) << why;
    return bytes;
}

std::string N(std::int64_t v) { return std::to_string(v); }

// A contact whose "SignalData" is value * 65536 + key id.
std::string KeyKontakt(int setType, std::int64_t value, std::int64_t keyId)
{
    return "<Kontakt Position=\"10\" SetType=\"" + N(setType) + "\" SignalData=\"" + N(value * 65536 + keyId) + "\"/>";
}

// A timetable with one table whose entries aim at these key ids (effect 3,
// "Umschalten", for each: the entries may aim at switches).
std::string Fahrplan(const std::vector<std::int32_t>& signals)
{
    std::string entries;
    for (std::size_t j = 0; j < signals.size(); ++j) {
        const std::string at = "_0_" + N(static_cast<std::int64_t>(j));
        entries += " TTTime" + at + "=\"" + N(3600 + static_cast<std::int64_t>(j)) + "\" TTSignal" + at + "=\"" +
                   N(signals[j]) + "\" TTEffect" + at + "=\"3\" TTRoute" + at + "=\"0\"";
    }
    return "<TimeTable TimeTableItems=\"1\" VehicleItems=\"0\" TTId_0=\"1\" TTName_0=\"Tag\" TTCount_0=\"" +
           N(static_cast<std::int64_t>(signals.size())) + "\"" + entries + "/>";
}

// Signal entries of old ids 40, 12, 40 on tracks 1 and 2; switches 7 and 12
// on tracks 3 and 4; contacts (a vehicle contact with value part 5 and key
// part 12, a signal contact with key part 40, one without); tracks whose
// signal data name -40, 12 and 0; timetable entries for 40, 7 and 12.
const std::string kExample =
    "<Anlage>" + Fahrplan({40, 7, 12}) +
    System(1, Gleis(1, Meldung("A", 40, -1) + Meldung("B", 12, -1) + KeyKontakt(3, 5, 12), "SignalData=\"-40\"") +
                  Gleis(2, Meldung("A2", 40, -1) + KeyKontakt(0, 0, 40) + KeyKontakt(0, 0, 0), "SignalData=\"12\"") +
                  Gleis(3, {}, "Key_Id=\"7\" SignalData=\"0\"") + Gleis(4, {}, "Key_Id=\"12\"")) +
    "</Anlage>";

std::vector<std::int32_t> MeldungIds(const CoreFixture& f)
{
    std::vector<std::int32_t> ids;
    CIterGleis gleise(f.System(1)->SubNodes());
    while (gleise.Next()) {
        CIterMeldung it(gleise.Current()->SubNodes());
        while (it.Next()) ids.push_back(it.Current()->KeyId());
    }
    return ids;
}

// "value:key" of every contact of track system 1, in order.
std::vector<std::string> KontaktKeys(const CoreFixture& f)
{
    std::vector<std::string> out;
    CIterGleis gleise(f.System(1)->SubNodes());
    while (gleise.Next()) {
        CIterKontakt it(gleise.Current()->SubNodes());
        while (it.Next()) out.push_back(N(it.Current()->SignalDataVal()) + ":" + N(it.Current()->SignalDataKeyId()));
    }
    return out;
}

std::vector<std::int32_t> FahrplanSignale(const CoreFixture& f)
{
    std::vector<std::int32_t> out;
    const auto fahrplan = f.core.Fahrplan();
    fahrplan->ScanAttributes();
    for (std::int32_t j = 0; j < fahrplan->FpActionEntries(0); ++j) out.push_back(fahrplan->FpActionSigNo(0, j));
    return out;
}

struct Expected {
    std::int16_t order;
    std::vector<std::int32_t> meldungen;     // signal entries, in order
    std::vector<std::int32_t> weichen;       // Key_Id of tracks 3, 4
    std::vector<std::string> kontakte;       // value:key of the contacts
    std::vector<std::int32_t> signalData;    // tracks 1, 2, 3
    std::vector<std::int32_t> fahrplan;      // entries aimed at 40, 7, 12
};

// The order's name, for the test's name and for gtest's account of the case.
std::string OrderName(std::int16_t order)
{
    switch (order) {
    case kRenumSignaleZuerst: return "SignaleZuerst";
    case kRenumWeichenZuerst: return "WeichenZuerst";
    default: return "Order" + std::to_string(order);
    }
}

void PrintTo(const Expected& e, std::ostream* os) { *os << OrderName(e.order); }

class KeyIdRenum : public ::testing::TestWithParam<Expected> {};

// Every holder follows: signals 40 and 12 and switches 7 and 12 share one
// list, so the switch 12 keeps sharing its id with the signal 12.
TEST_P(KeyIdRenum, EveryHolderFollowsInTheChosenOrder)
{
    const Expected& e = GetParam();
    CoreFixture f;
    ASSERT_TRUE(f.Load(kExample)) << f.platform.loadLog.Text();
    ASSERT_TRUE(RenumberKeyIds(f.core, f.core.EditHost(), e.order));

    EXPECT_EQ(MeldungIds(f), e.meldungen);
    EXPECT_EQ((std::vector<std::int32_t>{f.Track(1, 3)->KeyId(), f.Track(1, 4)->KeyId()}), e.weichen);
    EXPECT_EQ(KontaktKeys(f), e.kontakte);
    EXPECT_EQ((std::vector<std::int32_t>{f.Track(1, 1)->SignalData(), f.Track(1, 2)->SignalData(),
                                         f.Track(1, 3)->SignalData()}),
              e.signalData);
    EXPECT_EQ(FahrplanSignale(f), e.fahrplan);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_TRUE(f.platform.messages.shown.empty());

    // the file says the same when it is read again, and writes back unchanged
    const std::string bytes = Written(f);
    CoreFixture again;
    ASSERT_TRUE(again.Load(bytes)) << again.platform.loadLog.Text();
    EXPECT_EQ(MeldungIds(again), e.meldungen);
    EXPECT_EQ(KontaktKeys(again), e.kontakte);
    EXPECT_EQ(again.Track(1, 1)->SignalData(), e.signalData[0]);
    EXPECT_EQ(FahrplanSignale(again), e.fahrplan);
    EXPECT_EQ(Written(again), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, KeyIdRenum,
    ::testing::Values(
        // signals first: 40 -> 1, 12 -> 2, then switch 7 -> 3, switch 12 shares 2
        Expected{kRenumSignaleZuerst, {1, 2, 1}, {3, 2}, {"5:2", "0:1", "0:0"}, {-1, 2, 0}, {1, 3, 2}},
        // switches first: 7 -> 1, 12 -> 2, then signal 40 -> 3, signal 12 shares 2
        Expected{kRenumWeichenZuerst, {3, 2, 3}, {1, 2}, {"5:2", "0:3", "0:0"}, {-3, 2, 0}, {3, 1, 2}}),
    [](const ::testing::TestParamInfo<Expected>& param) { return OrderName(param.param.order); });

// After a renumbering every reference names an id that a signal or switch
// holds: a layout whose references point nowhere is refused by the simulator.
TEST(KeyIdRenumReferences, EveryReferencePointsToAnExistingId)
{
    // old ids that collide with the new numbers (1, 2, 3) and a switch that
    // shares its old id with a signal on another track system
    const std::string xml =
        "<Anlage>" + Fahrplan({3, 1, 2, 3}) +
        System(1, Gleis(1, Meldung("A", 3, -1) + KeyKontakt(0, 0, 2), "SignalData=\"-1\"") +
                      Gleis(2, Meldung("B", 1, -1) + KeyKontakt(0, 7, 3), "Key_Id=\"2\" SignalData=\"2\"")) +
        System(2, Gleis(1, KeyKontakt(0, 0, 1), "Key_Id=\"3\" SignalData=\"-3\"")) + "</Anlage>";
    for (const std::int16_t order : {kRenumSignaleZuerst, kRenumWeichenZuerst}) {
        SCOPED_TRACE(order);
        CoreFixture f;
        ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        ASSERT_TRUE(RenumberKeyIds(f.core, f.core.EditHost(), order));
        CoreFixture again;
        ASSERT_TRUE(again.Load(Written(f))) << again.platform.loadLog.Text();

        std::set<std::int32_t> ids;
        std::vector<std::int32_t> refs;
        for (const NodePtr& sys : again.core.Gleissysteme()) {
            CIterGleis gleise(sys->SubNodes());
            while (gleise.Next()) {
                const auto& gleis = gleise.Current();
                if (gleis->KeyId() > 0) ids.insert(gleis->KeyId());
                if (gleis->SignalData() != 0) refs.push_back(std::abs(gleis->SignalData()));
                CIterMeldung meldungen(gleis->SubNodes());
                while (meldungen.Next()) ids.insert(meldungen.Current()->KeyId());
                CIterKontakt kontakte(gleis->SubNodes());
                while (kontakte.Next())
                    if (kontakte.Current()->SignalDataKeyId() > 0) refs.push_back(kontakte.Current()->SignalDataKeyId());
            }
        }
        for (const std::int32_t s : FahrplanSignale(again)) refs.push_back(s);
        EXPECT_EQ(ids, (std::set<std::int32_t>{1, 2, 3}));
        for (const std::int32_t r : refs) EXPECT_EQ(ids.count(r), 1u) << r;
        // the holders that named one object before still name one object:
        // signal 3, the contact 3, the switch 3 and its signal data -3
        CIterMeldung a(again.Track(1, 1)->SubNodes());
        ASSERT_TRUE(a.Next());
        const std::int32_t newOf3 = a.Current()->KeyId();
        EXPECT_EQ(again.Track(2, 1)->KeyId(), newOf3);
        EXPECT_EQ(again.Track(2, 1)->SignalData(), -newOf3);
        EXPECT_EQ(FahrplanSignale(again).front(), newOf3);
        EXPECT_EQ(FahrplanSignale(again).back(), newOf3);
    }
}

// Only switches: the timetable's entries aimed at them follow too.
TEST(KeyIdRenumSwitches, TheTimetableFollowsSwitchesAlone)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" + Fahrplan({5, 9}) +
                       System(1, Gleis(1, {}, "Key_Id=\"9\"") + Gleis(2, {}, "Key_Id=\"5\"")) + "</Anlage>"))
        << f.platform.loadLog.Text();
    ASSERT_TRUE(RenumberKeyIds(f.core, f.core.EditHost(), kRenumSignaleZuerst));
    EXPECT_EQ(f.Track(1, 1)->KeyId(), 1);
    EXPECT_EQ(f.Track(1, 2)->KeyId(), 2);
    EXPECT_EQ(FahrplanSignale(f), (std::vector<std::int32_t>{2, 1}));
}

// Key ids -1 (none) and 0 take no part and are not counted; references to
// ids that no signal or switch holds keep their values; a layout without any
// key id is still marked changed.
TEST(KeyIdRenumUntouched, NoneZeroAndUnknownIdsStayAsTheyAre)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" + Fahrplan({99, 30}) +
                       System(1, Gleis(1, Meldung("ohne", -1, -1) + Meldung("null", 0, -1) + Meldung("S", 30, -1) +
                                              KeyKontakt(0, 0, 99),
                                          "Key_Id=\"0\" SignalData=\"-99\"")) +
                       "</Anlage>"))
        << f.platform.loadLog.Text();
    ASSERT_TRUE(RenumberKeyIds(f.core, f.core.EditHost(), kRenumWeichenZuerst));
    EXPECT_EQ(MeldungIds(f), (std::vector<std::int32_t>{-1, 0, 1}));
    EXPECT_EQ(f.Track(1, 1)->KeyId(), 0);
    EXPECT_EQ(f.Track(1, 1)->SignalData(), -99);
    EXPECT_EQ(KontaktKeys(f), (std::vector<std::string>{"0:99"}));
    EXPECT_EQ(FahrplanSignale(f), (std::vector<std::int32_t>{99, 1}));
    // the absent key id is not added to the file
    EXPECT_EQ(Written(f).find("name=\"ohne\" Position=\"20\" Key_Id"), std::string::npos);

    CoreFixture empty;
    ASSERT_TRUE(empty.Load("<Anlage>" + System(1, Gleis(1)) + "</Anlage>"));
    const std::string before = Written(empty);
    ASSERT_TRUE(RenumberKeyIds(empty.core, empty.core.EditHost(), kRenumSignaleZuerst));
    EXPECT_TRUE(empty.core.IsChanged());
    EXPECT_EQ(Written(empty), before);
}

// A refusal changes nothing: not the file, not the changed mark.
TEST(KeyIdRenumRefused, AnUnreadableTimetableRefusesAndNothingChanges)
{
    CoreFixture f;
    std::string fahrplan = Fahrplan({40});
    fahrplan.replace(fahrplan.find("TTSignal_0_0=\"40\""), 17, "TTSignal_0_0=\"x\"");
    ASSERT_TRUE(f.Load("<Anlage>" + fahrplan + System(1, Gleis(1, Meldung("A", 40, -1), "SignalData=\"40\"")) +
                       "</Anlage>"))
        << f.platform.loadLog.Text();
    const std::string before = Written(f);
    EXPECT_FALSE(RenumberKeyIds(f.core, f.core.EditHost(), kRenumSignaleZuerst));
    EXPECT_EQ(Written(f), before);
    EXPECT_FALSE(f.core.IsChanged());
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Fahrplan"), std::string::npos);
    EXPECT_NE(f.platform.messages.shown[0].text.find("TTSignal_0_0"), std::string::npos);
}

// A contact holds 16 bits of key id: when the old id it names would get the
// number 65536, nothing is renumbered.
TEST(KeyIdRenumRefused, AContactThatWouldNeedAKeyIdAbove65535RefusesAndNothingChanges)
{
    // 65535 signal entries of ids above the contacts' range, then the id 5
    // that a contact names: it would become 65536
    std::string meldungen;
    meldungen.reserve(65536 * 28);
    for (std::int32_t i = 1; i <= 65535; ++i) meldungen += "<Meldung Key_Id=\"" + N(100000 + i) + "\"/>";
    meldungen += "<Meldung Key_Id=\"5\"/>";
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1, meldungen + KeyKontakt(0, 3, 5), "Key_Id=\"6\"")) +
                       "</Anlage>"))
        << f.platform.loadLog.Text();
    const std::string before = Written(f);
    EXPECT_FALSE(RenumberKeyIds(f.core, f.core.EditHost(), kRenumSignaleZuerst));
    EXPECT_EQ(Written(f), before);
    EXPECT_FALSE(f.core.IsChanged());
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    // the number the contact would need, in the user's number format
    EXPECT_NE(f.platform.messages.shown[0].text.find("Nummer " + FormatInteger(65536)), std::string::npos)
        << f.platform.messages.shown[0].text;

    // an id that no contact names may go above 65535
    CoreFixture g;
    ASSERT_TRUE(g.Load("<Anlage>" + System(1, Gleis(1, meldungen + KeyKontakt(0, 3, 7), "Key_Id=\"6\"")) +
                       "</Anlage>"));
    EXPECT_TRUE(RenumberKeyIds(g.core, g.core.EditHost(), kRenumWeichenZuerst));
    EXPECT_EQ(g.Track(1, 1)->KeyId(), 1);
    EXPECT_EQ(KontaktKeys(g), (std::vector<std::string>{"3:7"}));
}

TEST(KeyIdList, PositionsByFirstAppearance)
{
    CKeyIdList list;
    EXPECT_EQ(list.AddUnique(40), 0);
    EXPECT_EQ(list.AddUnique(12), 1);
    EXPECT_EQ(list.AddUnique(40), 0);
    EXPECT_EQ(list.Find(12), 1);
    EXPECT_EQ(list.Find(7), CArrayOfLong::NoIndex);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Ids().Item(1), 12);
}

}  // namespace
