#pragma once
// Text encodings. Inside the program all text is UTF-8; layout files and the
// simulator's resource files may be ISO-8859-1 or Windows-1252.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

enum class TextEncoding { Utf8, Latin1, Windows1252 };

// Length of the UTF-8 sequence that starts with this byte (1 for anything
// that is not a valid lead byte, so callers always make progress).
std::size_t Utf8SequenceLength(unsigned char lead) noexcept;

// Byte offset of the first invalid UTF-8 sequence, or npos when the text is valid.
std::size_t FindInvalidUtf8(std::string_view text) noexcept;

// Number of characters (code points) in the first `bytes` bytes of valid UTF-8.
std::size_t CountUtf8Chars(std::string_view text, std::size_t bytes) noexcept;

// Decodes the code point at `pos` and advances `pos`; U+FFFD for a bad sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) noexcept;
void AppendUtf8(std::string& out, char32_t cp);

std::string Latin1ToUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
std::string DecodeToUtf8(std::string_view bytes, TextEncoding enc);

// The byte of a code point in a single-byte encoding, when it has one.
std::optional<unsigned char> EncodeSingleByte(char32_t cp, TextEncoding enc) noexcept;

// The encoding named in an XML declaration or a charset, compared without case.
std::optional<TextEncoding> EncodingFromName(std::string_view name) noexcept;

}  // namespace tavrik
