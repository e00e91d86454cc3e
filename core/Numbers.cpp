/*
 * Reads and writes numbers in the user's format and collects small numeric helpers. ValLong rests
 * on the lenient reader of NumberText and clamps to 32 bits. ValDouble, UserDecimal and MetresToCm
 * swap the user's decimal separator for a point before from_chars, and MetresToCm checks the form
 * with InputChecker first. The two formatters group the integer digits with the locale's group
 * separator through one shared routine.
 */
#include "core/Numbers.h"

#include "core/Errors.h"
#include "core/InputChecker.h"
#include "core/NumberText.h"
#include "core/Services.h"
#include "core/StringUtil.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavrik {

std::int32_t ValLong(std::string_view text)
{
    if (Trim(text).empty()) return 0;
    double v;
    try {
        v = RoundHalfEven(ParseLeadingNumber(text));
    } catch (const TavrikError& e) {
        // a number beyond the range of a decimal still clamps; anything else
        // (out of memory) is not a number and goes on to the caller
        if (e.Number() != err::Overflow) throw;
        // The overflow error carries no sign, so any '-' in the text makes the value negative
        // infinity, which the clamps below turn into the 32-bit limits.
        v = text.find('-') == std::string_view::npos ? HUGE_VAL : -HUGE_VAL;
    }
    // Example: "3000000000" clamps to 2147483647, and "2.5" has already been rounded to 2.
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double ValDouble(std::string_view text)
{
    std::string t(Trim(text));
    if (t.empty()) return 0.0;
    std::string sep = SepDecimal();
    if (sep != "." && sep != " ") ReplaceAll(t, sep, ".");
    const char* first = t.data();
    // from_chars takes no '+', so one is stepped over. Trailing text is not checked, so "12abc"
    // reads as 12.
    if (*first == '+') ++first;
    double v = 0.0;
    auto res = std::from_chars(first, t.data() + t.size(), v);
    if (res.ec != std::errc()) return 0.0;
    return v;
}

std::optional<double> UserDecimal(std::string_view text)
{
    std::string t(Trim(text));
    const std::string sep = SepDecimal();
    if (!sep.empty() && sep != ".") {
        const std::size_t at = t.find(sep);
        // Only the first separator is replaced. With ',' the text "12,5" reads as 12.5, while
        // "1,2,3" keeps a ',' and fails the whole-text test.
        if (at != std::string::npos) t.replace(at, sep.size(), ".");
    }
    if (t.empty()) return std::nullopt;
    double v = 0.0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    // out of range (hundreds of digits) answers an error: never a silent 0
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> MetresToCm(std::string_view text)
{
    const std::string t(Trim(text));
    if (!InputChecker().isReal(t)) return std::nullopt;
    const std::optional<double> m = UserDecimal(t);
    if (!m) return std::nullopt;
    const double cm = *m * 100.0;
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
    // The negated test also refuses NaN. Example with ',' as separator: "21474836,48" metres are
    // 2147483648 cm, one beyond the limit, so the answer is none.
    if (!(std::fabs(cm) <= kLimit)) return std::nullopt;
    return cm;
}

namespace {
// The digits of a whole number with `group` before every third from the right.
std::string GroupDigits(std::string_view digits, const std::string& group)
{
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 * group.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it, never
        // before the first: "1234567" with "." becomes "1.234.567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += group;
        grouped += digits[i];
    }
    return grouped;
}
}  // namespace

std::string FormatInteger(std::int64_t value)
{
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool neg = value < 0;
    // The digits come from the text, so the lowest 64-bit value needs no negation.
    if (neg) digits.remove_prefix(1);
    std::string out = neg ? "-" : "";
    out += GroupDigits(digits, Services().locale->GroupSeparator());
    return out;
}

std::string FormatStandard(double value, std::string_view suffix)
{
    std::string sep = SepDecimal();
    if (sep == " ") sep = ".";
    std::string group = Services().locale->GroupSeparator();
    char buf[512];
    // 512 bytes hold the largest double in fixed form: 309 digits, the point and two decimals.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string digits(buf, res.ptr);
    bool neg = !digits.empty() && digits[0] == '-';
    if (neg) digits.erase(0, 1);
    std::size_t dot = digits.find('.');
    std::string intPart = digits.substr(0, dot), frac = digits.substr(dot + 1);
    std::string grouped = GroupDigits(intPart, group);
    // Example: -0.001 prints as "-0.00"; the sign is dropped because the rounded value is zero.
    std::string out = (neg && (intPart != "0" || frac != "00")) ? "-" : "";
    out += grouped + sep + frac;
    out += suffix;
    return out;
}

bool AlmostEqual(double a, double b) noexcept { return std::fabs(a - b) < 1e-7; }
bool IsZero(double x) noexcept { return std::fabs(x) < 1e-10; }
double MinDbl(double a, double b) noexcept { return b < a ? b : a; }
double MaxDbl(double a, double b) noexcept { return b > a ? b : a; }
std::int32_t MaxLong(std::int32_t a, std::int32_t b) noexcept { return b > a ? b : a; }
bool IsBetween(std::int32_t x, std::int32_t lo, std::int32_t hi) noexcept { return lo <= x && x <= hi; }
bool IsEven(std::int64_t n) noexcept { return (n & 1) == 0; }

double NormAngle(double x, double period) noexcept
{
    if (!std::isfinite(x) || !(period > 0)) return x;
    // fmod keeps the sign of x and lands in (-period, period), exactly what the
    // repeated subtraction gives, in one step whatever the size of x
    double r = std::fmod(x, period);
    // The test turns a negative-zero result, as from -360, into plain 0.
    return r == 0.0 ? 0.0 : r;
}

}  // namespace tavrik
