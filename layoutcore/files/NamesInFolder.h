#pragma once
// The names by which the helper files of a save (the commit record, the list
// of helper files) refer to files: relative to the layout's folder, one line
// each. One rule decides which names may be written down, and the same rule
// accepts them when read back (docs/architecture.md, "Saving a layout", says
// which): a file of that folder handed around in an archive can so never
// make the program touch a file elsewhere, and whatever the program writes
// down it reads back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavrik {

// `file` relative to `folder` as written down (see above); "" with `ec` set
// when it cannot be: invalid_argument (not below `folder`, a part the rule
// refuses), filename_too_long (a part too long for the folder).
std::string StoreNameInFolder(const std::filesystem::path& file, const std::filesystem::path& folder,
                              std::error_code& ec);

// The path a stored name leads to; nothing when it does not plainly stay
// inside `folder` (see above). The last part may be anything, also a link:
// the caller looks at it without following it.
std::optional<std::filesystem::path> PathInFolder(std::string_view stored, const std::filesystem::path& folder);

// The folder `file` lies in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);

// The layout file a window works on: the file the path names, every link on
// the way resolved (a link to the file, a link to a folder it lies in), as
// an absolute path; the path as given when it leads to no file. Its helper
// files, lock and record lie beside that file.
std::filesystem::path ResolvedLayoutPath(const std::filesystem::path& layout);

}  // namespace tavrik
