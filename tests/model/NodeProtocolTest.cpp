// The node protocol: attribute preservation with regenerated values, the order
// of the reading hooks, disposal of taken-over children, writing failures.
#include "core/StringPack.h"
#include "model/ElementFactory.h"
#include "model/Iter.h"
#include "tests/support/LayoutFixture.h"

#include <gtest/gtest.h>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
// Shared by every Probe so a test can check the order in which the AddChild and CheckNode hooks
// ran. SetUp clears it before each test.
std::vector<std::string> gEvents;

// Understands attribute "a" (doubles it when writing) and takes children named
// "Take" over into a field; records the order of the reading hooks.
class Probe final : public Node {
public:
    // For "a", Regenerate keeps the attribute in its place in the table, but the written value
    // comes from XmlAttr, so "21" is saved as "42". For "fix", Replace writes fixed text in place
    // of what was read. For "bad", the throw makes the load fail. Every other key is kept as it
    // was read.
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override
    {
        if (key == "a") {
            a = std::stoi(std::string(value));
            return AttrResult::Regenerate();
        }
        if (key == "fix") return AttrResult::Replace("repariert");
        if (key == "bad") throw TavrikError(err::TypeMismatch);
        return AttrResult::Keep();
    }
    // Returns double the stored number for "a". Any other key gets an empty std::monostate, which
    // the first test expects to be written as neu="" once "neu" is regenerated.
    XmlValue XmlAttr(std::string_view key) override
    {
        if (key == "a") return std::int64_t{a * 2};
        return std::monostate{};
    }
    // A child named "Take" has its "v" attribute copied into taken. It is then passed to
    // DisposeChild, so it never appears in SubNodes. Its result also becomes this hook's result,
    // and a Take with children of its own makes the load fail. Other children go to the base
    // AddChild.
    bool AddChild(NodePtr& child) override
    {
        gEvents.push_back("AddChild " + child->Name());
        if (child->IsNamed("Take")) {
            taken = child->AttributeText("v");
            return DisposeChild(child);
        }
        return Node::AddChild(child);
    }
    bool CheckNode() override
    {
        // " (cleared)" is logged when the node has no sub-node table. This is how the second test
        // sees that a disposed child was checked only after being emptied.
        gEvents.push_back("CheckNode " + Name() + (SubNodes() ? "" : " (cleared)"));
        // The base check runs first, so failCheck can only add a failure to its result.
        return Node::CheckNode() && !failCheck;
    }
    // failWrite is static, so a test can make every Probe fail without reaching the instance. When
    // it is set, the short-circuit skips the base attribute writing.
    bool XmlAttributes(XmlOut& e) override { return !failWrite && Node::XmlAttributes(e); }

    int a = 0;
    std::string taken;
    bool failCheck = false;
    static inline bool failWrite = false;
};

// Both "P" and "Take" are registered to build a Probe, so both kinds of node go through the hooks
// above. TearDown resets the factory so these registrations do not carry into later tests.
class ProbeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        gEvents.clear();
        Probe::failWrite = false;
        for (const char* name : {"P", "Take"})
            ElementFactory::Register(name, [](std::string_view) { return std::make_shared<Probe>(); });
    }
    void TearDown() override { ElementFactory::Reset(); }
    LayoutFixture f;
};
}  // namespace

TEST_F(ProbeFixture, UnderstoodAttributesAreRegeneratedInTheirPlace)
{
    ASSERT_TRUE(f.Load("<Anlage><P b=\"x\" a=\"21\" c=\"y\" fix=\"kaputt\"/><Q/></Anlage>"));
    EXPECT_EQ(f.Save(), "<Anlage><P b=\"x\" a=\"42\" c=\"y\" fix=\"repariert\"/><Q/></Anlage>");
    // The attribute b and c keep their positions around the regenerated a. The member a holds the
    // parsed 21, not the written 42.
    auto p = node_cast<Probe>(f.doc->DocumentElement()->SubNodes()->Item(0));
    EXPECT_EQ(p->a, 21);
    EXPECT_TRUE(p->Attributes()->IsRegenerated(2));
    EXPECT_EQ(f.doc->DocumentElement()->SubNodes()->Item(1)->Attributes(), nullptr);  // no attributes, no table
    // an attribute the file did not have is only written once the class adds it
    p->EnsureRegenerated("a");
    // "a" already exists and stays where it is. "neu" is new and is written after the attributes
    // read from the file.
    p->EnsureRegenerated("neu");
    EXPECT_EQ(f.Save(), "<Anlage><P b=\"x\" a=\"42\" c=\"y\" fix=\"repariert\" neu=\"\"/><Q/></Anlage>");
}

TEST_F(ProbeFixture, ChildrenAreCompleteBeforeTheParentAndCheckedAfterIt)
{
    ASSERT_TRUE(f.Load("<Anlage><P><Take v=\"7\"/><K/></P></Anlage>"));
    // Take is handed to P's AddChild (which disposes of it) and only then checked
    EXPECT_EQ(gEvents, (std::vector<std::string>{"AddChild Take", "CheckNode Take (cleared)", "AddChild K",
                                                 "CheckNode P"}));
    auto p = node_cast<Probe>(f.doc->DocumentElement()->SubNodes()->Item(0));
    EXPECT_EQ(p->taken, "7");
    // One child is left: K. Take was disposed of inside AddChild.
    EXPECT_EQ(p->SubNodes()->Count(), 1);
    EXPECT_EQ(f.Save(), "<Anlage><P><K/></P></Anlage>");
}

TEST_F(ProbeFixture, TakenOverChildWithChildrenIsReported)
{
    EXPECT_FALSE(f.Load("<Anlage><P><Take><Inner/></Take></P></Anlage>"));
    EXPECT_EQ(f.platform.loadLog.Errors(), (std::vector<std::string>{"Kann Subnodes von 'Take' nicht verarbeiten"}));
}

TEST_F(ProbeFixture, AFailingAttributeDropsTheNodeAndStopsItsSiblings)
{
    // K, read before P, stays attached. P is dropped, and L is never read, so the root ends with
    // one child. The single message names the parsing step that failed.
    EXPECT_FALSE(f.Load("<Anlage><K/><P bad=\"1\"/><L/></Anlage>"));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Prozedur: INode.ParseAttributes"), std::string::npos);
    auto root = f.doc->DocumentElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->SubNodes()->Count(), 1);  // K only
}

TEST_F(ProbeFixture, AFailingChildLeavesItsParentAttachedButUnchecked)
{
    // L holds a comment and fails. The test expects it to stay attached next to K, M never to be
    // read, and P's CheckNode never to run.
    EXPECT_FALSE(f.Load("<Anlage><P><K/><L><!--x--></L><M/></P></Anlage>"));
    auto p = node_cast<Probe>(f.doc->DocumentElement()->SubNodes()->Item(0));
    ASSERT_TRUE(p->SubNodes());
    EXPECT_EQ(p->SubNodes()->Count(), 2);  // K and the failed L; M was never read
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "CheckNode P"), 0);
}

TEST_F(ProbeFixture, AFailingCheckFailsTheLoad)
{
    // This factory is registered after SetUp's, and the test relies on it being the one used for
    // "P".
    ElementFactory::Register("P", [](std::string_view) {
        auto p = std::make_shared<Probe>();
        p->failCheck = true;
        return p;
    });
    EXPECT_FALSE(f.Load("<Anlage><P/></Anlage>"));
}

TEST_F(ProbeFixture, ANodeThatFailsToWriteLeavesNoElementOfItselfOrItsAncestors)
{
    ASSERT_TRUE(f.Load("<Anlage><K><P/></K></Anlage>"));
    Probe::failWrite = true;
    std::string bytes = "unchanged";
    // The write fails because of the nested P, yet the caller's string still holds its old
    // content.
    EXPECT_FALSE(WriteAnlage(*f.doc, bytes));
    EXPECT_EQ(bytes, "unchanged");
}

TEST_F(ProbeFixture, ANonFiniteNumberIsAWriteFailure)
{
    // Every attribute is regenerated, and every written value is NaN, so saving the document is
    // expected to fail.
    class Nan final : public Node {
        AttrResult CheckAttribute(std::string_view, std::string_view) override { return AttrResult::Regenerate(); }
        XmlValue XmlAttr(std::string_view) override { return std::numeric_limits<double>::quiet_NaN(); }
    };
    ElementFactory::Register("N", [](std::string_view) { return std::make_shared<Nan>(); });
    ASSERT_TRUE(f.Load("<Anlage><N x=\"1\"/></Anlage>"));
    EXPECT_EQ(f.Save(), "<FAILED>");
}

TEST_F(ProbeFixture, AbortStopsBeforeTheNextNode)
{
    int created = 0;
    ElementFactory::Register("P", [&created](std::string_view) {
        ++created;
        return std::make_shared<Probe>();
    });
    int yields = 0;
    XmlReader::Options options;
    // An interval of zero asks for a yield as often as the reader offers one. On the fourth yield
    // the abort flag is set, and the test expects only two P nodes to have been created.
    options.yieldInterval = std::chrono::milliseconds(0);
    options.yield = [&yields] {
        if (++yields == 4) LoadAborted() = true;  // the user cancels while the third P is read
    };
    EXPECT_FALSE(f.Load("<Anlage><P/><P/><P/><P/><P/></Anlage>", options));
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(f.platform.loadLog.entries.empty());  // the load log reports the abort itself
    // LoadAborted() is process-wide and would stop every later load if it stayed set.
    LoadAborted() = false;
}

TEST(NodeProtocol, ChildArraysGrowByElementKind)
{
    LayoutFixture f;
    Node sys;
    sys.SetName("Gleissystem");
    sys.AppendChild(std::make_shared<Node>());
    // The bound depends on the element name: one child of "Gleissystem" gives 500, while seven
    // children of "Gleis" give 15 and, after CheckNode, 6.
    EXPECT_EQ(sys.SubNodes()->CapacityBound(), 500);
    Node gleis;
    gleis.SetName("Gleis");
    for (int i = 0; i < 7; ++i) gleis.AppendChild(std::make_shared<Node>());
    EXPECT_EQ(gleis.SubNodes()->CapacityBound(), 15);
    gleis.CheckNode();
    EXPECT_EQ(gleis.SubNodes()->CapacityBound(), 6);  // frozen to the used part
}

TEST(NodeProtocol, ClearCopyFromAndDisposal)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<A x=\"1\">t<B y=\"2\"><C/></B></A>"));
    NodePtr a = f.doc->DocumentElement();
    NodePtr b = a->SubNodes()->Item(0);
    NodePtr c = b->SubNodes()->Item(0);

    Node copy;
    // CopyFrom takes the name and attributes but no children, parent or document link.
    copy.CopyFrom(*b);
    EXPECT_EQ(copy.Name(), "B");
    EXPECT_EQ(copy.AttributeText("y"), "2");
    EXPECT_EQ(copy.SubNodes(), nullptr);
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_EQ(copy.Anlage(), nullptr);

    // Clear drops the sub-node and attribute tables of the node and of its descendants, but keeps
    // the name, the text and each child's parent pointer.
    a->Clear();
    a->Clear();  // a second Clear is harmless
    EXPECT_EQ(a->SubNodes(), nullptr);
    EXPECT_EQ(a->Attributes(), nullptr);
    EXPECT_EQ(b->SubNodes(), nullptr);
    EXPECT_EQ(b->Attributes(), nullptr);
    EXPECT_EQ(a->Name(), "A");
    EXPECT_EQ(a->Text(), "t");
    EXPECT_EQ(b->Parent(), a.get());  // Clear keeps the parent

    NodePtr lone = std::make_shared<Node>();
    // Disposing of a node with no parent and no children returns true, sets the pointer to null
    // and writes nothing to the load log.
    EXPECT_TRUE(DisposeChild(lone));
    EXPECT_EQ(lone, nullptr);
    EXPECT_TRUE(f.platform.loadLog.entries.empty());
}

TEST(NodeProtocol, NodeCastRefusesOtherClasses)
{
    NodePtr n = std::make_shared<CNodeUnknown>();
    // A cast to the base Node succeeds. A cast to another class throws TavrikError with
    // TypeMismatch, while node_is answers false without throwing.
    EXPECT_NO_THROW(node_cast<Node>(n));
    try {
        node_cast<CNodeRoot>(n);
        ADD_FAILURE();
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::TypeMismatch);
    }
    EXPECT_FALSE((node_is<CNodeRoot>(n.get())));
}
