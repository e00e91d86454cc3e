// Layouts go back into their files as they came: a generated layout in the
// whole element vocabulary, and every layout under tests/data, loads, saves
// to the same XML, and a second round trip gives the same bytes again.
#include "bench/BenchElements.h"
#include "bench/LayoutGenerator.h"
#include "bench/LayoutSession.h"
#include "core/Files.h"
#include "model/ElementFactory.h"
#include "tests/support/XmlCompare.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrik;
using tavrik::bench::LayoutSession;

namespace {

std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

class Fidelity : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        bench::RegisterAllElementsForBench();
    }
    void TearDown() override { ElementFactory::Reset(); }

    // Load, save, load the saved bytes, save again: the first save must equal
    // the file as XML, the second must equal the first byte for byte.
    void ExpectRoundTrip(const std::string& bytes, const std::string& what)
    {
        std::string first, second;
        {
            LayoutSession s;
            ASSERT_TRUE(s.Load(bytes)) << what << "\n" << Lines(s.Problems());
            ASSERT_TRUE(s.Save(first)) << what << "\n" << Lines(s.Problems());
        }
        {
            LayoutSession s;
            ASSERT_TRUE(s.Load(first)) << what << "\n" << Lines(s.Problems());
            ASSERT_TRUE(s.Save(second)) << what << "\n" << Lines(s.Problems());
        }
        EXPECT_EQ(test::CompareXml(bytes, first), "") << what;
        EXPECT_TRUE(first == second) << what << ": the second round trip changed the bytes\n"
                                     << test::CompareXml(first, second);
    }
};

}  // namespace

TEST_F(Fidelity, GeneratedLayoutsSurviveLoadAndSave)
{
    bench::GeneratorOptions o;
    o.targetBytes = 2 << 20;
    o.seed = 11;
    ExpectRoundTrip(bench::GenerateLayout(o), "2 MB, ISO-8859-1");
    o.targetBytes = 512 << 10;
    o.seed = 12;
    o.utf8 = true;
    ExpectRoundTrip(bench::GenerateLayout(o), "0.5 MB, UTF-8");
}

TEST_F(Fidelity, EveryLayoutInTheTestDataSurvivesLoadAndSave)
{
    namespace fs = std::filesystem;
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TAVRIK_TEST_DATA, ec)) {
        if (entry.path().extension() != ".anl3") continue;
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(entry.path(), bytes, ec)) << entry.path();
        ExpectRoundTrip(bytes, entry.path().filename().string());
        ++count;
    }
    if (count == 0) GTEST_SKIP() << "no layouts (*.anl3) in " << TAVRIK_TEST_DATA;
}

TEST(LayoutGenerator, IsDeterministicAndNearTheAskedSize)
{
    bench::GeneratorOptions o;
    o.targetBytes = 300 << 10;
    o.seed = 5;
    std::string a = bench::GenerateLayout(o);
    EXPECT_EQ(a, bench::GenerateLayout(o));
    EXPECT_NEAR(static_cast<double>(a.size()), static_cast<double>(o.targetBytes), o.targetBytes * 0.1);
    o.seed = 6;
    EXPECT_NE(a, bench::GenerateLayout(o));
}
