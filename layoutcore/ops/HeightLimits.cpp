#include "layoutcore/ops/HeightLimits.h"

#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/NumberText.h"
#include "core/Services.h"
#include "core/StringUtil.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tavrik {

namespace {

constexpr std::string_view kInvalidNumber = "Ungültige Zahl >%1< !%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kLowerAboveUpper =
    "Die untere Sichtgrenze kann nicht größer als die obere sein...%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kCheckHeight = "Bitte die Höhenangabe überprüfen und korrigieren!";

// The user's decimal separator for numbers we write and read; a locale that
// answers none is taken as ".".
std::string DecimalSeparator()
{
    std::string sep = SepDecimal();
    return sep == " " ? std::string(".") : sep;
}

// FormatDouble's exponent form ("-1.5E+07", "1E-05") written out in digits.
std::string WithoutExponent(const std::string& text)
{
    const std::size_t e = text.find('E');
    if (e == std::string::npos) return text;
    const bool negative = text[0] == '-';
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits += c;
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // the value is 0.<digits> times ten to the power exponent + 1
    const int integerDigits = exponent + 1;
    std::string out = negative ? "-" : "";
    if (integerDigits <= 0) {
        out += "0." + std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    } else if (static_cast<std::size_t>(integerDigits) >= digits.size()) {
        out += digits + std::string(static_cast<std::size_t>(integerDigits) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(integerDigits)) + "." +
               digits.substr(static_cast<std::size_t>(integerDigits));
    }
    return out;
}

// A float as the user reads it: seven significant digits, no trailing zeros;
// `plain` never in exponent form.
std::string MetresText(float metres, bool plain)
{
    std::string text = FormatDouble(metres, 7, '.');
    if (plain) text = WithoutExponent(text);
    ReplaceAll(text, ".", DecimalSeparator());
    return text;
}

// The metres of a field's text; none when it is no decimal number or cannot
// be read as a double (the general conversion would give 0 for such a text).
std::optional<double> MetresOfText(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    if (!InputChecker().isReal(trimmed)) return std::nullopt;
    std::string digits(trimmed);
    const std::string sep = DecimalSeparator();
    if (sep != ".") ReplaceAll(digits, sep, ".");
    double metres = 0;
    const char* end = digits.data() + digits.size();
    auto res = std::from_chars(digits.data(), end, metres);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(metres)) return std::nullopt;
    return metres;
}

// The value as a float, when it is one (a double beyond the float's range
// must not be converted at all).
std::optional<float> AsFloat(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

}  // namespace

HeightLimits HeightLimits::Of(const CHoehenFilter& filter)
{
    HeightLimits limits;
    limits.heights[kTop] = filter.Top();
    limits.flags[kTop] = filter.TopActive();
    limits.heights[kBottom] = filter.Bottom();
    limits.flags[kBottom] = filter.BottomActive();
    return limits;
}

void HeightLimits::ApplyTo(CHoehenFilter& filter) const
{
    filter.SetTop(heights[kTop]);
    filter.SetTopActive(flags[kTop]);
    filter.SetBottom(heights[kBottom]);
    filter.SetBottomActive(flags[kBottom]);
}

std::string HeightFilterTip(const CHoehenFilter& filter)
{
    std::string state = "nicht aktiv";
    if (filter.TopActive() || filter.BottomActive()) {
        auto limit = [](bool active, float cm) {
            return active ? FormatMsg("%1m", {MetresText(cm / 100.0f, false)}) : std::string("--");
        };
        state = FormatMsg("%1 ... %2",
                          {limit(filter.BottomActive(), filter.Bottom()), limit(filter.TopActive(), filter.Top())});
    }
    return FormatMsg("Höhenfilter: %1", {state});
}

std::string HeightFieldText(float cm) { return MetresText(cm / 100.0f, true); }

std::optional<float> HeightCmOfText(std::string_view text)
{
    const std::optional<double> metres = MetresOfText(text);
    if (!metres) return std::nullopt;
    return AsFloat(*metres * 100.0);
}

std::optional<HeightInputFault> CheckHeightTexts(std::array<std::string, 2>& texts, const std::array<bool, 2>& active)
{
    for (int i = 0; i < 2; ++i) {
        texts[i] = std::string(Trim(texts[i]));
        if (!InputChecker().isReal(texts[i])) return HeightInputFault{i, FormatMsg(kInvalidNumber, {texts[i]})};
    }
    // a number the float cannot hold is refused even for a limit that is not
    // in force: it would otherwise be kept as some other value
    for (int i = 0; i < 2; ++i)
        if (!HeightCmOfText(texts[i])) return HeightInputFault{i, std::string(kCheckHeight)};
    if (active[HeightLimits::kTop] && active[HeightLimits::kBottom]) {
        const std::optional<float> top = AsFloat(*MetresOfText(texts[HeightLimits::kTop]));
        const std::optional<float> bottom = AsFloat(*MetresOfText(texts[HeightLimits::kBottom]));
        if (*bottom > *top) return HeightInputFault{-1, FormatMsg(kLowerAboveUpper)};
    }
    return std::nullopt;
}

std::optional<HeightLimits> HeightLimitsOfTexts(const std::array<std::string, 2>& texts,
                                                const std::array<bool, 2>& active)
{
    HeightLimits limits;
    for (int i = 0; i < 2; ++i) {
        const std::optional<float> cm = HeightCmOfText(texts[i]);
        if (!cm) return std::nullopt;
        limits.heights[i] = *cm;
        limits.flags[i] = active[i];
    }
    return limits;
}

}  // namespace tavrik
