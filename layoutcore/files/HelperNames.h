#pragma once
// The names the program gives the helper files beside a layout, shared by
// the code that makes them and the recovery and clean-up that act on them:
// "<layout>.tavrik-dateien" (the list), ".tavrik-ersetzen" (the record),
// ".tavrik-sperre" (the lock); "<target>.tavrik-neu", "-neu2" … (staged),
// "<target>.tavrik-alt" … (backup); "<bitmap>.001" … ".999" (a grown copy,
// never of the layout); "<file>.nicht-verwendet" … (put aside, not ours).
// The targets of a save are the layout, the bitmaps its file names and those
// a Save As under its name makes (CLayoutFiles::BitmapNameFor); a helper
// lies in its target's folder under the target's name (a bitmap's in any
// case: a copy is named as the layout writes it) and one of the suffixes.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrik {

inline constexpr std::string_view kListTag = "tavrik-dateien";
inline constexpr std::string_view kRecordTag = "tavrik-ersetzen";
inline constexpr std::string_view kLockTag = "tavrik-sperre";
inline constexpr std::string_view kStagedTag = "tavrik-neu";
inline constexpr std::string_view kBackupTag = "tavrik-alt";
inline constexpr std::string_view kAsideTag = "nicht-verwendet";
// the highest number MakeSibling gives a name ("….tavrik-neu9999")
inline constexpr int kLastSiblingNumber = 9999;
// grown copies ".001" … ".999"
inline constexpr int kLastCopyNumber = 999;

std::filesystem::path HelperPath(const std::filesystem::path& file, std::string_view tag);

enum class HelperName { None, Staged, Backup, Copy };
// What `helper` is to `target` by its name; `anyCase` for a bitmap.
HelperName HelperNameOf(const std::filesystem::path& helper, const std::filesystem::path& target, bool anyCase);

// The targets of a save of one layout; the bitmaps its file names are read
// from it (up to its landscape element) only when first asked for.
class CLayoutTargets {
public:
    // `known`: bitmaps the window's layout names, besides those of the file
    explicit CLayoutTargets(const std::filesystem::path& layout, const std::vector<std::filesystem::path>& known = {});

    bool IsLayout(const std::filesystem::path& file) const { return file.lexically_normal() == layout_; }
    bool IsTarget(const std::filesystem::path& file);
    // a bitmap the layout file names (never the layout)
    bool IsNamedBitmap(const std::filesystem::path& file);
    // its record, a staged file or backup of a target, a grown copy of a
    // named bitmap (the list, lock and put-aside names are no such helpers)
    bool IsHelper(const std::filesystem::path& helper);

private:
    const std::vector<std::filesystem::path>& Named();

    std::filesystem::path layout_;
    std::vector<std::filesystem::path> saveAs_;
    std::vector<std::filesystem::path> known_;
    std::optional<std::vector<std::filesystem::path>> named_;
};

// Refuses, before a save makes anything, a target whose helper names the
// list or the record could not hold or the folder could not take (longer
// than its file system allows): throws FileError naming the file, with the
// cause filename_too_long or invalid_argument.
void RequireHelperNamesFit(const std::filesystem::path& target, bool layout);

}  // namespace tavrik
