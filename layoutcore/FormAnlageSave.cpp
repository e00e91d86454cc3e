// Saving the window's layout: the hourglass, the commit of the files
// (CLayoutFiles), then the changed mark and, after Save As, the new name.
#include "layoutcore/FormAnlageCore.h"

#include "core/Encoding.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/files/Bitmap.h"
#include "layoutcore/files/LayoutFiles.h"
#include "model/Anlage.h"
#include "model/XmlIO.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik {

namespace fs = std::filesystem;

namespace {
// A name for a message: each byte that is no UTF-8 text shown as the replacement character.
std::string Showable(std::string_view name)
{
    std::string shown;
    for (std::size_t bad = FindInvalidUtf8(name); bad != std::string_view::npos; bad = FindInvalidUtf8(name)) {
        shown.append(name.substr(0, bad)) += "\uFFFD";
        name.remove_prefix(bad + 1);
    }
    return shown.append(name);
}
}  // namespace

bool FormAnlageCore::SaveAnlage()
{
    if (!AnlageDoc()) return false;
    const WaitCursorScope wait(*this);  // also when a step throws
    if (!files_.SaveFiles(*AnlageDoc())) return false;
    Changed(false);
    return true;
}

bool FormAnlageCore::SaveAnlageAs(const std::string& path)
{
    if (!AnlageDoc()) return false;
    const fs::path p = fs::path(path).lexically_normal();
    const std::string full = p.string();
    const std::string file = p.filename().string();
    // Stored names use the backslash as their separator: a bitmap name made
    // from such a file name would point into a folder.
    if (file.find('\\') != std::string::npos) {
        MsgError("Der Dateiname darf keinen umgekehrten Schrägstrich (\\) enthalten.");
        return false;
    }
    if (file.empty()) return false;
    const std::string dir = p.parent_path().string();
    const std::string name = full.substr(dir.size());
    // The bitmaps of the layout's folder are named after the new file, and
    // the layout file holds their names: a name it cannot hold (bytes that
    // are no UTF-8 text) would give a file that never opens again, and one
    // with a colon would name a drive or a stream where the layout is used.
    const BitmapNames fresh = NewBitmapNames(BitmapFiles(), name);
    for (BitmapKind kind : kBitmapKinds) {
        const std::string& bitmap = fresh[Index(kind)];
        if (bitmap == BitmapFiles()[Index(kind)]) continue;  // keeps its name
        const bool inside = IsNameInsideLayoutFolder(bitmap);
        if (inside && ReadsBackAsAttributeValue(bitmap, AnlageDoc()->FileEncoding())) continue;
        MsgError(FormatMsg("Unter dem Namen%n%1%nkann die Anlage nicht gespeichert werden: Ihre Bitmaps werden nach "
                           "ihm benannt, und er enthält %2.%mBitte wählen Sie einen anderen Namen.",
                           {Showable(file), inside ? "Zeichen, die die Anlagendatei nicht aufnehmen kann (keine gültige "
                                                     "UTF-8-Zeichenfolge)"
                                                   : "einen Doppelpunkt, der in den Namen von Bitmaps nicht stehen darf"}));
        return false;
    }
    // a Save As to this name that was cut off is undone first: the question
    // below must never be about files the program left there itself
    files_.RecoverBeforeSaveAs(dir, name);
    if (!files_.ConfirmBitmapsReplaced(*this, dir, name)) return false;
    const WaitCursorScope wait(*this);  // also when a step throws
    if (!files_.CreateFiles(*AnlageDoc(), *this, dir, name)) return false;
    SetFilename(dir + name);
    Changed(false);
    return true;
}

}  // namespace tavrik
