/*
 * Answers registry queries from one of two sources: a text file of bracketed key sections holding
 * name=type:data lines, or, on Windows, the system registry through its wide-character API.
 * SystemRegistry picks the source for the whole process. File keys are compared only after
 * NormaliseKey, so a section written with a short root name or forward slashes matches a query
 * that uses the long root name. The file is opened and read again on every query, and a missing
 * file answers nothing.
 */
#include "core/RegistryFile.h"

#include "core/StringUtil.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#include <vector>
#endif

namespace tavrik {

namespace {
// Any value outside the three listed roots gets an empty name.
std::string_view RootName(RegRoot root)
{
    switch (root) {
    case RegRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    }
    return "";
}

// Example: " hkcu/Software/X/ " becomes "hkcu\Software\X", then "HKEY_CURRENT_USER\Software\X",
// and finally "hkey_current_user\software\x". Trailing backslashes are cut before the short roots
// are expanded, so a bare "HKCU\" ends as "hkcu" and is not expanded. Lowercasing is ASCII only,
// so other letters must match byte for byte.
std::string NormaliseKey(std::string_view key)
{
    std::string k(Trim(key));
    ReplaceAll(k, "/", "\\");
    while (!k.empty() && k.back() == '\\') k.pop_back();
    static const std::pair<std::string_view, std::string_view> shortNames[] = {
        {"HKCR\\", "HKEY_CLASSES_ROOT\\"}, {"HKCU\\", "HKEY_CURRENT_USER\\"}, {"HKLM\\", "HKEY_LOCAL_MACHINE\\"}};
    for (auto [s, l] : shortNames)
        if (EqualsNoCase(std::string_view(k).substr(0, s.size()), s)) k = std::string(l) + k.substr(s.size());
    return ToLowerAscii(k);
}
}  // namespace

std::filesystem::path RegistryFile::DefaultPath()
{
    // Empty variables count as unset. The last fallback is relative to the working folder.
    if (const char* env = std::getenv("TAVRIK_REGISTRY_FILE"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "Tavrik" / "registry.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "Tavrik" / "registry.ini";
    return "registry.ini";
}

std::optional<RegValue> RegistryFile::Query(RegRoot root, const std::string& subKey,
                                            const std::string& valueName)
{
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty subKey loses its trailing backslash here, so it matches the root's own section.
    const std::string wanted = NormaliseKey(std::string(RootName(root)) + "\\" + subKey);
    bool inKey = false;
    std::string line;
    while (std::getline(in, line)) {
        std::string_view l = Trim(line);
        // A comment has to be a whole line; text after a value is part of that value.
        if (l.empty() || l.front() == ';' || l.front() == '#') continue;
        if (l.front() == '[') {
            // The last ']' closes the name, so "[abc]" yields "abc". A header without ']' matches
            // nothing and still ends the section before it. A later section with the same key
            // counts as well.
            std::size_t close = l.rfind(']');
            inKey = close != std::string_view::npos && NormaliseKey(l.substr(1, close - 1)) == wanted;
            continue;
        }
        if (!inKey) continue;
        // The line is split at its first '=', so data may contain '=' but a value name cannot.
        std::size_t eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        if (!EqualsNoCase(Trim(l.substr(0, eq)), valueName)) continue;
        std::string_view typed = l.substr(eq + 1);
        std::size_t colon = typed.find(':');
        RegValue v;
        // An untyped line still ends the search, so a later line with the same name is never seen.
        if (colon == std::string_view::npos) return v;  // untyped: kind Other
        std::string type = ToLowerAscii(Trim(typed.substr(0, colon)));
        // Data keeps its leading blanks: "sz: /a" gives the text " /a".
        std::string_view data = typed.substr(colon + 1);
        if (type == "sz") {
            v.kind = RegValue::Kind::Text;
            v.text = std::string(data);
        } else if (type == "dword") {
            std::string_view d = Trim(data);
            int base = 10;
            // At least one digit must follow "0x". A bare "0x" stays in base 10 and then fails,
            // because from_chars stops after the "0".
            if (d.size() > 2 && d[0] == '0' && (d[1] == 'x' || d[1] == 'X')) {
                d.remove_prefix(2);
                base = 16;
            }
            long long n = 0;
            auto res = std::from_chars(d.data(), d.data() + d.size(), n, base);
            // The whole text must be digits, and negatives wrap around: "-1" becomes 4294967295.
            // Out-of-range or malformed numbers, and unknown types, return a value whose kind is
            // left at its default.
            if (res.ec == std::errc() && res.ptr == d.data() + d.size() && n >= INT32_MIN && n <= UINT32_MAX) {
                v.kind = RegValue::Kind::Dword;
                v.dword = static_cast<std::uint32_t>(n);
            }
        }
        return v;
    }
    return std::nullopt;
}

#ifdef _WIN32
namespace {
std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    // The length is given explicitly, so the result holds no terminator.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string Utf8(const std::wstring& wide)
{
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n, nullptr, nullptr);
    return s;
}
}  // namespace

std::optional<RegValue> WindowsRegistry::Query(RegRoot root, const std::string& subKey,
                                               const std::string& valueName)
{
    // Any root other than the first two maps to HKEY_LOCAL_MACHINE.
    HKEY base = root == RegRoot::ClassesRoot ? HKEY_CLASSES_ROOT
                : root == RegRoot::CurrentUser ? HKEY_CURRENT_USER
                                               : HKEY_LOCAL_MACHINE;
    HKEY key = nullptr;
    if (RegOpenKeyExW(base, Wide(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    const std::wstring name = Wide(valueName);
    DWORD type = 0, size = 0;
    std::optional<RegValue> result;
    // The first call only learns the type and size. If the value grows before the second call,
    // that call fails and the result stays empty.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> buf(size + sizeof(wchar_t));
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, buf.data(), &size) == ERROR_SUCCESS) {
            RegValue v;
            // Other types, and a DWORD whose size is not 4, keep the default kind.
            if (type == REG_SZ || type == REG_EXPAND_SZ) {
                std::wstring text(reinterpret_cast<const wchar_t*>(buf.data()), size / sizeof(wchar_t));
                // the stored text ends at its terminating NUL
                text = text.substr(0, text.find(L'\0'));
                v.kind = RegValue::Kind::Text;
                v.text = Utf8(text);
            } else if (type == REG_DWORD && size == 4) {
                v.kind = RegValue::Kind::Dword;
                DWORD d = 0;
                std::memcpy(&d, buf.data(), sizeof d);
                v.dword = d;
            }
            result = v;
        }
    }
    // Reached on every path once the key is open, so the handle is always released.
    RegCloseKey(key);
    return result;
}
#endif

// Built on first use. The default path is read only once, so later changes to the environment have
// no effect.
IRegistry& SystemRegistry()
{
#ifdef _WIN32
    static WindowsRegistry registry;
#else
    static RegistryFile registry(RegistryFile::DefaultPath());
#endif
    return registry;
}

}  // namespace tavrik
