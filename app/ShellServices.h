#pragma once
// Services of the shell that the layout windows and dialogs call: the common
// dialogs with the program's filters and answers, the wait window, the test
// that a layout file is not open in a window, and the recently-used entries of
// a window's file menu.

#include "app/MruMenuHost.h"

#include <cstdint>
#include <string>

namespace tavrik {

// The colour the user chose; the colour passed in when the dialog was
// cancelled or failed.
std::int32_t PickColor(std::int32_t color);

// The save dialog's filter for a file extension (with its point), in Qt's
// form: ".anl3", ".zlx", ".bmp" and "" have their own, any other extension
// "<ext>-Dateien (*<ext>)".
std::string SaveFilter(const std::string& extension);
// A file to write with that extension, starting in `folder`; the extension is
// added to a name without one, an existing file is only chosen after the
// user agreed to overwrite it. Empty when cancelled.
std::string AskSaveFileName(const std::string& folder, const std::string& extension);

// A folder chosen in the folder chooser, starting at `start`, with `hint`
// above its lists; empty when cancelled or failed ("DirPicker" report).
std::string DirPicker(const std::string& start, const std::string& hint);

// Shows (True) or removes (False) the frameless "Moment bitte, Programm
// arbeitet..." window over the main window; either way the event loop runs
// once so that the change is painted before the caller goes on.
void PleaseWait(bool show);

// The path as the file system resolves it (absolute, "." and ".." and
// symbolic links resolved as far as the path exists), for comparing paths.
std::string CanonicalPath(const std::string& path);
// False, after a message, when a layout window (the asking one included)
// holds the file at `path`: Save As must not write over it. Paths are compared
// resolved (relative, "..", symbolic links), letter case counts.
bool CheckAnlageNotOpen(const std::string& path);

// Appends the recently-used part to a window's file menu: the separator
// (mnuFileMruSep) and entry 1 (mnuFileMru1), both hidden until the shell
// gives the entries their captions.
void AddMruEntries(MruMenuEntries& mru, QMenu* file);
// Creates the entries 2 to 9 of a file menu after entry 1 and routes every
// entry to the main window's OpenMru. Once per window.
void LoadMruMenus(IMruMenuHost& window);
// Captions ("&1 <path>") and visibility of the entries from the recently-used
// list; the separator shows while the list is not empty.
void UpdateMruMenu(IMruMenuHost& window);

}  // namespace tavrik
