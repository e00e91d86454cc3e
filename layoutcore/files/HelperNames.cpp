#include "layoutcore/files/HelperNames.h"

#include "core/Files.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/StringUtil.h"
#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/NamesInFolder.h"
#include "layoutcore/files/StoredNames.h"
#include "model/XmlIO.h"

#include <algorithm>
#include <string>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

bool AllDigits(std::string_view s) { return std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; }); }

// The bitmap names the layout file's landscape element gives, read by the
// opening's reader (every attribute of a bitmap kind, so that a kind added
// to kBitmapKinds is read as well); none when the file cannot be read.
std::vector<std::string> StoredBitmapNames(const fs::path& layout)
{
    std::string bytes;
    std::error_code ec;
    if (!ReadFileBytes(layout, bytes, ec)) return {};
    const std::optional<XmlAttributeMap> attributes = ReadElementAttributes(std::move(bytes), "Schandlaft");
    std::vector<std::string> names;
    if (!attributes) return names;
    for (BitmapKind kind : kBitmapKinds)
        if (const auto it = attributes->find(BitmapKindText(kind)); it != attributes->end()) names.push_back(it->second);
    return names;
}

// What `helper` is to `target` by its name alone; `anyCase` for a bitmap.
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

}  // namespace

CLayoutTargets::CLayoutTargets(const fs::path& layout, const std::vector<fs::path>& known)
    : layout_(layout.lexically_normal())
{
    for (const fs::path& bitmap : known) known_.push_back(bitmap.lexically_normal());
    const fs::path folder = layout_.parent_path();
    for (BitmapKind kind : kBitmapKinds)
        saveAs_.push_back(StoredNamePath(folder, BitmapNameFor(layout_.filename().string(), kind)).lexically_normal());
}

const std::vector<fs::path>& CLayoutTargets::Named()
{
    if (!named_) {
        named_.emplace();
        for (const std::string& name : StoredBitmapNames(layout_))
            if (!name.empty() && IsNameInsideLayoutFolder(name))
                named_->push_back(StoredNamePath(layout_.parent_path(), name).lexically_normal());
    }
    return *named_;
}

bool CLayoutTargets::IsNamedBitmap(const fs::path& file)
{
    const fs::path f = file.lexically_normal();
    if (f == layout_) return false;
    // the file is read only for a bitmap the window does not know
    return std::ranges::count(known_, f) > 0 || std::ranges::count(Named(), f) > 0;
}

bool CLayoutTargets::IsTarget(const fs::path& file)
{
    const fs::path f = file.lexically_normal();
    return f == layout_ || std::ranges::count(saveAs_, f) > 0 || IsNamedBitmap(f);
}

HelperName CLayoutTargets::HelperOf(const fs::path& helper, const fs::path& target)
{
    const HelperName name = HelperNameOf(helper, target, target.lexically_normal() != layout_);
    return name == HelperName::Copy && !IsNamedBitmap(target) ? HelperName::None : name;
}

bool CLayoutTargets::IsHelper(const fs::path& helper)
{
    if (helper.lexically_normal() == HelperPath(layout_, kRecordTag)) return true;
    auto of = [&](const fs::path& target) { return HelperOf(helper, target) != HelperName::None; };
    // the file is read only for a helper of a bitmap the window does not know
    return of(layout_) || std::ranges::any_of(known_, of) || std::ranges::any_of(saveAs_, of) ||
           std::ranges::any_of(Named(), of);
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
    throw Refusal(ec == std::errc::filename_too_long
                      ? FormatMsg("Der Name der Datei %1 ist zu lang: die Hilfsdateien, die das Speichern neben ihr "
                                  "anlegt, hätten längere Namen, als der Ordner zulässt.%n%2",
                                  {target.string(), KeepChangesWayOut()})
                      : FormatMsg("Der Name der Datei %1 kann nicht in der Liste der Hilfsdateien festgehalten "
                                  "werden.%n%2",
                                  {target.string(), KeepChangesWayOut()}),
                  ec);
}

}  // namespace tavrik
