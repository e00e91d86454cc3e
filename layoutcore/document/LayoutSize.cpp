#include "layoutcore/document/LayoutSize.h"

#include "core/NumberText.h"

#include <limits>

namespace tavrik {

std::optional<LayoutSize> LayoutSizeCm(std::int32_t extX, std::int32_t extY, double dichte) noexcept
{
    const double w = RoundHalfEven(extX / dichte), h = RoundHalfEven(extY / dichte);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // written so that a NaN (no density at all) fails as well
    if (!(w >= 1 && w <= kMax && h >= 1 && h <= kMax)) return std::nullopt;
    return LayoutSize{static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

}  // namespace tavrik
