// The program's layout windows: the main window makes each new one here.
#include "layoutwindow/LayoutWindowFactory.h"

#include "app/FMain.h"
#include "layoutcore/ops/CopyMgr.h"
#include "layoutwindow/FAnlage.h"

namespace tavrik {

void InstallLayoutWindowFactory()
{
    // the main window puts the widget into a child window, which owns it
    FMain::SetWindowFactory([](FMain&) -> IAnlageWindow* { return new FAnlage; });
    // the selection group is emptied when the main window unloads
    FMain::SetUnloadHook([] { CopyMgr().Clear(); });
}

}  // namespace tavrik
