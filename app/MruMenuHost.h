#pragma once
// The recently-used entries of a window's file menu. The main window and
// every layout window have them; the shell fills all of them alike
// (LoadMruMenus, UpdateMruMenu in app/ShellServices.h).

#include <vector>

class QAction;
class QMenu;

namespace tavrik {

struct MruMenuEntries {
    QMenu* menu = nullptr;          // the file menu that holds the entries
    QAction* separator = nullptr;   // mnuFileMruSep: visible while the list is not empty
    std::vector<QAction*> items;    // mnuFileMru(1..9); the window creates entry 1 ("MRU", hidden)
};

class IMruMenuHost {
public:
    virtual ~IMruMenuHost() = default;
    virtual MruMenuEntries& MruMenu() = 0;
};

}  // namespace tavrik
