// The nesting limit keeps reading, writing and tearing down within a stack of
// 1 MB (the main thread's default on Windows), whatever element classes the
// levels are made of.
#include "bench/BenchElements.h"
#include "bench/LayoutSession.h"
#include "model/ElementFactory.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

using namespace tavrik;
using tavrik::bench::LayoutSession;

namespace {

// Runs `work` on a thread of its own with a stack of `bytes`.
void OnStackOf(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// `depth` levels, cycling through element names that the factory turns into
// classes of their own wherever they stand, each with a frame at the bottom.
std::string Nested(int depth)
{
    const char* names[] = {"Immobile", "BeweglichesTeil", "Kollektor", "Kammera", "Good", "Zugverband", "X"};
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        std::string name = names[i % 7];
        open += "<" + name + " id=\"" + std::to_string(i) + "\">";
        close = "</" + name + ">" + close;
    }
    return open + "text" + close;
}

class DeepNesting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        bench::RegisterAllElementsForBench();
    }
    void TearDown() override { ElementFactory::Reset(); }
};

}  // namespace

TEST_F(DeepNesting, TheLimitHoldsOnAOneMegabyteStack)
{
    constexpr std::size_t kStack = 1 << 20;
    bool loaded = false, saved = false, same = false, refused = false;
    std::string problems;
    OnStackOf(kStack, [&] {
        std::string first, second;
        {
            LayoutSession s;
            loaded = s.Load(Nested(256));
            for (const std::string& p : s.Problems()) problems += p + "\n";
            saved = loaded && s.Save(first);
        }  // torn down here, on the small stack
        {
            LayoutSession s;
            same = s.Load(first) && s.Save(second) && first == second;
        }
        LayoutSession deeper;
        refused = !deeper.Load(Nested(257));
    });
    EXPECT_TRUE(loaded) << problems;
    EXPECT_TRUE(saved);
    EXPECT_TRUE(same);
    EXPECT_TRUE(refused);
}
