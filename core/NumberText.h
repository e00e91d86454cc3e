#pragma once
// Numbers as text, independent of the C locale: std::to_chars/std::from_chars only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// A decimal as the standard conversion writes it: up to `significant`
// significant digits, no trailing zeros, no group separators, scientific form
// ("1E-05", "1E+15") for exponents below -4 or from `significant` on.
// `sep` is the decimal separator to use. Zero (also negative zero) is "0".
std::string FormatDouble(double value, int significant, char sep = '.');

// The leading number of a text with "." as decimal point, as a lenient reader
// takes it: blanks, tabs and line feeds anywhere are skipped, reading stops at
// the first character that cannot continue a number, 0 when there is none.
// An optional exponent (E or D) is read. Throws TavrikError(Overflow) when the
// number lies beyond the range of a 64-bit decimal.
double ParseLeadingNumber(std::string_view text);

// A text that stands for a number that is not finite, in the spellings
// programs write for one: "nan", "inf" and "infinity" in any case, and the
// Windows runtime's "1.#INF", "1.#IND", "1.#QNAN" and "1.#SNAN" (with the
// digits its formatting may append, "1.#INF00") and "nan(ind)"; each with an
// optional sign and blanks around. Infinity or a NaN (negative for "-"); nothing for any
// other text, which ParseLeadingNumber reads.
std::optional<double> NonFiniteNumber(std::string_view text) noexcept;

// A whole-number text as the strict conversion of a field takes it: optional
// blanks around, an optional sign, digits with an optional fraction and
// exponent; rounded to the nearest whole number, halves to the even neighbour.
// Throws TavrikError(TypeMismatch) for a text that is no number (also an empty
// one) and TavrikError(Overflow) for a value outside the field's range.
std::int16_t ToInt16(std::string_view text);
std::int32_t ToInt32(std::string_view text);

// Only digits with an optional leading minus sign, within the range of T.
std::optional<std::int32_t> ParseStrictInt32(std::string_view text) noexcept;

// A whole number as the layout file writes it: decimal digits, a leading minus
// sign when negative.
std::string DecimalText(std::int64_t n);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double v) noexcept;

}  // namespace tavrik
