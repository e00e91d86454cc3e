// tavrik [FILE...]: the program. One running copy; each file named on the
// command line opens in a layout window of its own.
#include "app/FMain.h"
#include "app/Startup.h"
#include "platform/QtServices.h"

#include <QApplication>

namespace tavrik {
// layoutwindow/: installs the layout window into FMain::SetWindowFactory.
void InstallLayoutWindowFactory();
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

    tavrik::InstallLayoutWindowFactory();
    // the shell has split the command line: every argument is one name
    std::unique_ptr<tavrik::FMain> main = tavrik::StartProgram(QApplication::arguments().mid(1));
    if (!main) return 0;
    return QApplication::exec();
}
