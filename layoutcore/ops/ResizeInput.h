#pragma once
// The arithmetic of the resize dialog without widgets: the current size shown,
// the size that the typed edge changes give, the check of what the user typed
// on OK, and the values handed to the layout window afterwards.
//
// Edge fields hold whole metres, the height field metres in the user's number
// format. Every edge change is snapped to the raster: the whole number of
// centimetres nearest to a whole number of raster points. Sizes are worked
// out in 64 bits, so that no typed number can wrap around; what does not fit
// the layout's 32-bit values is refused by the check.

#include "layoutcore/ops/LayoutResize.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// The texts of the four edge fields, west, north, east, south.
using EdgeTexts = std::array<std::string, 4>;

// What the size display shows for the texts typed so far.
struct ResizeSizes {
    std::array<std::int64_t, 4> cm{};  // snapped changes; 0 for a field without a number
    bool any = false;                  // some change is not 0
    bool cut = false;                  // some change is below 0
    std::int64_t newExtX = 0, newExtY = 0;  // raster points
    std::string text;                  // "1.234,50 x 800,00 m²"
    enum class Tone { Unchanged, Changed, TooSmall } tone = Tone::Unchanged;
    // The changes as the preview takes them (clamped to 32 bits).
    EdgeChanges Changes() const;
};

// The first fault that OK finds.
struct ResizeInputFault {
    static constexpr int kHeightField = 4;
    static constexpr int kNoField = -1;  // the focus stays where it is
    int field = kNoField;                // 0 to 3: an edge field; kHeightField
    std::string message;                 // for MsgError (with its line breaks)
};

class CResizeInput {
public:
    // The fill height that the height bitmap can hold (it stores height +
    // 10000 cm in 24 bits), whatever the simulator's limits say.
    static constexpr std::int32_t kMinFillCm = -10000;
    static constexpr std::int32_t kMaxFillCm = 0xFFFFFF - 10000;

    // The layout's density (raster points per cm) and extent (raster
    // points), and the simulator's height limits (cm).
    CResizeInput(double density, std::int32_t extX, std::int32_t extY, std::int32_t heightMinCm,
                 std::int32_t heightMaxCm);

    double Density() const noexcept { return density_; }

    // "12,34 m ": the current width and height, and the raster spacing.
    std::string WidthText() const;
    std::string HeightText() const;
    std::string ExactText() const;
    // "-100 m - 100 m": the height limits in whole metres, cut toward zero.
    std::string LimitsText() const;

    // cm rounded to the nearest whole number of raster points, back in whole
    // cm (both roundings halves to even).
    std::int64_t SnapToGrid(std::int64_t cm) const;
    // The size display for the typed texts.
    ResizeSizes Sizes(const EdgeTexts& edges) const;
    // OK's check, in this order: each edge is a whole number whose snapped
    // cm and raster points fit 32 bits; the height is a decimal number; the
    // new size is at least 3 raster points and 1 cm on each side; the height
    // lies within the limits. The height's text is written back in the
    // user's number format ("007" → "7") once it is a number. None when the
    // input can be taken.
    std::optional<ResizeInputFault> Check(const EdgeTexts& edges, std::string& heightText) const;
    // The values after a check that passed.
    ResizeRequest Accept(const EdgeTexts& edges, const std::string& heightText, PackedColor colour) const;

private:
    // The snapped cm of an edge text that OK accepts: a whole number whose
    // cm and raster points fit 32 bits.
    std::optional<std::int32_t> EdgeCm(std::string_view text) const;
    static std::optional<double> MetresOfHeight(std::string_view text);

    double density_;
    std::int32_t oldWidthCm_ = 0, oldHeightCm_ = 0;
    // the height limits in force: the simulator's within what the bitmap holds
    std::int32_t heightMinCm_, heightMaxCm_;
};

}  // namespace tavrik
