/*
 * Converts doubles and integers to and from text with the character-conversion functions only, so
 * the C locale never changes a result. Writing goes through to_chars, then swaps in an uppercase
 * exponent mark and the chosen separator. Lenient reading first tries one plain from_chars pass
 * and otherwise scans character by character, rebuilding a clean number text for from_chars.
 * Strict reading trims, takes the sign off itself and needs from_chars to consume the whole rest,
 * rounding through RoundHalfEven.
 */
#include "core/NumberText.h"

#include "core/Errors.h"
#include "core/StringUtil.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace tavrik {

std::string FormatDouble(double value, int significant, char sep)
{
    if (value == 0.0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    char buf[64];
    // Example: 1e-05 with 15 digits comes out as "1e-05" and becomes "1E-05"; 0.5 with ',' becomes
    // "0,5".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
    std::string s(buf, res.ptr);
    for (char& c : s) {
        if (c == 'e') c = 'E';
        else if (c == '.') c = sep;
    }
    return s;
}

namespace {
// The common case: a number written plainly ("-12.5", "1.E-02"), without
// blanks inside and without the old "D" exponent. Answers nothing when the
// text needs the general reading below.
std::optional<double> PlainLeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    // The sign is stepped over here and applied at the end from text[0], since from_chars takes no
    // '+'.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // a digit, or a point followed by a digit, must come first (from_chars
    // would also take "inf" and "nan")
    if (first == last) return std::nullopt;
    bool digitFirst = *first >= '0' && *first <= '9';
    if (!digitFirst && !(*first == '.' && first + 1 < last && first[1] >= '0' && first[1] <= '9')) return std::nullopt;
    double value = 0.0;
    auto res = std::from_chars(first, last, value);
    // An out-of-range text such as "1e400" also fails here and reaches the general reading, which
    // decides between 0 and Overflow.
    if (res.ec != std::errc()) return std::nullopt;
    // stop where the general reading would not: blanks inside the number or
    // a "D" exponent
    if (res.ptr != last) {
        char c = *res.ptr;
        if (c == ' ' || c == '\t' || c == '\n' || c == 'D' || c == 'd' || c == 'E' || c == 'e' || c == '.')
            return std::nullopt;
    }
    return text[0] == '-' ? -value : value;
}
}  // namespace

std::optional<double> NonFiniteNumber(std::string_view text) noexcept
{
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // the Windows runtime's forms: "1.#" and a word, then digits of the precision
    if (t.size() > 3 && t.substr(0, 3) == "1.#") {
        // Example: "-1.#INF00" loses its sign, then "1.#", then the trailing "00"; "INF" matches
        // and the answer is negative infinity.
        t.remove_prefix(3);
        while (!t.empty() && t.back() >= '0' && t.back() <= '9') t.remove_suffix(1);
        if (EqualsNoCase(t, "INF")) t = "inf";
        else if (EqualsNoCase(t, "IND") || EqualsNoCase(t, "QNAN") || EqualsNoCase(t, "SNAN")) t = "nan";
        else return std::nullopt;
    }
    // the C library's "nan(ind)", "nan(snan)"
    if (t.size() > 5 && EqualsNoCase(t.substr(0, 4), "nan(") && t.back() == ')') t = "nan";
    double value = 0.0;
    if (EqualsNoCase(t, "inf") || EqualsNoCase(t, "infinity"))
        value = std::numeric_limits<double>::infinity();
    else if (EqualsNoCase(t, "nan"))
        value = std::numeric_limits<double>::quiet_NaN();
    else
        return std::nullopt;
    return negative ? -value : value;
}

double ParseLeadingNumber(std::string_view text)
{
    // Example: "1 2.5E 3x" fails the plain pass at the blank. The scan below collects "12.5",
    // skips the blank after E, takes "e3" and stops at x, giving 12500.
    if (auto plain = PlainLeadingNumber(text)) return *plain;
    std::string num;
    num.reserve(text.size());
    bool sawDigit = false, sawPoint = false;
    std::size_t i = 0;
    auto skipBlanks = [&]() {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    };
    skipBlanks();
    // The sign is read once, before the digits; a '+' is dropped because from_chars would refuse
    // it.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') num += '-';
        ++i;
    }
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size()) break;
        char c = text[i];
        if (c >= '0' && c <= '9') {
            num += c;
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            num += c;
            sawPoint = true;
        } else {
            break;
        }
    }
    // A text without a digit, such as "-" or ".", gives 0 without calling from_chars.
    if (!sawDigit) return 0.0;
    // optional exponent; only taken when digits follow it
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::string exp = "e";
        std::size_t j = i + 1;
        auto skip = [&]() {
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n')) ++j;
        };
        skip();
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exp += text[j++];
        bool expDigit = false;
        for (;; ++j) {
            skip();
            if (j >= text.size() || text[j] < '0' || text[j] > '9') break;
            exp += text[j];
            expDigit = true;
        }
        // An exponent mark without digits, as in "5E", is left unread, and the answer is 5.
        if (expDigit) num += exp;
    }
    double value = 0.0;
    const char* first = num.data();
    const char* last = num.data() + num.size();
    auto res = std::from_chars(first, last, value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports underflow as out of range too: a tiny value is 0
        std::size_t e = num.find('e');
        // Example: "1e-400" gives 0 and "1e400" throws Overflow; only a '-' after the exponent
        // mark tells the two apart.
        if (e != std::string::npos && num.find('-', e) != std::string::npos) return 0.0;
        throw TavrikError(err::Overflow);
    }
    if (res.ec != std::errc()) return 0.0;
    return value;
}

namespace {
double StrictWholeNumber(std::string_view text)
{
    std::string_view t = Trim(text);
    if (t.empty()) throw TavrikError(err::TypeMismatch);
    // The sign is taken off here because from_chars takes no '+', and a second sign, as in "+-1",
    // is refused.
    bool neg = false;
    if (t.front() == '-' || t.front() == '+') {
        neg = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.front() == '+' || t.front() == '-') throw TavrikError(err::TypeMismatch);
    double v = 0.0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) throw TavrikError(err::Overflow);
    // from_chars accepts "inf" and "nan"; the finiteness test refuses them. Rounding afterwards
    // turns "2.5" into 2 and "3.5" into 4.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v))
        throw TavrikError(err::TypeMismatch);
    v = RoundHalfEven(v);
    return neg ? -v : v;
}

template <typename T>
T ToIntOf(std::string_view text)
{
    double v = StrictWholeNumber(text);
    // The range test comes after rounding: "32767.5" rounds to 32768 and overflows an int16, while
    // "-32768.4" becomes -32768 and fits.
    if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
        v > static_cast<double>(std::numeric_limits<T>::max()))
        throw TavrikError(err::Overflow);
    return static_cast<T>(v);
}
}  // namespace

std::int16_t ToInt16(std::string_view text) { return ToIntOf<std::int16_t>(text); }
std::int32_t ToInt32(std::string_view text) { return ToIntOf<std::int32_t>(text); }

std::optional<std::int32_t> ParseStrictInt32(std::string_view text) noexcept
{
    if (text.empty()) return std::nullopt;
    std::int32_t v = 0;
    // from_chars takes a '-' but no '+' and no blanks, and reports a value beyond 32 bits as out
    // of range, so " 5", "+5" and "3000000000" all give nothing.
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

double RoundHalfEven(double v) noexcept
{
    // the default floating-point rounding mode rounds halves to even
    return std::nearbyint(v);
}

std::string DecimalText(std::int64_t n)
{
    // 24 bytes hold the longest 64-bit value, 20 characters with its sign.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

}  // namespace tavrik
