#pragma once
// Small text helpers used across the program (ASCII case rules only: names in
// layout and resource files are compared as the Windows functions compare them).

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

std::string ToLowerAscii(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;
std::string_view Trim(std::string_view s) noexcept;  // blanks, tabs, CR, LF
void ReplaceAll(std::string& s, std::string_view from, std::string_view to);

// Hash and equality for std::unordered_map keyed by std::string with
// heterogeneous look-up by std::string_view.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace tavrik
