/*
 * Runs the start in order. StartProgram makes the RunningProgram, which builds the main window,
 * installs the report and option dialogs, and shows the window. InitEnvironment then reads the
 * environment and the track styles. Only then are the command-line files processed.
 */
#include "app/Startup.h"

#include "app/FMain.h"
#include "app/FOptView.h"
#include "app/GleisStilDuplDialog.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "model/ObjectTexte.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>

namespace tavrik {

bool InstallGermanTranslator(QApplication& app)
{
    // The translator is parented to the application so that it lives as long as the application;
    // if loading fails, it is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

SingleInstance::SingleInstance(const QString& lockFile) : lock_(std::make_unique<QLockFile>(lockFile))
{
    // no time limit: a lock is stale only when its process is gone
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultLockFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("tavrik.lock"));
}

bool SingleInstance::Acquire()
{
    // A zero wait makes the test immediate: when another copy holds the lock, this copy gives up.
    if (lock_->tryLock(0)) return true;
    Services().messages->Plain("Läuft schon...");
    return false;
}

bool InitEnvironment()
{
    ReadStartupEnvironment();
    bool ok = true;
    // When no resource folder was found, the user decides; answering No skips the track styles and
    // ends the start.
    if (Startup().gbNoResBase) {
        ok = AskYesNo(
            FormatMsg("Kann das Vantrel Resourcen-Verzeichnis nicht finden!%m"
                      "(Evtl. alle Vantrel-Versionen im Vantrel-Launcher deaktiviert?)%m"
                      "Einige Funktionen vom Tavrik können daher nicht ausgeführt werden!%m"
                      "Möchten Sie Tavrik trotzdem starten?"));
    }
    if (ok) ok = ObjectTexte().InitGleisstile();
    return ok;
}

RunningProgram::RunningProgram()
    : main_(std::make_unique<FMain>()),
      trackStyleReport_(InstallGleisStilReportDialog(main_.get())),
      viewOptions_(InstallViewOptionsDialog())
{
    main_->show();
}

// the main window goes while its dialogs are still installed
RunningProgram::~RunningProgram() { main_.reset(); }

std::unique_ptr<RunningProgram> StartProgram(const QStringList& arguments)
{
    auto program = std::make_unique<RunningProgram>();
    if (!InitEnvironment()) {
        // After a failed start the main window is closed. The returned null then destroys the
        // program object, which releases the main window before the handlers.
        program->Main().close();
        return nullptr;
    }
    program->Main().ProcessParams(arguments);
    return program;
}

}  // namespace tavrik
