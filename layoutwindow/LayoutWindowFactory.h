#pragma once
// Installs FAnlage as the main window's layout window (FMain::SetWindowFactory).
// The program calls it at start-up, before the first layout opens.

namespace tavrik {

void InstallLayoutWindowFactory();

}  // namespace tavrik
