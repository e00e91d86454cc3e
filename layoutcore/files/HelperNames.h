#pragma once
// The names the program gives the helper files beside a layout, shared by
// the code that makes them and the recovery and clean-up that act on them,
// so that both always agree which names are the program's own:
//
//   <layout>.tavrik-dateien   the list of helper files (CHelperFileList)
//   <layout>.tavrik-ersetzen  the commit record (CCommitRecord)
//   <layout>.tavrik-sperre    the save lock (CSaveLock)
//   <target>.tavrik-neu, -neu2, …  a staged new file of `target`
//   <target>.tavrik-alt, -alt2, …  the backup of `target` during a commit
//   <bitmap>.001 … .999       a grown copy of a bitmap (never of the layout)
//   <file>.nicht-verwendet, 2, …   a record or list put aside as not ours
//
// The targets a save of a layout replaces are the layout file, the bitmaps
// its file names and the bitmaps a Save As under the layout's name makes
// (CLayoutFiles::BitmapNameFor). A name is a helper of a target only when it
// lies in the target's folder and is the target's own file name followed by
// one of the suffixes above (for a bitmap the name in any case: a grown copy
// is named as the layout writes the bitmap, the file found may differ).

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

// "<file>.<tag>"
std::filesystem::path HelperPath(const std::filesystem::path& file, std::string_view tag);

enum class HelperName { None, Staged, Backup, Copy };
// What `helper` is to `target` by its name (see above); `anyCase`: the
// target's name may differ in case (a bitmap).
HelperName HelperNameOf(const std::filesystem::path& helper, const std::filesystem::path& target, bool anyCase);

// The files a save of one layout replaces, as far as they can be known: the
// layout, the bitmaps of a Save As under its name and, read from the layout
// file only when first asked for, the bitmaps that file names.
class CLayoutTargets {
public:
    explicit CLayoutTargets(const std::filesystem::path& layout);

    bool IsLayout(const std::filesystem::path& file) const { return file.lexically_normal() == layout_; }
    // Whether `file` is the layout or one of its bitmaps.
    bool IsTarget(const std::filesystem::path& file);
    // Whether `file` is a bitmap the layout file names (never the layout).
    bool IsNamedBitmap(const std::filesystem::path& file);
    // Whether `helper` is a name the program gives a helper file of this
    // layout (list, lock and put-aside names excepted): its record, a staged
    // file or backup of one of its targets, a grown copy of a named bitmap.
    bool IsHelper(const std::filesystem::path& helper);

private:
    const std::vector<std::filesystem::path>& Named();

    std::filesystem::path layout_;
    std::vector<std::filesystem::path> saveAs_;
    std::optional<std::vector<std::filesystem::path>> named_;
};

// Refuses, before a save makes anything, a target whose helper names the
// list or the record could not hold or the folder could not take (longer
// than its file system allows): throws FileError naming the file, with the
// cause filename_too_long or invalid_argument.
void RequireHelperNamesFit(const std::filesystem::path& target, bool layout);

}  // namespace tavrik
