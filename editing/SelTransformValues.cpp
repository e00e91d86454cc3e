/*
 * Turns the typed texts of the move and rotate dialogs into values, and turns their numbers into
 * the texts those dialogs show.
 */
#include "editing/SelTransformValues.h"

#include "core/InputChecker.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/StringUtil.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavrik {

std::optional<double> PositiveDegrees(std::string_view text)
{
    const std::string t(Trim(text));
    if (!InputChecker().isRealPos(t, 1)) return std::nullopt;
    return UserDecimal(t);
}

std::string AreaText(double cm) { return FormatStandard(cm / 100.0, " m"); }

std::string MoveSumText(int axis, double sumCm)
{
    if (sumCm == 0.0) return {};
    static constexpr char kLetters[] = "OWNS^v";
    // Each axis has two letters, the positive sense first: axis 1 with -150 picks index 3, 'S';
    // axis 2 with 80 picks index 4, '^'.
    const char letter = kLetters[2 * axis + (sumCm > 0 ? 0 : 1)];
    return FormatStandard(std::fabs(sumCm) / 100.0, " m ") + letter;
}

std::string CenterText(double cm)
{
    const double whole = RoundHalfEven(cm);
    if (!std::isfinite(whole)) return "0" + SepDecimal() + "0";
    // A value that rounds to zero from below, such as -0.4, is not below 0, so it gets no minus.
    const bool negative = whole < 0;
    // whole centimetres give at most two decimals, so the digits are exact
    const double magnitude = std::fabs(whole);
    const double metres = std::floor(magnitude / 100.0);
    // For -56.6: whole is -57, magnitude 57, metres 0 and rest 57, which gives "-0", the
    // separator, then '5' and '7'; a rest of 50 writes only its '5'.
    const auto rest = static_cast<int>(magnitude - metres * 100.0);
    char buf[400];
    // Precision 0 in fixed format writes the whole metres without a fraction; 400 characters hold
    // the longest fixed form of a double.
    const auto res = std::to_chars(buf, buf + sizeof buf, metres, std::chars_format::fixed, 0);
    std::string out = negative ? "-" : "";
    out.append(buf, res.ptr);
    out += SepDecimal();
    out += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
    return out;
}

double AddRotation(double sum, double angle)
{
    // in one step what subtracting (adding) 360 while at or beyond ±360
    // gives; a loop would never end for a huge angle
    return NormAngle(sum + angle, 360.0);
}

std::string RotSumText(double sum)
{
    if (sum == 0.0) return {};
    return FormatStandard(std::fabs(sum), " Grad");
}

}  // namespace tavrik
