#pragma once
// The text of the layout description between the file and the edit box.
// Inside the layout a description has LF line ends; the edit box takes any.
// Control characters other than TAB and the line ends (and the non-characters
// U+FFFE, U+FFFF) cannot stand in an XML file: the writer would write them as
// character references that a conforming parser refuses, so the simulator
// could not open the layout any more. Pasted text brings them (vertical tabs,
// form feeds), so an edited description is checked for them.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

// Every CR LF and every lone CR as LF (UTF-8 in, UTF-8 out).
std::string LfLineEnds(std::string_view text);
// Every line end (LF, CR LF, lone CR) as CR LF.
std::string CrLfLineEnds(std::string_view text);
// How many characters of the UTF-8 text cannot stand in a layout file.
std::int32_t CountSteuerzeichen(std::string_view text);
// The text without them.
std::string RemoveSteuerzeichen(std::string_view text);

}  // namespace tavrik
