// The track element: attributes regenerated in place, the taken-over
// children kept and written first, nothing invented, ends, kinds, copies.
#include "core/StringPack.h"
#include "tests/track/TrackTestSupport.h"
#include "track/Kontakt.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using Gleis = TrackTest;

std::string InSystem(const std::string& tracks)
{
    return "<Anlage><Gleissystem GleissystemID=\"1\">" + tracks + "</Gleissystem></Anlage>";
}
}  // namespace

// The file's attributes come in an unusual order and include one the program does not know
// ("fremd"). The byte-for-byte comparison of Save against the input shows that each known
// attribute is regenerated where it stood, and that the unknown one is kept.
TEST_F(Gleis, AttributesAreRegeneratedInTheirPlaceAndUnknownOnesKept)
{
    LayoutFixture f;
    // The clsid comes from kKind2, so the loaded track reports kind 2 and not kind 1.
    const std::string xml = InSystem(std::string("<Gleis GleisID=\"12\" clsid=\"") + kKind2 +
                                     "\" fremd=\"a b\" stil=\"105\" data=\"-3\" weichenstellung=\"1\" Key_Id=\"40\" "
                                     "SignalData=\"-40\"/>");
    ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
    auto t = Track(f, 1, 12);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->IsKind(2));
    EXPECT_FALSE(t->IsKind(1));
    EXPECT_EQ(t->Stil(), 105);
    EXPECT_EQ(t->Data(), -3);
    EXPECT_EQ(t->WeichenStellung(), 1);
    EXPECT_EQ(t->KeyId(), 40);
    EXPECT_EQ(t->SignalData(), -40);
    // InSystem puts every track under Gleissystem 1, so the track reports 1 as its system.
    EXPECT_EQ(t->GleisSysID(), 1);
    EXPECT_EQ(f.Save(), xml);
}

// Track 1 has neither stil nor Key_Id in the file, so both getters read -1. Saving before any
// change reproduces the input exactly.
TEST_F(Gleis, AnAttributeTheFileLackedIsWrittenOnceTheProgramSetsIt)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(InSystem("<Gleis GleisID=\"1\" x=\"1\"/><Gleis GleisID=\"2\" stil=\"4\" x=\"1\"/>")));
    auto t1 = Track(f, 1, 1), t2 = Track(f, 1, 2);
    EXPECT_EQ(t1->Stil(), -1);
    EXPECT_EQ(t1->KeyId(), -1);
    EXPECT_EQ(f.Save(), InSystem("<Gleis GleisID=\"1\" x=\"1\"/><Gleis GleisID=\"2\" stil=\"4\" x=\"1\"/>"));

    // SetData(1) changes the value from what the file implies, so a data attribute is appended
    // after the existing x.
    t1->SetData(1);  // electrified
    // AddAttrStil comes after SetData, so stil is written after data. New attributes follow the
    // order of the calls that add them.
    t1->AddAttrStil();
    t1->SetStil(7);
    // AddAttrStil on a track that already has stil neither duplicates nor moves it.
    t2->AddAttrStil();  // has one: order and count stay
    // Setting data to 0 leaves it unchanged, so no data attribute appears on track 2.
    t2->SetData(0);     // unchanged: nothing added
    EXPECT_EQ(f.Save(), InSystem("<Gleis GleisID=\"1\" x=\"1\" data=\"1\" stil=\"7\"/>"
                                 "<Gleis GleisID=\"2\" stil=\"4\" x=\"1\"/>"));
}

// Five children are read into the track's own fields, except Kontakt, which stays an ordinary
// child. On save, each is written back in its original position, with its unknown attributes (neu,
// b) and nested children (<Z/>) intact.
TEST_F(Gleis, TakenOverChildrenAreWrittenInTheirPlaceWithWhatTheyCarry)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(InSystem("<Gleis GleisID=\"12\"><Kontakt Position=\"5\"/>"
                                "<Charakteristik Kruemmung=\"0.001\" neu=\"n\" Laenge=\"1570.5\" Torsion=\"0\" "
                                "Fuehrungsverdrehung=\"0\"/>" +
                                Frame("1", "2") +
                                "<KontaktZiel art=\"w\">4</KontaktZiel>"
                                "<Anfangsfuehrungsverdrehung Wert=\"0.5\" b=\"c\"><Z/></Anfangsfuehrungsverdrehung>"
                                "</Gleis>")))
        << f.platform.loadLog.Text();
    auto t = Track(f, 1, 12);
    EXPECT_EQ(t->KontaktZiel(), 4);
    // Reading KontaktZiel 4 also reserves 4 in the form's KontaktZiele pool.
    EXPECT_FALSE(f.form.KontaktZiele().isFree(4));
    EXPECT_DOUBLE_EQ(t->Kruemmung(), 0.001);
    EXPECT_DOUBLE_EQ(t->Laenge(), 1570.5);
    EXPECT_DOUBLE_EQ(t->AnfFuehrVerdrehung(), 0.5);
    EXPECT_EQ(t->DreiBein().Pos().Y, 2);
    ASSERT_TRUE(t->SubNodes());
    EXPECT_EQ(t->SubNodes()->Count(), 1);  // only the contact stays a child
    // each in its place in the file
    EXPECT_EQ(f.Save(), InSystem("<Gleis GleisID=\"12\"><Kontakt Position=\"5\"/>"
                                 "<Charakteristik Kruemmung=\"1.E-03\" neu=\"n\" Laenge=\"1570.5\" Torsion=\"0\" "
                                 "Fuehrungsverdrehung=\"0\"/>" +
                                 Frame("1", "2") +
                                 "<KontaktZiel art=\"w\">4</KontaktZiel>"
                                 "<Anfangsfuehrungsverdrehung Wert=\"0.5\" b=\"c\"><Z/></Anfangsfuehrungsverdrehung>"
                                 "</Gleis>"));
}

// A track whose file has no length, target or frame reports HasLaenge false and KontaktZiel -1.
// Saving it adds nothing.
TEST_F(Gleis, NothingIsInventedUnlessTheProgramSetsIt)
{
    LayoutFixture f;
    // a newer layout that describes the geometry with elements of its own
    const std::string xml = InSystem("<Gleis GleisID=\"1\"><Geometrie typ=\"Klothoide\"/></Gleis>");
    ASSERT_TRUE(f.Load(xml));
    auto t = Track(f, 1, 1);
    EXPECT_FALSE(t->HasLaenge());
    EXPECT_EQ(t->KontaktZiel(), -1);
    EXPECT_EQ(f.Save(), xml);
    // it has no position: moving and turning it give it no frame
    EXPECT_FALSE(t->HasPosition());
    t->Move(10, 20, 0);
    t->Rotate(90, 5, 5);
    t->MovePos(10, 20);
    EXPECT_EQ(f.Save(), xml);

    // a frame the program sets on purpose is written, in its place
    t->ChangeableDreiBein().Move(10, 20, 0);
    EXPECT_TRUE(t->HasPosition());
    t->SetAnfFuehrVerdrehung(0.25);
    t->SetCharakteristik(0, 0, 0, 300);
    t->SetKontaktZiel(9);
    // The children are set in the order Anfangsfuehrungsverdrehung, Charakteristik, KontaktZiel.
    // They are written as KontaktZiel, Dreibein, Anfangsfuehrungsverdrehung, Charakteristik, all
    // before the existing Geometrie. So the order is fixed, not taken from the calls. Unset frame
    // axes are written as zeros, and the fourth SetCharakteristik argument becomes Laenge.
    EXPECT_EQ(f.Save(), InSystem("<Gleis GleisID=\"1\"><KontaktZiel>9</KontaktZiel>"
                                 "<Dreibein><Vektor x=\"10\" y=\"20\" z=\"0\">Pos</Vektor>"
                                 "<Vektor x=\"0\" y=\"0\" z=\"0\">Dir</Vektor><Vektor x=\"0\" y=\"0\" z=\"0\">Nor</Vektor>"
                                 "<Vektor x=\"0\" y=\"0\" z=\"0\">Bin</Vektor></Dreibein>"
                                 "<Anfangsfuehrungsverdrehung Wert=\"0.25\"/>"
                                 "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"300\"/>"
                                 "<Geometrie typ=\"Klothoide\"/></Gleis>"));
}

// A missing target reads -1 and writes nothing. A target of 0 reads 0 but reserves nothing. " 17 "
// is trimmed to 17, reserved, and written back without the spaces.
TEST_F(Gleis, ContactTargets)
{
    struct Case {
        const char* child;
        std::int32_t value;
        bool registered;
        const char* written;
    };
    const Case cases[] = {
        {"", -1, false, ""},
        {"<KontaktZiel>0</KontaktZiel>", 0, false, "<KontaktZiel>0</KontaktZiel>"},
        {"<KontaktZiel> 17 </KontaktZiel>", 17, true, "<KontaktZiel>17</KontaktZiel>"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(InSystem(std::string("<Gleis GleisID=\"1\">") + c.child + "</Gleis>"))) << c.child;
        EXPECT_EQ(Track(f, 1, 1)->KontaktZiel(), c.value) << c.child;
        // Largest() >= 0 serves here as the test for "some target was reserved".
        EXPECT_EQ(f.form.KontaktZiele().Largest() >= 0, c.registered) << c.child;
        // With no child expected, the track is written as a self-closing element.
        EXPECT_EQ(f.Save(), InSystem(std::string("<Gleis GleisID=\"1\"") + (*c.written ? ">" : "/>") + c.written +
                                     (*c.written ? "</Gleis>" : "")))
            << c.child;
    }
    LayoutFixture bad;
    // A target that is not a number fails the load. Exactly one error is logged, naming the text
    // and the track id.
    EXPECT_FALSE(bad.Load(InSystem("<Gleis GleisID=\"6\"><KontaktZiel>vier</KontaktZiel></Gleis>")));
    EXPECT_EQ(bad.platform.loadLog.Errors(), (std::vector<std::string>{"Ungültiges KontaktZiel 'vier' in Gleis 6."}));
}

// A stil value of 40000 is rejected during attribute parsing. The load fails, and a single message
// is shown that names INode.ParseAttributes.
TEST_F(Gleis, ABadWholeNumberFailsTheLoadWithTheErrorReport)
{
    LayoutFixture f;
    EXPECT_FALSE(f.Load(InSystem("<Gleis GleisID=\"12\" stil=\"40000\"/>")));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("INode.ParseAttributes"), std::string::npos);
}

// Only ends 1 to 4 are valid. SetVerbindung(4, 9) is stored, while writes to ends 0 and 5 are
// ignored, and reads outside the range return 0. The loop checks that SetAnschluss(0, 3) did not
// land on any real end.
TEST_F(Gleis, EndsOutsideOneToFourReadZeroAndChangeNothing)
{
    CNodeGleis t;
    t.SetVerbindung(4, 9);
    t.SetAnschluss(0, 3);
    t.SetVerbindung(5, 3);
    EXPECT_EQ(t.Verbindung(4), 9);
    EXPECT_EQ(t.Verbindung(5), 0);
    EXPECT_EQ(t.Anschluss(0), 0);
    EXPECT_EQ(t.Anschluss(-1), 0);
    for (int end = 1; end <= 3; ++end) EXPECT_EQ(t.Anschluss(end), 0);
}

// A non-zero Anschluss marks an end as taken. The kinds count 1, 2, 3 and 4 ends respectively. For
// example, kind 2 with {1,0,0,0} still has end 2 free, so it is dockable; with {1,2,0,0} both ends
// are taken. Kind 1 looks only at end 1, so {0,1,1,1} is still dockable.
TEST_F(Gleis, IsDockableWhileOneEndOfItsKindIsFree)
{
    struct Case {
        const char* clsid;
        std::array<std::int16_t, 4> anschluss;
        bool dockable;
    };
    const Case cases[] = {
        {kKind2, {1, 0, 0, 0}, true},  {kKind2, {1, 2, 0, 0}, false}, {kKind1, {1, 0, 0, 0}, false},
        {kKind1, {0, 1, 1, 1}, true},  {kKind3, {1, 1, 0, 0}, true},  {kKind3, {1, 1, 1, 0}, false},
        {kKind4, {1, 1, 1, 0}, true},  {kKind4, {1, 1, 1, 1}, false},
        // none of the four kinds (other letter case): always dockable
        {"2e25c8e2-adcd-469a-942e-7484556ff932", {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(InSystem(std::string("<Gleis GleisID=\"1\" clsid=\"") + c.clsid + "\"/>")));
        auto t = Track(f, 1, 1);
        // Ends are numbered from 1, so end - 1 indexes the array.
        for (int end = 1; end <= 4; ++end) t->SetAnschluss(end, c.anschluss[static_cast<std::size_t>(end - 1)]);
        EXPECT_EQ(t->isDockable(), c.dockable) << c.clsid << " " << c.anschluss[0] << c.anschluss[1]
                                               << c.anschluss[2] << c.anschluss[3];
    }
}

// The Gleisverbindung joins end EndeAbzweig of track 7 to end Ende of track 9. The copy reports
// this at its end 3 as track 9, end 2.
TEST_F(Gleis, CloneCopiesEverythingButTheKeyIdsAndTheChildren)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"7\" clsid=\"" + std::string(kKind3) +
                       "\" data=\"5\" stil=\"3\" weichenstellung=\"2\" Key_Id=\"17\" SignalData=\"-17\" u=\"v\">"
                       "<KontaktZiel>8</KontaktZiel>" +
                       Frame("1", "2", "3") +
                       "<Anfangsfuehrungsverdrehung Wert=\"0.5\"/>"
                       "<Charakteristik Kruemmung=\"0.25\" Torsion=\"0.125\" Fuehrungsverdrehung=\"0.5\" "
                       "Laenge=\"100\"/><Kontakt/></Gleis><Gleis GleisID=\"9\"/>"
                       "<Gleisverbindung GleisID1=\"7\" Anschluss1=\"EndeAbzweig\" GleisID2=\"9\" Anschluss2=\"Ende\"/>"
                       "</Gleissystem></Anlage>"));
    auto src = Track(f, 1, 7);
    src->SetKollektor(4);
    src->SetSelected(true);
    // Clone keeps the ID, kind, values, collector, target, frame, geometry, connections and the
    // unknown attribute u. It resets KeyId and SignalData to 0, and drops the children, parent,
    // layout, selection and key.
    auto copy = std::dynamic_pointer_cast<CNodeGleis>(src->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->ID(), 7);
    EXPECT_TRUE(copy->IsKind(3));
    EXPECT_EQ(copy->Data(), 5);
    EXPECT_EQ(copy->Stil(), 3);
    EXPECT_EQ(copy->WeichenStellung(), 2);
    EXPECT_EQ(copy->KeyId(), 0);
    EXPECT_EQ(copy->SignalData(), 0);
    EXPECT_EQ(copy->Kollektor(), 4);
    EXPECT_EQ(copy->KontaktZiel(), 8);
    EXPECT_EQ(copy->DreiBein().Pos().Z, 3);
    EXPECT_EQ(copy->DreiBein().Dir().X, 1);
    EXPECT_EQ(copy->AnfFuehrVerdrehung(), 0.5);
    EXPECT_EQ(copy->Kruemmung(), 0.25);
    EXPECT_EQ(copy->Torsion(), 0.125);
    EXPECT_EQ(copy->FVerdreh(), 0.5);
    EXPECT_EQ(copy->Laenge(), 100);
    EXPECT_EQ(copy->Verbindung(3), 9);
    EXPECT_EQ(copy->Anschluss(3), 2);
    EXPECT_EQ(copy->SubNodes(), nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Anlage(), nullptr);
    EXPECT_FALSE(copy->Selected());
    EXPECT_NE(copy->Key(), src->Key());
    EXPECT_EQ(copy->AttributeText("u"), "v");
    // the copy's frame is its own
    copy->Move(1, 0, 0);
    EXPECT_EQ(src->DreiBein().Pos().X, 1);
}

// Rotating 90 degrees about the origin turns (100, 0, 5) into (0, 100, 5), leaves Z unchanged and
// points Dir along Y. Then MovePos(-1, 2) followed by Move(0, 0, 1) gives (-1, 102, 6).
TEST_F(Gleis, MoveAndRotateTurnTheStartFrame)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(InSystem("<Gleis GleisID=\"1\">" + Frame("100", "0", "5") + "</Gleis>")));
    auto t = Track(f, 1, 1);
    t->Rotate(90, 0, 0);
    EXPECT_NEAR(t->DreiBein().Pos().X, 0, 1e-9);
    EXPECT_NEAR(t->DreiBein().Pos().Y, 100, 1e-9);
    EXPECT_EQ(t->DreiBein().Pos().Z, 5);
    EXPECT_NEAR(t->DreiBein().Dir().Y, 1, 1e-9);
    t->MovePos(-1, 2);
    t->Move(0, 0, 1);
    EXPECT_NEAR(t->DreiBein().Pos().X, -1, 1e-9);
    EXPECT_NEAR(t->DreiBein().Pos().Y, 102, 1e-9);
    EXPECT_EQ(t->DreiBein().Pos().Z, 6);
    // isDeleteable follows the selection: false until SetSelected(true).
    EXPECT_EQ(t->isDeleteable(), false);
    t->SetSelected(true);
    EXPECT_EQ(t->isDeleteable(), true);
}

// A Gleis directly under Anlage is kept as a generic node rather than a track. This is why its id
// "x" does not fail the load, and why it saves unchanged.
TEST_F(Gleis, GleisBelowAnythingButATrackSystemIsNoTrack)
{
    LayoutFixture f;
    // as a track its id would fail the load
    const std::string xml = "<Anlage><Gleis GleisID=\"x\"><Unter/></Gleis></Anlage>";
    ASSERT_TRUE(f.Load(xml));
    EXPECT_FALSE(std::dynamic_pointer_cast<CNodeGleis>(f.doc->DocumentElement()->SubNodes()->Item(0)));
    EXPECT_EQ(f.Save(), xml);
}
