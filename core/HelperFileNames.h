#pragma once
// The names the program gives the files it makes beside a user's file (a
// layout, a bitmap, a group file): one place for every writer, and for the
// recovery and clean-up that read them back. Which helper belongs to which
// target: docs/architecture.md ("Saving a layout"). A put-aside file, not
// ours, is "<file>.nicht-verwendet" … .

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik {

inline constexpr std::string_view kListTag = "tavrik-dateien";
inline constexpr std::string_view kRecordTag = "tavrik-ersetzen";
inline constexpr std::string_view kLockTag = "tavrik-sperre";
inline constexpr std::string_view kStagedTag = "tavrik-neu";
inline constexpr std::string_view kBackupTag = "tavrik-alt";
inline constexpr std::string_view kAsideTag = "nicht-verwendet";
// the highest number a sibling name takes ("….tavrik-neu9999")
inline constexpr int kLastSiblingNumber = 9999;
// grown copies of a bitmap ".001" … ".999"
inline constexpr int kLastCopyNumber = 999;

// "<file>.<tag>"
inline std::filesystem::path HelperPath(std::filesystem::path file, std::string_view tag)
{
    return file += "." + std::string(tag);
}

// The n-th candidate (1 to kLastSiblingNumber) for a file of ours beside
// `file`: "<file>.<tag>", then "<file>.<tag>2" …
inline std::filesystem::path SiblingPath(const std::filesystem::path& file, std::string_view tag, int n)
{
    return HelperPath(file, n > 1 ? std::string(tag) + std::to_string(n) : std::string(tag));
}

}  // namespace tavrik
