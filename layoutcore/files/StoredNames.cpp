// How a layout file names its landscape bitmaps, and where those names lead.
#include "layoutcore/files/StoredNames.h"

#include "core/Files.h"
#include "core/StringUtil.h"

namespace tavrik {

namespace fs = std::filesystem;

std::string_view BitmapKindText(BitmapKind kind) noexcept
{
    switch (kind) {
    case BitmapKind::F: return "FarbenFile";
    case BitmapKind::H: return "HoehenFile";
    case BitmapKind::T: return "TexturenFile";
    case BitmapKind::B: return "TextureBinFile";
    case BitmapKind::S: return "TextureScaleFile";
    }
    return "";
}

namespace {

// Whether Windows takes a path component for a device instead of a file:
// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 in any case, also with
// an extension ("nul.bmp") and with spaces before it ("CON .bmp"), since
// Windows ignores both when it looks for a device name.
bool IsWindowsDeviceName(std::string_view part) noexcept
{
    std::string_view stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (EqualsNoCase(stem, device)) return true;
    if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9') return false;
    return EqualsNoCase(stem.substr(0, 3), "COM") || EqualsNoCase(stem.substr(0, 3), "LPT");
}

}  // namespace

bool IsNameInsideLayoutFolder(std::string_view name) noexcept
{
    if (name.empty()) return true;
    if (name.find('/') != std::string_view::npos) return false;  // a path of this machine
    if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') return false;  // \\server\share, \\?\C:
    // A drive ("C:", also after a backslash: Windows resolves "\Sub\D:\x"
    // on drive D) or a stream of a file ("a.bmp:x"): never a file here.
    if (name.find(':') != std::string_view::npos) return false;
    for (std::size_t start = 0;;) {
        const std::size_t bs = name.find('\\', start);
        const std::string_view part = name.substr(start, bs - start);  // without a backslash: to the end
        if (part == ".." || IsWindowsDeviceName(part)) return false;
        if (bs == std::string_view::npos) return true;
        start = bs + 1;
    }
}

fs::path StoredNamePath(const fs::path& folder, std::string_view storedName)
{
    std::string dirPart, filePart;
    SplitPath(storedName, dirPart, filePart);
    const fs::path parent = dirPart.empty() ? folder : JoinStoredName(folder, dirPart);
    std::string_view file = filePart;
    if (!file.empty() && file.front() == '\\') file.remove_prefix(1);
    const fs::path candidate = file.empty() ? parent : parent / fs::path(std::string(file));
    if (auto resolved = ResolveNoCase(candidate)) return *resolved;
    return candidate;
}

bool LeadsToAFile(const fs::path& p) noexcept
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string BitmapNameFor(const std::string& fileName, BitmapKind kind)
{
    std::string stem = fileName;
    if (!stem.empty() && (stem.front() == '/' || stem.front() == '\\')) stem.erase(0, 1);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    return "\\" + stem + "FHTBS"[Index(kind)] + ".bmp";
}

BitmapNames NewBitmapNames(BitmapNames names, const std::string& fileName)
{
    for (BitmapKind kind : kBitmapKinds) {
        std::string& name = names[Index(kind)];
        if (!name.empty() && IsNameInsideLayoutFolder(name)) name = BitmapNameFor(fileName, kind);
    }
    return names;
}

}  // namespace tavrik
