/*
 * Brings up the layout window tests' fixture and helpers around one process-wide Qt application.
 * The constructor installs the real layout window factory and the opening seams, resets the
 * startup settings, recently used list and options, and only then makes the main window. The
 * destructor destroys the main window first, flushes deferred deletions, and resets the same
 * state. Open goes through the main window's command-line path and counts its layout windows to
 * tell success. OpenSample builds on ShowMain, Open and AwaitRepaint.
 */
#include "tests/layoutwindow/WindowTestSupport.h"

#include "app/FParseLog.h"
#include "app/Mru.h"
#include "core/Settings.h"
#include "layoutwindow/LayoutWindowFactory.h"
#include "model/Options.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "tests/support/QtAppEnvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace tavrik::test {

namespace {

// A namespace-scope initializer, so it runs once when the test program loads, before any fixture
// exists.
[[maybe_unused]] const auto* const kEnvironment = tavrik::test::UseQtApp("tavrik_layoutwindow_tests");

}  // namespace

std::shared_ptr<CNodeGleis> Track(FormAnlageCore& core, int system, int id)
{
    // Track systems are found by their number written as a string key; an unknown system gives
    // nullptr rather than throwing.
    const NodePtr* sys = core.Gleissysteme().Find(std::to_string(system));
    return sys ? std::dynamic_pointer_cast<CNodeGleisSys>(*sys)->Gleis(id) : nullptr;
}

void ProcessDeferred()
{
    // DeferredDelete events posted while one round is handled are only reached in a later round,
    // so the flush repeats three times.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

bool AwaitRepaint(FAnlage* window)
{
    // Lets the pending resize reach the window first; otherwise the paint timer may not have
    // started yet and the wait would end at once.
    QCoreApplication::processEvents();
    // the condition, not a time: a loaded machine or a sanitizer build only waits longer
    const bool drawn = QTest::qWaitFor([window] { return !window->PaintTimer()->isActive(); }, 5000);
    // Handles what the drawing itself posted before the caller inspects the window.
    QCoreApplication::processEvents();
    return drawn;
}

// seams_ calls Seams(), whose lambda captures this and writes to finalLogs; finalLogs is declared
// before seams_, so it already exists. main is declared last, so it is made after every scoped
// install and destroyed before them.
WindowTest::WindowTest() : layoutWindows_(InstallLayoutWindowFactory()), seams_(Seams())
{
    Startup() = StartupEnvironment{};
    ResetMru();
    ResetOptions();
    main = std::make_unique<FMain>();
}

WindowTest::~WindowTest()
{
    // The windows are closed while the factory and seams are still installed; ProcessDeferred then
    // deletes the closed child windows before the state is reset.
    main.reset();
    ProcessDeferred();
    ResetOptions();
    ResetMru();
    Startup() = StartupEnvironment{};
}

FAnlage::OpeningSeams WindowTest::Seams()
{
    FAnlage::OpeningSeams seams;
    seams.showFinalLog = [this](FParseLog& log) { finalLogs.push_back(log.LogText()); };
    return seams;
}

std::string WindowTest::SamplePath() { return std::string(TAVRIK_TEST_DATA) + "/sample.anl3"; }

std::string WindowTest::SampleCopyPath()
{
    // copies_ lives as long as the fixture, so each test gets its own folder; the files are copied
    // only when the layout is not there yet.
    const std::filesystem::path folder = copies_.path().toStdString();
    const std::filesystem::path layout = folder / "sample.anl3";
    if (!std::filesystem::exists(layout)) {
        for (const char* name : {"sample.anl3", "sampleF.bmp", "sampleH.bmp", "sampleT.bmp", "sampleB.bmp"})
            std::filesystem::copy_file(std::filesystem::path(TAVRIK_TEST_DATA) / name, folder / name);
    }
    return layout.string();
}

FAnlage* WindowTest::Open(const std::string& path)
{
    // Success is judged by exactly one new layout window; otherwise the result is nullptr.
    const std::size_t before = main->Anlagen().size();
    main->ProcessParams({QString::fromStdString(path)});
    ProcessDeferred();
    if (main->Anlagen().size() != before + 1) return nullptr;
    // The newest window is the last one; dynamic_cast gives nullptr if it is not a layout window.
    return dynamic_cast<FAnlage*>(main->Anlagen().back());
}

void WindowTest::ShowMain()
{
    main->show();
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    // EXPECT rather than ASSERT, so the test goes on and reports other failures too.
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
}

FAnlage* WindowTest::OpenSample()
{
    ShowMain();
    FAnlage* w = Open(SamplePath());
    if (!w) return nullptr;
    // The layout window's parent is its MDI subwindow; resizing that starts the repaint that
    // AwaitRepaint waits for.
    SubOf(w)->resize(800, 600);
    EXPECT_TRUE(AwaitRepaint(w));
    return w;
}

QMdiSubWindow* WindowTest::SubOf(FAnlage* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

std::vector<std::string> WindowTest::MessageTexts() const
{
    std::vector<std::string> out;
    for (const auto& m : platform.messages.shown) out.push_back(m.text);
    return out;
}

int WindowTest::Questions() const
{
    int n = 0;
    // The bool comparison adds 0 or 1, so n counts the question boxes.
    for (const auto& m : platform.messages.shown) n += m.icon == RecordingMessages::Icon::Question;
    return n;
}

}  // namespace tavrik::test
