#pragma once
// The size of a layout in whole cm, from its landscape extent and density.

#include <cstdint>
#include <optional>

namespace tavrik {

// The layout's size in whole cm (extent / density, halves to the even
// neighbour); none when either side comes out below 1 cm or beyond 32 bits
// (no density, a negative one, an extent of nothing): no view can be made.
struct LayoutSize {
    std::int32_t widthCm = 0, heightCm = 0;
};
std::optional<LayoutSize> LayoutSizeCm(std::int32_t extX, std::int32_t extY, double dichte) noexcept;

}  // namespace tavrik
