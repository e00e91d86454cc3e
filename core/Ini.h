#pragma once
// Reading one value of an INI file the way the simulator's own tools read its
// track-style files: section and key compared without regard to case, the
// first match wins, the value trimmed and one pair of surrounding quotes
// removed, at most 511 characters. A file that starts with a UTF-8 byte-order
// mark is UTF-8; any other is decoded as Windows-1252. Any failure (no file,
// no section, no key) gives an empty text.

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik {

std::string GetIniValue(std::string_view section, std::string_view key, const std::filesystem::path& file);

// The same over the bytes of a file already read.
std::string GetIniValueFromBytes(std::string_view section, std::string_view key, std::string_view bytes);

}  // namespace tavrik
