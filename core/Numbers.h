#pragma once
// Number helpers shared by the geometry, the drawing and the dialogs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// The leading number of a text ("." as decimal point), halves to the even
// neighbour; 0 for an empty or blank text. Values beyond 32 bits are clamped.
std::int32_t ValLong(std::string_view text);
// A decimal typed by the user, in the user's locale (validated by the caller).
double ValDouble(std::string_view text);
// The decimal number of a text that has the form of one (checked by the
// caller), in the user's format; none when it does not convert or is not finite.
std::optional<double> UserDecimal(std::string_view text);
// Metres typed by the user (blanks around ignored, an optional "-", the
// user's decimal separator) in centimetres; none when the text is not such a
// number or the centimetres lie beyond ±2,147,483,647.
std::optional<double> MetresToCm(std::string_view text);
// "#,##0.00" in the user's locale, followed by `suffix`.
std::string FormatStandard(double value, std::string_view suffix = {});
// "#,##0": a whole number with the thousands grouped by the user's locale.
std::string FormatInteger(std::int64_t value);

bool AlmostEqual(double a, double b) noexcept;  // |a - b| < 1E-7
bool IsZero(double x) noexcept;                 // |x| < 1E-10
double MinDbl(double a, double b) noexcept;     // a when equal
double MaxDbl(double a, double b) noexcept;
std::int32_t MaxLong(std::int32_t a, std::int32_t b) noexcept;
bool IsBetween(std::int32_t x, std::int32_t lo, std::int32_t hi) noexcept;
bool IsEven(std::int64_t n) noexcept;
// x brought into the open interval (-period, period): x - k * period with the
// sign of x kept (360 gives 0, 725 gives 5, -190 stays). Needs period > 0.
double NormAngle(double x, double period) noexcept;

// The decimal values of pi that every rotation of the program uses; results
// are written to layout files and follow from these values.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;

}  // namespace tavrik
