// Inputs with which the fuzzer of the loader found faults, kept under
// tests/data/regress/. Each is read as the fuzzer read it when it found the
// fault (the reading and writing alone, without the opening's checks): what
// loads must save, load again and save to the same bytes.
#include "bench/BenchElements.h"
#include "bench/LayoutSession.h"
#include "core/Files.h"
#include "model/ElementFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace tavrik;
using tavrik::bench::LayoutSession;

namespace {

// One row of the table below: the text of what went wrong, and whether Load must now succeed on
// that input (true) or refuse it (false).
struct Finding {
    const char* whatWentWrong;
    bool loads;
};

// file name -> what went wrong before the fix, and whether it loads now
const std::map<std::string, Finding>& Findings()
{
    // Built once, on the first call, and kept for the process. The keys must match the file names
    // under regress/ exactly, case included: the test fails on a file without a row and, through
    // the final count, on a row without a file.
    static const std::map<std::string, Finding> findings = {
        {"late-declaration.anl3",
         {"Text before an XML declaration that named an unsupported encoding: the text was dropped, the "
          "declaration kept and written first, so the saved file could not be opened again. Now text outside "
          "the document element and a declaration anywhere but at the start are parse errors.",
          false}},
        {"huge-character-reference.anl3",
         {"A character reference beyond U+10FFFF (and likewise &#0; or a surrogate): pugixml turned it into "
          "bytes that are no UTF-8 (or cut the text at a NUL), the save wrote them, and the saved file was "
          "refused as invalid UTF-8. Now such a reference is a parse error, as in a conforming parser.",
          false}},
        {"declaration-in-capitals.anl3",
         {"A declaration \"<?Xml ...?>\" naming an unsupported encoding: pugixml takes \"xml\" in any case "
          "as the declaration, the encoding check took only \"<?xml\", so the file loaded as UTF-8 and was "
          "saved with a declaration that refused it. Now both tell a declaration alike.",
          false}},
        {"declaration-with-reference.anl3",
         {"A declaration whose value held a character reference to a line break: the declaration was "
          "written back from its decoded values, so the saved file held a raw line break, which the next "
          "load read as a blank, and the second save differed from the first. Now the declaration's values "
          "are escaped again when it is kept.",
          true}},
        {"encoding-outside-declaration.anl3",
         {"\"encoding\" was looked for anywhere up to the first \"?>\", so an attribute of an element after "
          "a broken declaration chose ISO-8859-1, while the declaration pugixml parsed named none; the file "
          "was saved in ISO-8859-1 without saying so and did not load again. Its NUL bytes also made pugixml "
          "drop the rest of the file silently. Now the declaration's pseudo-attributes are read one by one, "
          "the encoding must be the one the parsed declaration names, and NUL bytes are a parse error.",
          false}},
        {"two-track-positions.anl3",
         {"A train with two track positions: the later one counted and the earlier one was appended to the "
          "ordinary children, so every save swapped the two and the next load took the other position; the "
          "second save differed from the first. Now the first position counts and a later one stays in its "
          "place.",
          true}},
    };
    return findings;
}

// Joins the session's problems one per line for failure messages; an empty list gives an empty
// string.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// A plain TEST with no fixture, so it resets the element factory itself at both ends: the first
// Reset leaves only the bench registrations, and the last one keeps them out of later tests.
TEST(FuzzRegression, EveryFindingLoadsOrIsRefusedAndRoundTrips)
{
    ElementFactory::Reset();
    bench::RegisterAllElementsForBench();
    namespace fs = std::filesystem;
    std::error_code ec;
    int count = 0;
    // With the error_code overload a missing folder ends the loop with no entries instead of
    // throwing; count then stays 0 and the final check fails against the six rows.
    for (const auto& entry : fs::directory_iterator(fs::path(TAVRIK_TEST_DATA) / "regress", ec)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto finding = Findings().find(name);
        ASSERT_NE(finding, Findings().end()) << "say in the table what this input found";
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(entry.path(), bytes, ec));
        ++count;
        // A new session for each input, so the problems and state of one file never reach the
        // next.
        LayoutSession s;
        bool loaded = s.Load(bytes);
        EXPECT_EQ(loaded, finding->second.loads) << Lines(s.Problems());
        // A refusal must leave at least one problem, and the round trip is then skipped for this
        // file.
        if (!loaded) {
            EXPECT_FALSE(s.Problems().empty());
            continue;
        }
        // Save, load the saved bytes in a second session, then save again. The two saves are
        // compared as bytes, not as XML, because two of the findings were saves that drifted
        // between rounds.
        std::string first, second;
        ASSERT_TRUE(s.Save(first)) << Lines(s.Problems());
        LayoutSession again;
        ASSERT_TRUE(again.Load(first)) << Lines(again.Problems());
        ASSERT_TRUE(again.Save(second));
        EXPECT_TRUE(first == second);
    }
    // Each file name matched a distinct row above, so a count equal to the table size means every
    // row had its file.
    EXPECT_EQ(count, static_cast<int>(Findings().size()));
    ElementFactory::Reset();
}
