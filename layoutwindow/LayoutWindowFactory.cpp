// The program's layout windows: the main window makes each new one here.
#include "layoutwindow/LayoutWindowFactory.h"

#include "layoutcore/ops/CopyMgr.h"
#include "layoutwindow/FAnlage.h"

namespace tavrik {

FMain::ScopedLayoutWindows InstallLayoutWindowFactory()
{
    return FMain::ScopedLayoutWindows{
        // the main window puts the widget into a child window, which owns it
        FMain::ScopedWindowFactory([](FMain&) -> IAnlageWindow* { return new FAnlage; }),
        // the selection group is emptied when the main window unloads
        FMain::ScopedUnloadHook([] { CopyMgr().Clear(); }),
    };
}

}  // namespace tavrik
