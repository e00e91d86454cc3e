#pragma once
// The program's start after the QApplication exists: German texts for Qt's
// own dialogs, one running copy, the main window, the simulator's
// installation and track styles, then the files of the command line.

#include "model/ObjectTexte.h"
#include "model/Options.h"

#include <QString>
#include <QStringList>

#include <memory>

class QApplication;
class QLockFile;

namespace tavrik {

class FMain;

// Loads Qt's German translation (qtbase_de) so that Qt's own dialogs and
// buttons speak German; False when it is not installed.
bool InstallGermanTranslator(QApplication& app);

// One running copy of the program: a lock file in the user's runtime folder.
// The lock of a copy that crashed is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockFile = DefaultLockFile());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only copy; otherwise shows "Läuft schon..." (OK
    // only, no icon) and answers False: the program must end at once.
    bool Acquire();

    static QString DefaultLockFile();

private:
    std::unique_ptr<QLockFile> lock_;
};

// The simulator's registry values into the start-up environment, the question
// when it names no resource folder, and the track styles. False: the program
// must end.
bool InitEnvironment();

// The running program: its main window and the dialogs that the start-up
// installed for the lower layers (the track-style report, the view options).
// They stay installed while the object lives; once it is gone, so is the
// main window, and what was installed before is back.
class RunningProgram {
public:
    RunningProgram();
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    FMain& Main() const { return *main_; }

private:
    std::unique_ptr<FMain> main_;
    CObjectTexte::ScopedReportHandler trackStyleReport_;
    COptions::ScopedAskUserHandler viewOptions_;
};

// Shows the main window and runs the start-up; the running program when it
// goes on, null when it ended (the main window was closed, with its geometry
// stored).
std::unique_ptr<RunningProgram> StartProgram(const QStringList& arguments);

}  // namespace tavrik
