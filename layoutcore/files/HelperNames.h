#pragma once
// Which helper file (core/HelperFileNames.h) belongs to which target of a
// layout's save, shared by the code that makes them and the recovery and
// clean-up that act on them: docs/architecture.md ("Saving a layout").

#include "core/HelperFileNames.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrik {

enum class HelperName { None, Staged, Backup, Copy };

// The targets of a save of one layout: the layout, the bitmaps its file
// names, read from it (by the opening's reader) only when first asked
// for, and those a Save As under its name makes (CLayoutFiles::BitmapNameFor).
class CLayoutTargets {
public:
    // `known`: bitmaps the window's layout names, besides those of the file
    explicit CLayoutTargets(const std::filesystem::path& layout, const std::vector<std::filesystem::path>& known = {});

    bool IsTarget(const std::filesystem::path& file);
    // What `helper` is to `target` by its name: its staged file or backup
    // (in its folder; a bitmap's name in any case, as a copy is named as the
    // layout writes it), a grown copy only of a bitmap the layout names.
    HelperName HelperOf(const std::filesystem::path& helper, const std::filesystem::path& target);
    // its record or a helper of one of its targets (the list, lock and
    // put-aside names are no such helpers)
    bool IsHelper(const std::filesystem::path& helper);

private:
    // a bitmap the layout names (never the layout)
    bool IsNamedBitmap(const std::filesystem::path& file);
    const std::vector<std::filesystem::path>& Named();

    std::filesystem::path layout_;
    std::vector<std::filesystem::path> saveAs_;
    std::vector<std::filesystem::path> known_;
    std::optional<std::vector<std::filesystem::path>> named_;
};

// Refuses, before a save makes anything, a target whose helper names the
// list or the record could not hold or the folder could not take (longer
// than its file system allows): throws a Refusal naming the file, with the
// cause filename_too_long or invalid_argument.
void RequireHelperNamesFit(const std::filesystem::path& target, bool layout);

}  // namespace tavrik
