// Collectors: their track pairs, frame, registration and movement.
#include "tests/track/TrackTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using KollektorTest = TrackTest;
}

// The two pairs give their attributes in different orders. Gleise lists them in file order as
// {system, track}. On save, each pair is rewritten as gleisID then gleissystemID, while the
// collector's own attributes, <X/> and the frame keep their places.
TEST_F(KollektorTest, PairsFrameAndAttributesRoundTrip)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gebaeudesammlung><Kollektor vorn=\"1\" id=\"7\" hinten=\"2\"><X/>"
                       "<Gleis gleissystemID=\"1\" gleisID=\"30\"/>" +
                       Frame("5", "6") + "<Gleis gleisID=\"12\" gleissystemID=\"3\"/></Kollektor></Gebaeudesammlung></Anlage>"))
        << f.platform.loadLog.Text();
    auto k = Kollektor(f, 7);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->ID(), 7);
    EXPECT_EQ(k->Gleise(), (std::vector<CKollektorGleis>{{1, 30}, {3, 12}}));
    EXPECT_EQ(k->DreiBein().Pos().X, 5);
    // in their places; a pair's attributes in the order gleisID, gleissystemID
    EXPECT_EQ(f.Save(), "<Anlage><Gebaeudesammlung><Kollektor vorn=\"1\" id=\"7\" hinten=\"2\"><X/>"
                        "<Gleis gleisID=\"30\" gleissystemID=\"1\"/>" +
                            Frame("5", "6") +
                            "<Gleis gleisID=\"12\" gleissystemID=\"3\"/></Kollektor></Gebaeudesammlung></Anlage>");
}

// Without a frame, Move, MovePos and Rotate change nothing. Pos reads 0, and Save writes no
// Dreibein.
TEST_F(KollektorTest, NoFrameIsInventedAndMovingOnlyMovesTheFrame)
{
    const std::string frameless = "<Anlage><Kollektor id=\"2\"><Gleis gleisID=\"1\" gleissystemID=\"1\"/></Kollektor></Anlage>";
    {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(frameless));
        EXPECT_EQ(f.Save(), frameless);
        // without a known position it stays where the file left it
        auto k = Kollektor(f, 2);
        EXPECT_FALSE(k->HasPosition());
        k->Move(10, 20, 0);
        k->MovePos(10, 20);
        k->Rotate(180, 0, 0);
        EXPECT_EQ(k->DreiBein().Pos().X, 0);
        EXPECT_EQ(f.Save(), frameless);
    }
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Kollektor id=\"2\"><Dreibein><Vektor x=\"0\" y=\"0\" z=\"0\">Pos</Vektor>"
                       "<Vektor x=\"1\" y=\"0\" z=\"0\">Dir</Vektor></Dreibein>"
                       "<Gleis gleisID=\"1\" gleissystemID=\"1\"/></Kollektor></Anlage>"));
    auto k = Kollektor(f, 2);
    EXPECT_TRUE(k->HasPosition());
    // Move(10, 20, 0) plus MovePos(10, 20) brings Pos to (20, 40). Dir stays (1, 0, 0), and a
    // 180-degree turn about the origin sends X to -20.
    k->Move(10, 20, 0);
    k->MovePos(10, 20);
    EXPECT_EQ(k->DreiBein().Pos().X, 20);
    EXPECT_EQ(k->DreiBein().Pos().Y, 40);
    EXPECT_EQ(k->DreiBein().Dir().X, 1);
    k->Rotate(180, 0, 0);
    EXPECT_NEAR(k->DreiBein().Pos().X, -20, 1e-9);
    EXPECT_EQ(k->Gleise().size(), 1u);
    // The frame is still written first inside the collector, now carrying the new position.
    EXPECT_NE(f.Save().find("<Kollektor id=\"2\"><Dreibein><Vektor x=\"-20"), std::string::npos) << f.Save();
}

// Once the last outside owner of immo goes out of scope, Immo() returns null. The collector
// therefore does not hold it alive.
TEST_F(KollektorTest, TheImmovableLinkDoesNotKeepItAlive)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Kollektor id=\"2\"/></Anlage>"));
    auto k = Kollektor(f, 2);
    {
        NodePtr immo = std::make_shared<CNodeUnknown>();
        k->SetImmo(immo);
        EXPECT_EQ(k->Immo(), immo);
    }
    EXPECT_EQ(k->Immo(), nullptr);
}

// A collector without an id registers under 0. Save adds no id attribute.
TEST_F(KollektorTest, OneWithoutIdRegistersUnderZero)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Kollektor a=\"1\"/></Anlage>")) << f.platform.loadLog.Text();
    ASSERT_TRUE(Kollektor(f, 0));
    EXPECT_EQ(Kollektor(f, 0)->ID(), 0);
    EXPECT_EQ(f.Save(), "<Anlage><Kollektor a=\"1\"/></Anlage>");
}
