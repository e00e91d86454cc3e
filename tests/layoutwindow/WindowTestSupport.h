#pragma once
// Helpers of the layout window's tests: the one QApplication of the test
// program, and a fixture with the service doubles, a main window whose
// factory makes real layout windows, and the sample layout to open.

#include "app/FMain.h"
#include "layoutwindow/FAnlage.h"
#include "model/ObjectTexte.h"
#include "model/Options.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QMdiSubWindow;

namespace tavrik {
class CNodeGleis;
class FormAnlageCore;
}  // namespace tavrik

namespace tavrik::test {

// Runs the deferred deletions (closed child windows) and pending events.
void ProcessDeferred();

// Waits until the window's repaint after a resize has drawn the plan (its
// timer no longer runs); false when it still runs after five seconds.
bool AwaitRepaint(FAnlage* window);

// The track `id` of the track system `system` of the window's layout; null
// when there is none.
std::shared_ptr<CNodeGleis> Track(FormAnlageCore& core, int system, int id);

// Works the next modal dialog of class D once it is shown (a command's modal
// showing does not return before the dialog closes); `shown` tells the test
// that it was.
template <typename D, typename F>
void WhenShown(bool& shown, F work)
{
    QTimer::singleShot(0, [&shown, work] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        work(*dialog);
    });
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // The bundled sample layout, which opens without a note.
    static std::string SamplePath();
    // A copy of the sample with its bitmaps in a folder of the test's own,
    // made on the first call, for a test that saves: a save of the bundled
    // sample would write into the sources, and its files beside the sample
    // would be found by a test program opening it at the same time.
    std::string SampleCopyPath();
    // Opens `path` through the main window (as the command line does) and
    // answers its window; null when the opening failed.
    FAnlage* Open(const std::string& path);
    // Shows the main window and makes it the active window, so that
    // shortcuts reach the active layout window's menus.
    void ShowMain();
    // Opens the sample in the shown main window at 800 × 600 and waits for
    // its first drawing; null when the opening failed.
    FAnlage* OpenSample();
    static QMdiSubWindow* SubOf(FAnlage* window);
    // The texts of the message boxes shown, in order.
    std::vector<std::string> MessageTexts() const;
    int Questions() const;
    // The fixture's opening seams (the final load log into finalLogs), for a
    // test that installs them with a change of its own.
    FAnlage::OpeningSeams Seams();

    TestPlatform platform;
    // The text of each load log shown in its final state, in order; the log
    // is closed at once instead of waiting for the user.
    std::vector<std::string> finalLogs;

private:
    QTemporaryDir copies_;
    // What is installed process-wide, in a known state whatever ran before:
    // the real layout windows, the seams above, no view-options or
    // track-style report dialog.
    FMain::ScopedLayoutWindows layoutWindows_;
    FAnlage::ScopedOpeningSeams seams_;
    COptions::ScopedAskUserHandler noViewOptionsDialog_{nullptr};
    CObjectTexte::ScopedReportHandler noReportDialog_{nullptr};

protected:
    std::unique_ptr<FMain> main;
};

}  // namespace tavrik::test
