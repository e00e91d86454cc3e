#pragma once
// Helpers of the layout window's tests: the one QApplication of the test
// program, and a fixture with the service doubles, a main window whose
// factory makes real layout windows, and the sample layout to open.

#include "app/FMain.h"
#include "layoutwindow/FAnlage.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QPointer>
#include <QString>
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

    TestPlatform platform;
    // The text of each load log shown in its final state, in order; the log
    // is closed at once instead of waiting for the user.
    std::vector<std::string> finalLogs;
    std::unique_ptr<FMain> main;
};

}  // namespace tavrik::test
