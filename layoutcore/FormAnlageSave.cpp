// Saving the window's layout: the hourglass, the commit of the files
// (CLayoutFiles), then the changed mark and, after Save As, the new name.
#include "layoutcore/FormAnlageCore.h"

#include "core/Messages.h"

#include <filesystem>
#include <string>

namespace tavrik {

namespace fs = std::filesystem;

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
