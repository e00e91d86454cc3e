#include "layoutcore/files/NamesInFolder.h"

#include "core/OwnFile.h"

#include <charconv>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tavrik {

namespace fs = std::filesystem;

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The longest file name the folder's file system takes.
std::size_t NameMax([[maybe_unused]] const fs::path& folder)
{
#ifndef _WIN32
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (max > 0) return static_cast<std::size_t>(max);
#endif
    return 255;
}

// The one rule for a part of a stored name, written down or read back.
std::error_code CheckPart(std::string_view part, std::size_t nameMax)
{
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
        return std::make_error_code(std::errc::invalid_argument);
#ifdef _WIN32
    for (const char c : part)
        if (c == '\\' || c == ':' || IsControl(static_cast<unsigned char>(c)))
            return std::make_error_code(std::errc::invalid_argument);
#endif
    if (part.size() > nameMax) return std::make_error_code(std::errc::filename_too_long);
    return {};
}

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

std::string StoreNameInFolder(const fs::path& file, const fs::path& folder, std::error_code& ec)
{
    ec.clear();
    const fs::path rel = file.lexically_relative(folder);
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") {
        ec = std::make_error_code(std::errc::invalid_argument);
        return {};
    }
    const std::size_t nameMax = NameMax(folder);
    std::string out;
    for (const fs::path& part : rel) {
        const std::string text = part.string();
        if ((ec = CheckPart(text, nameMax))) return {};
        if (!out.empty()) out += '/';
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '%' || IsControl(c)) {
                static constexpr char kHex[] = "0123456789ABCDEF";
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

std::optional<fs::path> PathInFolder(std::string_view stored, const fs::path& folder)
{
    const std::optional<std::string> name = Unescape(stored);
    if (!name || name->empty()) return std::nullopt;
    const std::size_t nameMax = NameMax(folder);
    fs::path p = folder;
    // split at "/" by hand: the fuzzer's clang does not take the standard
    // library's split view of this compiler
    for (std::string_view rest = *name;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view text = rest.substr(0, slash);
        if (CheckPart(text, nameMax)) return std::nullopt;
        p /= fs::path(text);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return ReachedWithoutLinks(folder, p) ? std::optional(p) : std::nullopt;
}

fs::path FolderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

fs::path ResolvedLayoutPath(const fs::path& layout)
{
    // Every link on the way, the folders' too, is resolved once: a folder
    // link pointed elsewhere while the window is open must not move where
    // its save writes and its helper files go.
    std::error_code ec;
    fs::path resolved = fs::canonical(layout, ec);
    return ec ? layout : resolved;
}

}  // namespace tavrik
