// The layout description: line ends between the file and the edit box, the
// characters a layout file cannot carry, and storing a text.
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/DescriptionText.h"
#include "layoutcore/ops/LayoutDescription.h"
#include "model/XmlIO.h"
#include "tests/layoutcore/CoreFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// One input text with the forms it must take with LF-only and with CRLF line ends.
struct LineEnds {
    std::string text, lf, crlf;
};

TEST(DescriptionText, LineEndsInAndOut)
{
    // A lone CR counts as a line end too, so "a\rb" becomes "a\nb" and "a\r\nb". Mixed ends are
    // all made alike, the empty text stays empty, and non-ASCII text passes unchanged.
    const LineEnds cases[] = {
        {"a\nb\n", "a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\nb", "a\r\nb"},
        {"a\r\nb\nc\r\n\r\nd", "a\nb\nc\n\nd", "a\r\nb\r\nc\r\n\r\nd"},
        {"a\rb", "a\nb", "a\r\nb"},
        {"\r\n", "\n", "\r\n"},
        {"", "", ""},
        {"Grüße €\n", "Grüße €\n", "Grüße €\r\n"},
    };
    for (const LineEnds& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LfLineEnds(c.text), c.lf);
        EXPECT_EQ(CrLfLineEnds(c.text), c.crlf);
        // Converting to CRLF and back must give the LF form, so the two functions round-trip.
        EXPECT_EQ(LfLineEnds(CrLfLineEnds(c.text)), c.lf);
    }
}

TEST(DescriptionText, CharactersALayoutFileCannotCarry)
{
    struct Case {
        std::string text;
        std::int32_t count;
        std::string cleaned;
    };
    // Tab, CR and LF are kept. Vertical tab, form feed, NUL and other low control bytes are
    // counted and removed, as are the two three-byte sequences of the fifth case; the sequence in
    // the last case stays.
    const Case cases[] = {
        {"Zeile\tmit Tab\r\nund\nEnden", 0, "Zeile\tmit Tab\r\nund\nEnden"},
        {"a\vb\fc", 2, "abc"},
        {std::string("x\0y", 3), 1, "xy"},
        {"\x01\x1f", 2, ""},
        {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF", 2, "ab"},
        {"\xEF\xBF\xBD ok €", 0, "\xEF\xBF\xBD ok €"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The count equals the characters removed, e.g. "a\vb\fc" counts 2 and cleans to "abc".
        EXPECT_EQ(CountSteuerzeichen(c.text), c.count);
        EXPECT_EQ(RemoveSteuerzeichen(c.text), c.cleaned);
    }
}

// A stored text marks the layout changed; a "€" that an ISO-8859-1 layout
// cannot hold is written as a character reference and reads back.
TEST(Description, StoredTextIsWrittenInTheFilesEncodingAndReadsBack)
{
    CoreFixture f;
    // The ISO-8859-1 declaration is what forces the "€" to be written as a character reference.
    ASSERT_TRUE(f.Load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Anlage><Beschreibung>alt</Beschreibung></Anlage>"))
        << f.platform.loadLog.Text();
    ASSERT_TRUE(HasDescription(f.core));
    EXPECT_EQ(Description(f.core), "alt");
    SetDescription(f.core, f.core.EditHost(), "Preis: 5 €\nZeile 2");
    EXPECT_TRUE(f.core.IsChanged());

    std::string bytes, why;
    ASSERT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why)) << why;
    EXPECT_NE(bytes.find("Preis: 5 &#8364;\nZeile 2"), std::string::npos) << bytes;
    CoreFixture again;
    ASSERT_TRUE(again.Load(bytes)) << again.platform.loadLog.Text();
    EXPECT_EQ(Description(again.core), "Preis: 5 €\nZeile 2");

    // Without a Beschreibung element, setting a text creates none and leaves the layout unchanged.
    CoreFixture none;
    ASSERT_TRUE(none.Load("<Anlage/>"));
    EXPECT_FALSE(HasDescription(none.core));
    SetDescription(none.core, none.core.EditHost(), "x");
    EXPECT_FALSE(none.core.IsChanged());
}

}  // namespace
