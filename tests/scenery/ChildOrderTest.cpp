// Children that a class takes over into its fields go back where the file had
// them; only what the program adds follows the class's own order.
#include "scenery/Immobilie.h"
#include "scenery/Traffic.h"
#include "tests/scenery/SceneryTestSupport.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using ChildOrder = SceneryTest;

const std::string kFrame = Frame("1", "2", "3");
const std::string kChar = R"(<Charakteristik Kruemmung="0" Torsion="0" Fuehrungsverdrehung="0" Laenge="10"/>)";
const std::string kTwist = R"(<Anfangsfuehrungsverdrehung Wert="0"/>)";

std::string Track(const std::string& children)
{
    return R"(<Gleissystem GleissystemID="1"><Gleis GleisID="1">)" + children + "</Gleis></Gleissystem>";
}
}  // namespace

TEST_F(ChildOrder, TakenOverChildrenStayWhereTheFileHadThem)
{
    struct Case {
        const char* what;
        std::string xml;
    };
    const Case cases[] = {
        // found in a real layout: an unknown first child, then the frame
        {"immovable: unknown element before its frame",
         R"(<Gebaeudesammlung GebaudesammlungID="4"><Immobile gsbname="a\b.gsb"><Neu x="1"/>)" + kFrame +
             "</Immobile></Gebaeudesammlung>"},
        {"immovable: moving parts around the frame and others",
         R"(<Gebaeudesammlung GebaudesammlungID="4"><Immobile><A/><BeweglichesTeil kollektorID="0"/>)" + kFrame +
             R"(<B/><BeweglichesTeil kollektorID="0" n="2"/></Immobile></Gebaeudesammlung>)"},
        {"track: curve before frame, contact first, target last",
         Track(R"(<Kontakt Position="1"/>)" + kChar + kFrame + kTwist + "<KontaktZiel>4</KontaktZiel>")},
        {"track: twist between contacts", Track(R"(<Kontakt Position="1"/>)" + kTwist + R"(<Kontakt Position="2"/>)")},
        {"track system: frame after the tracks",
         R"(<Gleissystem GleissystemID="2"><Gleis GleisID="1"/><X/>)" + kFrame + "</Gleissystem>"},
        {"collector: pairs around the frame and others",
         R"(<Kollektor id="3"><Gleis gleisID="1" gleissystemID="1"/><X/>)" + kFrame +
             R"(<Gleis gleisID="2" gleissystemID="1"/></Kollektor>)"},
        {"camera: frame last", R"(<Kammerasammlung cnt="1"><Kammera name="K"><X/><Y/>)" + kFrame +
                                   "</Kammera></Kammerasammlung>"},
        {"good: frame between others", R"(<Goods count="1"><Good><X/>)" + kFrame + "<Y/></Good></Goods>"},
        {"signal entry: target after others", Track(R"(<Meldung Position="1"><X/><KontaktZiel>7</KontaktZiel></Meldung>)")},
        {"train: position last", R"(<Zugverband ZugID="1"><X/><Gleisort gleisID="1"/></Zugverband>)"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        const std::string xml = "<A>" + c.xml + "</A>";
        ASSERT_TRUE(f.Load(xml)) << c.what << "\n" << f.platform.loadLog.Text();
        EXPECT_EQ(f.Save(), xml) << c.what;
    }
}

TEST_F(ChildOrder, WhatTheProgramAddsFollowsTheElementBeforeItInTheClassOrder)
{
    LayoutFixture f;
    // the file had the frame after a contact and no curve or target elements
    ASSERT_TRUE(f.Load("<A>" + Track(R"(<Kontakt Position="1"/>)" + kFrame + "<X/>") + "</A>"));
    auto sys = TopChild<CNodeGleisSys>(f, 0);
    auto track = sys->Gleis(1);
    track->SetCharakteristik(0, 0, 0, 10);   // after the frame
    track->SetAnfFuehrVerdrehung(0);         // between the frame and the curve
    track->SetKontaktZiel(4);                // first: nothing comes before it
    EXPECT_EQ(f.Save(), "<A>" +
                            Track("<KontaktZiel>4</KontaktZiel>" R"(<Kontakt Position="1"/>)" + kFrame + kTwist + kChar +
                                  "<X/>") +
                            "</A>");

    // an immovable without a frame that the program gives one: the frame
    // after its moving parts
    LayoutFixture g;
    ASSERT_TRUE(g.Load(R"(<A><Gebaeudesammlung><Immobile><X/><BeweglichesTeil/><Y/></Immobile></Gebaeudesammlung></A>)"));
    auto immo = node_cast<CNodeImmobilie>(TopChild<Node>(g, 0)->SubNodes()->Item(0));
    immo->ChangeableDreiBein().Move(5, 0, 0);
    const std::string saved = g.Save();
    EXPECT_LT(saved.find("<BeweglichesTeil/>"), saved.find("<Dreibein>")) << saved;
    EXPECT_LT(saved.find("<Dreibein>"), saved.find("<Y/>")) << saved;
}
