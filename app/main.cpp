// tavrik [FILE...]: the program. One running copy; each file named on the
// command line opens in a layout window of its own.
#include "app/FMain.h"
#include "app/Startup.h"
#include "platform/QtServices.h"

#include <QApplication>

namespace tavrik {
// layoutwindow/ (linked into the program, never into the shell): installs the
// layout window into the main window for the lifetime of the answer.
[[nodiscard]] FMain::ScopedLayoutWindows InstallLayoutWindowFactory();
}  // namespace tavrik

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrik"));
    QApplication::setOrganizationName(QStringLiteral("Tavrik"));
    tavrik::InstallGermanTranslator(app);
    tavrik::QtPlatformServices services;

    tavrik::SingleInstance instance;
    if (!instance.Acquire()) return 0;

    const tavrik::FMain::ScopedLayoutWindows layoutWindows = tavrik::InstallLayoutWindowFactory();
    // the shell has split the command line: every argument is one name
    const std::unique_ptr<tavrik::RunningProgram> program = tavrik::StartProgram(QApplication::arguments().mid(1));
    if (!program) return 0;
    return QApplication::exec();
}
