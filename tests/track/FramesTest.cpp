// Frames: "Dreibein" with four "Vektor" children, read into a C3Bein and
// written back; absorbed frames are kept with what they carry and never
// invented.
#include "model/ElementFactory.h"
#include "tests/support/LayoutFixture.h"
#include "tests/support/XmlSnippets.h"
#include "track/Frames.h"
#include "track/TrackElements.h"

#include <gtest/gtest.h>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
// An element that takes its frame over, as tracks, immovables and goods do.
class Holder final : public Node {
public:
    // The Dreibein child goes to the frame first. Only the first one is absorbed and kept out of
    // SubNodes; a later one falls through to Node::AddChild, as ASecondFrameStaysAnOrdinaryChild
    // shows.
    bool AddChild(NodePtr& child) override { return frame.Absorb(child, kept.Take(*this)) || Node::AddChild(child); }
    bool XmlChildren(XmlOut& e) override
    {
        // The frame is written among the sub-nodes in file order: behind K if it was read there,
        // ahead of the children if the program created it.
        const KeptWrite writers[] = {frame.Writer()};
        return WriteInFileOrder(e, SubNodes(), writers);
    }
    void Clear() override
    {
        // The absorbed frame is not among the sub-nodes, so Node::Clear alone would leave it as it
        // was.
        frame.Clear();
        Node::Clear();
    }
    // Records where the absorbed frame stood among the children. It is filled through Absorb and
    // read back when the frame's writer places the frame on save.
    KeptOrder kept;
    CAbsorbedFrame frame;
};

class Frames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registrations persist in the factory, so each test starts from a reset with the track
        // elements plus Holder, and TearDown resets again.
        ElementFactory::Reset();
        RegisterTrackElements();
        ElementFactory::Register("Holder", [](std::string_view) { return std::make_shared<Holder>(); });
    }
    void TearDown() override { ElementFactory::Reset(); }
    // Every test using this loads a Holder as the first child of the document element.
    std::shared_ptr<Holder> FirstHolder() { return node_cast<Holder>(f.doc->DocumentElement()->SubNodes()->Item(0)); }
    LayoutFixture f;
};

const auto& V = tavrik::test::Vektor;
}  // namespace

TEST_F(Frames, VectorsAreReadByNameAndWrittenInFixedOrder)
{
    // The vectors come in shuffled, with an id attribute and an unknown Extra child; both are
    // kept, and the vectors are written back as Pos, Dir, Nor, Bin.
    std::string in = std::string("<A><Dreibein id=\"7\">") + V("Bin", "0", "0", "1") + V("Pos", "100.5", "-20", "3") +
                     V("Nor", "0", "1", "0") + V("Dir", "1", "0", "0") + "<Extra/></Dreibein></A>";
    ASSERT_TRUE(f.Load(in)) << f.platform.loadLog.Text();
    auto frame = node_cast<CNodeDreibein>(f.doc->DocumentElement()->SubNodes()->Item(0));
    EXPECT_EQ(frame->DreiBein().Pos().X, 100.5);
    EXPECT_EQ(frame->DreiBein().Bin().Z, 1);
    std::string out = std::string("<A><Dreibein id=\"7\">") + V("Pos", "100.5", "-20", "3") + V("Dir", "1", "0", "0") +
                      V("Nor", "0", "1", "0") + V("Bin", "0", "0", "1") + "<Extra/></Dreibein></A>";
    EXPECT_EQ(f.Save(), out);
}

TEST_F(Frames, PlainNumberReadingOfCoordinates)
{
    struct Case {
        const char* text;
        double expected;
    };
    // The number is read as far as it goes: "12.5abc" gives 12.5, and "1,5" stops at the comma,
    // giving 1, whatever the user's locale. Text with no number gives 0, and exponents are read.
    const Case cases[] = {{"12.5abc", 12.5}, {"1,5", 1.0}, {"", 0.0}, {"abc", 0.0}, {"-3e2", -300.0}};
    for (const auto& c : cases) {
        // A fresh fixture for each case, so one load cannot affect the next.
        LayoutFixture g;
        ASSERT_TRUE(g.Load(std::string("<A><Dreibein><Vektor x=\"") + c.text + "\">Pos</Vektor></Dreibein></A>"));
        auto frame = node_cast<CNodeDreibein>(g.doc->DocumentElement()->SubNodes()->Item(0));
        EXPECT_EQ(frame->DreiBein().Pos().X, c.expected) << c.text;
    }
}

TEST_F(Frames, BadVectorsAreLoadErrors)
{
    LayoutFixture a;
    EXPECT_FALSE(a.Load("<A><Dreibein><Vektor x=\"1\" w=\"2\">Pos</Vektor></Dreibein></A>"));
    EXPECT_EQ(a.platform.loadLog.Errors(), (std::vector<std::string>{"Vektor enthält unerwartetes Attribut 'w'"}));

    LayoutFixture b;
    // Vector names are case-sensitive. "pos" is refused, and the position stays at 0.
    EXPECT_FALSE(b.Load(std::string("<A><Dreibein>") + V("pos", "5", "5", "5") + "</Dreibein></A>"));
    EXPECT_EQ(b.platform.loadLog.Errors(), (std::vector<std::string>{"Unbekannter Vektor 'pos' im Dreibein!"}));
    auto frame = node_cast<CNodeDreibein>(b.doc->DocumentElement()->SubNodes()->Item(0));
    EXPECT_EQ(frame->DreiBein().Pos().X, 0);

    LayoutFixture c;
    // 1e999 overflows a double. It is reported as a shown message naming the parse routine, not as
    // a load-log error.
    EXPECT_FALSE(c.Load("<A><Dreibein><Vektor x=\"1e999\">Pos</Vektor></Dreibein></A>"));
    ASSERT_EQ(c.platform.messages.shown.size(), 1u);
    EXPECT_NE(c.platform.messages.shown[0].text.find("CNodeVector.INode_ParseAttributes"), std::string::npos);
}

TEST_F(Frames, AMissingCoordinateIsWrittenAsZeroAndAStrayVectorStaysAsItWas)
{
    // a frame element that lacks vectors gains none on saving
    ASSERT_TRUE(f.Load("<A><Dreibein><Vektor x=\"1\" y=\"2\">Pos</Vektor></Dreibein><Vektor y=\"1.50\">frei</Vektor></A>"));
    std::string out = std::string("<A><Dreibein>") + V("Pos", "1", "2", "0") + "</Dreibein><Vektor y=\"1.50\">frei</Vektor></A>";
    EXPECT_EQ(f.Save(), out);
    // moving it along writes the position only
    node_cast<CNodeDreibein>(f.doc->DocumentElement()->SubNodes()->Item(0))->MovePos(1, 0);
    out = std::string("<A><Dreibein>") + V("Pos", "2", "2", "0") + "</Dreibein><Vektor y=\"1.50\">frei</Vektor></A>";
    EXPECT_EQ(f.Save(), out);
}

TEST_F(Frames, AnAbsorbedFrameKeepsWhatItCarriesAndSharesItsVectors)
{
    std::string in = std::string("<A><Holder><K/><Dreibein eigen=\"1\">") + V("Pos", "1", "2", "3") +
                     "<Extra/></Dreibein></Holder></A>";
    ASSERT_TRUE(f.Load(in)) << f.platform.loadLog.Text();
    auto holder = FirstHolder();
    EXPECT_EQ(holder->frame.DreiBein().Pos().Y, 2);
    // After a change the absorbed frame writes all four vectors, the absent ones as zeros, and
    // keeps eigen and Extra.
    holder->frame.ChangeableDreiBein().Move(10, 0, 0);
    // in its place behind K
    std::string out = std::string("<A><Holder><K/><Dreibein eigen=\"1\">") + V("Pos", "11", "2", "3") +
                      V("Dir", "0", "0", "0") + V("Nor", "0", "0", "0") + V("Bin", "0", "0", "0") +
                      "<Extra/></Dreibein></Holder></A>";
    EXPECT_EQ(f.Save(), out);
}

TEST_F(Frames, NoFrameIsInventedUnlessTheProgramSetsOne)
{
    ASSERT_TRUE(f.Load("<A><Holder><K/></Holder></A>"));
    EXPECT_EQ(f.Save(), "<A><Holder><K/></Holder></A>");
    // Setting a position is what creates the frame. It is then written before K, at 5, 6, 7.
    FirstHolder()->frame.ChangeableDreiBein().Move(5, 6, 7);
    std::string out = std::string("<A><Holder><Dreibein>") + V("Pos", "5", "6", "7") + V("Dir", "0", "0", "0") +
                      V("Nor", "0", "0", "0") + V("Bin", "0", "0", "0") + "</Dreibein><K/></Holder></A>";
    EXPECT_EQ(f.Save(), out);
}

TEST_F(Frames, ASecondFrameStaysAnOrdinaryChild)
{
    std::string in = std::string("<A><Holder><Dreibein>") + V("Pos", "1", "0", "0") + "</Dreibein><Dreibein>" +
                     V("Pos", "2", "0", "0") + "</Dreibein></Holder></A>";
    ASSERT_TRUE(f.Load(in));
    // The first frame, at x 1, wins. The second stays as the Holder's only sub-node.
    EXPECT_EQ(FirstHolder()->frame.DreiBein().Pos().X, 1);
    EXPECT_EQ(FirstHolder()->SubNodes()->Count(), 1);
}
