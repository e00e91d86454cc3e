#pragma once
// The height filter as the layout window and its dialog hand it to each
// other, and the texts around it: the dialog's fields in metres, the check of
// what the user typed, and the tooltip of the toolbar button.
//
// Heights are 32-bit floats in centimetres inside, metres in the user's
// number format on the screen. Numbers are written as floats (seven
// significant digits), so that 110 cm reads "1,1" and not "1,10000002384186".

#include "model/HoehenFilter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// Both limits: index 0 the upper, index 1 the lower one.
struct HeightLimits {
    static constexpr int kTop = 0;
    static constexpr int kBottom = 1;

    std::array<float, 2> heights{};  // centimetres
    std::array<bool, 2> flags{};     // the limit is in force

    bool operator==(const HeightLimits&) const = default;

    static HeightLimits Of(const CHoehenFilter& filter);
    // Sets Top, TopActive, Bottom and BottomActive, in this order.
    void ApplyTo(CHoehenFilter& filter) const;
};

// "Höhenfilter: nicht aktiv" while neither limit is in force, otherwise
// "Höhenfilter: <lower> ... <upper>" with "<metres>m" for a limit in force
// and "--" for one that is not.
std::string HeightFilterTip(const CHoehenFilter& filter);

// A height as its field shows it: metres in the user's number format, never
// in exponent form (the field's check would refuse that).
std::string HeightFieldText(float cm);

// The centimetres of a field's text (metres, the user's decimal separator,
// blanks around allowed). None when the text is no decimal number, when it
// cannot be read as one (too many digits), or when its value in centimetres
// is no finite 32-bit float.
std::optional<float> HeightCmOfText(std::string_view text);

// The first fault of the two fields' texts, as the dialog's OK finds it.
struct HeightInputFault {
    int field = -1;  // the field that gets the focus; -1 for none
    std::string message;
};

// The dialog's input check, in this order: each field's text is trimmed (in
// `texts`) and must be a decimal number; each must give a finite height in
// centimetres, whether its limit is in force or not; with both limits in force
// the lower may not lie above the upper (compared as 32-bit floats in metres;
// equal is allowed). None when the input can be taken.
std::optional<HeightInputFault> CheckHeightTexts(std::array<std::string, 2>& texts,
                                                 const std::array<bool, 2>& active);

// The limits the fields give; none when a text gives no height (the check
// refuses such input before).
std::optional<HeightLimits> HeightLimitsOfTexts(const std::array<std::string, 2>& texts,
                                                const std::array<bool, 2>& active);

}  // namespace tavrik
