/*
 * Accepts or swallows single keys of the number fields and checks whole number texts, with one
 * digit scan shared by all. The signed filters let '-' through and pass every other key on to the
 * unsigned ones, and the real filter falls back to the whole-number filter for digits and the
 * editing keys. The validators turn the 1-based start into a 0-based one and need the digit scan
 * to reach the end of the text. The decimal separator is fetched from SepDecimal at each call.
 */
#include "core/InputChecker.h"

#include "core/Services.h"

#include <string>

namespace tavrik {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// first 0-based position at or after `start` that is not a digit
std::size_t SkipDigits(std::string_view s, std::size_t start)
{
    while (start < s.size() && IsDigit(s[start])) ++start;
    return start;
}

std::int16_t Swallow()
{
    Services().messages->Beep();
    return 0;
}
}  // namespace

std::int16_t CInputChecker::FilterIntPositiv(std::int16_t k) const
{
    if (k == kBackspace || k == kCtrlX || k == kCtrlC || k == kCtrlV || (k >= '0' && k <= '9')) return k;
    return Swallow();
}

std::int16_t CInputChecker::FilterInt(std::int16_t k) const
{
    if (k == '-') return k;
    return FilterIntPositiv(k);
}

std::int16_t CInputChecker::FilterReal(std::int16_t k) const
{
    if (k == '-') return k;
    return FilterRealPositiv(k);
}

std::int16_t CInputChecker::FilterRealPositiv(std::int16_t k) const
{
    std::string sep = SepDecimal();
    // Only a one-character separator can be typed as a key; with a longer one the key goes on to
    // the digit filter and is swallowed.
    if (sep.size() == 1 && k == static_cast<unsigned char>(sep[0])) return k;
    return FilterIntPositiv(k);
}

bool CInputChecker::isIntegerPos(std::string_view s, std::size_t piStart) const
{
    // An empty text fails here, since 1 > 0, and isInteger("-") fails the same way, since 2 > 1.
    if (piStart < 1 || piStart > s.size()) return false;
    return SkipDigits(s, piStart - 1) == s.size();
}

bool CInputChecker::isInteger(std::string_view s) const
{
    return isIntegerPos(s, !s.empty() && s[0] == '-' ? 2 : 1);
}

bool CInputChecker::isReal(std::string_view s) const
{
    return isRealPos(s, !s.empty() && s[0] == '-' ? 2 : 1);
}

bool CInputChecker::isRealPos(std::string_view s, std::size_t piStart) const
{
    if (piStart < 1 || piStart > s.size()) return false;
    const std::size_t start = piStart - 1;
    const std::size_t p = SkipDigits(s, start);
    if (p == start) return false;
    if (p == s.size()) return true;
    const std::string sep = SepDecimal();
    if (s.substr(p, sep.size()) != sep) return false;
    return SkipDigits(s, p + sep.size()) == s.size();
}

const CInputChecker& InputChecker()
{
    static const CInputChecker checker;
    return checker;
}

}  // namespace tavrik
