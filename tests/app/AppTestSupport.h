#pragma once
// Helpers of the shell's tests: the one QApplication of the test program, a
// scripted layout window, and a fixture with the service doubles, a scripted
// file dialog and a folder for files.

#include "app/AnlageWindow.h"
#include "app/CommonDialogs.h"
#include "app/FMain.h"
#include "model/ObjectTexte.h"
#include "model/Options.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDoubles.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QMenu;

namespace tavrik::test {

QApplication& App();
// Runs the deferred deletions (closed sub-windows) and pending events.
void ProcessDeferred();

class FakeAnlageWindow;

// What fake windows answer; shared by every window the factory makes.
struct FakeScript {
    std::function<bool(const std::string& path)> init = [](const std::string& path) { return !path.empty(); };
    std::vector<QPointer<FakeAnlageWindow>> created;
};

// A layout window whose Init answers from the script; it asks nothing on
// close unless told to refuse, and counts what the main window asked of it.
class FakeAnlageWindow final : public QWidget, public IAnlageWindow {
public:
    explicit FakeAnlageWindow(FakeScript& script);

    bool Init(const std::string& path) override;
    QWidget* Widget() override { return this; }
    std::string Filename() const override { return filename_; }
    bool IsBusy() const override { return busy; }
    bool QueryClose() override;
    void Close() override;
    void DrawAll() override { ++draws; }
    QList<QMenu*> Menus() override { return menus_; }
    MruMenuEntries& MruMenu() override { return mru_; }

    bool busy = false;
    bool refuseClose = false;  // the user answers Yes to the unsaved-changes question
    int queries = 0;
    int draws = 0;
    int initCalls = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FakeScript& script_;
    std::string filename_;
    QList<QMenu*> menus_;
    MruMenuEntries mru_;
    bool approved_ = false;
    bool failedInit_ = false;
};

// Service doubles, scripted dialogs, a fresh recently-used list, fake layout
// windows and a temporary folder; the main window is made by the test. What
// is installed process-wide is in a known state whatever ran before: the fake
// windows, no view-options or track-style report dialog, no unload hook, the
// program's own folder and the desktop for the help documents.
class ShellTest : public ::testing::Test {
protected:
    ShellTest();
    ~ShellTest() override;

    // Creates a file in the temporary folder and answers its full path.
    std::string MakeFile(const std::string& name);
    std::string Dir() const { return dir_.path().toStdString(); }
    std::vector<std::string> MessageTexts() const;

    TestPlatform platform;
    ScriptedDialogs dialogs;
    FakeScript script;

private:
    ScopedCommonDialogs scopedDialogs_;
    QTemporaryDir dir_;
    FMain::ScopedWindowFactory factory_;
    FMain::ScopedUnloadHook noUnloadHook_{nullptr};
    FMain::ScopedProgramFolder programFolder_{QString()};
    FMain::ScopedDocumentOpener desktopOpener_{nullptr};
    COptions::ScopedAskUserHandler noViewOptionsDialog_{nullptr};
    CObjectTexte::ScopedReportHandler noReportDialog_{nullptr};
};

}  // namespace tavrik::test
