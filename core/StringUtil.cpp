/*
 * Text helpers that use ASCII rules only: just A to Z are folded. Bytes of 128 and above, such as
 * UTF-8 sequences, stay as they are and compare exactly.
 */
#include "core/StringUtil.h"

namespace tavrik {

std::string ToLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept
{
    // Texts of different lengths never match, so no folding is tried.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) noexcept
{
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to)
{
    // An empty pattern would match at every position without end.
    if (from.empty()) return;
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Skipping past the inserted text keeps it from being searched again, so replacing "a" by
        // "aa" ends.
        pos += to.size();
    }
}

}  // namespace tavrik
