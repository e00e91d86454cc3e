#pragma once
// How a layout file names its landscape bitmaps ("\A_F.bmp", relative to the
// layout's folder, the backslash as separator), where such a name leads on
// this machine, and the names Save As gives them. The lowest part of the
// layout's files: the bitmaps, the save and the names of its helper files
// all stand on it.

#include "model/FormAnlage.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik {

// The attribute of "Schandlaft" that names the kind ("FarbenFile", ...), also
// the kind's name in the load-log notes.
std::string_view BitmapKindText(BitmapKind kind) noexcept;

// Whether a stored name stays inside the layout's folder: no ".." part, no
// "/", no colon anywhere (a drive "C:", also behind a backslash, or a file's
// stream), no network name ("\\server"), no part that Windows takes for a
// device (CON, PRN, AUX, NUL, COM1-9, LPT1-9, any case, any extension).
// Names come from the layout file and must never make the program read,
// replace or delete a file elsewhere. An empty name is inside (it names
// nothing).
bool IsNameInsideLayoutFolder(std::string_view storedName) noexcept;

// Full path of a stored name in `folder`: its existing folders and file
// found without regard to case, the rest as written.
std::filesystem::path StoredNamePath(const std::filesystem::path& folder, std::string_view storedName);

// Whether a bitmap's path leads to a regular file, also through a link. A
// name that leads to anything else (a folder, a dangling link, a pipe) names
// a missing bitmap, for the opening, the grow and Save As alike.
bool LeadsToAFile(const std::filesystem::path& p) noexcept;

// The name of a layout's bitmap after Save As under `fileName`: "\", the file
// name without its last extension, and "F.bmp", "H.bmp", "T.bmp", "B.bmp" or
// "S.bmp".
std::string BitmapNameFor(const std::string& fileName, BitmapKind kind);

// The bitmap names of a layout saved as `fileName`: named after the new
// file, so that the new layout and its bitmaps belong together; a name that
// leads out of the layout's folder names no bitmap the program copies and
// stays as it stands, as does an empty one.
BitmapNames NewBitmapNames(BitmapNames names, const std::string& fileName);

}  // namespace tavrik
