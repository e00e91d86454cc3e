// Vehicle pools, trains with their track position, and waiting trains.
#include "model/Chapters.h"
#include "model/ElementFactory.h"
#include "scenery/SceneryElements.h"
#include "scenery/Traffic.h"
#include "tests/support/LayoutFixture.h"
#include "track/TrackElements.h"

#include "tests/scenery/SceneryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
// Each test gets a fresh registry from SceneryTest and its own fixture f.
class Traffic : public tavrik::test::SceneryTest {
protected:

    // The first child of the document element, uncast.
    NodePtr First() { return f.doc->DocumentElement()->SubNodes()->Item(0); }
    std::vector<std::string> MissingSections() { return f.MissingSections(); }
    LayoutFixture f;
};

// Linear search of the section notes.
bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The note listed when no pool with id 1 was loaded, even if other pools were.
const std::string kFuhrparkMissing = "Der Abschnitt \"Fuhrpark\" fehlt vollständig";
}  // namespace

TEST_F(Traffic, APoolRegistersUnderItsIdAndReportsItsSection)
{
    const std::string in = R"(<A><Fuhrpark x="y" FuhrparkID="01" clsid="P-1">)"
                           R"(<Zugverband ZugID="5" name="Eilzug" clsid="Z-1"/><Andere/><Zugverband ZugID="6"/>)"
                           "</Fuhrpark></A>";
    ASSERT_TRUE(f.Load(in)) << f.platform.loadLog.Text();
    auto pool = node_cast<CNodeFuhrpark>(First());
    // "01" is read as 1.
    EXPECT_EQ(pool->FuhrparkId(), 1);
    ASSERT_EQ(f.form.Fuhrparks().Count(), 1);
    // The pool is registered under the normalised key "1", the same node that was loaded.
    EXPECT_EQ(f.form.Fuhrparks().Item("1"), pool);
    EXPECT_EQ(f.form.notes, (std::vector<std::string>{"Fuhrpark 1"}));
    EXPECT_FALSE(Contains(MissingSections(), kFuhrparkMissing));

    // The iterator skips children of other classes: <Andere/> is passed over. CurrentIndex counts
    // all children, so the second train is at 2.
    CIterZugverband trains(pool->SubNodes());
    ASSERT_TRUE(trains.Next());
    EXPECT_EQ(trains.Current()->ZugName(), "Eilzug");
    ASSERT_TRUE(trains.Next());
    EXPECT_EQ(trains.Current()->ZugId(), 6);
    EXPECT_EQ(trains.CurrentIndex(), 2);

    // Only the id is rewritten ("1"); clsid, the unknown x and the child order stay as read.
    EXPECT_EQ(f.Save(), R"(<A><Fuhrpark x="y" FuhrparkID="1" clsid="P-1">)"
                        R"(<Zugverband ZugID="5" name="Eilzug" clsid="Z-1"/><Andere/><Zugverband ZugID="6"/>)"
                        "</Fuhrpark></A>");

    // tearing down shows the pool once more; the window's later release does not
    f.doc->Clear();
    NodePtr held = pool;
    KillNode(held);
    EXPECT_EQ(f.form.notes, (std::vector<std::string>{"Fuhrpark 1", "Fuhrpark 1"}));
}

TEST_F(Traffic, OnlyPoolOneIsTheExpectedSection)
{
    ASSERT_TRUE(f.Load(R"(<A><Fuhrpark FuhrparkID="2"/><Fuhrpark/></A>)"));
    EXPECT_TRUE(f.form.Fuhrparks().Exists("2"));
    EXPECT_TRUE(f.form.Fuhrparks().Exists("0"));  // without an id: 0, and no progress note
    EXPECT_EQ(f.form.notes, (std::vector<std::string>{"Fuhrpark 2"}));
    // Pool 2 and a pool without an id do not stand for pool 1.
    EXPECT_TRUE(Contains(MissingSections(), kFuhrparkMissing));
}

TEST_F(Traffic, ADuplicatePoolIdIsALoadErrorNamingTheId)
{
    const std::string in = R"(<A><Fuhrpark FuhrparkID="3" a="1"/><Fuhrpark FuhrparkID="3" a="2"/></A>)";
    // The tree reads, but the error in the load log makes Load return false.
    EXPECT_FALSE(f.Load(in));
    EXPECT_EQ(f.platform.loadLog.Errors(), (std::vector<std::string>{"Der Fuhrpark mit der ID 3 ist mehrfach vorhanden."}));
    // The first pool with the id keeps the registration (a="1"); the second is not registered.
    ASSERT_EQ(f.form.Fuhrparks().Count(), 1);
    EXPECT_EQ(f.form.Fuhrparks().Item("3")->AttributeText("a"), "1");
    EXPECT_EQ(f.Save(), in);  // nothing of the tree is lost
}

TEST_F(Traffic, TheTrackPositionIsTakenOverAndWrittenInItsPlace)
{
    ASSERT_TRUE(f.Load(R"(<A><Zugverband><Gleisort gleissystemID="3" gleisID="-4" parameter="1,5" ausrichtung="-1"/>)"
                       R"(</Zugverband></A>)"));
    auto train = node_cast<CNodeZugverband>(First());
    EXPECT_TRUE(train->HasGleisort());
    EXPECT_EQ(train->GleisSystemId(), 3);
    EXPECT_EQ(train->GleisId(), -4);
    // "1,5" is read as 1.0; the comma is not taken as a decimal point.
    EXPECT_EQ(train->Parameter(), 1.0);
    EXPECT_EQ(train->Ausrichtung(), -1);
    // The position element becomes part of the train, which keeps no children array afterwards.
    EXPECT_EQ(train->SubNodes(), nullptr);

    // each case in a layout of its own (a new layout makes new name pools,
    // so the one above is done with first)
    struct Case {
        const char* what;
        const char* in;
        const char* out;
    };
    // The third case shows "007" written as "7" and "0.02" as "2.E-02". The attribute order, the
    // unknown frei and the text stay.
    const Case cases[] = {
        {"no position: none is invented", R"(<Zugverband ZugID="1"><K/></Zugverband>)",
         R"(<Zugverband ZugID="1"><K/></Zugverband>)"},
        {"position after other children stays in its place",
         R"(<Zugverband><K/><Gleisort gleissystemID="1" gleisID="2" parameter="12.5" ausrichtung="1"/><L/></Zugverband>)",
         R"(<Zugverband><K/><Gleisort gleissystemID="1" gleisID="2" parameter="12.5" ausrichtung="1"/><L/></Zugverband>)"},
        {"numbers regenerated in their places, the rest kept",
         R"(<Zugverband><Gleisort ausrichtung="0" frei="x" gleisID="007" parameter="0.02">Text</Gleisort></Zugverband>)",
         R"(<Zugverband><Gleisort ausrichtung="0" frei="x" gleisID="7" parameter="2.E-02">Text</Gleisort></Zugverband>)"},
        // (found by fuzzing: with the later one counting, every save swapped
        // the two and the position changed from one save to the next)
        {"two positions: the first counts, the later one stays in its place",
         R"(<Zugverband><K/><Gleisort gleisID="1"/><L/><Gleisort gleisID="2"/></Zugverband>)",
         R"(<Zugverband><K/><Gleisort gleisID="1"/><L/><Gleisort gleisID="2"/></Zugverband>)"},
    };
    for (const Case& c : cases) {
        LayoutFixture g;
        ASSERT_TRUE(g.Load(std::string("<A>") + c.in + "</A>")) << c.what << "\n" << g.platform.loadLog.Text();
        EXPECT_EQ(g.Save(), std::string("<A>") + c.out + "</A>") << c.what;
    }

}

TEST_F(Traffic, ATrackPositionElsewherePassesThrough)
{
    const std::string in = R"(<A><Gleisort gleisID="x"/><Fuhrpark FuhrparkID="1"><Gleisort/></Fuhrpark></A>)";
    ASSERT_TRUE(f.Load(in)) << f.platform.loadLog.Text();
    // A Gleisort outside a Zugverband stays an element of no special class, at the top level and
    // inside a pool alike.
    EXPECT_FALSE(node_is<CNodeGleisOrt>(First().get()));
    EXPECT_EQ(f.Save(), in);
}

TEST_F(Traffic, BadWholeNumbersFailTheLoad)
{
    // the position value never fails
    EXPECT_TRUE(f.Load(R"(<A><Zugverband><Gleisort parameter="abc"/></Zugverband></A>)"));
    EXPECT_EQ(f.Save(), R"(<A><Zugverband><Gleisort parameter="0"/></Zugverband></A>)");

    // Empty text, 40000 beyond 16 bits, and words where whole numbers belong.
    const char* cases[] = {
        R"(<Fuhrpark FuhrparkID=""/>)",
        R"(<Fuhrpark FuhrparkID="40000"/>)",
        R"(<Zugverband ZugID="abc"/>)",
        R"(<Zugverband><Gleisort gleissystemID="40000"/></Zugverband>)",
        R"(<Zugverband><Gleisort ausrichtung="links"/></Zugverband>)",
        R"(<Signal><Wartender fuhrparkID="x"/></Signal>)",
        R"(<Signal><Wartender zugverbandID=""/></Signal>)",
    };
    for (const char* c : cases) {
        LayoutFixture g;
        EXPECT_FALSE(g.Load(std::string("<A>") + c + "</A>")) << c;
        // Each bad value shows exactly one message, naming the attribute parsing routine.
        ASSERT_EQ(g.platform.messages.shown.size(), 1u) << c;
        EXPECT_NE(g.platform.messages.shown[0].text.find("INode.ParseAttributes"), std::string::npos) << c;
    }
}

TEST_F(Traffic, WaitingTrainsAreReadAndSignalsKeptAndCopied)
{
    const std::string in = R"(<A><Meldung><Signal b="2" a="1">T<Wartender fuhrparkID="01" x="1" zugverbandID="7"/>)"
                           R"(<Wartender zugverbandID="8" fuhrparkID="2"/></Signal></Meldung></A>)";
    ASSERT_TRUE(f.Load(in)) << f.platform.loadLog.Text();
    // Only fuhrparkID "01" changes, to "1"; each element keeps its own attribute order and the
    // text T.
    EXPECT_EQ(f.Save(), R"(<A><Meldung><Signal b="2" a="1">T<Wartender fuhrparkID="1" x="1" zugverbandID="7"/>)"
                        R"(<Wartender zugverbandID="8" fuhrparkID="2"/></Signal></Meldung></A>)");

    CIterSignal signals(First()->SubNodes());
    ASSERT_TRUE(signals.Next());
    auto signal = signals.Current();
    CIterWartender waiting(signal->SubNodes());
    ASSERT_TRUE(waiting.Next());
    EXPECT_EQ(waiting.Current()->FuhrPark(), 1);
    ASSERT_TRUE(waiting.Next());
    EXPECT_EQ(waiting.Current()->Zugverband(), 8);

    // The clone carries name, text and attributes, but no children, parent or document.
    NodePtr clone = signal->Clone();
    EXPECT_TRUE(node_is<CNodeSignal>(clone.get()));
    EXPECT_EQ(clone->Name(), "Signal");
    EXPECT_EQ(clone->Text(), "T");
    EXPECT_EQ(clone->AttributeText("a"), "1");
    EXPECT_EQ(clone->SubNodes(), nullptr);
    EXPECT_EQ(clone->Parent(), nullptr);
    EXPECT_EQ(clone->Anlage(), nullptr);

    // the last waiting train deleted: the signal keeps no children array
    signal->SetSubNodes(nullptr);
    // With no children array, only the signal's text is written.
    EXPECT_EQ(f.Save(), R"(<A><Meldung><Signal b="2" a="1">T</Signal></Meldung></A>)");
}
