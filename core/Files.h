#pragma once
// Files and paths. Two vocabularies are kept apart:
//  - paths of this machine (std::filesystem::path), found whatever the case of
//    their names, because resource folders copied from Windows differ in case
//    ("GLEISE" vs "Gleise", ".DEF");
//  - names stored in layout files, with backslashes ("\Anlage1H.bmp"), which are
//    written back exactly as read and only turned into a path to open a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

namespace fs = std::filesystem;

// Case folding for name comparisons: ASCII and the Latin-1 letters.
std::string FoldCase(std::string_view utf8);
bool EqualsFolded(std::string_view a, std::string_view b);

// `*` and `?` as in a directory listing, compared without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The existing path that equals `p` when every component is compared without
// regard to case; the exact name wins over a differently cased one.
std::optional<fs::path> ResolveNoCase(const fs::path& p);

// An ordinary, visible file (wildcards allowed in the last component).
bool FileExists(const fs::path& p);
// A folder, or a file of that name (wildcards allowed in the last component).
bool DirExists(const fs::path& p);

// Entries of a folder whose names match `pattern`, sorted by name without
// regard to case. Folders are left out unless `withFolders`.
std::vector<fs::path> ListDirectory(const fs::path& folder, std::string_view pattern, bool withFolders = false);


// A stored name ("\Anlage1H.bmp", "Sub\x.bmp") below `folder`, resolved
// without regard to case where it exists; else the name joined as it stands.
fs::path JoinStoredName(const fs::path& folder, std::string_view storedName);

// Text helpers on stored names (backslash vocabulary).
// dirPart: before the last backslash; filePart: the rest WITH the backslash.
// Without a backslash dirPart is empty and filePart the whole text.
void SplitPath(std::string_view path, std::string& dirPart, std::string& filePart);
// The text before the last "." (the search does not stop at backslashes).
std::string StripExtension(std::string_view path);
bool StrArrayContains(const std::vector<std::string>& list, std::string_view s);

// A file's whole content; false when it cannot be read, with `ec` telling
// why: no_such_file_or_directory, is_a_directory, permission_denied (the file
// is there but cannot be opened) or io_error.
bool ReadFileBytes(const fs::path& p, std::string& out, std::error_code& ec);
// The German sentence for a failure of ReadFileBytes.
std::string FileReadProblem(const fs::path& p, const std::error_code& ec);

}  // namespace tavrik
