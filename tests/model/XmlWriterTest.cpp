// The writer streams the document: the bytes are those of a DOM saved by
// pugixml, an element that fails is cut off again (its parent may go on), and
// hooks that write out of document order fail the save instead of the file.
#include "model/ElementFactory.h"
#include "tests/support/LayoutFixture.h"

#include <gtest/gtest.h>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {

// Writes its children itself: a child named "Fails" writes an attribute and a
// child element and then fails; the parent skips it and goes on.
class Tolerant final : public Node {
public:
    bool XmlChildren(XmlOut& element) override
    {
        for (const NodePtr& child : *SubNodes()) {
            if (!child->IsNamed("Fails")) {
                WriteNode(element, *child);
                continue;
            }
            XmlOut e = element.AppendElement("Fails");
            e.AppendAttribute("a", "1");
            e.AppendElement("Inner").AppendText("x");
            element.RemoveChild(e);
        }
        return true;
    }
};

// Appends an attribute after its text: not possible in a stream.
class LateAttribute final : public Node {
public:
    bool XmlChildren(XmlOut& element) override
    {
        element.AppendAttribute("spaet", "1");
        return true;
    }
};

class EmptyText final : public Node {
public:
    bool XmlText(XmlOut& element) override
    {
        element.AppendText("");
        return true;
    }
};

class XmlWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        ElementFactory::Register("T", [](std::string_view) { return std::make_shared<Tolerant>(); });
        ElementFactory::Register("L", [](std::string_view) { return std::make_shared<LateAttribute>(); });
        ElementFactory::Register("E", [](std::string_view) { return std::make_shared<EmptyText>(); });
    }
    void TearDown() override { ElementFactory::Reset(); }
    LayoutFixture f;
};

}  // namespace

TEST_F(XmlWriter, AFailedElementIsCutOffAndItsParentGoesOn)
{
    ASSERT_TRUE(f.Load("<A><T><B/><Fails/><C x=\"1\"/></T><T><Fails/></T></A>"));
    // the second T had only the failed child: it is empty again
    EXPECT_EQ(f.Save(), "<A><T><B/><C x=\"1\"/></T><T/></A>");
}

TEST_F(XmlWriter, AnAttributeAfterContentFailsTheSave)
{
    ASSERT_TRUE(f.Load("<A><L>text</L></A>"));
    EXPECT_EQ(f.Save(), "<FAILED>");
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("FAnlage.CreateXmlDoc"), std::string::npos);
}

TEST_F(XmlWriter, BytesAreThoseOfPugixml)
{
    // escapes of values and texts, control characters, an empty text, an
    // instruction holding "?>", references the encoding cannot hold; unlike
    // pugixml, a carriage return in text is a reference (a reader would make
    // a line feed of it)
    ASSERT_TRUE(f.Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><?p v?&gt;w?>"
                       "<A a=\"x&#9;y&#1;&gt;'&quot;&#10;&#13;\xE4&#8364;\" b=\"&lt;&amp;\">"
                       "<X>t&#1;\"'&gt;&#13;&#9;\xFC&#8364;&#x1F600;</X><E/><F>  </F></A>"));
    EXPECT_EQ(f.Save(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><?p v?&gt;w?>"
                        "<A a=\"x&#09;y&#01;>'&quot;&#10;&#13;\xE4&#8364;\" b=\"&lt;&amp;\">"
                        "<X>t&#01;\"'&gt;&#13;\t\xFC&#8364;&#128512;</X><E></E><F/></A>");
    f.doc->XmlProcInstructions().push_back({"q", "a?>b"});
    EXPECT_NE(f.Save().find("<?q a? >b?>"), std::string::npos);
}
