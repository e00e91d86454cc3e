/*
 * Normalises the line ends of a description and finds the characters a layout file cannot hold,
 * working byte by byte on UTF-8 text. SteuerzeichenAt is the one test behind both counting and
 * removing, so the two agree on which characters are forbidden and on how many bytes each one
 * spans.
 */
#include "layoutcore/ops/DescriptionText.h"

namespace tavrik {

namespace {

// The length of the character at `i` when it cannot stand in a layout file, else 0.
std::size_t SteuerzeichenAt(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    // C0 controls other than TAB, LF and CR take one byte each. Bytes of 0x20 and above are
    // reported only in the EF BF BE / EF BF BF case below.
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r' ? 0 : 1;
    // U+FFFE and U+FFFF: EF BF BE, EF BF BF
    if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF) {
        const auto last = static_cast<unsigned char>(text[i + 2]);
        if (last == 0xBE || last == 0xBF) return 3;
    }
    return 0;
}

}  // namespace

std::string LfLineEnds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // A CR directly followed by LF becomes a single LF, so "a\r\nb" gives "a\nb". A lone CR
        // still becomes LF, so "a\r\rb" gives "a\n\nb".
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

std::string CrLfLineEnds(std::string_view text)
{
    // Reducing every line end to LF first keeps an existing CR LF from coming out as CR CR LF.
    const std::string lf = LfLineEnds(text);
    std::string out;
    out.reserve(lf.size() + lf.size() / 16);
    for (const char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::int32_t CountSteuerzeichen(std::string_view text)
{
    std::int32_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const std::size_t n = SteuerzeichenAt(text, i)) {
            ++count;
            // Skips the remaining bytes of a three-byte non-character, so U+FFFE counts as 1 and
            // not 3.
            i += n - 1;
        }
    return count;
}

std::string RemoveSteuerzeichen(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t n = SteuerzeichenAt(text, i)) {
            i += n - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace tavrik
