// Track systems: the track index, connections taken into the tracks' ends and
// regenerated after everything else, registration with the layout window, and
// what a file with bad cross references gets.
#include "core/Errors.h"
#include "core/Files.h"
#include "model/Chapters.h"
#include "tests/support/XmlCompare.h"
#include "tests/track/TrackTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using GleisSys = TrackTest;

// Takes the ids as text so that a case can name ids such as "0", "-2" or "77". The attributes
// stand in the order GleisID1, Anschluss1, GleisID2, Anschluss2, because the tests compare the
// saved text with the loaded text character by character.
std::string Conn(const char* g1, const char* a1, const char* g2, const char* a2)
{
    return std::string("<Gleisverbindung GleisID1=\"") + g1 + "\" Anschluss1=\"" + a1 + "\" GleisID2=\"" + g2 +
           "\" Anschluss2=\"" + a2 + "\"/>";
}
}  // namespace

// The same joint between end "Ende" of track 3 and end "Anfang" of track 8 is written once from
// each side. Both spellings must fill both tracks' ends in the same way.
TEST_F(GleisSys, AConnectionIsLinkedFromEitherSideAndWrittenBackAsRead)
{
    // the frame stands last and an unknown element X between the tracks
    const std::string connections[] = {Conn("3", "Ende", "8", "Anfang"), Conn("8", "Anfang", "3", "Ende")};
    for (const std::string& conn : connections) {
        LayoutFixture f;
        const std::string xml = "<Anlage><Gleissystem eigen=\"a\" GleissystemID=\"1\"><Gleis GleisID=\"3\"/><X b=\"1\"/>"
                                "<Gleis GleisID=\"8\"/>" +
                                Frame("5", "6") + conn + "</Gleissystem></Anlage>";
        // On failure the load log is streamed, so the reason shows in the test output.
        ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        auto t3 = Track(f, 1, 3), t8 = Track(f, 1, 8);
        ASSERT_TRUE(t3 && t8);
        // Verbindung(n) gives the id of the neighbour at end n, and Anschluss(n) gives the
        // neighbour's end number. In these tests "Anfang" is end 1, "Ende" is 2 and "EndeAbzweig"
        // is 3, so track 3's end 2 holds (8, 1). One record fills both tracks.
        EXPECT_EQ(t3->Verbindung(2), 8);
        EXPECT_EQ(t3->Anschluss(2), 1);
        EXPECT_EQ(t8->Verbindung(1), 3);
        EXPECT_EQ(t8->Anschluss(1), 2);
        // An end that no connection names reads as 0.
        EXPECT_EQ(t3->Verbindung(1), 0);
        // The frame stands after the tracks and is still read as the system's frame: Frame("5",
        // "6") gives position X 5.
        EXPECT_EQ(GleisSystem(f, 1)->DreiBein().Pos().X, 5);
        // Saving gives back the input exactly: the unknown attribute "eigen", the element X
        // between the tracks, and the frame and connection in their places.
        EXPECT_EQ(f.Save(), xml);
        // the connection is a record of the system, not one of its children
        EXPECT_EQ(GleisSystem(f, 1)->SubNodes()->Count(), 3);
        EXPECT_EQ(GleisSystem(f, 1)->Connections().size(), 1u);
    }
}

// The layout here has only systems 2 and one without an id, so the section check sees which system
// names count as present.
TEST_F(GleisSys, RegistersWithTheWindowReportsProgressAndItsSection)
{
    LayoutFixture f;
    // The second Gleissystem has no GleissystemID attribute, and it still loads and is found under
    // key 0.
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"2\"/><Gleissystem/></Anlage>"));
    EXPECT_TRUE(GleisSystem(f, 2));
    // without an id: key "0", no progress note
    EXPECT_TRUE(GleisSystem(f, 0));
    // Exactly one progress note is made, for system 2. The system without an id adds none.
    EXPECT_EQ(f.form.notes, (std::vector<std::string>{"Gleise Straßenbahn"}));
    // "Gleise Eisenbahn" is the name that the error texts below pair with system 1. It is still
    // reported missing, because the system without an id does not fill that section.
    const std::vector<std::string> missing = f.MissingSections();
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "Der Abschnitt \"Gleise Straßenbahn\" fehlt vollständig"), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "Der Abschnitt \"Gleise Eisenbahn\" fehlt vollständig"), 1);
    // no frame is invented
    EXPECT_EQ(f.Save(), "<Anlage><Gleissystem GleissystemID=\"2\"/><Gleissystem/></Anlage>");
}

// A connection may carry a child element, and an element may follow the connections; both must
// come back in their places on saving.
TEST_F(GleisSys, ConnectionsKeepTheirOrderTheirPlaceAndEveryAttribute)
{
    LayoutFixture f;
    // as recent files have them: "Flags" and anything else, in any order,
    // and an element after the connections
    const std::string xml =
        "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"5\"/><Gleis GleisID=\"2\"/><Gleis GleisID=\"9\"/>"
        "<Gleisverbindung GleisID1=\"2\" Anschluss1=\"Ende\" GleisID2=\"9\" Anschluss2=\"Anfang\" Flags=\"1\"/>"
        "<Gleisverbindung Flags=\"0\" GleisID1=\"9\" neu=\"x\" Anschluss1=\"Ende\" GleisID2=\"5\" "
        "Anschluss2=\"EndeAbzweig\"><Y/></Gleisverbindung>" +
        Conn("5", "Anfang", "2", "Anfang") + "<Z/></Gleissystem></Anlage>";
    ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
    // Neither "Flags" nor the unknown attribute "neu" leads to a hint or an error: the log stays
    // empty.
    EXPECT_EQ(f.platform.loadLog.Text(), "");
    // The second record joins 9 "Ende" to 5 "EndeAbzweig", so track 5's end 3 names 9, and track
    // 9's end 2 names end 3 of track 5.
    EXPECT_EQ(Track(f, 1, 5)->Verbindung(3), 9);
    EXPECT_EQ(Track(f, 1, 9)->Anschluss(2), 3);
    // Attribute order within each connection, the child Y and the trailing Z all survive the round
    // trip.
    EXPECT_EQ(f.Save(), xml);
}

// A track joined to itself has two ends that hold the same record, and the record must still be
// written only once.
TEST_F(GleisSys, AConnectionOfATrackToItselfIsWrittenBackOnce)
{
    LayoutFixture f;
    const std::string xml = "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"4\"/>" +
                            Conn("4", "Anfang", "4", "EndeAbzweig") + "</Gleissystem></Anlage>";
    ASSERT_TRUE(f.Load(xml));
    auto t = Track(f, 1, 4);
    // End 1 points at end 3 of the same track, and end 3 points back at end 1.
    EXPECT_EQ(t->Verbindung(1), 4);
    EXPECT_EQ(t->Anschluss(1), 3);
    EXPECT_EQ(t->Verbindung(3), 4);
    EXPECT_EQ(t->Anschluss(3), 1);
    EXPECT_EQ(f.Save(), xml);
}

// Each case breaks a uniqueness rule or a collector entry. Loading reports failure but must still
// leave a model that can be saved.
TEST_F(GleisSys, BadCrossReferencesAreReportedAndNeverCrash)
{
    struct Case {
        const char* what;
        std::string xml;
        std::vector<std::string> errors;
    };
    // The closing tags are left off, so a case can add more children before closing the system.
    const std::string sys = "<Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"3\"/><Gleis GleisID=\"8\"/>";
    // A collector without an id counts as id 0, so two such collectors clash as a duplicate 0. An
    // empty or non-numeric collector track entry is reported with both values quoted as read.
    const Case cases[] = {
        {"duplicate track id", "<Anlage>" + sys + "<Gleis GleisID=\"3\"/></Gleissystem></Anlage>",
         {"Die Gleis-ID 3 kommt im Gleissystem 1 (Gleise Eisenbahn) mehrfach vor."}},
        {"duplicate track system", "<Anlage><Gleissystem GleissystemID=\"1\"/><Gleissystem GleissystemID=\"1\"/></Anlage>",
         {"Das Gleissystem 1 (Gleise Eisenbahn) kommt in der Anlage mehrfach vor."}},
        {"duplicate collector id", "<Anlage><Kollektor id=\"4\"/><Kollektor id=\"4\"/></Anlage>",
         {"Die Kollektor-ID 4 kommt in der Anlage mehrfach vor."}},
        {"two collectors without id", "<Anlage><Kollektor/><Kollektor/></Anlage>",
         {"Die Kollektor-ID 0 kommt in der Anlage mehrfach vor."}},
        {"collector pair without gleisID", "<Anlage><Kollektor id=\"4\"><Gleis gleissystemID=\"1\"/></Kollektor></Anlage>",
         {"Kollektor 4: Gleis-Eintrag ohne gültige Angaben (gleisID '', gleissystemID '1')."}},
        {"collector pair with a bad number",
         "<Anlage><Kollektor id=\"4\"><Gleis gleisID=\"12\" gleissystemID=\"eins\"/></Kollektor></Anlage>",
         {"Kollektor 4: Gleis-Eintrag ohne gültige Angaben (gleisID '12', gleissystemID 'eins')."}},
        {"collector pair with an unknown attribute",
         "<Anlage><Kollektor id=\"4\"><Gleis gleisID=\"12\" gleissystemID=\"1\" w=\"2\"/></Kollektor></Anlage>",
         {"Unbekanntes Attribut 'w' im Kollektor Gleis-Node"}},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        // Load returns false for each of these cases.
        EXPECT_FALSE(f.Load(c.xml)) << c.what;
        // The log must hold exactly the listed errors, in this order and with nothing else.
        EXPECT_EQ(f.platform.loadLog.Errors(), c.errors) << c.what;
        // Errors go only to the load log; no message box is shown while loading.
        EXPECT_TRUE(f.platform.messages.shown.empty()) << c.what;
        // whatever was read can still be written (nothing dangles)
        EXPECT_NE(f.Save(), "<FAILED>") << c.what;
    }
}

// Connections that cannot be matched to two ends are not dropped. They are kept in place, and each
// gives one hint rather than an error.
TEST_F(GleisSys, ConnectionsThatNameNoTwoEndsAreKeptAsReadWithANote)
{
    struct Case {
        const char* what;
        std::string connection;
        std::string note;
    };
    // A valid connection comes first, so each case can check that the bad one beside it leaves the
    // valid one alone.
    const std::string sys = "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"3\"/><Gleis GleisID=\"8\"/>" +
                            Conn("3", "Ende", "8", "Anfang");
    // The hint is this prefix, then the connection's attributes as read, a reason in parentheses,
    // and the fixed ending.
    const std::string note = "Im Gleissystem 1 (Gleise Eisenbahn) lässt sich die Gleisverbindung ";
    const std::string kept = "; sie bleibt unverändert erhalten.";
    // The "incomplete" case lacks Anschluss2, and the hint then quotes only the three attributes
    // that are present.
    const Case cases[] = {
        {"missing track", Conn("3", "Anfang", "77", "Anfang"),
         note + "GleisID1=\"3\" Anschluss1=\"Anfang\" GleisID2=\"77\" Anschluss2=\"Anfang\" keinem Gleisende zuordnen "
                "(das Gleis 77 gibt es nicht)" + kept},
        {"unknown end name", Conn("3", "ende", "8", "Ende"),
         note + "GleisID1=\"3\" Anschluss1=\"ende\" GleisID2=\"8\" Anschluss2=\"Ende\" keinem Gleisende zuordnen "
                "(unbekannter Anschluss)" + kept},
        {"end code as a number", Conn("3", "5", "8", "Ende"),
         note + "GleisID1=\"3\" Anschluss1=\"5\" GleisID2=\"8\" Anschluss2=\"Ende\" keinem Gleisende zuordnen "
                "(unbekannter Anschluss)" + kept},
        // track 0 would make the end of track 8 look free
        {"track 0", Conn("0", "Ende", "8", "Anfang"),
         note + "GleisID1=\"0\" Anschluss1=\"Ende\" GleisID2=\"8\" Anschluss2=\"Anfang\" keinem Gleisende zuordnen "
                "(Gleis-ID nicht größer als 0)" + kept},
        {"incomplete", "<Gleisverbindung GleisID1=\"3\" Anschluss1=\"Anfang\" GleisID2=\"8\"/>",
         note + "GleisID1=\"3\" Anschluss1=\"Anfang\" GleisID2=\"8\" keinem Gleisende zuordnen "
                "(unvollständige Angaben)" + kept},
    };
    // A fresh fixture per case keeps the hints of one case out of the next.
    for (const Case& c : cases) {
        LayoutFixture f;
        const std::string xml = sys + c.connection + "</Gleissystem></Anlage>";
        ASSERT_TRUE(f.Load(xml)) << c.what << "\n" << f.platform.loadLog.Text();
        EXPECT_EQ(f.platform.loadLog.Errors(), std::vector<std::string>{}) << c.what;
        // Exactly one hint per bad connection; the good connection adds none.
        EXPECT_EQ(f.platform.loadLog.Hints(), std::vector<std::string>{c.note}) << c.what;
        // the good connection holds its ends; the kept one touches none
        EXPECT_EQ(Track(f, 1, 3)->Verbindung(2), 8) << c.what;
        EXPECT_EQ(Track(f, 1, 8)->Verbindung(1), 3) << c.what;
        // Track 3's end 1 stays free even where the bad connection names "3 Anfang", so a
        // connection that cannot be matched attaches to neither end.
        EXPECT_EQ(Track(f, 1, 3)->Verbindung(1), 0) << c.what;
        EXPECT_EQ(Track(f, 1, 8)->Verbindung(2), 0) << c.what;
        // The bad connection is saved exactly as read, in its place after the good one.
        EXPECT_EQ(f.Save(), xml) << c.what;
    }

    // before its tracks: kept in its place, the tracks stay free
    LayoutFixture f;
    // The connection is read before either track and cannot be matched. It gives one hint, and the
    // tracks' ends stay free even though the same connection after the tracks would join them.
    const std::string early = "<Anlage><Gleissystem GleissystemID=\"1\">" + Conn("3", "Ende", "8", "Anfang") +
                              "<Gleis GleisID=\"3\"/><Gleis GleisID=\"8\"/></Gleissystem></Anlage>";
    ASSERT_TRUE(f.Load(early));
    EXPECT_EQ(f.platform.loadLog.Hints().size(), 1u);
    EXPECT_EQ(Track(f, 1, 3)->Verbindung(2), 0);
    EXPECT_EQ(f.Save(), early);
}

// End "Ende" of 785 appears in the first two records, and end "Ende" of 784 appears in the first
// and third.
TEST_F(GleisSys, AnEndJoinedMoreThanOnceLoadsAndEveryConnectionIsWrittenOnce)
{
    // as the simulator writes road networks: end "Ende" of 785 is joined twice
    const std::string roads = "<Anlage><Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"784\"/><Gleis GleisID=\"785\"/>"
                              "<Gleis GleisID=\"786\"/>" +
                              Conn("784", "Ende", "785", "Ende") + Conn("784", "EndeAbzweig", "785", "Ende") +
                              Conn("785", "EndeAbzweig", "784", "Ende") + Conn("786", "Anfang", "785", "Anfang") +
                              "</Gleissystem></Anlage>";
    {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(roads)) << f.platform.loadLog.Text();
        // Ends joined twice are accepted without any hint.
        EXPECT_EQ(f.platform.loadLog.Text(), "");
        // each end names the first connection that joins it
        auto t784 = Track(f, 3, 784), t785 = Track(f, 3, 785);
        // The second record also names 785 "Ende", but the end keeps the first record's partner,
        // 784 at end 2. Likewise 784's end 2 keeps 785 from the first record, not from the third.
        EXPECT_EQ(t785->Verbindung(2), 784);
        EXPECT_EQ(t785->Anschluss(2), 2);
        EXPECT_EQ(t784->Verbindung(2), 785);
        EXPECT_EQ(t784->Anschluss(2), 2);
        EXPECT_EQ(t784->Verbindung(3), 785);
        EXPECT_EQ(t785->Verbindung(3), 784);
        // All four records are written back once each and in their order, including those that no
        // end holds.
        EXPECT_EQ(f.Save(), roads);
    }
    {
        // a deleted track takes every connection that names it along
        LayoutFixture f;
        ASSERT_TRUE(f.Load(roads));
        auto sys = GleisSystem(f, 3);
        auto t784 = Track(f, 3, 784), t785 = Track(f, 3, 785);
        // Deleting a track takes three steps: clear its connections, drop it from the index, and
        // empty its child slot, which is 0 here.
        t784->Clear();
        sys->Gleise().Remove(784);
        sys->SubNodes()->SetItem(0, nullptr);
        // Every record naming 784 is gone, including the second and third, which no end of 785
        // held. The record between 786 and 785 remains.
        EXPECT_EQ(f.Save(), "<Anlage><Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"785\"/><Gleis GleisID=\"786\"/>" +
                                Conn("786", "Anfang", "785", "Anfang") + "</Gleissystem></Anlage>");
        for (int end = 1; end <= 4; ++end) EXPECT_NE(t785->Verbindung(end), 784) << end;
        // Clearing 784 leaves 785's link to 786 at end 1 untouched.
        EXPECT_EQ(t785->Verbindung(1), 786);
    }
    {
        // the other way round; the doubly joined end is free afterwards
        LayoutFixture f;
        ASSERT_TRUE(f.Load(roads));
        auto t784 = Track(f, 3, 784);
        // Only Clear is called here. Track 785 stays in the index and among the children, yet all
        // its connections disappear from the saved text.
        Track(f, 3, 785)->Clear();
        for (int end = 1; end <= 4; ++end) EXPECT_EQ(t784->Verbindung(end), 0) << end;
        EXPECT_EQ(f.Save().find("GleisID2=\"785\""), std::string::npos);
        EXPECT_EQ(f.Save().find("GleisID1=\"785\""), std::string::npos);
    }
}

TEST_F(GleisSys, ASecondTrackOfTheSameIdStaysAChildOutsideTheIndex)
{
    LayoutFixture f;
    EXPECT_FALSE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"3\" a=\"1\"/>"
                        "<Gleis GleisID=\"3\" a=\"2\"/></Gleissystem></Anlage>"));
    EXPECT_EQ(GleisSystem(f, 1)->SubNodes()->Count(), 2);
    EXPECT_EQ(GleisSystem(f, 1)->Gleise().Count(), 1);
    EXPECT_EQ(Track(f, 1, 3)->AttributeText("a"), "1");
    EXPECT_EQ(f.Save(), "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"3\" a=\"1\"/>"
                        "<Gleis GleisID=\"3\" a=\"2\"/></Gleissystem></Anlage>");
}

// All three tracks stand at the origin with only a position. Track 1 is joined to unselected track
// 2 at its end and to selected track 3 at its start.
TEST_F(GleisSys, CutSelectionCutsOnlyConnectionsAcrossTheSelectionBorder)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis><Gleis GleisID=\"2\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>"
                       "<Gleis GleisID=\"3\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>" +
                       Conn("1", "Ende", "2", "Anfang") + Conn("1", "Anfang", "3", "Ende") + "</Gleissystem></Anlage>"));
    auto sys = GleisSystem(f, 1);
    auto t1 = Track(f, 1, 1), t2 = Track(f, 1, 2), t3 = Track(f, 1, 3);
    t1->SetSelected(true);
    t3->SetSelected(true);
    // The argument is a track id. Only that track's connections to unselected tracks are cut.
    sys->CutSelection(1);
    // to the unselected track 2: cut on both sides
    EXPECT_EQ(t1->Verbindung(2), 0);
    EXPECT_EQ(t1->Anschluss(2), 0);
    EXPECT_EQ(t2->Verbindung(1), 0);
    EXPECT_EQ(t2->Anschluss(1), 0);
    // to the selected track 3: kept
    EXPECT_EQ(t1->Verbindung(1), 3);
    EXPECT_EQ(t3->Verbindung(2), 1);
    // Id 77 is not in the index, so the call must leave the remaining joint in place.
    sys->CutSelection(77);  // an id the index does not hold changes nothing
    EXPECT_EQ(t1->Verbindung(1), 3);
    // Only the cut record disappears from the saved text; the tracks' elements are saved
    // unchanged.
    EXPECT_EQ(f.Save(), "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis><Gleis GleisID=\"2\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>"
                        "<Gleis GleisID=\"3\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>" +
                            Conn("1", "Anfang", "3", "Ende") + "</Gleissystem></Anlage>");
}

// End "Ende" of track 2 is named by two records. The first record, to track 1, is the one that end
// holds after loading.
TEST_F(GleisSys, CutSelectionCutsEveryConnectionOfAnEndJoinedTwice)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"1\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis><Gleis GleisID=\"2\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>"
                       "<Gleis GleisID=\"3\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>" +
                       Conn("1", "Ende", "2", "Ende") + Conn("3", "Anfang", "2", "Ende") + "</Gleissystem></Anlage>"));
    auto t1 = Track(f, 3, 1), t2 = Track(f, 3, 2), t3 = Track(f, 3, 3);
    t1->SetSelected(true);
    // Track 1 is selected and track 2 is not, so the first record is cut and the second is kept.
    GleisSystem(f, 3)->CutSelection(1);
    // the end of 2 now names the joint that stays
    EXPECT_EQ(t1->Verbindung(2), 0);
    // When the record it held is cut, end 2 of track 2 takes the remaining record: track 3 at its
    // end 1.
    EXPECT_EQ(t2->Verbindung(2), 3);
    EXPECT_EQ(t2->Anschluss(2), 1);
    EXPECT_EQ(t3->Verbindung(1), 2);
    EXPECT_EQ(f.Save(), "<Anlage><Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"1\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis><Gleis GleisID=\"2\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>"
                        "<Gleis GleisID=\"3\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor></Dreibein></Gleis>" +
                            Conn("3", "Anfang", "2", "Ende") + "</Gleissystem></Anlage>");
}

// Tracks 7 and 9 are joined twice, at two different ends of 9, and 9 is also joined to 5.
TEST_F(GleisSys, ClearingATrackDisconnectsItsNeighbours)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"7\"/><Gleis GleisID=\"9\"/>"
                       "<Gleis GleisID=\"5\"/>" +
                       Conn("7", "Ende", "9", "Anfang") + Conn("7", "Anfang", "9", "EndeAbzweig") +
                       Conn("9", "Ende", "5", "Anfang") + "</Gleissystem></Anlage>"));
    auto t7 = Track(f, 1, 7), t9 = Track(f, 1, 9);
    t7->Clear();
    // Clearing frees all four ends of the cleared track.
    for (int end = 1; end <= 4; ++end) EXPECT_EQ(t7->Verbindung(end), 0) << end;
    // Both of 9's ends that pointed at 7 are freed, including the stored end number.
    EXPECT_EQ(t9->Verbindung(1), 0);
    EXPECT_EQ(t9->Anschluss(1), 0);
    EXPECT_EQ(t9->Verbindung(3), 0);
    // The joint between 9 and 5 does not involve 7 and survives.
    EXPECT_EQ(t9->Verbindung(2), 5);
    // Nothing that saves as "7" remains, neither the two records nor the track's own id.
    EXPECT_EQ(f.Save().find("\"7\""), std::string::npos);
}

// A track id that is not positive cannot hold a connection, so the record joining it is kept only
// as unmatched.
TEST_F(GleisSys, ClearingATrackWithoutAPositiveIdDropsItsConnectionsToo)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"-2\"/><Gleis GleisID=\"9\"/>" +
                       Conn("9", "Ende", "-2", "Anfang") + "</Gleissystem></Anlage>"));
    // kept, but no end can hold it
    EXPECT_EQ(f.platform.loadLog.Hints().size(), 1u);
    // Track 9's end 2 stays free, since the record could not be matched.
    EXPECT_EQ(Track(f, 1, 9)->Verbindung(2), 0);
    // Clearing the track still removes the unmatched record that names its id.
    Track(f, 1, -2)->Clear();
    EXPECT_TRUE(GleisSystem(f, 1)->Connections().empty());
    EXPECT_EQ(f.Save().find("Gleisverbindung"), std::string::npos);
}

// The index lists tracks in the order they were added, not sorted by id.
TEST_F(GleisSys, TheIndexKeepsTheOrderOfAdditionAndAnswersFalseForAnAbsentId)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"30\"/><Gleis GleisID=\"10\"/>"
                       "<Gleis GleisID=\"20\"/></Gleissystem></Anlage>"));
    CGleise& index = GleisSystem(f, 1)->Gleise();
    // Removing an id that is present returns true.
    EXPECT_TRUE(index.Remove(10));
    std::vector<std::int32_t> ids;
    for (const auto& t : index) ids.push_back(t->ID());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{30, 20}));
    // A lookup of the removed id gives null.
    EXPECT_EQ(GleisSystem(f, 1)->Gleis(10), nullptr);

    // A second removal of the same id returns false and shows exactly one message, whose text
    // names "CGleise.Remove". The count stays at 2.
    EXPECT_FALSE(index.Remove(10));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("CGleise.Remove"), std::string::npos);
    EXPECT_EQ(index.Count(), 2);
}

TEST_F(GleisSys, CloneCopiesAttributesIdAndFrameButNoTracks)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem a=\"x\" GleissystemID=\"3\">" + Frame("1", "2") +
                       "<Gleis GleisID=\"1\"/></Gleissystem></Anlage>"));
    // Clone returns a base node pointer, so it is cast down to reach the system's own members.
    auto copy = std::dynamic_pointer_cast<CNodeGleisSys>(GleisSystem(f, 3)->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ID(), 3);
    EXPECT_EQ(copy->DreiBein().Pos().Y, 2);
    // The copy has no child list and an empty index: the track under the original system is not
    // copied.
    EXPECT_EQ(copy->SubNodes(), nullptr);
    EXPECT_EQ(copy->Gleise().Count(), 0);
    // The copy is not attached to any parent.
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->AttributeText("a"), "x");
}

TEST_F(GleisSys, ARoadNetworkAsTheSimulatorWritesItLoadsAndGoesBackUnchanged)
{
    std::string xml;
    std::error_code ec;
    // The data directory comes from TAVRIK_TEST_DATA.
    ASSERT_TRUE(ReadFileBytes(std::filesystem::path(TAVRIK_TEST_DATA) / "road-connections.anl3", xml, ec));
    LayoutFixture f;
    ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
    // The file has connections that cannot be matched, and these give hints only, never errors.
    EXPECT_TRUE(f.platform.loadLog.Errors().empty());
    // the connections to track -4, to a track that is not there, from track 0
    // and with an end name that is none of the four
    EXPECT_EQ(f.platform.loadLog.Hints().size(), 4u) << f.platform.loadLog.Text();
    // CompareXml returns an empty string when the two documents match.
    EXPECT_EQ(CompareXml(xml, f.Save()), "");

    // deleting the track whose end is joined twice takes all its connections
    auto sys = GleisSystem(f, 3);
    // Track 785 is removed in the same three steps as above; it is the second child, so slot 1 is
    // emptied.
    Track(f, 3, 785)->Clear();
    sys->Gleise().Remove(785);
    sys->SubNodes()->SetItem(1, nullptr);
    const std::string saved = f.Save();
    // No record that names 785 is left in the saved text.
    EXPECT_EQ(saved.find("\"785\""), std::string::npos) << saved;
    // Four records survive the deletion, so only those naming 785 were taken.
    EXPECT_EQ(sys->Connections().size(), 4u);
    for (int end = 1; end <= 4; ++end) EXPECT_NE(Track(f, 3, 784)->Verbindung(end), 785);
}
