#pragma once
// Key filters and validators of the number fields of the dialogs. The filters
// see one key at a time (0 swallows the key, after a beep); the validators see
// the whole text and accept the user's decimal separator, never a group separator.

#include <cstdint>
#include <string_view>

namespace tavrik {

class CInputChecker {
public:
    static constexpr std::int16_t kBackspace = 8, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;

    std::int16_t FilterIntPositiv(std::int16_t piAscii) const;
    std::int16_t FilterInt(std::int16_t piAscii) const;
    std::int16_t FilterReal(std::int16_t piAscii) const;
    std::int16_t FilterRealPositiv(std::int16_t piAscii) const;
    // The validators look at the text from piStart (1-based) on; isInteger
    // and isReal start after a leading "-". A whole number is digits only, at
    // least one. A decimal number begins with a digit, then digits,
    // optionally one decimal separator and digits after it: "12", "12,5" and
    // "12," are numbers, "", "-", ",5" and "-,5" are none.
    bool isIntegerPos(std::string_view ptZahl, std::size_t piStart) const;
    bool isInteger(std::string_view ptZahl) const;
    bool isReal(std::string_view ptZahl) const;
    bool isRealPos(std::string_view ptZahl, std::size_t piStart) const;
};

const CInputChecker& InputChecker();

}  // namespace tavrik
