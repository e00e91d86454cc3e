#pragma once
// Compares two layout files as XML, for round-trip checks: the same elements
// in the same order, the same attributes in the same order with the same
// values, the same texts and the same processing instructions.
//
// What a save may change without changing the layout is not a difference:
// - the encoding of the bytes (both files are decoded first) and the way a
//   character is written (escapes, character references, quotes);
// - numbers that the program regenerates: two values that both read as
//   numbers are equal when they agree to the precision the number writer
//   keeps (15 significant digits, 7 below 0.034 where it writes the exponent
//   form), so "1.50" equals "1.5" and "0.0123456789" equals "1.234568E-02";
// - whitespace-only text, and where a processing instruction stands (the
//   program writes them all at the head): they are compared as one list in
//   document order.

#include <string>
#include <string_view>
#include <vector>

namespace tavrik::test {

// "" when the two files are equal in this sense; otherwise the first
// difference, with the path of the element where it is.
std::string CompareXml(std::string_view expected, std::string_view actual);

// Whether two attribute values are equal in this sense.
bool SameAttributeValue(std::string_view expected, std::string_view actual);

// The elements an XPath query selects in the XML, each printed as a document
// of its own (for comparing parts of two files); a failed parse is a test
// failure and gives none.
std::vector<std::string> SelectedElements(const std::string& xml, const char* query);

}  // namespace tavrik::test
