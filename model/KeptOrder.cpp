#include "model/KeptOrder.h"

#include "model/XmlIO.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace tavrik {

namespace {
struct Ranked {
    // file elements: (before, order, 0); an element the program added:
    // the rank of the element before it in the fixed order, then its index
    std::int32_t before, order, sub;
    std::size_t index;
    bool operator<(const Ranked& o) const noexcept
    {
        return std::tie(before, order, sub) < std::tie(o.before, o.order, o.sub);
    }
};

bool WriteRanked(XmlOut& element, const NodeArrayPtr& children, std::span<const KeptWrite> kept,
                 std::span<Ranked> ranked)
{
    std::int32_t before = 0, order = -1;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const KeptPlace& p = kept[i].place;
        if (p.FromFile()) {
            before = p.before;
            order = p.order;
            ranked[i] = {before, order, 0, i};
        } else {
            ranked[i] = {before, order, static_cast<std::int32_t>(i) + 1, i};
        }
    }
    // mostly in order already (a few elements, or connections in file order)
    if (!std::is_sorted(ranked.begin(), ranked.end())) std::stable_sort(ranked.begin(), ranked.end());

    std::size_t next = 0;
    auto writeKeptUpTo = [&](std::int32_t position) {
        for (; next < ranked.size() && ranked[next].before <= position; ++next) {
            const KeptWrite& k = kept[ranked[next].index];
            if (!k.write(k.item, element)) return false;
        }
        return true;
    };
    if (children) {
        std::int32_t position = 0;
        for (const NodePtr& child : *children) {
            if (!writeKeptUpTo(position)) return false;
            if (child && !WriteNode(element, *child)) return false;
            ++position;
        }
    }
    for (; next < ranked.size(); ++next) {
        const KeptWrite& k = kept[ranked[next].index];
        if (!k.write(k.item, element)) return false;
    }
    return true;
}
}  // namespace

KeptWrite KeptNode(KeptPlace place, Node& node) noexcept
{
    // the node was handed in as changeable; the writing hooks take it so
    return {place, &node, [](const void* n, XmlOut& e) { return WriteNode(e, *const_cast<Node*>(static_cast<const Node*>(n))); }};
}

bool WriteInFileOrder(XmlOut& element, const NodeArrayPtr& children, std::span<const KeptWrite> kept)
{
    constexpr std::size_t kFew = 8;
    if (kept.size() <= kFew) {
        std::array<Ranked, kFew> ranked;
        return WriteRanked(element, children, kept, std::span<Ranked>(ranked.data(), kept.size()));
    }
    std::vector<Ranked> ranked(kept.size());
    return WriteRanked(element, children, kept, ranked);
}

}  // namespace tavrik
