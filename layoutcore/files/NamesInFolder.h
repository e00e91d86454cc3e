#pragma once
// The names by which the helper files of a save (the commit record, the list
// of helper files) refer to files: relative to the layout's folder, one line
// each. A name read back from such a file is used only when it plainly stays
// inside the folder: "/"-separated parts, none empty, ".", ".." or holding a
// backslash, a colon (a drive, a stream) or a control character (NUL, also
// written as "%00"), not absolute, and every folder on the way a real folder,
// not a link. A file of that folder handed around in an archive can so never
// make the program touch a file elsewhere.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// `file` relative to `folder`, with "%", line breaks and control characters
// as "%" and two hex digits; "" when `file` does not lie below `folder`.
std::string StoreNameInFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

// The path a stored name leads to; nothing when it does not plainly stay
// inside `folder` (see above). The last part may be anything, also a link:
// the caller looks at it without following it.
std::optional<std::filesystem::path> PathInFolder(std::string_view stored, const std::filesystem::path& folder);

// The layout file a window works on: the file the path names, or, when the
// path is a link, the file the link names (the user opened it so). Its
// helper files, lock and record lie beside that file.
std::filesystem::path ResolvedLayoutPath(const std::filesystem::path& layout);

}  // namespace tavrik
