/*
 * Finds files and folders on a case-sensitive file system by comparing names after folding ASCII
 * and Latin-1 capitals, and reads whole files with a classified error. FoldCase feeds
 * WildcardMatch and ResolveNoCase. ResolveNoCase walks a path component by component and underlies
 * FileExists, DirExists, ListDirectory and JoinStoredName. Directory calls use the error_code
 * overloads, so failures show as nullopt, false or a short list. ReadFileBytes reports why a read
 * failed, and FileReadProblem turns that code into the user's German sentence.
 */
#include "core/Files.h"

#include "core/Encoding.h"
#include "core/FormatMsg.h"

#include <algorithm>
#include <fstream>

namespace tavrik {

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = NextCodePoint(utf8, pos);
        // A–Z and the Latin-1 capitals U+00C0 to U+00DE, except the multiplication sign U+00D7,
        // move 32 code points up to their small forms, e.g. U+00C4 to U+00E4; U+00DF and all other
        // code points stay as they are.
        if (cp >= 'A' && cp <= 'Z') cp += 32;
        else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 32;
        AppendUtf8(out, cp);
    }
    return out;
}

bool EqualsFolded(std::string_view a, std::string_view b) { return FoldCase(a) == FoldCase(b); }

namespace {
// Expects text that is already folded. A literal compares single bytes, and '?' skips a whole
// UTF-8 sequence by its lead byte. On a mismatch after a '*', the star swallows one more byte and
// matching restarts just after it. For example, "*.bmp" against "a.bmp" first fails on '.' against
// 'a', then retries from name index 1 and succeeds.
bool WildcardMatchFolded(std::string_view p, std::string_view n)
{
    // iterative matcher with back-tracking to the last star
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
            if (p[pi] == '?') {
                // one whole character
                ni += Utf8SequenceLength(static_cast<unsigned char>(n[ni]));
                ++pi;
                continue;
            }
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool IsHidden(const fs::path& p)
{
    std::string name = p.filename().string();
    // "." and ".." are excluded because they name the folder itself and its parent, not hidden
    // entries.
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}
}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // "*.*" takes names without a dot too, as a directory listing does
    if (pattern == "*" || pattern == "*.*") return true;
    // Both sides are folded, so "*.BMP" matches "Bild.bmp".
    return WildcardMatchFolded(FoldCase(pattern), FoldCase(name));
}

std::optional<fs::path> ResolveNoCase(const fs::path& p)
{
    std::error_code ec;
    if (p.empty()) return std::nullopt;
    // An exact hit returns p unchanged, without any directory scan.
    if (fs::exists(p, ec)) return p;
    // current is where each component is looked up, starting at "." for a relative path; result
    // collects the names found, without that "." prefix.
    fs::path current = p.has_root_path() ? p.root_path() : fs::path(".");
    fs::path result = p.has_root_path() ? p.root_path() : fs::path();
    for (const fs::path& part : p.relative_path()) {
        std::string name = part.string();
        if (name.empty() || name == ".") continue;
        fs::path exact = current / part;
        // ".." and components that exist as written are kept as they stand.
        if (name == ".." || fs::exists(exact, ec)) {
            current = exact;
            result /= part;
            continue;
        }
        std::optional<fs::path> found;
        std::string folded = FoldCase(name);
        // Scans current for names that are equal after folding. With both "GLEISE" and "Gleise"
        // present, byte order picks "GLEISE". A scan error just ends the scan.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            if (FoldCase(entry) == folded) {
                // of several candidates take the first in name order, for a stable answer
                if (!found || entry < found->string()) found = fs::path(entry);
            }
        }
        // One component without a match makes the whole path unresolvable.
        if (!found) return std::nullopt;
        current /= *found;
        result /= *found;
    }
    // A path made only of "." components leaves result empty, which counts as not found.
    return result.empty() ? std::nullopt : std::optional<fs::path>(result);
}

namespace {
// Without a wildcard in the last component, the resolved path itself is tested. With one, the
// resolved parent folder (or "." when there is none) is scanned, and the first entry that matches
// and passes pred decides. Wildcards in the folder part are taken literally.
template <typename Pred>
bool AnyEntry(const fs::path& p, Pred pred)
{
    std::error_code ec;
    std::string last = p.filename().string();
    if (!HasWildcard(last)) {
        auto r = ResolveNoCase(p);
        if (!r) return false;
        fs::directory_entry e(*r, ec);
        return !ec && pred(e);
    }
    auto folder = ResolveNoCase(p.parent_path().empty() ? fs::path(".") : p.parent_path());
    if (!folder) return false;
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec))
        if (WildcardMatch(last, it->path().filename().string()) && pred(*it)) return true;
    return false;
}
}  // namespace

bool FileExists(const fs::path& p)
{
    return AnyEntry(p, [](const fs::directory_entry& e) {
        std::error_code ec;
        return e.is_regular_file(ec) && !IsHidden(e.path());
    });
}

bool DirExists(const fs::path& p)
{
    return AnyEntry(p, [](const fs::directory_entry& e) {
        std::error_code ec;
        // Any existing entry passes, file or folder alike.
        return e.exists(ec);
    });
}

// Skips entries that are neither folders nor regular files, and hidden ones. An iteration error
// ends the listing quietly and keeps what was gathered so far.
std::vector<fs::path> ListDirectory(const fs::path& folder, std::string_view pattern, bool withFolders)
{
    std::vector<fs::path> out;
    auto resolved = ResolveNoCase(folder);
    if (!resolved) return out;
    std::error_code ec;
    for (fs::directory_iterator it(*resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        bool isDir = it->is_directory(ec2);
        if (isDir && !withFolders) continue;
        if (!isDir && !it->is_regular_file(ec2)) continue;
        if (IsHidden(it->path())) continue;
        if (WildcardMatch(pattern, it->path().filename().string())) out.push_back(it->path());
    }
    // Names equal after folding fall back to byte order, e.g. "A.bmp" before "a.bmp", so the
    // result does not depend on the order the directory yields.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        std::string fa = FoldCase(a.filename().string()), fb = FoldCase(b.filename().string());
        return fa != fb ? fa < fb : a.filename().string() < b.filename().string();
    });
    return out;
}

fs::path JoinStoredName(const fs::path& folder, std::string_view storedName)
{
    fs::path joined = folder;
    std::size_t start = 0;
    // Empty parts, as from a leading or doubled backslash, add nothing: "\Sub\x.bmp" below "res"
    // gives "res/Sub/x.bmp", which is then resolved without regard to case.
    while (start <= storedName.size()) {
        std::size_t bs = storedName.find('\\', start);
        std::string_view part = storedName.substr(start, bs == std::string_view::npos ? std::string_view::npos : bs - start);
        if (!part.empty()) joined /= fs::path(std::string(part));
        if (bs == std::string_view::npos) break;
        start = bs + 1;
    }
    if (auto r = ResolveNoCase(joined)) return *r;
    return joined;
}

void SplitPath(std::string_view path, std::string& dirPart, std::string& filePart)
{
    std::size_t bs = path.rfind('\\');
    if (bs == std::string_view::npos) {
        dirPart.clear();
        filePart = std::string(path);
        return;
    }
    dirPart = std::string(path.substr(0, bs));
    filePart = std::string(path.substr(bs));
}

std::string StripExtension(std::string_view path)
{
    std::size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

bool StrArrayContains(const std::vector<std::string>& list, std::string_view s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

bool ReadFileBytes(const fs::path& p, std::string& out, std::error_code& ec)
{
    ec.clear();
    std::error_code statusError;
    // A failed status call is ignored here. Only a definite not-found or folder result is
    // classified before the open attempt.
    const fs::file_status status = fs::status(p, statusError);
    if (status.type() == fs::file_type::not_found) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    if (status.type() == fs::file_type::directory) {
        ec = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        // it is there (or its folder cannot be looked into): not ours to read
        ec = std::make_error_code(std::errc::permission_denied);
        return false;
    }
    // The size comes from seeking to the end; a negative tellg means the stream could not tell it.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    // An empty file skips the read and succeeds with out empty.
    if (size > 0 && !in.read(out.data(), size)) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    return true;
}

std::string FileReadProblem(const fs::path& p, const std::error_code& ec)
{
    const std::string name = p.string();
    if (ec == std::errc::no_such_file_or_directory) return FormatMsg("Die Datei %1 gibt es nicht.", {name});
    if (ec == std::errc::is_a_directory) return FormatMsg("%1 ist ein Ordner, keine Datei.", {name});
    if (ec == std::errc::permission_denied)
        return FormatMsg("Die Datei %1 darf nicht gelesen werden (fehlende Berechtigung).", {name});
    // io_error and any other code get the read-error sentence.
    return FormatMsg("Die Datei %1 kann nicht vollständig gelesen werden (Lesefehler).", {name});
}

}  // namespace tavrik
