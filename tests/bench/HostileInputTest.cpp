// Hostile files: each loads (and then saves) or gives a clear load error, as its
// case expects; none crashes or hangs. Run with every element class that exists registered, so the
// cases reach whatever class reads them.
#include "bench/BenchElements.h"
#include "bench/LayoutGenerator.h"
#include "bench/LayoutSession.h"
#include "model/ElementFactory.h"
#include "tests/support/XmlCompare.h"

#include <gtest/gtest.h>

using namespace tavrik;
using tavrik::bench::LayoutSession;

namespace {

// The outcome a case demands; only Refused cases name a problem text to look for.
enum class Expect { Loads, Refused };

// One input: a name for the trace, the bytes, the outcome, and an optional text that the joined
// problems of a refusal must contain; nullptr accepts any nonempty message.
struct Case {
    std::string name;
    std::string bytes;
    Expect expect;
    const char* problem = nullptr;  // a refusal names this
};

std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Writes depth opening <E> tags, then as many closings, at 3 plus 4 bytes a level, hence the
// reserve. Nested(2) is "<E><E></E></E>", 14 bytes, and Nested(200000) is 1.4 million bytes.
std::string Nested(int depth)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(depth) * 7);
    for (int i = 0; i < depth; ++i) s += "<E>";
    for (int i = 0; i < depth; ++i) s += "</E>";
    return s;
}

// A track system with one track, attributes and children chosen by the caller.
std::string Track(const std::string& systemId, const std::string& trackAttrs, const std::string& children = "")
{
    // The refusal expected for GleisID quotes a character position in the file, so text added to
    // this skeleton before the track's attributes changes what that case must find.
    return "<Anlage><Gleissystem GleissystemID=\"" + systemId + "\"><Gleis " + trackAttrs +
           " clsid=\"2E25C8E2-ADCD-469A-942E-7484556FF932\"><Charakteristik Kruemmung=\"0\" Torsion=\"0\" "
           "Fuehrungsverdrehung=\"0\" Laenge=\"100\"/>" +
           children + "</Gleis></Gleissystem></Anlage>";
}

// Built anew on each call, with a 16 MiB attribute, 8 MiB of text and a 1 MiB element name among
// the inputs.
std::vector<Case> Cases()
{
    std::vector<Case> c;
    c.push_back({"deep nesting", Nested(200000), Expect::Refused, "tiefer als"});
    // just within the limit: loads, saves, and tears down without running out of stack
    c.push_back({"nesting at the limit", Nested(256), Expect::Loads});
    // 256 levels load and 257 are refused, and the message must name the limit. 200000 levels need
    // only the shorter text, but the depth check has to refuse them before the stack runs out.
    c.push_back({"nesting one beyond the limit", Nested(257), Expect::Refused, "tiefer als 256"});
    c.push_back({"huge attribute", "<Anlage><X a=\"" + std::string(16 << 20, 'h') + "\"/></Anlage>", Expect::Loads});
    c.push_back({"huge text", "<Anlage><Beschreibung>" + std::string(8 << 20, 't') + "</Beschreibung></Anlage>", Expect::Loads});
    // An immediately called lambda: one timetable element with its two count attributes and 40000
    // more, X_0 to X_39999.
    c.push_back({"many attributes", [] {
                     std::string s = "<Anlage><TimeTable TimeTableItems=\"0\" VehicleItems=\"0\"";
                     for (int i = 0; i < 40000; ++i) s += " X_" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
                     return s + "/></Anlage>";
                 }(),
                 Expect::Loads});
    c.push_back({"long element name", "<Anlage><" + std::string(1 << 20, 'N') + "/></Anlage>", Expect::Loads});
    // ids at the limits of their types, and just beyond
    c.push_back({"ids at their limits", Track("32767", "GleisID=\"2147483647\" Key_Id=\"-2147483648\" stil=\"-32768\""), Expect::Loads});
    // never wrapped: the load stops and says where and what
    c.push_back({"track id beyond 32 bits", Track("1", "GleisID=\"2147483648\""), Expect::Refused,
                 "Das Attribut GleisID=\"2147483648\" des Elements 'Gleis' beim 56. Zeichen der Datei"});
    // 32767, loaded in the case before, is the top of a signed 16-bit id; one more must be
    // refused, not wrapped.
    c.push_back({"system id beyond 16 bits", Track("32768", "GleisID=\"1\""), Expect::Refused,
                 "GleissystemID=\"32768\" des Elements 'Gleissystem'"});
    // The two ways a number fails to parse carry different error numbers, 6 for too many digits
    // and 13 for a word, and each message must show its own.
    c.push_back({"id with 30 digits", Track("1", "GleisID=\"999999999999999999999999999999\""), Expect::Refused,
                 "Fehler 6: "});
    c.push_back({"id that is no number", Track("1", "GleisID=\"zwölf\""), Expect::Refused, "Fehler 13: "});
    // Two billion fits in 32 bits, so both contact targets must load.
    c.push_back({"contact target of 2,000,000,000",
                 Track("1", "GleisID=\"1\"", "<Kontakt Position=\"10\" KontaktZiel=\"2000000000\" SetType=\"0\"/>"),
                 Expect::Loads});
    c.push_back({"published target of 2,000,000,000",
                 Track("1", "GleisID=\"1\"", "<Meldung Key_Id=\"7\" Position=\"5\"><KontaktZiel>2000000000</KontaktZiel></Meldung>"),
                 Expect::Loads});
    c.push_back({"timetable counts beyond the attributes",
                 "<Anlage><TimeTable TimeTableItems=\"32767\" VehicleItems=\"32767\"/></Anlage>", Expect::Loads});
    // All of these must load, the unterminated &#9 and the empty &#; and &#x; among them, unlike
    // the NUL, surrogate and out-of-range references that follow.
    c.push_back({"character references", "<Anlage a=\"&#1;&#x10FFFF;&#9\">&#65533;&#;&#x;</Anlage>", Expect::Loads});
    c.push_back({"reference to NUL", "<Anlage a=\"x&#0;y\"/>", Expect::Refused, "Zeichenverweis"});
    c.push_back({"reference to a surrogate", "<Anlage>&#xD800;</Anlage>", Expect::Refused, "Zeichenverweis"});
    c.push_back({"reference beyond Unicode", "<Anlage>&#1114112;</Anlage>", Expect::Refused, "Zeichenverweis"});
    c.push_back({"undefined entity", "<Anlage a=\"&amp;\">&foo;</Anlage>", Expect::Refused, "\"&foo;\""});
    c.push_back({"numbers that are not finite",
                 Track("1", "GleisID=\"1\"", "<Kontakt Position=\"-1.#IND\"/><Meldung Position=\"Infinity\"/>"),
                 Expect::Loads});
    // encodings
    c.push_back({"invalid UTF-8", "<Anlage t=\"\xC3\x28\xFF\"/>", Expect::Refused, "UTF-8"});
    c.push_back({"overlong UTF-8", "<Anlage t=\"\xC0\xAF\"/>", Expect::Refused, "UTF-8"});
    c.push_back({"unsupported encoding", "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?><Anlage/>", Expect::Refused, "EBCDIC-US"});
    // Built with explicit lengths because the bytes hold NULs, at which a plain literal would end.
    c.push_back({"UTF-16 byte-order mark", std::string("\xFF\xFE<\0A\0/\0>\0", 10), Expect::Refused, "UTF-16"});
    c.push_back({"UTF-32 byte-order mark", std::string("\xFF\xFE\0\0<\0\0\0A\0\0\0", 12), Expect::Refused, "UTF-32"});
    c.push_back({"UTF-32 big-endian byte-order mark", std::string("\0\0\xFE\xFF\0\0\0<", 8), Expect::Refused, "UTF-32"});
    // broken files
    c.push_back({"empty file", "", Expect::Refused, "leer"});
    c.push_back({"only blanks", " \r\n\t ", Expect::Refused, "leer"});
    // 4096 bytes from a fixed recurrence started at 12345, taking the top byte of each step, so
    // the file is the same on every run; any refusal message will do.
    c.push_back({"binary file", [] {
                     std::string s;
                     std::uint32_t x = 12345;
                     for (int i = 0; i < 4096; ++i) {
                         x = x * 1103515245u + 12345u;
                         s += static_cast<char>(x >> 24);
                     }
                     return s;
                 }(),
                 Expect::Refused});
    c.push_back({"text outside the document element", "x<Anlage/>", Expect::Refused, "Text"});
    c.push_back({"declaration not at the start", "<Anlage/><?xml version=\"1.0\"?>", Expect::Refused, "Deklaration"});
    c.push_back({"NUL bytes", std::string("<Anlage a=\"x\0y\"/>\0\0", 20), Expect::Refused, "NUL"});
    c.push_back({"content after a NUL", std::string("<Anlage/>\0<Mehr/>", 18), Expect::Refused, "NUL"});
    // An attribute whose name merely contains "encoding" must not choose an encoding: the file
    // stays UTF-8, where C3 A4 is a valid two-byte sequence, and it loads.
    c.push_back({"encoding named outside the declaration",
                 "<?xml version=\"1.0\"?><Anlage xencoding=\"ISO-8859-1\" t=\"\xC3\xA4\"/>", Expect::Loads});
    // A 64 KiB generated layout is cut after 1 byte, 30 bytes, a third, a half and all but its
    // last byte; every prefix must be refused with the text given.
    bench::GeneratorOptions o;
    o.targetBytes = 64 << 10;
    const std::string layout = bench::GenerateLayout(o);
    for (std::size_t cut : {std::size_t{1}, std::size_t{30}, layout.size() / 3, layout.size() / 2, layout.size() - 1})
        c.push_back({"truncated at " + std::to_string(cut), layout.substr(0, cut), Expect::Refused, "vorzeitig"});
    return c;
}

// Each test starts and ends with an empty element factory, with every bench element class
// registered in between.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        bench::RegisterAllElementsForBench();
    }
    void TearDown() override { ElementFactory::Reset(); }
};

}  // namespace

// ASSERT inside the loop returns from the whole test, so an expected load that fails stops the
// remaining cases. An unexpected load is only an EXPECT failure and goes on to the save checks.
TEST_F(HostileInput, EachFileLoadsOrGivesAClearError)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        LayoutSession s;
        bool loaded = s.Load(c.bytes);
        std::string problems = Lines(s.Problems());
        if (c.expect == Expect::Loads) {
            ASSERT_TRUE(loaded) << problems;
        }
        if (c.expect == Expect::Refused) {
            EXPECT_FALSE(loaded);
        }
        // Reached by every refusal, expected or not.
        if (!loaded) {
            // a refusal says why
            EXPECT_FALSE(problems.empty());
            if (c.problem) {
                EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
            }
            continue;
        }
        // what loads saves again, and the saved file loads to the same bytes
        std::string saved, again;
        // A loaded file may still fail to save, but only with a problem given; it then has no
        // round trip to check.
        if (!s.Save(saved)) {
            EXPECT_FALSE(Lines(s.Problems()).empty());
            continue;
        }
        // Only expected loads are compared with their input as XML; a case that should have been
        // refused but loaded still gets the byte round trip below.
        if (c.expect == Expect::Loads) {
            EXPECT_EQ(test::CompareXml(c.bytes, saved), "");
        }
        // The saved file must load in a fresh session and save again to identical bytes.
        LayoutSession s2;
        ASSERT_TRUE(s2.Load(saved)) << Lines(s2.Problems());
        ASSERT_TRUE(s2.Save(again));
        EXPECT_TRUE(saved == again);
    }
}
