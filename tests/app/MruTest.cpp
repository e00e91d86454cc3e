/*
 * Tests the recent-file list against a recording settings store. The cases cover loading from
 * MruFile1 onward, adding with move-to-front, and the cap of nine entries. Each test gets its own
 * temporary folder, named from the random seed and the test name, and the destructor removes it
 * again. Store and Stored read and write the settings map directly. Stored scans keys 1 to 12 so
 * that any key written past nine would show up.
 */
#include "app/Mru.h"

#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace tavrik {
namespace {

namespace fs = std::filesystem;

// The stored keys "MruFile1".."MruFile9" (absent: nullopt) before and after.
using Keys = std::map<int, std::string>;

class MruTest : public ::testing::Test {
protected:
    MruTest()
    {
        dir_ = fs::temp_directory_path() / ("tavrik-mru-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~MruTest() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name, bool create = true) const
    {
        const fs::path p = dir_ / name;
        // Passing create=false gives the path of a file that does not exist.
        if (create) std::ofstream(p) << "x";
        return p.string();
    }
    void Store(const Keys& keys)
    {
        for (const auto& [i, v] : keys) platform.settings.values[{"Settings", CMru::KeyName(i)}] = v;
    }
    Keys Stored() const
    {
        Keys out;
        for (int i = 1; i <= 12; ++i) {
            auto it = platform.settings.values.find({"Settings", CMru::KeyName(i)});
            if (it != platform.settings.values.end()) out[i] = it->second;
        }
        return out;
    }
    static std::vector<std::string> Items(const CMru& mru)
    {
        std::vector<std::string> out;
        for (std::int16_t i = 1; i <= mru.Count(); ++i) out.push_back(mru.Item(i));
        return out;
    }

    test::TestPlatform platform;
    fs::path dir_;
};

TEST_F(MruTest, LoadingKeepsExistingFilesUpToTheFirstMissingKey)
{
    const std::string a = File("a.anl3"), b = File("b.anl3"), gone = File("gone.anl3", false);
    struct Case {
        const char* what;
        Keys stored;
        std::vector<std::string> items;
        Keys after;  // the store after loading
    };
    // Loading stops at the first missing key and drops files that no longer exist. The store is
    // rewritten only when something was dropped, and a rewrite also deletes keys past the new end,
    // such as key 5 in the fourth case.
    const Case cases[] = {
        {"vanished file dropped and written back", {{1, gone}, {2, a}}, {a}, {{1, a}}},
        {"a gap ends the list, nothing rewritten", {{2, a}}, {}, {{2, a}}},
        {"list kept as stored", {{1, b}, {2, a}}, {b, a}, {{1, b}, {2, a}}},
        {"keys beyond the list are deleted on rewrite", {{1, gone}, {2, a}, {3, b}, {5, a}}, {a, b}, {{1, a}, {2, b}}},
        {"nothing stored", {}, {}, {}},
    };
    for (const Case& c : cases) {
        platform.settings.values.clear();
        Store(c.stored);
        CMru mru;
        EXPECT_EQ(Items(mru), c.items) << c.what;
        EXPECT_EQ(Stored(), c.after) << c.what;
    }
}

TEST_F(MruTest, AddMovesToTheFrontKeepsNineAndWritesEveryKey)
{
    std::vector<std::string> f;
    for (int i = 0; i < 10; ++i) f.push_back(File("f" + std::to_string(i) + ".anl3"));
    const std::string upper = File("F0.anl3");

    struct Step {
        const char* what;
        std::string add;
        std::vector<std::string> items;
    };
    const Step steps[] = {
        {"first entry", f[0], {f[0]}},
        {"new ones go first", f[1], {f[1], f[0]}},
        {"third", f[2], {f[2], f[1], f[0]}},
        {"an entry further down moves to the front", f[0], {f[0], f[2], f[1]}},
        {"the first again changes nothing", f[0], {f[0], f[2], f[1]}},
        {"letter case counts", upper, {upper, f[0], f[2], f[1]}},
    };
    CMru mru;
    // After every add, the store holds exactly keys 1 to n in list order.
    for (const Step& s : steps) {
        mru.Add(s.add);
        EXPECT_EQ(Items(mru), s.items) << s.what;
        Keys expected;
        for (std::size_t i = 0; i < s.items.size(); ++i) expected[static_cast<int>(i + 1)] = s.items[i];
        EXPECT_EQ(Stored(), expected) << s.what;
    }

    // Seven more adds leave f9 down to f3, then upper and f0: nine entries, with the two oldest
    // gone.
    for (int i = 3; i < 10; ++i) mru.Add(f[static_cast<std::size_t>(i)]);  // ten distinct files in all
    ASSERT_EQ(mru.Count(), 9);
    EXPECT_EQ(mru.Item(1), f[9]);
    EXPECT_EQ(mru.Item(9), f[0]);  // f[1] and f[2], the oldest, were dropped
    EXPECT_EQ(Stored().size(), 9u);
    EXPECT_EQ(Stored().count(10), 0u);  // never a tenth key

    // Item counts from 1; any index outside 1 to Count gives an empty string.
    EXPECT_EQ(mru.Item(0), "");
    EXPECT_EQ(mru.Item(10), "");
    EXPECT_EQ(mru.Item(-1), "");
    EXPECT_EQ(CMru::MaxCount(), 9);
}

TEST_F(MruTest, AnAddAfterAGapRewritesFromTheFirstKey)
{
    const std::string a = File("a.anl3"), b = File("b.anl3");
    // Keys 2 and 3 without a key 1 load as an empty list. The first add writes key 1 and deletes
    // all the others.
    Store({{2, a}, {3, a}});
    CMru mru;
    EXPECT_EQ(mru.Count(), 0);
    mru.Add(b);
    EXPECT_EQ(Stored(), (Keys{{1, b}}));  // keys 2 to 9 deleted
}

}  // namespace
}  // namespace tavrik
