// The attributes of an element read from a layout file without opening it
// (the landscape element's bitmap names, for the recovery of a save) are
// those the opening hands to the element's class: the same decoding, checks
// and parser, every element of the name wherever it stands, and only as far
// as the opening reads. And a value goes into a file only as the reader
// reads it back: what it cannot, the writer refuses.
#include "model/ElementFactory.h"
#include "model/XmlIO.h"
#include "tests/support/LayoutFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {

// Takes each attribute into one table, as the landscape element gives its
// values to the window: a later element's value replaces an earlier one's.
class Taker final : public Node {
public:
    explicit Taker(XmlAttributeMap& taken) : taken_(taken) {}
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override
    {
        taken_.insert_or_assign(std::string(key), std::string(value));
        return AttrResult::Keep();
    }

private:
    XmlAttributeMap& taken_;
};

class ElementAttributes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        ElementFactory::Register("S", [this](std::string_view) { return std::make_shared<Taker>(taken); });
    }
    void TearDown() override { ElementFactory::Reset(); }

    XmlAttributeMap taken;
};

std::string Nested(int depth, const std::string& inner)
{
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<B>";
    xml += inner;
    for (int i = 0; i < depth; ++i) xml += "</B>";
    return xml;
}

}  // namespace

// Each file read by the opening (through the element class) and by
// ReadElementAttributes: both give the expected attributes; a file refused
// before its elements are read gives nothing.
TEST_F(ElementAttributes, AreThoseTheOpeningHandsToTheElementsClass)
{
    using Map = XmlAttributeMap;
    struct Case {
        std::string xml;
        std::optional<Map> expected;
    };
    const Case cases[] = {
        // references decoded; ">" stands in a value as the writer writes it
        {"<A><S a='x&amp;&lt;&#65;&#xE4;&gt;&#62;&#x3E;' F=\"\\F &quot;1&quot;&apos;.bmp\" G=\"\\P>l<an%00.bmp\"/></A>",
         Map{{"a", "x&<A\xC3\xA4>>>"}, {"F", "\\F \"1\"'.bmp"}, {"G", "\\P>l<an%00.bmp"}}},
        // a "<" written as reference; a literal tab is a space, a referenced one a tab
        {"<A><S F=\"a&lt;b&#9;c\td\"/></A>", Map{{"F", "a<b\tc d"}}},
        // any order; a ">" in an attribute before the one asked for
        {"<A><S note=\"a>b\" F=\"\\F.bmp\" extX=\"40\"/></A>", Map{{"F", "\\F.bmp"}, {"extX", "40"}, {"note", "a>b"}}},
        // the file's encoding, its byte-order mark
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A><S F=\"Gr\xF6\xDF" "e&#8364;\"/></A>",
         Map{{"F", "Gr\xC3\xB6\xC3\x9F" "e\xE2\x82\xAC"}}},
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><A><S F=\"\x80\"/></A>", Map{{"F", "\xE2\x82\xAC"}}},
        {"\xEF\xBB\xBF<A><S F=\"\xC3\xA4\"/></A>", Map{{"F", "\xC3\xA4"}}},
        // an instruction holding a tag is no element
        {"<?p <S F=\"pi\"/>?><A><?q <S F='q'>?><S F=\"real\"/></A>", Map{{"F", "real"}}},
        // every element of the name, wherever it stands (also as the
        // document element), a later value replacing an earlier one
        {"<A><S F=\"1\" H=\"1\"/><B><S F=\"2\"><C/></S></B><S T=\"3\"/></A>", Map{{"F", "2"}, {"H", "1"}, {"T", "3"}}},
        {"<S F=\"1\"><S F=\"2\"/></S>", Map{{"F", "2"}}},
        {"<A><n:S F=\"1\"/><SS F=\"2\"/></A>", Map{}},
        {"<A><S/></A>", Map{}},
        // the opening stops at a comment, CDATA section, document type, an
        // element nested too deep or naming an attribute twice
        {"<!-- <S F=\"c\"/> --><A><S F=\"real\"/></A>", Map{}},
        {"<A><S F=\"1\"/><!-- <S F=\"c\"/> --><S F=\"2\"/></A>", Map{{"F", "1"}}},
        {"<A><B><![CDATA[<S F=\"cd\"/>]]></B><S F=\"real\"/></A>", Map{}},
        {"<!DOCTYPE A><A><S F=\"real\"/></A>", Map{}},
        {"<A>" + Nested(254, "<S F=\"deep\"/>") + "</A>", Map{{"F", "deep"}}},
        {"<A>" + Nested(255, "<S F=\"deep\"/>") + "</A>", Map{}},
        {"<A><B d=\"1\" d=\"2\"/><S F=\"real\"/></A>", Map{}},
        {"<A><S F=\"1\"/><B d=\"1\" d=\"2\"/><S F=\"2\"/></A>", Map{{"F", "1"}}},
        // files the opening refuses before it reads an element
        {"<A><S F=\"1\">", std::nullopt},
        {"<A><S F=\"x>", std::nullopt},
        {"<A><S F=x/></A>", std::nullopt},
        {"<A/><S F=\"1\"/>", std::nullopt},
        {"<A><S F=\"\xE4\"/></A>", std::nullopt},
        {"<A><S F=\"&foo;\"/></A>", std::nullopt},
        {"<A><S F=\"&#0;\"/></A>", std::nullopt},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><A><S F=\"1\"/></A>", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml.substr(0, 120));
        taken.clear();
        LayoutFixture f;
        f.Load(c.xml);
        EXPECT_EQ(taken, c.expected.value_or(Map{}));
        EXPECT_EQ(ReadElementAttributes(c.xml, "S"), c.expected);
    }
}

// A value is written into a file only as the reader reads it back, in each
// encoding a file may declare: a character the encoding lacks as a
// reference; bytes that are no UTF-8 text (a Latin-1 byte of a file name,
// a surrogate, an overlong form) or a NUL cannot be.
TEST(ValueWriting, AValueReadsBackUnlessItIsNoUtf8Text)
{
    struct Case {
        std::string value;
        bool readsBack;
    };
    const Case cases[] = {
        {"\\Pl>an<&\"'%00F.bmp", true},
        {"\\Pl\tan\r\nF\x01\x7F.bmp", true},
        {"\\Pl\xC3\xA4n\xE2\x82\xAC\xF0\x9F\x98\x80.bmp", true},
        {"", true},
        {"\\Pl\xE4nF.bmp", false},
        {"\\Pl\xED\xA0\x80nF.bmp", false},
        {"\\Pl\xC0\xAFnF.bmp", false},
        {"\\Pl\xF4\x90\x80\x80nF.bmp", false},
        {std::string("\\Pl\0nF.bmp", 10), false},
    };
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Latin1, TextEncoding::Windows1252})
        for (const Case& c : cases)
            EXPECT_EQ(ReadsBackAsAttributeValue(c.value, encoding), c.readsBack)
                << c.value << " in encoding " << static_cast<int>(encoding);
}

// Text that is no UTF-8 — in a value, a text, an element name or an
// instruction — fails the writing in every encoding, with the place in `why`:
// the reader would refuse the file or read other characters.
TEST(ValueWriting, TextThatIsNoUtf8FailsTheWriting)
{
    ElementFactory::Reset();
    const char* declarations[] = {"", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                  "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"};
    for (const char* declaration : declarations) {
        for (int place = 0; place < 4; ++place) {
            SCOPED_TRACE(std::string(declaration) + " place " + std::to_string(place));
            LayoutFixture f;
            ASSERT_TRUE(f.Load(std::string(declaration) + "<A><B/></A>"));
            Node& b = *f.doc->DocumentElement()->SubNodes()->Item(0);
            const std::string bad = "Pl\xE4n";
            std::string expected;
            switch (place) {
            case 0: b.SetText(bad); expected = "im Text des Elements \"B\""; break;
            case 1: b.SetName(bad); expected = "in einem Namen"; break;
            case 2: f.doc->XmlProcInstructions().push_back({"p", bad}); expected = "in einer Verarbeitungsanweisung"; break;
            case 3: b.SetText("Pl\xED\xA0\x80n"); expected = "im Text des Elements \"B\""; break;
            }
            std::string bytes = "before", why;
            EXPECT_FALSE(WriteAnlage(*f.doc, bytes, &why));
            EXPECT_EQ(bytes, "before");
            EXPECT_NE(why.find("ungültige UTF-8-Zeichenfolge " + expected), std::string::npos) << why;
            EXPECT_NE(why.find("(nach \"Pl\")"), std::string::npos) << why;
        }
    }
}
