// The XML comparer of the round-trip checks: it must see every real change and
// none of the changes a save is allowed to make.
#include "tests/support/XmlCompare.h"

#include <gtest/gtest.h>

using tavrik::test::CompareXml;
using tavrik::test::SameAttributeValue;

TEST(XmlCompare, AllowedChangesAreNoDifference)
{
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A n=\"Gr\xFCn\" x='1.50'>\n  <B>\xC4</B>\n</A>";
    // character references, quotes, whitespace-only text
    EXPECT_EQ(CompareXml(latin1, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A n=\"Gr&#252;n\" x=\"1.5\"><B>&#196;</B></A>"), "");
    // a byte-order mark makes the file UTF-8 whatever it declares
    EXPECT_EQ(CompareXml(latin1, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A n=\"Grün\" x=\"1.5\"><B>Ä</B></A>"),
              "");
    // instructions are compared as one list, wherever they stand
    EXPECT_EQ(CompareXml("<?a x?><A><?b y?><B/></A>", "<?a x?><?b y?><A><B/></A>"), "");
    EXPECT_TRUE(SameAttributeValue("0.0123456789", "1.234568E-02"));
    EXPECT_TRUE(SameAttributeValue("1.E-02", "0.01"));
    EXPECT_TRUE(SameAttributeValue("-0", "0"));
    EXPECT_TRUE(SameAttributeValue("007", "7"));
    EXPECT_TRUE(SameAttributeValue("0.70710678118654757", "0.707106781186548"));
}

TEST(XmlCompare, RealChangesAreFoundWithTheirPlace)
{
    struct Case {
        const char* expected;
        const char* actual;
        const char* says;
    };
    const Case cases[] = {
        {"<A><B a=\"1\" b=\"2\"/></A>", "<A><B b=\"2\" a=\"1\"/></A>", "/B[1]: attribute a became b"},
        {"<A><B a=\"1\"/></A>", "<A><B/></A>", "/B[1]: attribute a is missing"},
        {"<A><B/></A>", "<A><B c=\"\"/></A>", "/B[1]: extra attribute c"},
        {"<A><B a=\"1.5\"/></A>", "<A><B a=\"1.5000001\"/></A>", "became \"1.5000001\""},
        {"<A><B a=\"0.012\"/></A>", "<A><B a=\"0.0121\"/></A>", "became \"0.0121\""},
        {"<A><B a=\"x\"/></A>", "<A><B a=\"X\"/></A>", "became \"X\""},
        {"<A><B/><C/></A>", "<A><C/><B/></A>", "/B[1]: element became \"C\""},
        {"<A><B/><C/></A>", "<A><B/></A>", "missing element \"C\""},
        {"<A><B>t</B></A>", "<A><B>u</B></A>", "text \"t\" became \"u\""},
        {"<A><B>t</B></A>", "<A><B/></A>", "missing text"},
        {"<?a x?><A/>", "<A/>", "missing processing instruction"},
        {"<A/>", "<A", "does not parse"},
    };
    for (const auto& c : cases) {
        std::string d = CompareXml(c.expected, c.actual);
        EXPECT_NE(d.find(c.says), std::string::npos) << c.expected << " / " << c.actual << ": " << d;
    }
}
