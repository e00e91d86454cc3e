#include "layoutcore/files/NamesInFolder.h"

#include "core/OwnFile.h"

#include <charconv>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::optional<std::string> Unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= s.size()) return std::nullopt;
        const auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16);
        if (r.ec != std::errc{} || r.ptr != s.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

}  // namespace

std::string StoreNameInFolder(const fs::path& file, const fs::path& folder)
{
    const fs::path rel = file.lexically_relative(folder);
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return {};
    const std::u8string u = rel.generic_u8string();
    std::string out;
    for (const char8_t c8 : u) {
        const auto c = static_cast<unsigned char>(c8);
        if (c == '%' || IsControl(c)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<fs::path> PathInFolder(std::string_view stored, const fs::path& folder)
{
    const std::optional<std::string> name = Unescape(stored);
    if (!name || name->empty() || name->front() == '/') return std::nullopt;
    fs::path p = folder;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name->find('/', start);
        const std::string_view part = std::string_view(*name).substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        for (const char c : part)
            if (c == '\\' || c == ':' || IsControl(static_cast<unsigned char>(c))) return std::nullopt;
        p /= fs::path(std::u8string(reinterpret_cast<const char8_t*>(part.data()), part.size()));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (!ReachedWithoutLinks(folder, p)) return std::nullopt;
    return p;
}

fs::path ResolvedLayoutPath(const fs::path& layout)
{
    std::error_code ec;
    if (fs::is_symlink(layout, ec)) {
        fs::path resolved = fs::canonical(layout, ec);
        if (!ec) return resolved;
    }
    return layout;
}

}  // namespace tavrik
