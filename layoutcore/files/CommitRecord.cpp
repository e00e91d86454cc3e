#include "layoutcore/files/CommitRecord.h"

#include "core/FormatMsg.h"

#include <cerrno>
#include <charconv>
#include <fstream>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "Tavrik-Ersetzen 1";
constexpr std::string_view kEnd = "Ende";

// A name on one line: the line breaks and the escape character itself as
// "%" and two hex digits.
std::string Escape(const fs::path& p)
{
    const std::u8string u = p.generic_u8string();
    std::string out;
    for (const char8_t c8 : u) {
        const char c = static_cast<char>(c8);
        if (c == '%' || c == '\n' || c == '\r') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<fs::path> Unescape(std::string_view s)
{
    std::u8string u;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            u += static_cast<char8_t>(s[i]);
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= s.size()) return std::nullopt;
        const auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16);
        if (r.ec != std::errc{} || r.ptr != s.data() + i + 3) return std::nullopt;
        u += static_cast<char8_t>(value);
        i += 2;
    }
    return fs::path(u);
}

std::string Relative(const fs::path& p, const fs::path& folder)
{
    const fs::path rel = p.lexically_relative(folder);
    return Escape(rel.empty() ? p : rel);
}

}  // namespace

fs::path CCommitRecord::PathFor(const fs::path& layout)
{
    fs::path p = layout;
    p += ".tavrik-ersetzen";
    return p;
}

void CCommitRecord::Write(FileOps& ops, const fs::path& file, const std::vector<Entry>& entries)
{
    const fs::path folder = file.parent_path();
    std::string text(kHead);
    text += '\n';
    for (const Entry& e : entries) {
        text += "Ziel=" + Relative(e.target, folder) + '\n';
        text += "Neu=" + Relative(e.staged, folder) + '\n';
        text += "Alt=" + (e.backup.empty() ? std::string() : Relative(e.backup, folder)) + '\n';
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, e.bytes);
        text += "Bytes=" + std::string(digits, r.ptr) + '\n';
    }
    text += kEnd;
    text += '\n';
    {
        errno = 0;
        std::unique_ptr<std::ostream> out = ops.Create(file);
        if (!out || !*out)
            throw FileError({errno ? errno : EIO, std::generic_category()},
                            FormatMsg("Die Datei %1 kann nicht angelegt werden.", {file.string()}));
        out->write(text.data(), static_cast<std::streamsize>(text.size()));
        out->flush();
        if (!*out)
            throw FileError({errno ? errno : EIO, std::generic_category()},
                            FormatMsg("Die Datei %1 kann nicht geschrieben werden.", {file.string()}));
    }
    if (std::error_code ec = ops.Sync(file))
        throw FileError(ec, FormatMsg("Die Datei %1 kann nicht geschrieben werden (%2).", {file.string(), ec.message()}));
}

std::optional<std::vector<CCommitRecord::Entry>> CCommitRecord::Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const fs::path folder = file.parent_path();
    std::string line;
    if (!std::getline(in, line) || line != kHead) return std::nullopt;
    std::vector<Entry> entries;
    auto field = [&](std::string_view key) -> std::optional<std::string> {
        if (!std::getline(in, line) || line.rfind(key, 0) != 0) return std::nullopt;
        return line.substr(key.size());
    };
    while (std::getline(in, line)) {
        if (line == kEnd) return entries;
        if (line.rfind("Ziel=", 0) != 0) return std::nullopt;
        Entry e;
        const auto target = Unescape(std::string_view(line).substr(5));
        const auto staged = field("Neu=");
        const auto backup = field("Alt=");
        if (!target || !staged || !backup) return std::nullopt;
        const auto stagedPath = Unescape(*staged);
        const auto backupPath = Unescape(*backup);
        const auto bytes = field("Bytes=");
        if (!stagedPath || !backupPath || !bytes || target->empty() || stagedPath->empty()) return std::nullopt;
        const auto r = std::from_chars(bytes->data(), bytes->data() + bytes->size(), e.bytes);
        if (r.ec != std::errc{} || r.ptr != bytes->data() + bytes->size()) return std::nullopt;
        e.target = folder / *target;
        e.staged = folder / *stagedPath;
        if (!backupPath->empty()) e.backup = folder / *backupPath;
        entries.push_back(std::move(e));
    }
    return std::nullopt;  // cut off before its end
}

}  // namespace tavrik
