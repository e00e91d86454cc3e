#pragma once
// The numbers of the move and rotate dialogs, without widgets: what a typed
// text is worth, and how extents, sums and the rotation centre read.
//
// A text gives a value only when it can be used as one: it must have the form
// of a number in the user's format, convert without overflow and stay finite;
// a distance must also fit in whole centimetres of 32 bits. Anything else is
// refused, never taken as 0: every move and turn changes the layout at once,
// there is no undo, and a position that is not finite could never be saved.

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// Degrees without a sign; none when the text is not such a number or is too
// large to convert.
std::optional<double> PositiveDegrees(std::string_view text);

// A place in cm as metres with two decimals and " m": "-12,50 m".
std::string AreaText(double cm);
// The sum of the moves on one axis (0 east-west, 1 north-south, 2 up-down):
// "1,50 m O" for 150 cm east, the letter of "OWNS^v" for the axis and the
// sign; empty for a sum of exactly 0.
std::string MoveSumText(int axis, double sumCm);
// A coordinate in cm as the rotate dialog shows it: rounded to whole
// centimetres (halves to the even neighbour), in metres with one or two
// decimals: 1234.4 -> "12,34", -56.6 -> "-0,57", 150 -> "1,5", 0 -> "0,0".
std::string CenterText(double cm);
// The sum of the rotations after one more by `angle`, kept inside (-360, 360).
double AddRotation(double sum, double angle);
// "240,00 Grad" for a sum of 240 or -240; empty for exactly 0.
std::string RotSumText(double sum);

}  // namespace tavrik
