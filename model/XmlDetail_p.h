#pragma once
// Shared by the files of the XML reading: the codes of our own refusals, the
// refusal thrown from inside the descent, and character positions in the
// buffer the DOM was parsed from. Not for the element classes.

#include "model/XmlIO.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
constexpr int kCodeUndefinedEntity = 109;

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

// The values that are not finite met while one file is read, one entry per
// element kind in the order they came; NoteNonFinite adds to the tally of the
// reading in progress. The scope gives the load log its notes when the file
// was read.
class NonFiniteTally {
public:
    NonFiniteTally();
    ~NonFiniteTally();
    NonFiniteTally(const NonFiniteTally&) = delete;
    NonFiniteTally& operator=(const NonFiniteTally&) = delete;

    void Add(std::string_view element, std::string_view name, std::string_view value);
    // One hint per element kind.
    void LogNotes() const;

private:
    struct Kind {
        std::string element;
        std::int64_t count = 0;
        std::string firstName, firstValue, firstWhere;
    };
    std::vector<Kind> kinds_;
    NonFiniteTally* outer_;
};

// " beim 120. Zeichen der Datei" for a value that points into the buffer
// being read; "" otherwise.
std::string ValuePosition(std::string_view value);

// Whether an element names an attribute twice (the first such name in `duplicate`).
bool HasDuplicateAttribute(pugi::xml_node n, std::string_view& duplicate);
// The offset of the first character reference that names no character.
std::optional<std::size_t> FindBadCharacterReference(std::string_view text);
// The offset of the first entity reference ("&name;") in a text or an
// attribute value that is none of the five XML predefines; with no document
// type allowed, no other entity can be defined. pugixml keeps such a
// reference as text, which the next save would write as "&amp;name;".
std::optional<std::size_t> FindUndefinedEntity(std::string_view text);
// The encoding named in the XML declaration at the start of the text, if any.
std::optional<std::string> DeclaredEncoding(std::string_view text);
// The declaration's attributes as the text of an instruction, escaped again.
std::string DeclarationValue(pugi::xml_node decl);

}  // namespace tavrik::xml_detail
