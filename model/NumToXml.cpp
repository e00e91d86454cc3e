/*
 * Turns the value that an element class gives back for a regenerated attribute into the text
 * written to the file. NumToXml dispatches on the variant's alternative. Decimals go through
 * DecimalToXml, which writes tiny magnitudes in scientific form through SmallDecimal and all
 * others through FormatDouble. A non-finite decimal is the only input that yields no text.
 */
#include "model/XmlIO.h"

#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tavrik {

namespace {
// Example: 0.00012345678 gives "1.234568e-04", which becomes "1.234568E-04". 0.01 gives
// "1.000000e-02", which becomes "1.E-02".
std::string SmallDecimal(double v, bool isFloat)
{
    char buf[64];
    auto res = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific, 6)
                       : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
    std::string s(buf, res.ptr);  // e.g. "-1.234568e-04"
    std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();  // keeps the "."
    int exp = 0;
    // from_chars does not accept a leading '+', so that sign is skipped. A '-' is parsed along
    // with the digits.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    std::string digits = std::to_string(exp < 0 ? -exp : exp);
    // Pads the exponent to at least two digits, so 5 becomes "05".
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return mantissa + "E" + (exp < 0 ? "-" : "") + digits;
}

std::optional<std::string> DecimalToXml(double v, bool isFloat)
{
    if (!std::isfinite(v)) return std::nullopt;
    // Also catches -0.0, which compares equal to 0.0, so no "-0" is written.
    if (v == 0.0) return std::string("0");
    if (std::fabs(v) < 0.034) return SmallDecimal(v, isFloat);
    return isFloat ? FormatDouble(static_cast<float>(v), 7) : FormatDouble(v, 15);
}
}  // namespace

std::optional<std::string> NumToXml(const XmlValue& value)
{
    struct Visitor {
        // An empty value becomes an empty text, not nullopt.
        std::optional<std::string> operator()(std::monostate) const { return std::string(); }
        std::optional<std::string> operator()(std::int64_t n) const { return std::to_string(n); }
        std::optional<std::string> operator()(double d) const { return DecimalToXml(d, false); }
        std::optional<std::string> operator()(float f) const { return DecimalToXml(f, true); }
        std::optional<std::string> operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace tavrik
