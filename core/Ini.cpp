/*
 * Looks up one key's value in INI text and returns it as UTF-8, or an empty string when it is not
 * there. Text starting with a byte-order mark is taken as UTF-8, and all other text as
 * Windows-1252. GetIniValue finds the file without regard to case and reads it whole, so a missing
 * or unreadable file also gives an empty string.
 */
#include "core/Ini.h"

#include "core/Encoding.h"
#include "core/Files.h"
#include "core/StringUtil.h"

namespace tavrik {

namespace {
constexpr std::size_t kMaxValue = 511;  // the reader's buffer holds 512 bytes with the NUL

std::string_view TrimBlanks(std::string_view s)
{
    // '\r' is trimmed as well, so lines ending in CR LF read like LF lines.
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}
}  // namespace

std::string GetIniValueFromBytes(std::string_view section, std::string_view key, std::string_view bytes)
{
    const bool utf8 = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (utf8) bytes.remove_prefix(3);
    bool inSection = false;
    bool sectionSeen = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t eol = bytes.find('\n', pos);
        std::string_view line = bytes.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? bytes.size() : eol + 1;
        line = TrimBlanks(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Once the matching section is entered, the next header of any name ends the search,
            // so a later repeat of that section is never read.
            if (sectionSeen && inSection) break;  // the first matching section decides
            std::size_t close = line.find(']');
            // Without a ']', the rest of the line is taken as the name.
            std::string_view name = TrimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            inSection = EqualsNoCase(name, section);
            if (inSection) sectionSeen = true;
            continue;
        }
        if (!inSection) continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (!EqualsNoCase(TrimBlanks(line.substr(0, eq)), key)) continue;
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        // One pair of matching quotes is removed: "x" gives x, while "x' stays as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > kMaxValue) {
            value = value.substr(0, kMaxValue);
            // never half a character: drop a last one that was cut
            if (utf8) {
                // Backs up over continuation bytes to the lead byte of the last character. For
                // example, a three-byte character starting at the 510th byte keeps only two bytes,
                // so the cut falls before it and 509 bytes remain.
                std::size_t start = value.size();
                while (start > 0 && (static_cast<unsigned char>(value[start - 1]) & 0xC0) == 0x80) --start;
                if (start > 0) {
                    const auto lead = static_cast<unsigned char>(value[start - 1]);
                    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                    if (value.size() - (start - 1) < length) value = value.substr(0, start - 1);
                }
            }
        }
        if (utf8) return std::string(value);
        // Without a byte-order mark each byte is one character, so the plain cut above never
        // splits one.
        return Windows1252ToUtf8(value);
    }
    return {};
}

std::string GetIniValue(std::string_view section, std::string_view key, const std::filesystem::path& file)
{
    auto resolved = ResolveNoCase(file);
    if (!resolved) return {};
    std::string bytes;
    std::error_code ec;
    if (!ReadFileBytes(*resolved, bytes, ec)) return {};
    return GetIniValueFromBytes(section, key, bytes);
}

}  // namespace tavrik
