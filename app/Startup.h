#pragma once
// The program's start after the QApplication exists: German texts for Qt's
// own dialogs, one running copy, the main window, the simulator's
// installation and track styles, then the files of the command line.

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

// Shows the main window and runs the start-up; the main window when the
// program goes on, null when it ended (the main window was closed, with its
// geometry stored).
std::unique_ptr<FMain> StartProgram(const QStringList& arguments);

}  // namespace tavrik
