#pragma once
// Shared by the files of the XML reading: the codes of our own refusals, the
// refusal thrown from inside the descent, and character positions in the
// buffer the DOM was parsed from. Not for the element classes.

#include "model/XmlIO.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrik::xml_detail {

// Our own codes beyond the parser's.
constexpr int kCodeUnsupportedEncoding = 100;
constexpr int kCodeInvalidUtf8 = 101;
constexpr int kCodeSecondRoot = 102;
constexpr int kCodeDuplicateAttribute = 103;
constexpr int kCodeEmpty = 104;
constexpr int kCodeMisplacedDeclaration = 105;
constexpr int kCodeTextOutsideElement = 106;
constexpr int kCodeBadCharacterReference = 107;
constexpr int kCodeNulCharacter = 108;

// The German reason of a parser status.
std::string ParserReason(pugi::xml_parse_status s);

// The parser-style refusal of a file, thrown from inside the reading.
struct ParseRefusal {
    XmlParseError error;
};

// Character position of an offset in the (UTF-8) buffer the DOM was parsed from.
std::size_t CharPosition(std::string_view buffer, std::ptrdiff_t offset);
// Position of an element's "<" (the DOM knows where its name starts).
std::size_t ElementPosition(std::string_view buffer, pugi::xml_node n);
// The buffer being read, for positions in messages of the descent.
std::string_view& ParseBuffer();

// Whether an element names an attribute twice (the first such name in `duplicate`).
bool HasDuplicateAttribute(pugi::xml_node n, std::string_view& duplicate);
// The offset of the first character reference that names no character.
std::optional<std::size_t> FindBadCharacterReference(std::string_view text);
// The encoding named in the XML declaration at the start of the text, if any.
std::optional<std::string> DeclaredEncoding(std::string_view text);
// The declaration's attributes as the text of an instruction, escaped again.
std::string DeclarationValue(pugi::xml_node decl);

}  // namespace tavrik::xml_detail
