#include "layoutcore/files/HelperNames.h"

#include "core/Encoding.h"
#include "core/FormatMsg.h"
#include "core/StringUtil.h"
#include "layoutcore/files/Bitmap.h"
#include "layoutcore/files/LayoutFiles.h"
#include "layoutcore/files/NamesInFolder.h"
#include "model/XmlIO.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

bool AllDigits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The bitmap names the layout file's landscape element gives, read up to
// that element and decoded as the reader decodes the file (character and
// entity references replaced); nothing when it cannot be read.
std::optional<std::array<std::string, 4>> StoredBitmapNames(const fs::path& layout)
{
    constexpr std::string_view kElement = "<Schandlaft";
    std::ifstream in(layout, std::ios::binary);
    std::string head;
    std::array<char, 1 << 16> chunk;
    std::size_t at = std::string::npos, end = std::string::npos;
    // the element stands near the top; a file without one is not read whole
    constexpr std::size_t kMaxHead = 64 << 20;
    while (end == std::string::npos && head.size() < kMaxHead && in.read(chunk.data(), chunk.size()).gcount() > 0) {
        const std::size_t from = head.size() > kElement.size() ? head.size() - kElement.size() : 0;
        head.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (at == std::string::npos) at = head.find(kElement, from);
        if (at != std::string::npos) end = head.find('>', at);
    }
    if (end == std::string::npos) return std::nullopt;
    head.resize(end + 1);
    TextEncoding encoding;
    bool bom = false;
    if (DecodeLayoutBytes(head, encoding, bom)) return std::nullopt;
    at = head.find(kElement) + kElement.size();
    std::string_view attrs = std::string_view(head).substr(at, head.size() - at - 1);
    std::array<std::string, 4> names;
    for (std::size_t eq, open, close; (eq = attrs.find('=')) != std::string_view::npos &&
                                      (open = attrs.find_first_of("\"'", eq)) != std::string_view::npos &&
                                      (close = attrs.find(attrs[open], open + 1)) != std::string_view::npos;
         attrs.remove_prefix(close + 1)) {
        std::string value;
        for (std::string_view v = attrs.substr(open + 1, close - open - 1); !v.empty();) {
            const std::size_t semi = v[0] == '&' ? v.find(';') : std::string_view::npos;
            if (semi == std::string_view::npos) {
                value += v[0];
                v.remove_prefix(1);
                continue;
            }
            const std::string_view ref = v.substr(1, semi - 1);
            std::uint32_t cp = 0;
            if (ref.size() > 1 && ref[0] == '#') {
                const bool hex = ref[1] == 'x';
                std::from_chars(ref.data() + 1 + hex, ref.data() + ref.size(), cp, hex ? 16 : 10);
                AppendUtf8(value, static_cast<char32_t>(cp));
            } else {
                value += ref == "lt" ? '<' : ref == "gt" ? '>' : ref == "quot" ? '"' : ref == "apos" ? '\'' : '&';
            }
            v.remove_prefix(semi + 1);
        }
        for (BitmapKind kind : kBitmapKinds)
            if (Trim(attrs.substr(0, eq)) == BitmapKindText(kind)) names[Index(kind)] = value;
    }
    return names;
}

}  // namespace

fs::path HelperPath(const fs::path& file, std::string_view tag)
{
    fs::path p = file;
    p += ".";
    p += std::string(tag);
    return p;
}

HelperName HelperNameOf(const fs::path& helper, const fs::path& target, bool anyCase)
{
    if (helper.lexically_normal().parent_path() != target.lexically_normal().parent_path()) return HelperName::None;
    const std::string name = helper.filename().string(), base = target.filename().string();
    if (base.empty() || name.size() <= base.size() + 1 || name[base.size()] != '.') return HelperName::None;
    const std::string_view own = std::string_view(name).substr(0, base.size());
    if (anyCase ? !EqualsNoCase(own, base) : own != base) return HelperName::None;
    const std::string_view suffix = std::string_view(name).substr(base.size() + 1);
    auto tagged = [&](std::string_view tag) { return suffix.starts_with(tag) && AllDigits(suffix.substr(tag.size())); };
    if (tagged(kStagedTag)) return HelperName::Staged;
    if (tagged(kBackupTag)) return HelperName::Backup;
    if (suffix.size() == 3 && AllDigits(suffix)) return HelperName::Copy;
    return HelperName::None;
}

CLayoutTargets::CLayoutTargets(const fs::path& layout, const std::vector<fs::path>& known)
    : layout_(layout.lexically_normal())
{
    for (const fs::path& bitmap : known) known_.push_back(bitmap.lexically_normal());
    const fs::path folder = layout_.parent_path();
    for (const char kind : {'F', 'H', 'T', 'B'})
        saveAs_.push_back(
            CBitmap::PathIn(folder, CLayoutFiles::BitmapNameFor(layout_.filename().string(), kind)).lexically_normal());
}

const std::vector<fs::path>& CLayoutTargets::Named()
{
    if (!named_) {
        named_.emplace();
        if (const auto names = StoredBitmapNames(layout_))
            for (const std::string& name : *names)
                if (!name.empty() && IsNameInsideLayoutFolder(name))
                    named_->push_back(CBitmap::PathIn(layout_.parent_path(), name).lexically_normal());
    }
    return *named_;
}

bool CLayoutTargets::IsNamedBitmap(const fs::path& file)
{
    const fs::path f = file.lexically_normal();
    if (f == layout_) return false;
    // the file is read only for a bitmap the window does not know
    return std::find(known_.begin(), known_.end(), f) != known_.end() ||
           std::find(Named().begin(), Named().end(), f) != Named().end();
}

bool CLayoutTargets::IsTarget(const fs::path& file)
{
    const fs::path f = file.lexically_normal();
    return f == layout_ || std::find(saveAs_.begin(), saveAs_.end(), f) != saveAs_.end() || IsNamedBitmap(f);
}

bool CLayoutTargets::IsHelper(const fs::path& helper)
{
    if (helper.lexically_normal() == HelperPath(layout_, kRecordTag)) return true;
    auto stagedOrBackup = [](HelperName n) { return n == HelperName::Staged || n == HelperName::Backup; };
    if (stagedOrBackup(HelperNameOf(helper, layout_, false))) return true;
    for (const fs::path& bitmap : saveAs_)
        if (bitmap != layout_ && stagedOrBackup(HelperNameOf(helper, bitmap, true))) return true;
    auto copyOf = [&](const std::vector<fs::path>& bitmaps) {
        return std::any_of(bitmaps.begin(), bitmaps.end(), [&](const fs::path& bitmap) {
            return bitmap != layout_ && HelperNameOf(helper, bitmap, true) != HelperName::None;
        });
    };
    // the file is read only for a helper of a bitmap the window does not know
    if (copyOf(known_) || copyOf(Named())) return true;
    return false;
}

void RequireHelperNamesFit(const fs::path& target, bool layout)
{
    // the longest name a save (and the recovery before it) may give a helper
    // file of this target
    const std::string number = std::to_string(kLastSiblingNumber);
    const fs::path longest = layout ? HelperPath(HelperPath(target, kRecordTag), std::string(kAsideTag) + number)
                                    : HelperPath(target, std::string(kStagedTag) + number);
    std::error_code ec;
    StoreNameInFolder(longest, FolderOf(target), ec);
    if (!ec) return;
    throw FileError(ec, ec == std::errc::filename_too_long
                            ? FormatMsg("Der Name der Datei %1 ist zu lang: die Hilfsdateien, die das Speichern "
                                        "neben ihr anlegt, hätten längere Namen, als der Ordner zulässt.",
                                        {target.string()})
                            : FormatMsg("Der Name der Datei %1 kann nicht in der Liste der Hilfsdateien "
                                        "festgehalten werden.",
                                        {target.string()}));
}

}  // namespace tavrik
