#pragma once
// Installs FAnlage as the main window's layout window (FMain's window
// factory), and the emptying of the selection group when the main window
// unloads, for the lifetime of the answer. The program holds it for its whole
// run, from before the first layout opens.

#include "app/FMain.h"

namespace tavrik {

[[nodiscard]] FMain::ScopedLayoutWindows InstallLayoutWindowFactory();

}  // namespace tavrik
