// Layout files go back exactly as read: every element, attribute, text and
// processing instruction that the program does not understand, in its order.
#include "model/ElementFactory.h"
#include "model/XmlIO.h"
#include "tests/support/LayoutFixture.h"

#include <gtest/gtest.h>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
std::string RoundTrip(const std::string& xml)
{
    LayoutFixture f;
    if (!f.Load(xml)) return "<LOAD FAILED> " + f.platform.loadLog.Text();
    return f.Save();
}
}  // namespace

TEST(XmlRoundTrip, UnknownContentComesBackUnchanged)
{
    ElementFactory::Reset();
    struct Case {
        const char* in;
        const char* out;  // null: identical
    };
    const Case cases[] = {
        {"<Anlage/>", nullptr},
        {"<Anlage z=\"1\" a=\"2\" m=\"3\"><B y=\"x\"/><A/><B/></Anlage>", nullptr},
        {"<Anlage><T>Text &amp; &lt;mehr&gt;</T></Anlage>", nullptr},
        {"<Anlage xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:noNamespaceSchemaLocation=\"anlage.xsd\"><p:E p:a=\"1\" a=\"2\"/></Anlage>",
         nullptr},
        // a "Gleis" outside "Gleissystem" stays as it is
        {"<Anlage><Gleis GleisID=\"1\" x=\"y\"><Kontakt/></Gleis></Anlage>", nullptr},
        // processing instructions: the declaration and all others go to the head
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?style a?><Anlage><?inner x y?><E/></Anlage><?after?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?style a?><?inner x y?><?after?><Anlage><E/></Anlage>"},
        // documented normalisations: quotes, whitespace-only text, empty elements
        {"<Anlage a='1'>\n  <E>\n  </E>\n  <F></F>\n</Anlage>", "<Anlage a=\"1\"><E/><F/></Anlage>"},
        {"<Anlage a=\"x&#10;y\" b=\"&quot;\"/>", "<Anlage a=\"x&#10;y\" b=\"&quot;\"/>"},
        // text between children: the last text wins and stands first
        {"<Anlage><E>eins<K/>zwei</E></Anlage>", "<Anlage><E>zwei<K/></E></Anlage>"},
        {"<Anlage><E>  Text mit Rand  </E></Anlage>", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.in), c.out ? c.out : c.in) << c.in;
}

TEST(XmlRoundTrip, TextsReadBackTheSameAfterEverySave)
{
    ElementFactory::Reset();
    struct Case {
        const char* in;
        const char* text;  // the text of E as read from the file and from every save
    };
    const Case cases[] = {
        {"<A><E>x&#13;&#10;y</E></A>", "x\r\ny"},
        {"<A><E>x&#13;y&#13;</E></A>", "x\ry\r"},
        {"<A><E>&#10;</E></A>", "\n"},
        {"<A><E>&#32;&#9;&#13;&#10;</E></A>", " \t\r\n"},
        {"<A><E> a\tb </E></A>", " a\tb "},
        {"<A><E>x\r\ny</E></A>", "x\ny"},  // a raw CR LF is a line feed already when read
    };
    for (const Case& c : cases) {
        std::string bytes = c.in;
        std::string previous;
        for (int save = 0; save < 3; ++save) {
            LayoutFixture f;
            ASSERT_TRUE(f.Load(bytes)) << c.in;
            const NodePtr& e = f.doc->DocumentElement()->SubNodes()->Item(0);
            EXPECT_EQ(e->Text(), c.text) << c.in << " after " << save << " saves";
            bytes = f.Save();
            // from the first save on, the bytes stay the same
            if (save > 0) {
                EXPECT_EQ(bytes, previous) << c.in;
            }
            previous = bytes;
        }
    }
}

TEST(XmlRoundTrip, EncodingsAreWrittenBackAsDeclared)
{
    ElementFactory::Reset();
    // ISO-8859-1 with umlauts in attributes and text
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Anlage name=\"Gr\xFCn\"><T>\xC4rger \xDF</T></Anlage>";
    {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(latin1));
        EXPECT_EQ(f.doc->DocumentElement()->AttributeText("name"), "Grün");  // UTF-8 inside
        EXPECT_EQ(f.Save(), latin1);
        // a character that ISO-8859-1 cannot hold becomes a character reference
        f.doc->DocumentElement()->SetText("5 €");
        EXPECT_EQ(f.Save(),
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Anlage name=\"Gr\xFCn\">5 &#8364;<T>\xC4rger \xDF</T></Anlage>");
        // ... but a name that cannot be written fails the save instead of writing "?"
        f.doc->DocumentElement()->SetName("Anl€ge");
        EXPECT_EQ(f.Save(), "<FAILED>");
    }
    // Windows-1252: the euro sign is byte 0x80
    const std::string cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><A t=\"\x80\x84\"/>";
    {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(cp1252));
        EXPECT_EQ(f.doc->DocumentElement()->AttributeText("t"), "€„");
        EXPECT_EQ(f.Save(), cp1252);
    }
    // UTF-8 with its byte-order mark
    const std::string bom = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><A t=\"äö\"/>";
    EXPECT_EQ(RoundTrip(bom), bom);
    // no declaration: UTF-8
    EXPECT_EQ(RoundTrip("<A t=\"€\"/>"), "<A t=\"€\"/>");
}

TEST(XmlRoundTrip, RefusedFilesGiveAClearReasonAndNoCrash)
{
    ElementFactory::Reset();
    struct Case {
        std::string xml;
        bool parserRefusal;       // shown as the parser's report
        const char* logContains;  // else a load-log error containing this
    };
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<E>";
    for (int i = 0; i < 100000; ++i) deep += "</E>";
    const Case cases[] = {
        {"<Anlage><!-- Kommentar --></Anlage>", false, "Node-Typ:  comment\r\nNode-Text:  Kommentar "},
        {"<Anlage><![CDATA[x]]></Anlage>", false, "Node-Typ:  cdatasection"},
        {"<!DOCTYPE Anlage><Anlage/>", false, "Node-Typ:  documenttype"},
        {"<Anlage/><Zweite/>", true, nullptr},
        {"<Anlage a=\"1\" a=\"2\"/>", true, nullptr},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Anlage/>", true, nullptr},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Anlage/>", true, nullptr},
        {"<Anlage t=\"\xC3\x28\"/>", true, nullptr},
        {"", true, nullptr},
        {"\x01\x02\xFF\xFE binary", true, nullptr},
        {"<Anlage><E></Anlage>", true, nullptr},
        {deep, false, "tiefer als"},
    };
    for (const auto& c : cases) {
        LayoutFixture f;
        EXPECT_FALSE(f.Load(c.xml)) << c.xml.substr(0, 60);
        if (c.parserRefusal) {
            ASSERT_TRUE(f.parseError.has_value()) << c.xml.substr(0, 60);
            EXPECT_FALSE(f.parseError->reason.empty());
        } else {
            EXPECT_NE(f.platform.loadLog.Text().find(c.logContains), std::string::npos)
                << c.xml.substr(0, 60) << "\n" << f.platform.loadLog.Text()
                << (f.parseError ? f.parseError->reason : std::string());
        }
    }
}

TEST(XmlRoundTrip, ParseErrorReportCountsCharactersNotBytes)
{
    ElementFactory::Reset();
    LayoutFixture f;
    // the second root element starts after 10 characters (12 bytes)
    ASSERT_FALSE(f.Load("<Ä a=\"ö\"/><B/>"));
    ASSERT_TRUE(f.parseError);
    EXPECT_EQ(f.parseError->position, 10u);
    EXPECT_EQ(XmlParseErrorReport(*f.parseError).substr(0, 41), "Der Fehler entsteht in der Nähe des 11. ");
    ShowXmlParseError(*f.parseError, "Die Datei\r\nx\r\nist offensichtlich keine Anlagen-Datei.");
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Fehlercode: 102  (0x66)\r\nFehlertext: "), std::string::npos);
}

TEST(XmlRoundTrip, AnExceptionWhileReadingIsALoadErrorNeverAnEscape)
{
    struct Case {
        const char* what;
        const char* xml;
    };
    const Case cases[] = {
        {"the document element cannot be made", "<Boom/>"},
        {"a child cannot be made", "<Anlage><A/><Boom x=\"1\"/></Anlage>"},
    };
    for (const Case& c : cases) {
        ElementFactory::Reset();
        ElementFactory::Register("Boom", [](std::string_view) -> NodePtr { throw std::bad_alloc(); });
        LayoutFixture f;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = f.Load(c.xml)) << c.what;
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_FALSE(f.platform.loadLog.Errors().empty()) << c.what;
        ElementFactory::Reset();
    }
}

// An entity reference that names no entity was kept as text and saved as
// "&amp;foo;": the file changed without being asked. With no document type
// allowed, only the five predefined entities exist; any other is refused as
// a conforming parser refuses it, at its position.
TEST(XmlRoundTrip, AnUndefinedEntityIsRefusedAtItsPosition)
{
    ElementFactory::Reset();
    struct Case {
        std::string xml;
        std::size_t position;  // characters before the "&"
        std::string shown;  // the reference as the reason shows it
    };
    const Case refused[] = {
        {"<Anlage>&foo;</Anlage>", 8, "\"&foo;\""},
        {"<Anlage><Ä t=\"&lt;\" u='x&nbsp;y'/></Anlage>", 24, "\"&nbsp;\""},
        {"<Anlage a=\"&amp;&quot;&apos;&gt;\">Größe &Auml;</Anlage>", 40, "\"&Auml;\""},
        {"<?pi &ok;?><Anlage t=\"&x-1.b:c;\"/>", 22, "\"&x-1.b:c;\""},
        {"<Anlage>&" + std::string(100, 'n') + ";</Anlage>", 8, "\"&" + std::string(39, 'n') + "...\""},
    };
    for (const Case& c : refused) {
        LayoutFixture f;
        EXPECT_FALSE(f.Load(c.xml)) << c.xml;
        ASSERT_TRUE(f.parseError) << c.xml;
        EXPECT_EQ(f.parseError->position, c.position) << c.xml;
        EXPECT_EQ(f.parseError->code, 109) << c.xml;
        EXPECT_NE(f.parseError->reason.find(c.shown), std::string::npos) << f.parseError->reason;
    }
    // the predefined ones and references to characters (written as the
    // writer escapes), and whatever an instruction holds stay as they were
    const std::pair<const char*, const char*> loaded[] = {
        {"<Anlage a=\"&amp;&lt;&gt;&quot;&apos;&#65;\">&amp;foo;</Anlage>", "<Anlage a=\"&amp;&lt;>&quot;'A\">&amp;foo;</Anlage>"},
        {"<?pi a&b; &foo;?><Anlage/>", "<?pi a&b; &foo;?><Anlage/>"}};
    for (const auto& [xml, saved] : loaded) {
        LayoutFixture f;
        EXPECT_TRUE(f.Load(xml)) << xml << f.platform.loadLog.Text();
        EXPECT_EQ(f.Save(), saved);
    }
}
