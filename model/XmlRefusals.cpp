#include "model/XmlDetail_p.h"

#include "core/Encoding.h"
#include "core/StringUtil.h"

#include <array>
#include <string>
#include <unordered_set>

namespace tavrik::xml_detail {

std::string ParserReason(pugi::xml_parse_status s)
{
    switch (s) {
    case pugi::status_out_of_memory: return "Nicht genügend Speicher.";
    case pugi::status_unrecognized_tag: return "Unbekannte Markierung.";
    case pugi::status_bad_pi: return "Fehlerhafte Verarbeitungsanweisung oder XML-Deklaration.";
    case pugi::status_bad_comment: return "Fehlerhafter Kommentar.";
    case pugi::status_bad_cdata: return "Fehlerhafter CDATA-Abschnitt.";
    case pugi::status_bad_doctype: return "Fehlerhafte Dokumenttyp-Deklaration.";
    case pugi::status_bad_pcdata: return "Fehlerhafter Text.";
    case pugi::status_bad_start_element: return "Fehlerhaftes Start-Tag.";
    case pugi::status_bad_attribute: return "Fehlerhaftes Attribut.";
    case pugi::status_bad_end_element: return "Fehlerhaftes End-Tag.";
    case pugi::status_end_element_mismatch: return "Das End-Tag passt nicht zum Start-Tag.";
    case pugi::status_no_document_element: return "Das Dokument enthält kein Element.";
    default: return "Das Dokument ist kein gültiges XML.";
    }
}

std::size_t CharPosition(std::string_view buffer, std::ptrdiff_t offset)
{
    if (offset < 0) return 0;
    return CountUtf8Chars(buffer, static_cast<std::size_t>(offset));
}

std::size_t ElementPosition(std::string_view buffer, pugi::xml_node n)
{
    std::ptrdiff_t offset = n.offset_debug();
    return CharPosition(buffer, offset > 0 ? offset - 1 : offset);
}

std::string_view& ParseBuffer()
{
    thread_local std::string_view buffer;
    return buffer;
}

bool HasDuplicateAttribute(pugi::xml_node n, std::string_view& duplicate)
{
    // the usual handful of attributes: pairwise (a length differs first);
    // beyond that a hash set
    constexpr std::size_t kSmall = 16;
    std::array<std::string_view, kSmall> names;
    std::size_t count = 0;
    pugi::xml_attribute a = n.first_attribute();
    for (; a && count < kSmall; a = a.next_attribute()) {
        std::string_view name = a.name();
        for (std::size_t i = 0; i < count; ++i)
            if (names[i] == name) {
                duplicate = name;
                return true;
            }
        names[count++] = name;
    }
    if (!a) return false;
    std::unordered_set<std::string_view> seen(names.begin(), names.end());
    for (; a; a = a.next_attribute())
        if (!seen.insert(a.name()).second) {
            duplicate = a.name();
            return true;
        }
    return false;
}

// The declaration's attributes as the text of an instruction. Their values
// are escaped again (pugixml decoded them), so that a value with a quote, an
// ampersand or a line break reads back the same.
std::string DeclarationValue(pugi::xml_node decl)
{
    std::string value;
    for (pugi::xml_attribute a = decl.first_attribute(); a; a = a.next_attribute()) {
        if (!value.empty()) value += ' ';
        value += a.name();
        value += "=\"";
        for (const char* p = a.value(); *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '&') value += "&amp;";
            else if (c == '<') value += "&lt;";
            else if (c == '"') value += "&quot;";
            else if (c < 0x20) value += "&#" + std::to_string(c) + ";";
            else value += static_cast<char>(c);
        }
        value += '"';
    }
    return value;
}
// The encoding named in the XML declaration at the start of the text, if any.
std::optional<std::string> DeclaredEncoding(std::string_view text)
{
    // as pugixml tells a declaration: "xml" in any case, then a blank
    if (text.size() < 6 || text.substr(0, 2) != "<?" || !EqualsNoCase(text.substr(2, 3), "xml") ||
        std::string_view(" \t\r\n").find(text[5]) == std::string_view::npos)
        return std::nullopt;
    // its pseudo-attributes one by one, up to the first thing that is none
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t p = 5;
    while (p < text.size()) {
        while (p < text.size() && isBlank(text[p])) ++p;
        std::size_t nameStart = p;
        while (p < text.size() && !isBlank(text[p]) && text[p] != '=' && text[p] != '?') ++p;
        std::string_view name = text.substr(nameStart, p - nameStart);
        while (p < text.size() && isBlank(text[p])) ++p;
        if (name.empty() || p >= text.size() || text[p] != '=') return std::nullopt;
        ++p;
        while (p < text.size() && isBlank(text[p])) ++p;
        if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) return std::nullopt;
        std::size_t close = text.find(text[p], p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (name == "encoding") return std::string(text.substr(p + 1, close - p - 1));
        p = close + 1;
    }
    return std::nullopt;
}

// The offset of the first character reference that names no character (0, a
// surrogate, beyond U+10FFFF): pugixml would turn it into bytes that are no
// UTF-8 or cut the text at a NUL, as no conforming parser does.
std::optional<std::size_t> FindBadCharacterReference(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t p = at + 2;
        const bool hex = p < text.size() && text[p] == 'x';
        if (hex) ++p;
        const std::size_t digitsFrom = p;
        std::uint32_t cp = 0;
        bool tooLarge = false;
        for (; p < text.size(); ++p) {
            char c = text[p];
            int digit = c >= '0' && c <= '9'                 ? c - '0'
                        : hex && c >= 'a' && c <= 'f'        ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F'        ? c - 'A' + 10
                                                             : -1;
            if (digit < 0) break;
            cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            if (cp > 0x10FFFF) {
                tooLarge = true;
                cp = 0x110000;  // no overflow however many digits follow
            }
        }
        // only a complete reference is decoded
        if (p == digitsFrom || p >= text.size() || text[p] != ';') continue;
        if (tooLarge || cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return at;
    }
    return std::nullopt;
}

namespace {
bool IsNameStart(char c) noexcept
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}
bool IsNameChar(char c) noexcept
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
// Whether the "&" at `at` begins a complete entity reference that is not predefined.
bool IsUndefinedEntity(std::string_view text, std::size_t at)
{
    std::size_t p = at + 1;
    if (p >= text.size() || !IsNameStart(text[p])) return false;
    while (p < text.size() && IsNameChar(text[p])) ++p;
    if (p >= text.size() || text[p] != ';') return false;
    const std::string_view name = text.substr(at + 1, p - at - 1);
    return name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos";
}
}  // namespace

std::optional<std::size_t> FindUndefinedEntity(std::string_view text)
{
    // references count in text and in attribute values only: instructions,
    // comments, CDATA sections and document types keep theirs as written
    constexpr std::string_view kSkipped[][2] = {{"<?", "?>"}, {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<!", ">"}};
    std::size_t p = 0;
    while (true) {
        p = text.find_first_of("<&", p);
        if (p == std::string_view::npos) return std::nullopt;
        if (text[p] == '&') {
            if (IsUndefinedEntity(text, p)) return p;
            ++p;
            continue;
        }
        bool skipped = false;
        for (const auto& [open, close] : kSkipped) {
            if (text.substr(p, open.size()) != open) continue;
            const std::size_t end = text.find(close, p + open.size());
            if (end == std::string_view::npos) return std::nullopt;
            p = end + close.size();
            skipped = true;
            break;
        }
        if (skipped) continue;
        // a tag: its attribute values up to the closing ">"
        for (++p; p < text.size() && text[p] != '>'; ++p) {
            const char quote = text[p];
            if (quote != '"' && quote != '\'') continue;
            const char stops[] = {quote, '&', '\0'};
            for (p = text.find_first_of(stops, p + 1); p != std::string_view::npos && text[p] == '&';
                 p = text.find_first_of(stops, p + 1))
                if (IsUndefinedEntity(text, p)) return p;
            if (p == std::string_view::npos) return std::nullopt;
        }
    }
}

}  // namespace tavrik::xml_detail
