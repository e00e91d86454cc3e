// Immovables: attributes regenerated in their places, moving parts apart from
// the other children, collectors moving and turning with the object;
// building collections registering by category.
#include "model/Chapters.h"
#include "model/ObjectTexte.h"
#include "scenery/Immobilie.h"
#include "tests/scenery/SceneryTestSupport.h"
#include "track/Kollektor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {
// Sammlung answers nullptr for an unregistered key. Immo takes entry n of a collection's children
// array, and KollektorPos reads a collector's position with its id as key.
class Immobilien : public SceneryTest {
protected:
    std::shared_ptr<CNodeImmoSammlung> Sammlung(const std::string& key)
    {
        const NodePtr* n = f.form.ImmoSammlungen().Find(key);
        return n ? std::dynamic_pointer_cast<CNodeImmoSammlung>(*n) : nullptr;
    }
    std::shared_ptr<CNodeImmobilie> Immo(const std::string& collection, int n)
    {
        return node_cast<CNodeImmobilie>(Sammlung(collection)->SubNodes()->Item(n));
    }
    const CVector& KollektorPos(int id)
    {
        return node_cast<CNodeKollektor>(f.form.Kollektors().Item(std::to_string(id)))->DreiBein().Pos();
    }
    std::vector<std::string> MissingSections() { return f.MissingSections(); }
    LayoutFixture f;
};

// Copies the ids into a vector so they can be compared with brace lists.
std::vector<std::int32_t> Ids(const CArrayOfLong& a) { return {a.begin(), a.end()}; }

// Wraps immovables in a collection registered under 4.
std::string Wrap(const std::string& immos) { return "<A><Gebaeudesammlung GebaudesammlungID=\"4\">" + immos + "</Gebaeudesammlung></A>"; }
}  // namespace

TEST_F(Immobilien, AttributesAndChildrenStayInPlace)
{
    const std::string part1 = R"(<BeweglichesTeil kollektorID="12" x="1">)" + Frame("5", "6") + "</BeweglichesTeil>";
    const std::string part2 = R"(<BeweglichesTeil b="2" kollektorID="0"/>)";
    // ImmoIdx "03" is read as 3 and written back as "3"; the unknown attribute fremd keeps its
    // place among the others.
    ASSERT_TRUE(f.Load(Wrap(R"(<Immobile gsbname="Immo\Haus\Bahnhof.gsb" fremd="f" ImmoIdx="03" kollektorID="7">)" +
                            Frame("100", "200", "30") + part1 + "<Sonst a=\"1\"/>" + part2 + "</Immobile>")))
        << f.platform.loadLog.Text();
    auto immo = Immo("4", 0);
    EXPECT_EQ(immo->GsbName(), "Immo\\Haus\\Bahnhof.gsb");
    EXPECT_EQ(immo->KollektorId(), 7);
    EXPECT_EQ(immo->ImmoIdx(), 3);
    // Both moving parts go to BewegTeile, the first with collector 12.
    ASSERT_EQ(immo->BewegTeile()->Count(), 2);
    EXPECT_EQ(node_cast<CNodeBewegTeil>(immo->BewegTeile()->Item(0))->KollektorId(), 12);
    // the other children do not hold the moving parts (the grow walk must not reach them)
    ASSERT_EQ(immo->SubNodes()->Count(), 1);
    EXPECT_EQ(immo->SubNodes()->Item(0)->Name(), "Sonst");
    EXPECT_EQ(immo->DreiBein().Pos().Z, 30);
    // Saving puts the frame, the moving parts and Sonst back in the order they were read.
    EXPECT_EQ(f.Save(), Wrap(R"(<Immobile gsbname="Immo\Haus\Bahnhof.gsb" fremd="f" ImmoIdx="3" kollektorID="7">)" +
                             Frame("100", "200", "30") + part1 + "<Sonst a=\"1\"/>" + part2 + "</Immobile>"));
}

TEST_F(Immobilien, WhatTheFileDidNotHaveIsNotWritten)
{
    ASSERT_TRUE(f.Load(Wrap(R"(<Immobile gsbname="x.gsb"/><Immobile/>)")));
    auto immo = Immo("4", 0);
    // Absent attributes read as ImmoIdx -1, collector 0 and model id 0, with no frame, and saving
    // adds none of them.
    EXPECT_EQ(immo->ImmoIdx(), -1);
    EXPECT_EQ(immo->KollektorId(), 0);
    EXPECT_FALSE(immo->HasDreiBein());
    EXPECT_EQ(Immo("4", 1)->GsbNameId(), 0);
    EXPECT_EQ(f.Save(), Wrap(R"(<Immobile gsbname="x.gsb"/><Immobile/>)"));

    // moving an object without a known position gives it none
    immo->MovePos(10, -20);
    // Neither MovePos nor Move gives a frameless object a frame.
    immo->Move(10, -20, 0);
    EXPECT_EQ(f.Save(), Wrap(R"(<Immobile gsbname="x.gsb"/><Immobile/>)"));
    // an operation that sets the frame on purpose makes it appear
    immo->ChangeableDreiBein().Move(10, -20, 0);
    // ChangeableDreiBein gives it one, with Pos 10,-20,0 and zero Dir, Nor and Bin.
    EXPECT_EQ(f.Save(), Wrap(R"(<Immobile gsbname="x.gsb"><Dreibein>)" + Vektor("Pos", "10", "-20", "0") +
                             Vektor("Dir", "0", "0", "0") + Vektor("Nor", "0", "0", "0") + Vektor("Bin", "0", "0", "0") +
                             "</Dreibein></Immobile><Immobile/>"));

    // a frame with more than its vectors keeps it all
    LayoutFixture g;
    const std::string extra = R"(<Immobile><Dreibein d="1">)" + Vektor("Pos", "1", "2", "3") + Vektor("Dir", "1", "0", "0") +
                              Vektor("Nor", "0", "1", "0") + Vektor("Bin", "0", "0", "1") + "<Extra/></Dreibein></Immobile>";
    // The d attribute and the Extra child inside Dreibein survive the round trip.
    ASSERT_TRUE(g.Load(Wrap(extra)));
    EXPECT_EQ(g.Save(), Wrap(extra));
}

// The first collector is the object's own id if it is nonzero, otherwise the first nonzero moving
// part's. It counts as carrying track only when positive (7, 12 and 3 here), not for 0, -1 or -4.
// hasBewegtesGleis holds when a moving part names a nonzero collector. GetAllKollektors lists the
// nonzero ids with the object's own first and duplicates kept, as in 3, 8, 8.
TEST_F(Immobilien, FirstKollektorDecidesWhetherTheObjectCarriesTrack)
{
    struct Case {
        const char* xml;
        std::int32_t first;
        bool gleisObjekt;
        bool bewegtesGleis;
        std::vector<std::int32_t> all;
    };
    const Case cases[] = {
        {R"(<Immobile kollektorID="7"/>)", 7, true, false, {7}},
        {R"(<Immobile><BeweglichesTeil kollektorID="0"/><BeweglichesTeil kollektorID="12"/></Immobile>)", 12, true, true, {12}},
        {R"(<Immobile kollektorID="0"><BeweglichesTeil/><BeweglichesTeil kollektorID="0"/></Immobile>)", 0, false, false, {}},
        {R"(<Immobile kollektorID="-1"><BeweglichesTeil kollektorID="12"/></Immobile>)", -1, false, true, {-1, 12}},
        {R"(<Immobile><BeweglichesTeil kollektorID="-4"/><BeweglichesTeil kollektorID="12"/></Immobile>)", -4, false, true, {-4, 12}},
        {R"(<Immobile kollektorID="3"><BeweglichesTeil kollektorID="0"/><BeweglichesTeil kollektorID="8"/>)"
         R"(<BeweglichesTeil kollektorID="8"/></Immobile>)",
         3, true, true, {3, 8, 8}},
    };
    for (const Case& c : cases) {
        LayoutFixture g;
        ASSERT_TRUE(g.Load(Wrap(c.xml))) << c.xml;
        auto immo = node_cast<CNodeImmobilie>(
            node_cast<CNodeImmoSammlung>(g.form.ImmoSammlungen().Item("4"))->SubNodes()->Item(0));
        EXPECT_EQ(immo->FirstKollektor(), c.first) << c.xml;
        EXPECT_EQ(immo->isGleisObjekt(), c.gleisObjekt) << c.xml;
        EXPECT_EQ(immo->hasBewegtesGleis(), c.bewegtesGleis) << c.xml;
        EXPECT_EQ(Ids(immo->GetAllKollektors()), c.all) << c.xml;
    }
}

TEST_F(Immobilien, CollectorsMoveAndTurnWithTheObjectAndUnknownIdsArePassedOver)
{
    ASSERT_TRUE(f.Load("<A><Kollektoren><Kollektor id=\"5\">" + Frame("10", "20") + "</Kollektor><Kollektor id=\"9\">" +
                       Frame("30", "40") + "</Kollektor><Kollektor id=\"11\">" + Frame("1", "1") +
                       "</Kollektor></Kollektoren><Gebaeudesammlung GebaudesammlungID=\"1\">"
                       "<Immobile kollektorID=\"5\">" +
                       Frame("100", "0") +
                       "<BeweglichesTeil kollektorID=\"77\"/><BeweglichesTeil kollektorID=\"0\"/>"
                       "<BeweglichesTeil kollektorID=\"9\"/></Immobile><Immobile kollektorID=\"11\">" +
                       Frame("0", "0") + "</Immobile></Gebaeudesammlung></A>"))
        << f.platform.loadLog.Text();
    auto first = Immo("1", 0), second = Immo("1", 1);

    // the selection moves both; collector 77 does not exist
    for (auto& immo : {first, second}) immo->Move(100, 0, 5);
    // Move(100,0,5) takes the first frame from 100 to 200 with Z 5. Its collectors 5 (10 to 110)
    // and 9 (30 to 130, Z 5) move along, 77 is passed over without error, and the second object
    // moves collector 11 from 1 to 101.
    EXPECT_EQ(first->DreiBein().Pos().X, 200);
    EXPECT_EQ(first->DreiBein().Pos().Z, 5);
    EXPECT_EQ(KollektorPos(5).X, 110);
    EXPECT_EQ(KollektorPos(9).X, 130);
    EXPECT_EQ(KollektorPos(9).Z, 5);
    EXPECT_EQ(KollektorPos(11).X, 101);

    // the caller's centre, not the object's position
    for (auto& immo : {first, second}) immo->Rotate(90, 0, 0);
    // Turning 90 degrees about 0,0 maps (x,y) to (-y,x). The first frame goes from (200,0) to
    // (0,200) and its direction turns to +Y. Collector 5 goes from (110,20) to (-20,110), 9 from
    // (130,40) to (-40,130) and 11 from (101,1) to (-1,101), while Z stays.
    EXPECT_NEAR(first->DreiBein().Pos().X, 0, 1e-9);
    EXPECT_NEAR(first->DreiBein().Pos().Y, 200, 1e-9);
    EXPECT_NEAR(first->DreiBein().Dir().X, 0, 1e-9);
    EXPECT_NEAR(first->DreiBein().Dir().Y, 1, 1e-9);
    EXPECT_NEAR(KollektorPos(5).X, -20, 1e-9);
    EXPECT_NEAR(KollektorPos(5).Y, 110, 1e-9);
    EXPECT_NEAR(KollektorPos(9).X, -40, 1e-9);
    EXPECT_NEAR(KollektorPos(9).Y, 130, 1e-9);
    EXPECT_EQ(KollektorPos(9).Z, 5);
    EXPECT_NEAR(KollektorPos(11).X, -1, 1e-9);

    // growing the layout shifts only the frame: the walk shifts collectors itself
    first->MovePos(10, 20);
    // MovePos shifts (0,200) to (10,220) and leaves collector 5 at -20.
    EXPECT_NEAR(first->DreiBein().Pos().X, 10, 1e-9);
    EXPECT_NEAR(first->DreiBein().Pos().Y, 220, 1e-9);
    EXPECT_NEAR(KollektorPos(5).X, -20, 1e-9);
}

// Collector 5 is named by the object and by a part, and 6 by two parts. Each moves only once, 10
// to 110 and 20 to 120, not twice, and a 180 degree turn maps them to -110 and -120.
TEST_F(Immobilien, ACollectorNamedTwiceMovesAndTurnsOnce)
{
    ASSERT_TRUE(f.Load("<A><Kollektor id=\"5\">" + Frame("10", "0") + "</Kollektor><Kollektor id=\"6\">" +
                       Frame("20", "0") +
                       "</Kollektor><Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile kollektorID=\"5\">" +
                       Frame("0", "0") +
                       "<BeweglichesTeil kollektorID=\"5\"/><BeweglichesTeil kollektorID=\"6\"/>"
                       "<BeweglichesTeil kollektorID=\"6\"/></Immobile></Gebaeudesammlung></A>"))
        << f.platform.loadLog.Text();
    auto immo = Immo("1", 0);
    immo->Move(100, 0, 0);
    EXPECT_EQ(KollektorPos(5).X, 110);
    EXPECT_EQ(KollektorPos(6).X, 120);
    immo->Rotate(180, 0, 0);
    EXPECT_NEAR(KollektorPos(5).X, -110, 1e-9);
    EXPECT_NEAR(KollektorPos(6).X, -120, 1e-9);
}

TEST_F(Immobilien, ReleasingTheTracksDropsTheCollectorAttributeAndTheMovingParts)
{
    ASSERT_TRUE(f.Load(Wrap(R"(<Immobile gsbname="a\b.gsb" kollektorID="4" ImmoIdx="2" z="1">)"
                            R"(<BeweglichesTeil kollektorID="8"/><Sonst/><BeweglichesTeil kollektorID="9"/></Immobile>)")));
    auto immo = Immo("4", 0);
    EXPECT_EQ(Ids(immo->GetAllKollektors()), (std::vector<std::int32_t>{4, 8, 9}));
    // Clearing the ids and the track flag leaves no collectors and a first collector of 0. The
    // save drops kollektorID and both moving parts but keeps Sonst and the other attributes.
    immo->ClearKollektors();
    immo->SetisGleisObjekt(false);
    EXPECT_EQ(immo->GetAllKollektors().Count(), 0);
    EXPECT_EQ(immo->FirstKollektor(), 0);
    EXPECT_EQ(f.Save(), Wrap(R"(<Immobile gsbname="a\b.gsb" ImmoIdx="2" z="1"><Sonst/></Immobile>)"));
}

TEST_F(Immobilien, CollectionsRegisterByCategoryAndNameThemselvesWhileLoadingAndClosing)
{
    // Ids "04" and "5" register as "4" and "5". The collection without an id registers as "0" and
    // is written back without one.
    ASSERT_TRUE(f.Load(R"(<A><Gebaeudesammlung a="1" GebaudesammlungID="04"><Immobile/></Gebaeudesammlung>)"
                       R"(<Gebaeudesammlung GebaudesammlungID="5"/><Gebaeudesammlung/></A>)"));
    EXPECT_EQ(f.form.ImmoSammlungen().Count(), 3);
    EXPECT_EQ(Sammlung("4"), TopChild<CNodeImmoSammlung>(f, 0));
    // An empty collection has no children array.
    EXPECT_EQ(Sammlung("5")->SubNodes(), nullptr);
    EXPECT_EQ(Sammlung("0"), TopChild<CNodeImmoSammlung>(f, 2));
    // Loading records notes for the two chapters, and those chapters are then not reported as
    // missing sections.
    EXPECT_EQ(f.form.notes, (std::vector<std::string>{"Immobilien", "Landschaftselemente"}));
    for (const std::string& s : MissingSections()) {
        EXPECT_EQ(s.find("Immobilien"), std::string::npos) << s;
        EXPECT_EQ(s.find("Landschaftselemente"), std::string::npos) << s;
    }
    EXPECT_EQ(f.Save(), R"(<A><Gebaeudesammlung a="1" GebaudesammlungID="4"><Immobile/></Gebaeudesammlung>)"
                        R"(<Gebaeudesammlung GebaudesammlungID="5"/><Gebaeudesammlung/></A>)");

    // the window corrects an id after loading; the corrected id is saved
    Sammlung("0")->SetID(6);
    // SetID(6) writes an attribute the file lacked, and SetID(5) writes the same value it had.
    Sammlung("5")->SetID(5);
    EXPECT_EQ(f.Save(), R"(<A><Gebaeudesammlung a="1" GebaudesammlungID="4"><Immobile/></Gebaeudesammlung>)"
                        R"(<Gebaeudesammlung GebaudesammlungID="5"/><Gebaeudesammlung GebaudesammlungID="6"/></A>)");

    f.form.notes.clear();
    // Clearing the document records the two notes again plus a third.
    f.doc->Clear();
    EXPECT_EQ(f.form.notes, (std::vector<std::string>{"Immobilien", "Landschaftselemente", "Gleis-Objekte Wasser/Luft"}));
}

TEST_F(Immobilien, ADuplicateOrUnreadableCollectionIdRefusesTheLayout)
{
    // A second collection with ID 4 fails the load with one error, and the first one keeps key 4.
    ASSERT_FALSE(f.Load(R"(<A><Gebaeudesammlung GebaudesammlungID="4"><Immobile gsbname="a"/></Gebaeudesammlung>)"
                        R"(<Gebaeudesammlung GebaudesammlungID="4"><Immobile gsbname="b"/></Gebaeudesammlung></A>)"));
    EXPECT_EQ(f.platform.loadLog.Errors(),
              (std::vector<std::string>{"Die Gebäudesammlung mit der ID 4 ist mehrfach vorhanden."}));
    EXPECT_EQ(Sammlung("4"), TopChild<CNodeImmoSammlung>(f, 0));

    // Each unreadable id fails the load and registers nothing.
    for (const char* id : {"x", "", "70000"}) {
        LayoutFixture g;
        EXPECT_FALSE(g.Load(std::string("<A><Gebaeudesammlung GebaudesammlungID=\"") + id + "\"/></A>")) << id;
        EXPECT_EQ(g.form.ImmoSammlungen().Count(), 0);
    }
    // A non-numeric collector, a malformed index and an index above the int32 maximum of
    // 2147483647 each fail the load.
    for (const char* attrs : {R"(kollektorID="x")", R"(ImmoIdx="1.5.")", R"(ImmoIdx="3000000000")"}) {
        LayoutFixture g;
        EXPECT_FALSE(g.Load(Wrap(std::string("<Immobile ") + attrs + "/>"))) << attrs;
    }
}

TEST_F(Immobilien, AMovingPartOutsideAnImmovableStaysWhereItIs)
{
    // A moving part under an unknown element stays where it is, and its kollektorID "05" is still
    // written as "5".
    ASSERT_TRUE(f.Load(R"(<A><X><BeweglichesTeil a="1" kollektorID="05"><Y/></BeweglichesTeil></X></A>)"));
    EXPECT_EQ(f.Save(), R"(<A><X><BeweglichesTeil a="1" kollektorID="5"><Y/></BeweglichesTeil></X></A>)");
}

TEST_F(Immobilien, ACopyTakesModelFrameCollectorsAndMovingPartsButNoContactIndex)
{
    ASSERT_TRUE(f.Load(Wrap(R"(<Immobile gsbname="a\b.gsb" ImmoIdx="3" kollektorID="7">)" + Frame("1", "2", "3") +
                            R"(<BeweglichesTeil kollektorID="8"><Kind/></BeweglichesTeil><Sonst/></Immobile>)")));
    auto immo = Immo("4", 0);
    immo->SetSelected(true);
    // The copy keeps the model id and collector 7 but resets ImmoIdx to 0 while keeping the
    // attribute. It is not a track object, is unselected, and has a new key, no parent and no
    // other children.
    auto copy = node_cast<CNodeImmobilie>(immo->Clone());
    EXPECT_EQ(copy->GsbNameId(), immo->GsbNameId());
    EXPECT_EQ(copy->KollektorId(), 7);
    EXPECT_EQ(copy->ImmoIdx(), 0);
    EXPECT_TRUE(copy->HasAttribute("ImmoIdx"));
    EXPECT_FALSE(copy->isGleisObjekt());
    EXPECT_FALSE(copy->Selected());
    EXPECT_NE(copy->Key(), immo->Key());
    EXPECT_EQ(copy->SubNodes(), nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);
    ASSERT_EQ(copy->BewegTeile()->Count(), 1);
    // Moving parts are copied as new objects that keep their collector and lose their children.
    auto part = node_cast<CNodeBewegTeil>(copy->BewegTeile()->Item(0));
    EXPECT_NE(part, immo->BewegTeile()->Item(0));
    EXPECT_EQ(part->KollektorId(), 8);
    EXPECT_EQ(part->SubNodes(), nullptr);
    // the frames are independent
    ASSERT_TRUE(copy->HasDreiBein());
    // Moving the copy from 1 to 11 leaves the original at 1.
    copy->Move(10, 0, 0);
    EXPECT_EQ(copy->DreiBein().Pos().X, 11);
    EXPECT_EQ(immo->DreiBein().Pos().X, 1);

    // A copied collection keeps ID 4 and has no children.
    auto sammlung = node_cast<CNodeImmoSammlung>(Sammlung("4")->Clone());
    EXPECT_EQ(sammlung->ID(), 4);
    EXPECT_EQ(sammlung->SubNodes(), nullptr);
}
