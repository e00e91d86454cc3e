// Deleting the selection with everything that depends on it: the bundled
// sample against an expected file, then one behaviour at a time on small
// layouts (contact targets, trains, immovables and collectors, the timetable
// check, key id 0, goods only, a failure midway).
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "model/XmlIO.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "scenery/TimeTable.h"
#include "scenery/Traffic.h"
#include "tests/layoutcore/EraserFixture.h"
#include "tests/support/XmlCompare.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"
#include "track/Meldung.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

const std::string kData = TAVRIK_TEST_DATA;

std::string ReadData(const std::string& name)
{
    std::string bytes;
    std::error_code ec;
    EXPECT_TRUE(ReadFileBytes(kData + "/" + name, bytes, ec)) << name;
    return bytes;
}

std::string Written(const CoreFixture& f)
{
    std::string bytes, why;
    EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why)) << why;
    return bytes;
}

// The names of the trains of a pool, in order.
std::vector<std::string> Zuege(const CoreFixture& f, int pool)
{
    std::vector<std::string> names;
    const NodePtr* p = f.core.Fuhrparks().Find(std::to_string(pool));
    if (!p) return names;
    CIterZugverband it((*p)->SubNodes());
    while (it.Next()) names.push_back(it.Current()->ZugName());
    return names;
}

// "pool:train" of the waiting trains below the n-th signal entry of a track;
// "-" when its "Signal" has no children array.
std::string Wartende(const CNodeGleis& gleis, int n)
{
    CIterMeldung m(gleis.SubNodes());
    for (int i = 0; i <= n; ++i)
        if (!m.Next()) return "no entry";
    CIterSignal s(m.Current()->SubNodes());
    if (!s.Next()) return "no signal";
    if (!s.Current()->SubNodes()) return "-";
    std::string out;
    CIterWartender w(s.Current()->SubNodes());
    while (w.Next())
        out += (out.empty() ? "" : " ") + std::to_string(w.Current()->FuhrPark()) + ":" +
               std::to_string(w.Current()->Zugverband());
    return out;
}

// The target of a track's first signal entry.
std::int32_t MeldungZiel(const CNodeGleis& gleis)
{
    CIterMeldung m(gleis.SubNodes());
    return m.Next() ? m.Current()->KontaktZiel() : -9;
}

std::shared_ptr<CNodeTimeTable> Fahrplan(const CoreFixture& f)
{
    auto tt = f.core.Fahrplan();
    tt->ScanAttributes();
    return tt;
}

std::vector<std::int32_t> VehicleIds(const CoreFixture& f)
{
    auto tt = Fahrplan(f);
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < tt->VehicleCount(); ++i) ids.push_back(std::stoi(tt->AttrVal("VehicleId_" + std::to_string(i))));
    return ids;
}

std::vector<std::int32_t> Signals(const CoreFixture& f, int table)
{
    auto tt = Fahrplan(f);
    std::vector<std::int32_t> sig;
    for (std::int32_t j = 0; j < tt->FpActionEntries(table); ++j) sig.push_back(tt->FpActionSigNo(table, j));
    return sig;
}

}  // namespace

TEST(DeleteSelection, TheSampleLosesTwoTracksWithEverythingThatDependsOnThem)
{
    // the bundled sample, with a second pool holding a train of the same id
    // as one on a deleted track, a train without a position, a crossing-switch
    // contact aiming at the deleted switch's target, waiting trains of both
    // pools elsewhere, and a track whose signal data names the deleted switch
    CoreFixture f;
    ASSERT_TRUE(f.Load(ReadData("deletion/sample-before.anl3"))) << f.platform.loadLog.Text();
    auto weiche = f.Track(1, 2), signalGleis = f.Track(1, 1);
    f.core.Selection().Add(weiche);
    f.core.Selection().Add(signalGleis);
    EXPECT_EQ(ListTrainsOnTracks(f.core), (std::vector<TrainOnTrack>{{1, "Personenzug"}}));

    EXPECT_TRUE(DeleteSelection(f.core, f.core.EditHost()));

    // the expected file is the input with what should go taken out by hand
    EXPECT_EQ(CompareXml(ReadData("deletion/sample-after.anl3"), Written(f)), "");

    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.core.Selection().Count(), 0);
    EXPECT_EQ(f.core.Selection().CountGleise(), 0);
    EXPECT_FALSE(f.System(1)->Gleise().Exists(1));
    EXPECT_FALSE(f.System(1)->Gleise().Exists(2));
    EXPECT_EQ(f.System(1)->Gleise().Count(), 6);
    EXPECT_TRUE(f.platform.messages.shown.empty());
    // nothing of the layout keeps the deleted tracks alive but the test
    EXPECT_EQ(weiche->SubNodes(), nullptr);
    EXPECT_EQ(signalGleis->Verbindung(2), 0);
}

TEST(DeleteSelection, ContactTargetsFollowTheirContacts)
{
    // deleted: switch 1 (target 12) and track 2, whose contacts aim at 30, 31,
    // 0 and nothing; 30 loses its last contact, 31 keeps one elsewhere
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" +
                       System(1, Weiche(1, 12, 7) +
                                     Gleis(2, Kontakt(0, 30) + Kontakt(256, 31) + Kontakt(0, 0) + Kontakt(0, -1) +
                                                  Kontakt(0, 40)) +
                                     Gleis(3, Kontakt(0, 12) + Kontakt(256, 12) + Kontakt(3, 12) + Kontakt(1024, 12)) +
                                     Gleis(4, Meldung("Hp", -1, 30)) + Gleis(5, Meldung("Vr", -1, 31)) +
                                     Gleis(6, Kontakt(512, 31)) + Weiche(7, 0, 8) + Weiche(8, 40, 9) +
                                     Gleis(9, Kontakt(0, 40))) +
                       System(2, Gleis(1, Kontakt(0, 12) + Kontakt(0, 13))) + "</Anlage>"))
        << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 1));
    f.core.Selection().Add(f.Track(1, 2));
    ASSERT_TRUE(DeleteSelection(f.core, f.core.EditHost()));

    // only group 0 goes with the switch's target, in every track system
    EXPECT_EQ(Kontakte(*f.Track(1, 3)), (std::vector<std::string>{"256:12", "1:12", "1024:12"}));
    EXPECT_EQ(Kontakte(*f.Track(2, 1)), (std::vector<std::string>{"0:13"}));

    struct Ziel {
        const char* what;
        std::int32_t actual, expected;
    };
    const std::vector<Ziel> ziele = {
        {"target without a contact left", MeldungZiel(*f.Track(1, 4)), 0},
        {"target still aimed at by a contact of another group", MeldungZiel(*f.Track(1, 5)), 31},
        {"target 0", f.Track(1, 7)->KontaktZiel(), 0},
        {"switch target still aimed at", f.Track(1, 8)->KontaktZiel(), 40},
    };
    for (const Ziel& z : ziele) EXPECT_EQ(z.actual, z.expected) << z.what;
    EXPECT_NE(Written(f).find("<Meldung name=\"Hp\" Position=\"20\"><KontaktZiel>0</KontaktZiel>"), std::string::npos);
}

TEST(DeleteSelection, TrainsOnDeletedTracksGoWithTheirRowsAndWaitingEntries)
{
    // pool 1: A and C on the deleted track 1 (C without id), B elsewhere, D
    // without a position (which reads as track 0 of system 0, deleted too), E
    // on a track system the layout lacks; pool 2: F on track 1 with the id of
    // B, whose rows therefore stay
    CoreFixture f;
    ASSERT_TRUE(f.Load(
        "<Anlage>" +
        System(1, Gleis(1) +
                      Gleis(2, Meldung("Hp", 3, -1, Wartender(1, 5)) + Meldung("Vr", 4, -1, Wartender(1, 6) + Wartender(2, 6) + Wartender(1, -1) + Wartender(2, 5)))) + System(0, Gleis(0)) +
        "<Fuhrpark FuhrparkID=\"1\">" + Zug(5, "A", 1, 1) + Zug(6, "B", 1, 2) + Zug(-1, "C", 1, 1) + Zug(7, "D", 0, 0) +
        Zug(8, "E", 9, 1) + "</Fuhrpark><Fuhrpark FuhrparkID=\"2\">" + Zug(6, "F", 1, 1) + "</Fuhrpark>" +
        R"(<TimeTable TimeTableItems="0" VehicleItems="4" VehicleId_0="5" TableId_0="1" VehicleId_1="6" TableId_1="1" )"
        R"(VehicleId_2="-1" TableId_2="1" VehicleId_3="5" TableId_3="2"/></Anlage>)"))
        << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 1));
    f.core.Selection().Add(f.Track(0, 0));
    // the confirmation lists exactly the trains that go
    EXPECT_EQ(ListTrainsOnTracks(f.core), (std::vector<TrainOnTrack>{{1, "A"}, {1, "C"}, {1, "F"}}));

    ASSERT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_EQ(Zuege(f, 1), (std::vector<std::string>{"B", "D", "E"}));
    EXPECT_EQ(Zuege(f, 2), std::vector<std::string>{});
    // train 5's two rows go; 6 stays (B), -1 is never looked up
    EXPECT_EQ(VehicleIds(f), (std::vector<std::int32_t>{6, -1}));

    // waiting entries go by pool and train together; a "Signal" whose last
    // one went keeps no children array and is written empty
    EXPECT_EQ(Wartende(*f.Track(1, 2), 0), "-");
    EXPECT_EQ(Wartende(*f.Track(1, 2), 1), "1:6 2:5");
    EXPECT_NE(Written(f).find(R"(<Meldung name="Hp" Position="20" Key_Id="3"><Signal/></Meldung>)"), std::string::npos);
}

TEST(DeleteSelection, ImmovablesTakeTheirCollectorsAndTheContactsAddressingThem)
{
    // X (ImmoIdx 4) has collector 1 in one holder and, through its moving
    // part, collector 3 in another; Y has ImmoIdx 0, Z none and a collector
    // id that no collector has
    CoreFixture f;
    ASSERT_TRUE(f.Load(
        "<Anlage>" +
        System(1, Gleis(1, Kontakt(768, -1, 4) + Kontakt(1024, -1, 4) + Kontakt(256, -1, 4) + Kontakt(768, -1, 0) +
                               Kontakt(768, -1, 5) + Kontakt(768, -1))) +
        R"(<Kollektoren><Kollektor id="1"/><Kollektor id="2"/></Kollektoren>)"
        R"(<Nebenbahn><Kollektoren><Kollektor id="3"/><Kollektor id="4"/></Kollektoren></Nebenbahn>)"
        R"(<Gebaeudesammlung GebaudesammlungID="1"><Immobile gsbname="\X.gsb" kollektorID="1" ImmoIdx="4">)"
        R"(<BeweglichesTeil kollektorID="3"/>)" + FrameXml(0, 0) + "</Immobile>" +
        R"(<Immobile gsbname="\Y.gsb" ImmoIdx="0">)" + FrameXml(0, 0) + "</Immobile>" +
        R"(<Immobile gsbname="\Z.gsb" kollektorID="9">)" + FrameXml(0, 0) + "</Immobile>" +
        R"(<Immobile gsbname="\Bleibt.gsb" ImmoIdx="5">)" + FrameXml(0, 0) + "</Immobile></Gebaeudesammlung></Anlage>"))
        << f.platform.loadLog.Text();
    for (int i = 0; i < 3; ++i) f.core.Selection().Add(f.Immo(1, i));
    ASSERT_TRUE(DeleteSelection(f.core, f.core.EditHost()));

    EXPECT_EQ(KontaktWerte(*f.Track(1, 1)), (std::vector<std::string>{"256=4", "768=0", "768=5", "768=0"}));
    EXPECT_FALSE(f.core.Kollektors().Exists("1"));
    EXPECT_FALSE(f.core.Kollektors().Exists("3"));
    EXPECT_EQ(f.core.Kollektors().Count(), 2);
    const std::string written = Written(f);
    EXPECT_NE(written.find(R"(<Kollektoren><Kollektor id="2"/></Kollektoren>)"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(<Nebenbahn><Kollektoren><Kollektor id="4"/></Kollektoren></Nebenbahn>)"), std::string::npos)
        << written;
    EXPECT_NE(written.find(R"(<Gebaeudesammlung GebaudesammlungID="1"><Immobile gsbname="\Bleibt.gsb" ImmoIdx="5">)"),
              std::string::npos)
        << written;
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST(DeleteSelection, WithoutAnyCollectorTheContactsOfDeletedImmovablesStillGo)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" + System(1, Gleis(1, Kontakt(768, -1, 4) + Kontakt(768, -1, 2))) +
                       R"(<Gebaeudesammlung GebaudesammlungID="4"><Immobile gsbname="\X.gsb" kollektorID="7" ImmoIdx="4">)" +
                       FrameXml(0, 0) + "</Immobile></Gebaeudesammlung></Anlage>"))
        << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Immo(4, 0));
    EXPECT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_EQ(KontaktWerte(*f.Track(1, 1)), (std::vector<std::string>{"768=2"}));
    EXPECT_EQ(f.Immo(4, 0), nullptr);
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST(DeleteSelection, AMalformedTimetableThatWouldHaveToChangeRefusesTheWholeDeletion)
{
    // the sample without one value of its timetable
    std::string layout = ReadData("deletion/sample-before.anl3");
    const std::string value = R"( TTTime_0_1="22200")";
    ASSERT_NE(layout.find(value), std::string::npos);
    layout.erase(layout.find(value), value.size());

    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> tracks;  // (system, track) selected
        bool withGood;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a train with an id", {{1, 4}}, false, true},
        {"a signal entry with a key id and a train", {{1, 5}}, false, true},
        {"the same with a good", {{1, 1}}, true, true},
        {"neither: the timetable is not needed", {{1, 3}, {2, 1}}, true, false},
    };
    for (const Case& c : cases) {
        CoreFixture f;
        ASSERT_TRUE(f.Load(layout)) << f.platform.loadLog.Text();
        for (auto [sys, id] : c.tracks) f.core.Selection().Add(f.Track(sys, id));
        if (c.withGood) f.core.Selection().Add(f.Good(0));
        const std::string before = Written(f);
        const std::int32_t count = f.core.Selection().Count();

        EXPECT_EQ(DeleteSelection(f.core, f.core.EditHost()), !c.refused) << c.what;
        if (c.refused) {
            EXPECT_EQ(Written(f), before) << c.what;
            EXPECT_FALSE(f.core.IsChanged()) << c.what;
            EXPECT_EQ(f.core.Selection().Count(), count) << c.what;
            ASSERT_EQ(f.platform.messages.shown.size(), 1u) << c.what;
            const std::string& text = f.platform.messages.shown[0].text;
            EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
            EXPECT_NE(text.find("TTTime_0_1"), std::string::npos) << text;
            EXPECT_NE(text.find("Es wurde nichts gelöscht."), std::string::npos) << text;
        } else {
            EXPECT_TRUE(f.core.IsChanged()) << c.what;
            EXPECT_EQ(f.core.Selection().Count(), 0) << c.what;
            EXPECT_TRUE(f.platform.messages.shown.empty()) << c.what;
        }
    }
}

TEST(DeleteSelection, OnlyATrainWithAnIdOrASignalWithAKeyIdNeedsTheTimetable)
{
    // a timetable that cannot be read, and one track per case
    struct Case {
        const char* what;
        std::string gleis, zug;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a train without id", Gleis(1), Zug(-1, "Ohne", 1, 1), false},
        {"a signal entry with key id 0", Gleis(1, Meldung("Hp", 0, -1)), {}, false},
        {"a switch with a key id", Weiche(1, 4, 3), {}, false},
        {"a signal entry with a key id", Gleis(1, Meldung("Hp", 3, -1)), {}, true},
    };
    for (const Case& c : cases) {
        CoreFixture f;
        ASSERT_TRUE(f.Load("<Anlage>" + System(1, c.gleis) + "<Fuhrpark FuhrparkID=\"1\">" + c.zug +
                           R"(</Fuhrpark><TimeTable TimeTableItems="kaputt"/></Anlage>)"))
            << f.platform.loadLog.Text();
        f.core.Selection().Add(f.Track(1, 1));
        EXPECT_EQ(DeleteSelection(f.core, f.core.EditHost()), !c.refused) << c.what;
        EXPECT_EQ(f.Track(1, 1) != nullptr, c.refused) << c.what;
        EXPECT_EQ(Zuege(f, 1).size(), c.refused && !c.zug.empty() ? 1u : 0u) << c.what;
        EXPECT_EQ(f.platform.messages.shown.size(), c.refused ? 1u : 0u) << c.what;
        EXPECT_NE(Written(f).find(R"(<TimeTable TimeTableItems="kaputt"/>)"), std::string::npos) << c.what;
    }
}

TEST(DeleteSelection, KeyIdZeroIsNoKeyId)
{
    // a signal entry and a switch with key id 0: the timetable entries
    // without a signal (key id 0) and a track's signal data stay
    CoreFixture f;
    ASSERT_TRUE(f.Load("<Anlage>" +
                       System(1, Gleis(1, Meldung("Hp", 0, -1)) + Weiche(2, 5, 0) + Gleis(3, {}, "SignalData=\"-6\"") +
                                     Gleis(4, Meldung("Vr", 6, -1))) +
                       R"(<TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="T" TTCount_0="3" )"
                       R"(TTTime_0_0="10" TTSignal_0_0="0" TTEffect_0_0="0" TTRoute_0_0="1" )"
                       R"(TTTime_0_1="20" TTSignal_0_1="6" TTEffect_0_1="1" TTRoute_0_1="0" )"
                       R"(TTTime_0_2="30" TTSignal_0_2="0" TTEffect_0_2="0" TTRoute_0_2="2"/></Anlage>)"))
        << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 1));
    f.core.Selection().Add(f.Track(1, 2));
    ASSERT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_EQ(Signals(f, 0), (std::vector<std::int32_t>{0, 6, 0}));
    EXPECT_EQ(f.Track(1, 3)->SignalData(), -6);

    // the entry with key id 6 takes its timetable entry and the signal data
    f.core.Selection().Add(f.Track(1, 4));
    ASSERT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_EQ(Signals(f, 0), (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(f.Track(1, 3)->SignalData(), 0);
}

TEST(DeleteSelection, NothingSelectedChangesNothingAndGoodsAloneTouchNothingElse)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(ReadData("sample.anl3"))) << f.platform.loadLog.Text();
    const std::string original = Written(f);
    EXPECT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(Written(f), original);

    f.core.Selection().Add(f.Good(1));
    EXPECT_TRUE(DeleteSelection(f.core, f.core.EditHost()));
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.core.Selection().Count(), 0);
    EXPECT_EQ(f.core.LadeGueter()->Count(), 1);
    // the file differs by the good and the count of goods only
    std::string expected = original;
    const std::string fass = expected.substr(expected.find("<Good gsbname=\"Ladegut\\Fass.gsb\">"));
    expected.erase(expected.find("<Good gsbname=\"Ladegut\\Fass.gsb\">"), fass.find("</Good>") + 7);
    expected.replace(expected.find("<Goods count=\"2\">"), 17, "<Goods count=\"1\">");
    EXPECT_EQ(Written(f), expected);
}

TEST(DeleteSelection, AnErrorMidwayIsReportedAndLeavesTheSelectionAsItIs)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(ReadData("sample.anl3"))) << f.platform.loadLog.Text();
    // a vehicle pool that is none: the trains' pass fails on it after the
    // tracks are gone
    auto bogus = std::make_shared<CNodeUnknown>();
    bogus->AppendChild(std::make_shared<CNodeZugverband>());
    f.core.Fuhrparks().Add(bogus, "99");
    f.core.Selection().Add(f.Track(1, 3));
    f.core.Selection().Add(f.Good(0));

    EXPECT_FALSE(DeleteSelection(f.core, f.core.EditHost()));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    const std::string& text = f.platform.messages.shown[0].text;
    EXPECT_NE(text.find("Beim Löschen der Gleise ist ein Fehler aufgetreten!"), std::string::npos) << text;
    EXPECT_NE(text.find("KEINESFALLS"), std::string::npos) << text;
    EXPECT_NE(text.find("CEraser.DeleteSelectedTracks"), std::string::npos) << text;
    EXPECT_TRUE(f.core.IsChanged());
    // the later steps ran (the good is gone), but the selection still holds
    // both and the track index its track
    EXPECT_EQ(f.core.LadeGueter()->Count(), 1);
    EXPECT_EQ(f.core.Selection().Count(), 2);
    EXPECT_TRUE(f.System(1)->Gleise().Exists(3));
}
