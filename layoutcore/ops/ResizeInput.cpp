/*
 * Converts between the resize dialog's typed metre texts and the layout's centimetres and raster
 * points. The constructor derives the current width and height in cm from the extent and density.
 * SnapToGrid moves any cm value to the nearest whole raster point and back. Sizes feeds the live
 * display and passes over unfinished input, Check applies OK's tests in a fixed order, and Accept
 * then reads the same texts into a ResizeRequest. Accept depends on Check having passed, since any
 * text it cannot read becomes 0.
 */
#include "layoutcore/ops/ResizeInput.h"

#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tavrik {

namespace {

constexpr std::string_view kInvalidNumber = "Ungültige Zahl >%1< !%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kCutTooMuch =
    "Sie wollen mehr von der Anlage abschneiden als vorhanden ist!%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kTooSmall = "Sie wollen die Anlage zu sehr verkleinern!%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kHeightRange =
    "Die Höhenangabe muß zwischen %1 und %2 Meter liegen!%mBitte korrigieren Sie Ihre Eingabe.";

constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
// Comparing as double lets values far beyond 32 bits be refused without overflow; NaN fails both
// comparisons and so never fits.
bool FitsInt32(double v) noexcept { return v >= kInt32Min && v <= kInt32Max; }

// The user's decimal separator; a locale that answers none is taken as ".".
std::string DecimalSeparator()
{
    std::string sep = SepDecimal();
    return sep.empty() || sep == " " ? std::string(".") : sep;
}

// "0.00" in the user's format: two decimals, no group separators.
std::string TwoDecimals(double v)
{
    char buf[64];
    // to_chars writes '.' whatever the locale says, so the separator is swapped afterwards.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string text(buf, res.ptr);
    ReplaceAll(text, ".", DecimalSeparator());
    return text;
}

std::int32_t Clamp32(std::int64_t v) noexcept
{
    // Saturates instead of wrapping, e.g. 5000000000 becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

EdgeChanges ResizeSizes::Changes() const
{
    EdgeChanges out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Clamp32(cm[i]);
    return out;
}

CResizeInput::CResizeInput(double density, std::int32_t extX, std::int32_t extY, std::int32_t heightMinCm,
                           std::int32_t heightMaxCm)
    : density_(density),
      heightMinCm_(std::max(heightMinCm, kMinFillCm)),
      heightMaxCm_(std::min(heightMaxCm, kMaxFillCm))
{
    // Example: extX 12000 at density 0.5 points per cm gives 24000 cm; an extent whose cm do not
    // fit 32 bits leaves that side at 0.
    const double w = RoundHalfEven(extX / density), h = RoundHalfEven(extY / density);
    oldWidthCm_ = FitsInt32(w) ? static_cast<std::int32_t>(w) : 0;
    oldHeightCm_ = FitsInt32(h) ? static_cast<std::int32_t>(h) : 0;
}

std::string CResizeInput::WidthText() const { return FormatStandard(oldWidthCm_ / 100.0, " m "); }
std::string CResizeInput::HeightText() const { return FormatStandard(oldHeightCm_ / 100.0, " m "); }
// One raster point in metres: 1/density cm, divided by 100.
std::string CResizeInput::ExactText() const { return FormatStandard((1 / density_) / 100, " m "); }

std::string CResizeInput::LimitsText() const
{
    // Integer division cuts toward zero, so -150 cm shows as -1 m.
    return FormatMsg("%1 m - %2 m", {heightMinCm_ / 100, heightMaxCm_ / 100});
}

std::int64_t CResizeInput::SnapToGrid(std::int64_t cm) const
{
    // Example: at density 0.25, 6 cm is 1.5 points, which rounds to 2 and gives 8 cm; 10 cm is 2.5
    // points, which rounds to even 2 and also gives 8 cm.
    const double snapped = RoundHalfEven(RoundHalfEven(static_cast<double>(cm) * density_) / density_);
    // A non-finite result (density 0, for instance) becomes 0; the clamp keeps the cast inside the
    // int64 range.
    return std::isfinite(snapped) ? static_cast<std::int64_t>(std::clamp(snapped, -9.0e18, 9.0e18)) : 0;
}

ResizeSizes CResizeInput::Sizes(const EdgeTexts& edges) const
{
    ResizeSizes s;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // what is no number yet ("", "-") or lies beyond 32 bits of centimetres
        // shows as no change; OK refuses the latter
        s.cm[i] = SnapToGrid(static_cast<std::int64_t>(MetresToCm(edges[i]).value_or(0)));
        // any and cut collect over all four fields; cut is only reported, and the tone below does
        // not use it.
        s.any = s.any || s.cm[i] != 0;
        s.cut = s.cut || s.cm[i] < 0;
    }
    // Summed in double, so four changes near the int64 limit cannot overflow.
    const double width = static_cast<double>(oldWidthCm_) + static_cast<double>(s.cm[kEdgeWest]) +
                         static_cast<double>(s.cm[kEdgeEast]);
    const double height = static_cast<double>(oldHeightCm_) + static_cast<double>(s.cm[kEdgeNorth]) +
                          static_cast<double>(s.cm[kEdgeSouth]);
    const double extX = std::clamp(RoundHalfEven(width * density_), -9.0e18, 9.0e18);
    const double extY = std::clamp(RoundHalfEven(height * density_), -9.0e18, 9.0e18);
    s.newExtX = static_cast<std::int64_t>(extX);
    s.newExtY = static_cast<std::int64_t>(extY);
    // Shows the size after rounding to raster points, which is what the layout would really get,
    // not the typed sum.
    s.text = FormatStandard(extX / density_ / 100, " x ") + FormatStandard(extY / density_ / 100, " m²");
    // Without a change the tone stays Unchanged, however small the layout is; Check also demands 1
    // cm per side, which this display does not test.
    if (s.any) s.tone = s.newExtX >= 3 && s.newExtY >= 3 ? ResizeSizes::Tone::Changed : ResizeSizes::Tone::TooSmall;
    return s;
}

std::optional<std::int32_t> CResizeInput::EdgeCm(std::string_view text) const
{
    // Edge fields take only whole numbers; testing before MetresToCm refuses decimal metres
    // outright.
    if (!InputChecker().isInteger(text)) return std::nullopt;
    const std::optional<double> cm = MetresToCm(text);
    if (!cm) return std::nullopt;
    const std::int64_t snapped = SnapToGrid(static_cast<std::int64_t>(*cm));
    // Both the snapped cm and its raster points have to fit 32 bits before the edge is accepted.
    if (!FitsInt32(static_cast<double>(snapped)) || !FitsInt32(RoundHalfEven(static_cast<double>(snapped) * density_)))
        return std::nullopt;
    return static_cast<std::int32_t>(snapped);
}

std::optional<double> CResizeInput::MetresOfHeight(std::string_view text)
{
    if (!InputChecker().isReal(text)) return std::nullopt;
    std::string digits(text);
    const std::string sep = DecimalSeparator();
    // from_chars reads only '.', so the user's separator is converted first.
    if (sep != ".") ReplaceAll(digits, sep, ".");
    double metres = 0;
    const char* end = digits.data() + digits.size();
    const auto res = std::from_chars(digits.data(), end, metres);
    // The whole text has to be read; trailing characters or a value out of range make it no
    // number.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(metres)) return std::nullopt;
    return metres;
}

std::optional<ResizeInputFault> CResizeInput::Check(const EdgeTexts& edges, std::string& heightText) const
{
    EdgeChanges cm{};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const std::optional<std::int32_t> edge = EdgeCm(edges[i]);
        // The first unreadable edge wins, and the fault sends the focus to that field with its own
        // text.
        if (!edge) return ResizeInputFault{static_cast<int>(i), FormatMsg(kInvalidNumber, {edges[i]})};
        cm[i] = *edge;
    }
    // a decimal number (one with more digits than a double holds counts as none)
    const std::optional<double> metres = MetresOfHeight(heightText);
    // The height is read before the size tests, so an unreadable height is reported even when the
    // edges would also make the layout too small.
    if (!metres)
        return ResizeInputFault{ResizeInputFault::kHeightField, FormatMsg(kInvalidNumber, {heightText})};

    // The new size, each axis on its own. One that does not fit 32 bits is
    // the fault of the field that grows it most.
    const double width = static_cast<double>(oldWidthCm_) + cm[kEdgeWest] + cm[kEdgeEast];
    const double height = static_cast<double>(oldHeightCm_) + cm[kEdgeNorth] + cm[kEdgeSouth];
    const double extX = RoundHalfEven(width * density_), extY = RoundHalfEven(height * density_);
    auto tooLarge = [&](std::size_t a, std::size_t b, double cmSize, double ext) -> std::optional<ResizeInputFault> {
        if (FitsInt32(cmSize) && FitsInt32(ext)) return std::nullopt;
        // The larger change of the axis is blamed, with a tie going to west or north.
        const std::size_t field = cm[a] >= cm[b] ? a : b;
        return ResizeInputFault{static_cast<int>(field), FormatMsg(kInvalidNumber, {edges[field]})};
    };
    if (auto fault = tooLarge(kEdgeWest, kEdgeEast, width, extX)) return fault;
    if (auto fault = tooLarge(kEdgeNorth, kEdgeSouth, height, extY)) return fault;
    // A negative extent means the cut is larger than the layout; it is tested before the too-small
    // case, so the more specific message comes up.
    if (extX < 0 || extY < 0) return ResizeInputFault{ResizeInputFault::kNoField, FormatMsg(kCutTooMuch)};
    // below 3 raster points, or below a whole cm the plan cannot be scaled
    if (extX < 3 || extY < 3 || RoundHalfEven(extX / density_) < 1 || RoundHalfEven(extY / density_) < 1)
        return ResizeInputFault{ResizeInputFault::kNoField, FormatMsg(kTooSmall)};

    // the height, written back as the user's number format writes it
    std::string written = FormatDouble(*metres, 15, '.');
    // When FormatDouble gives exponent notation, the field keeps the text as the user typed it.
    if (written.find('E') == std::string::npos) {
        ReplaceAll(written, ".", DecimalSeparator());
        heightText = written;
    }
    const double heightCm = RoundHalfEven(*metres * 100);
    // Both limits are inclusive and were already narrowed by the constructor to what the height
    // bitmap holds.
    if (heightCm >= heightMinCm_ && heightCm <= heightMaxCm_) return std::nullopt;
    return ResizeInputFault{ResizeInputFault::kHeightField,
                          FormatMsg(kHeightRange, {TwoDecimals(heightMinCm_ / 100.0), TwoDecimals(heightMaxCm_ / 100.0)})};
}

ResizeRequest CResizeInput::Accept(const EdgeTexts& edges, const std::string& heightText, PackedColor colour) const
{
    ResizeRequest r;
    // A text that does not read becomes a change of 0 here instead of a failure; Check is what
    // refuses it.
    for (std::size_t i = 0; i < edges.size(); ++i) r.edges[i] = EdgeCm(edges[i]).value_or(0);
    const double heightCm = RoundHalfEven(MetresOfHeight(heightText).value_or(0) * 100);
    // Read in the same way as in Check, so the stored height is the one that was checked, in whole
    // cm rounded half to even.
    r.heightCm = FitsInt32(heightCm) ? static_cast<std::int32_t>(heightCm) : 0;
    r.colour = colour;
    return r;
}

}  // namespace tavrik
