// tavrik-selectionbench [--count N] [--runs N]: the selection's own
// bookkeeping with N objects (default 100,000 goods, about the number of
// objects of a 100 MB layout): adding them all, removing every second one,
// walking the rest in order, and clearing.
//
// Each step is timed N-runs times (default 5) on fresh objects; the best and
// the median are printed in ms, then one line
// `add_ms=A remove_ms=R walk_ms=W clear_ms=C count=N` with the best times.
// Adding and removing are hashed, so every step grows linearly with N: a
// linear search per object would make adding and removing quadratic (many
// seconds at 100,000).
#include "layoutcore/document/Selection.h"
#include "scenery/Goods.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

using namespace tavrik;

namespace {

struct Times {
    std::vector<double> add, remove, walk, clear;
};

double Ms(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// One run on `count` fresh goods; false when the selection did not hold
// what it should (the figures would mean nothing).
bool RunOnce(int count, Times& times)
{
    std::vector<std::shared_ptr<CNodeGood>> goods;
    goods.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) goods.push_back(std::make_shared<CNodeGood>());
    CSelection sel;

    auto t0 = std::chrono::steady_clock::now();
    for (const auto& g : goods) sel.Add(g);
    times.add.push_back(Ms(t0));

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; i += 2) sel.Remove(goods[static_cast<std::size_t>(i)]);
    times.remove.push_back(Ms(t0));

    t0 = std::chrono::steady_clock::now();
    std::size_t expected = 1;
    bool inOrder = true;
    for (const auto& p : sel) {
        inOrder = inOrder && expected < goods.size() && p == goods[expected];
        expected += 2;
    }
    times.walk.push_back(Ms(t0));

    const bool right = inOrder && sel.Count() == count / 2 && sel.CountGoods() == count / 2;
    t0 = std::chrono::steady_clock::now();
    sel.Clear();
    times.clear.push_back(Ms(t0));
    return right && (count < 2 || !goods[1]->Selected());
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool ParsePositive(const char* text, int& out)
{
    const std::string_view s(text);
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || n < 1) return false;
    out = n;
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: tavrik-selectionbench [--count N] [--runs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 100000, runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--count") && i + 1 < argc && ParsePositive(argv[i + 1], count))
            ++i;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc && ParsePositive(argv[i + 1], runs))
            ++i;
        else
            return Usage();
    }
    Times times;
    for (int r = 0; r < runs; ++r) {
        if (!RunOnce(count, times)) {
            std::fprintf(stderr, "the selection lost its order or its counts\n");
            return 1;
        }
    }
    const auto line = [](const char* what, const std::vector<double>& v) {
        std::printf("%-32s best %9.2f ms  median %9.2f ms\n", what, Best(v), Median(v));
    };
    std::printf("%d goods, %d runs\n", count, runs);
    line("add every object", times.add);
    line("remove every second", times.remove);
    line("walk the rest in order", times.walk);
    line("clear", times.clear);
    std::printf("add_ms=%.2f remove_ms=%.2f walk_ms=%.2f clear_ms=%.2f count=%d\n", Best(times.add),
                Best(times.remove), Best(times.walk), Best(times.clear), count);
    return 0;
}
