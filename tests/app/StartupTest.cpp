/*
 * Starts the program through StartProgram with prepared registry entries and queued answers, and
 * checks what start-up decides: the question when the resource folder is missing, the flags it
 * sets, the layouts it opens from the command line, and what it undoes once the program is
 * dropped. StartProgram returns nullptr when start-up ends early, otherwise a RunningProgram whose
 * reset tears the program down. Two further tests cover installing Qt's German translation and the
 * lock file that lets one copy run at a time.
 */
#include "app/Startup.h"

#include "app/FMain.h"
#include "app/FOptView.h"
#include "core/Settings.h"
#include "core/StringPack.h"
#include "model/Options.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using StartupTest = ShellTest;

// The queued no ends start-up: no program, pools or main window, and no command-line layout is
// created, yet the window geometry is already stored with Maximized "0".
TEST_F(StartupTest, NoToTheMissingResourceFolderEndsWithTheGeometryStored)
{
    platform.messages.answers = {false};
    std::unique_ptr<RunningProgram> program = StartProgram({QString::fromStdString(MakeFile("a.anl3"))});
    EXPECT_EQ(program, nullptr);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Question);
    // rfind with position 0 is a prefix check: the message must start with this text.
    EXPECT_EQ(platform.messages.shown[0].text.rfind("Kann das Vantrel Resourcen-Verzeichnis nicht finden!\r\n\r\n", 0), 0u);
    EXPECT_TRUE(script.created.empty());  // the command line is not processed
    EXPECT_EQ(platform.settings.Get("MainWindow", "Maximized"), "0");
    EXPECT_TRUE(platform.settings.Get("MainWindow", "x").has_value());
    EXPECT_FALSE(PoolsExist());
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(StartupTest, YesGoesOnAndOpensTheCommandLine)
{
    platform.messages.answers = {true};
    const std::string a = MakeFile("a.anl3");
    // The empty argument opens nothing, so exactly one layout is loaded.
    std::unique_ptr<RunningProgram> program = StartProgram({QString::fromStdString(a), ""});
    ASSERT_NE(program, nullptr);
    FMain& main = program->Main();
    EXPECT_EQ(MainWindow(), &main);
    // Answering yes goes on without resources, with the missing-folder flag left true.
    EXPECT_TRUE(Startup().gbNoResBase);
    EXPECT_FALSE(Startup().gbNoGleisstile);
    EXPECT_TRUE(main.isVisible());
    ASSERT_EQ(main.Anlagen().size(), 1u);
    EXPECT_EQ(main.Anlagen()[0]->Filename(), a);
    EXPECT_TRUE(PoolsExist());
    EXPECT_TRUE(main.close());
}

TEST_F(StartupTest, AResourceFolderWithoutTrackStylesAsksNothing)
{
    // The resource folder is Dir(), which holds no track styles: nothing is asked, and only the
    // track-style flag is set.
    platform.registry.SetText(kSimulatorRegKey, "ResBase", Dir());
    std::unique_ptr<RunningProgram> program = StartProgram({});
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_FALSE(Startup().gbNoResBase);
    EXPECT_TRUE(Startup().gbNoGleisstile);
    program->Main().close();
}

// The view-options dialog that the start-up installs is the program's while
// it runs; once the program is gone, whatever was installed before answers
// again (a test after this one must not find the real dialog).
TEST_F(StartupTest, TheViewOptionsDialogGoesWithTheProgram)
{
    platform.registry.SetText(kSimulatorRegKey, "ResBase", Dir());
    int before = 0;
    // A counting handler installed before start-up, so the test can see which dialog answers
    // AskUser.
    const COptions::ScopedAskUserHandler installed([&](COptions&) { ++before; });
    std::unique_ptr<RunningProgram> program = StartProgram({});
    ASSERT_NE(program, nullptr);

    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FOptView*>(QApplication::activeModalWidget());
        if (!dialog) return;
        shown = true;
        dialog->reject();
    });
    // OptionPlan opens FOptView modally; the queued timer rejects it from inside its loop.
    program->Main().OptionPlan();
    EXPECT_TRUE(shown);
    // The program's own dialog answered, so the earlier handler was never called.
    EXPECT_EQ(before, 0);

    program.reset();
    EXPECT_EQ(MainWindow(), nullptr);
    // With the program gone, the handler installed before it answers again.
    Options().AskUser();
    EXPECT_EQ(before, 1);
    ResetOptions();
}

TEST(GermanTranslator, QtsOwnDialogsSpeakGerman)
{
    // Records the translators already present, so only the ones added here are removed.
    const QList<QTranslator*> before = App().findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(InstallGermanTranslator(App())) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // the translation is the application's: the tests after this one see Qt's texts as before it
    for (QTranslator* translator : App().findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        // Deleting a QTranslator also removes it from the application, so Qt's English texts
        // return for later tests.
        if (!before.contains(translator)) delete translator;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(SingleInstance, ASecondCopyIsToldAndAStaleLockIsTakenOver)
{
    App();
    TestPlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath("tavrik.lock");
    {
        QLockFile running(path);
        // A zero timeout makes tryLock return at once; the lock is held until this scope ends.
        ASSERT_TRUE(running.tryLock(0));
        SingleInstance second(path);
        // The second copy fails to acquire and shows one plain message saying it is already
        // running.
        EXPECT_FALSE(second.Acquire());
        ASSERT_EQ(platform.messages.shown.size(), 1u);
        EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::None);
        EXPECT_EQ(platform.messages.shown[0].text, "Läuft schon...");
    }
    {
        // The first lock was released when its scope ended, so a new copy acquires it.
        SingleInstance first(path);
        EXPECT_TRUE(first.Acquire());
    }
    // the lock of a copy that crashed: its process is gone
    QProcess gone;
    // A short-lived process gives a process id that is certain to be gone once it has finished.
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Writes the lock file by hand with that dead process id, a name and this host, one per line,
    // so it looks like a lock left behind.
    stale.write(QByteArray::number(pid) + "\ntavrik\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    platform.messages.shown.clear();
    SingleInstance restarted(path);
    // The stale lock is taken over without any message.
    EXPECT_TRUE(restarted.Acquire());
    EXPECT_TRUE(platform.messages.shown.empty());
}

}  // namespace
}  // namespace tavrik::test
