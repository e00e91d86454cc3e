// Goods: the window works on the very children array of "Goods", and "count"
// follows it; a good keeps its frame element or writes none.
#include "scenery/Goods.h"
#include "tests/scenery/SceneryTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using Goods = SceneryTest;
}  // namespace

// count says 5 but three goods follow, so it is written as 3; x is kept.
TEST_F(Goods, TheWindowHoldsTheVeryChildrenArrayAndCountFollowsIt)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(R"(<A><Goods x="1" count="5"><Good gsbname="g\a.gsb"/><Good gsbname="g\b.gsb"/><Good/></Goods></A>)"))
        << f.platform.loadLog.Text();
    auto goods = TopChild<CNodeGoods>(f, 0);
    ASSERT_NE(f.form.LadeGueter(), nullptr);
    EXPECT_EQ(f.form.LadeGueter(), goods->SubNodes());
    EXPECT_EQ(goods->CountAsRead(), 5);
    EXPECT_EQ(f.Save(), R"(<A><Goods x="1" count="3"><Good gsbname="g\a.gsb"/><Good gsbname="g\b.gsb"/><Good/></Goods></A>)");

    // the deletion empties an entry of the window's array and compacts it
    NodeArrayPtr& array = f.form.LadeGueter();
    // Through the reference to the window's array, emptying entry 0 removes that good from the
    // file and from count before any Compact.
    array->SetItem(0, nullptr);
    EXPECT_EQ(f.Save(), R"(<A><Goods x="1" count="2"><Good gsbname="g\b.gsb"/><Good/></Goods></A>)");
    // Compact drops the empty entry, leaving 2, without changing what is saved.
    array->Compact();
    EXPECT_EQ(array->Count(), 2);
    EXPECT_EQ(f.Save(), R"(<A><Goods x="1" count="2"><Good gsbname="g\b.gsb"/><Good/></Goods></A>)");
    // Loading goods leaves the document at version 3 or later.
    EXPECT_TRUE(f.doc->Version().VersionOrLater("3"));
}

TEST_F(Goods, GoodsWithoutChildrenHandTheWindowNoArray)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A count with no goods is written as 0, and without count nothing is added. A lone Sonst
    // child keeps its place and gets no count.
    const Case cases[] = {
        {R"(<A><Goods count="4"/></A>)", R"(<A><Goods count="0"/></A>)"},
        {R"(<A><Goods/></A>)", R"(<A><Goods/></A>)"},
        {R"(<A><Goods><Sonst/></Goods></A>)", R"(<A><Goods><Sonst/></Goods></A>)"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(c.in)) << c.in;
        EXPECT_EQ(f.form.LadeGueter(), TopChild<Node>(f, 0)->SubNodes()) << c.in;
        EXPECT_EQ(f.Save(), c.out);
        EXPECT_EQ(f.doc->Version().GetVersion(), "3");
    }
    LayoutFixture bad;
    // A count that is not a number fails the load, and the window gets no array.
    EXPECT_FALSE(bad.Load(R"(<A><Goods count="abc"><Good/></Goods></A>)"));
    EXPECT_EQ(bad.form.LadeGueter(), nullptr);

    // a second element hands over its own array
    LayoutFixture two;
    ASSERT_TRUE(two.Load(R"(<A><Goods><Good/></Goods><Goods><Good/><Good/></Goods></A>)"));
    // With two Goods elements, the window holds the second one's array.
    EXPECT_EQ(two.form.LadeGueter(), TopChild<Node>(two, 1)->SubNodes());
}

TEST_F(Goods, AGoodWritesItsFrameInItsPlaceAndInventsNone)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(R"(<A><Goods><Good gsbname="a.gsb" f="1"><Sonst/>)" + Frame("10", "0", "4") +
                       R"(</Good><Good f="2"><Sonst/></Good></Goods></A>)"));
    // Both goods round-trip: the frame stays after Sonst, and the frameless good gets none.
    EXPECT_EQ(f.Save(), R"(<A><Goods><Good gsbname="a.gsb" f="1"><Sonst/>)" + Frame("10", "0", "4") +
                            R"(</Good><Good f="2"><Sonst/></Good></Goods></A>)");

    auto turned = node_cast<CNodeGood>(f.form.LadeGueter()->Item(0));
    // Turned by 180 degrees about 0,0, X 10 becomes -10, Dir X becomes -1 and Z stays 4.
    turned->Rotate(180, 0, 0);
    EXPECT_NEAR(turned->DreiBein().Pos().X, -10, 1e-9);
    EXPECT_NEAR(turned->DreiBein().Pos().Y, 0, 1e-9);
    EXPECT_NEAR(turned->DreiBein().Dir().X, -1, 1e-9);
    EXPECT_EQ(turned->DreiBein().Pos().Z, 4);

    auto frameless = node_cast<CNodeGood>(f.form.LadeGueter()->Item(1));
    EXPECT_FALSE(frameless->HasDreiBein());
    // no known position: moving it changes nothing and writes no frame
    frameless->Move(5, 6, 7);
    frameless->Rotate(90, 0, 0);
    EXPECT_FALSE(frameless->HasDreiBein());
    EXPECT_EQ(f.Save().find(R"(<Good f="2"><Dreibein>)"), std::string::npos);
    // a frame the program sets on purpose is written
    frameless->ChangeableDreiBein().Move(5, 6, 7);
    // Now the frame exists and is written with Pos 5,6,7.
    EXPECT_EQ(frameless->DreiBein().Pos().Y, 6);
    EXPECT_TRUE(frameless->HasDreiBein());
    EXPECT_NE(f.Save().find(R"(<Good f="2"><Dreibein>)" + Vektor("Pos", "5", "6", "7")), std::string::npos);
}
