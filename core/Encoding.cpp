/*
 * Converts between UTF-8 and the two single-byte encodings, and checks or walks UTF-8 text.
 * Decoding copies ASCII runs found by AsciiRunEnd whole and passes every other byte through a map
 * (the byte itself for Latin-1, the table for 0x80..0x9F in Windows-1252) into AppendUtf8.
 * EncodeSingleByte goes the other way for one code point. FindInvalidUtf8 checks strictly;
 * NextCodePoint only checks the shape of each sequence.
 */
#include "core/Encoding.h"

#include "core/StringUtil.h"

#include <array>
#include <cstring>

namespace tavrik {

namespace {
// Windows-1252 differs from ISO-8859-1 only in 0x80..0x9F. Undefined bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as
// the Windows conversion functions do, so that every byte decodes and encodes back.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

std::size_t Utf8SequenceLength(unsigned char lead) noexcept
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Continuation bytes and 0xF8..0xFF end up here; a length of 1 lets a caller step over them
    // one byte at a time.
    return 1;
}

namespace {
// The end of the run of ASCII bytes that starts at `i`, eight bytes at a time:
// layout files are nearly all ASCII.
std::size_t AsciiRunEnd(std::string_view s, std::size_t i) noexcept
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const std::size_t n = s.size();
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        // A byte of 0x80 or more sets its top bit, so a non-zero result means the word leaves
        // ASCII somewhere; the byte loop below finds where.
        if (word & kHighBits) break;
        i += 8;
    }
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}
}  // namespace

std::size_t FindInvalidUtf8(std::string_view s) noexcept
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            i = AsciiRunEnd(s, i);
            continue;
        }
        std::size_t len;
        char32_t cp;
        // Leads 0xC0 and 0xC1 fall through to rejection because they could only start an overlong
        // two-byte form; leads above 0xF4 would give values beyond U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is invalid at its lead byte.
        if (i + len > n) return i;
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. E0 80 80
        // gives 0, which is below 0x800 and so is refused as overlong.
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // overlong forms, surrogates and values beyond U+10FFFF
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return std::string_view::npos;
}

std::size_t CountUtf8Chars(std::string_view text, std::size_t bytes) noexcept
{
    if (bytes > text.size()) bytes = text.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

char32_t NextCodePoint(std::string_view s, std::size_t& pos) noexcept
{
    unsigned char c = static_cast<unsigned char>(s[pos]);
    std::size_t len = Utf8SequenceLength(c);
    // A byte that cannot lead a sequence, or a sequence cut off by the end, uses up one byte, so
    // decoding goes on at the very next byte.
    if (len == 1 || pos + len > s.size()) {
        ++pos;
        return c < 0x80 ? c : 0xFFFD;
    }
    char32_t cp = (len == 2) ? (c & 0x1F) : (len == 3) ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[pos + k]);
        // Only the lead is skipped, so the byte that broke the sequence is read again as the start
        // of the next one.
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // U+00E9 takes the second branch and gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {
// Copies runs of ASCII in one go; layout files are nearly all ASCII.
template <typename Map>
std::string SingleByteToUtf8(std::string_view bytes, Map map)
{
    std::string out;
    // Allows one extra byte per 32 input bytes. A high byte grows to two or three bytes, so text
    // with more of them reallocates.
    out.reserve(bytes.size() + bytes.size() / 32);
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::size_t run = AsciiRunEnd(bytes, i);
        out.append(bytes.data() + i, run - i);
        // Without this stop, the byte at `run` would be read past the end of the text.
        if (run == n) break;
        AppendUtf8(out, map(static_cast<unsigned char>(bytes[run])));
        i = run + 1;
    }
    return out;
}
}  // namespace

std::string Latin1ToUtf8(std::string_view bytes)
{
    return SingleByteToUtf8(bytes, [](unsigned char b) -> char32_t { return b; });
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    return SingleByteToUtf8(bytes, [](unsigned char b) -> char32_t {
        return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : b;
    });
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding enc)
{
    switch (enc) {
    case TextEncoding::Latin1: return Latin1ToUtf8(bytes);
    case TextEncoding::Windows1252: return Windows1252ToUtf8(bytes);
    case TextEncoding::Utf8: break;
    }
    // UTF-8 input is copied as it is, without validation.
    return std::string(bytes);
}

std::optional<unsigned char> EncodeSingleByte(char32_t cp, TextEncoding enc) noexcept
{
    if (enc == TextEncoding::Latin1) {
        if (cp <= 0xFF) return static_cast<unsigned char>(cp);
        return std::nullopt;
    }
    if (enc == TextEncoding::Windows1252) {
        // These bytes equal their code points. Only 0x80..0x9F need the table, which is searched
        // linearly; position i gives byte 0x80 + i.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
        for (std::size_t i = 0; i < kCp1252High.size(); ++i)
            if (kCp1252High[i] == cp) return static_cast<unsigned char>(0x80 + i);
        return std::nullopt;
    }
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    return std::nullopt;
}

std::optional<TextEncoding> EncodingFromName(std::string_view name) noexcept
{
    // Surrounding space and ASCII case are dropped first, so " UTF-8 " matches "utf-8".
    std::string n = ToLowerAscii(Trim(name));
    if (n == "utf-8" || n == "utf8") return TextEncoding::Utf8;
    if (n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "latin-1" ||
        n == "iso_8859-1" || n == "l1" || n == "cp819" || n == "iso-ir-100")
        return TextEncoding::Latin1;
    if (n == "windows-1252" || n == "cp1252" || n == "x-cp1252") return TextEncoding::Windows1252;
    return std::nullopt;
}

}  // namespace tavrik
