#include "app/Startup.h"

#include "app/FMain.h"
#include "core/Settings.h"
#include "core/StringPack.h"
#include "tests/app/AppTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using StartupTest = ShellTest;

TEST_F(StartupTest, NoToTheMissingResourceFolderEndsWithTheGeometryStored)
{
    platform.messages.answers = {false};
    std::unique_ptr<FMain> main = StartProgram({QString::fromStdString(MakeFile("a.anl3"))});
    EXPECT_EQ(main, nullptr);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Question);
    EXPECT_EQ(platform.messages.shown[0].text.rfind("Kann das Vantrel Resourcen-Verzeichnis nicht finden!\r\n\r\n", 0), 0u);
    EXPECT_TRUE(script.created.empty());  // the command line is not processed
    EXPECT_EQ(platform.settings.Get("MainWindow", "Maximized"), "0");
    EXPECT_TRUE(platform.settings.Get("MainWindow", "x").has_value());
    EXPECT_FALSE(PoolsExist());
}

TEST_F(StartupTest, YesGoesOnAndOpensTheCommandLine)
{
    platform.messages.answers = {true};
    const std::string a = MakeFile("a.anl3");
    std::unique_ptr<FMain> main = StartProgram({QString::fromStdString(a), ""});
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(Startup().gbNoResBase);
    EXPECT_FALSE(Startup().gbNoGleisstile);
    EXPECT_TRUE(main->isVisible());
    ASSERT_EQ(main->Anlagen().size(), 1u);
    EXPECT_EQ(main->Anlagen()[0]->Filename(), a);
    EXPECT_TRUE(PoolsExist());
    EXPECT_TRUE(main->close());
}

TEST_F(StartupTest, AResourceFolderWithoutTrackStylesAsksNothing)
{
    platform.registry.SetText(kSimulatorRegKey, "ResBase", Dir());
    std::unique_ptr<FMain> main = StartProgram({});
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_FALSE(Startup().gbNoResBase);
    EXPECT_TRUE(Startup().gbNoGleisstile);
    main->close();
}

TEST(GermanTranslator, QtsOwnDialogsSpeakGerman)
{
    ASSERT_TRUE(InstallGermanTranslator(App())) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST(SingleInstance, ASecondCopyIsToldAndAStaleLockIsTakenOver)
{
    App();
    TestPlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath("tavrik.lock");
    {
        QLockFile running(path);
        ASSERT_TRUE(running.tryLock(0));
        SingleInstance second(path);
        EXPECT_FALSE(second.Acquire());
        ASSERT_EQ(platform.messages.shown.size(), 1u);
        EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::None);
        EXPECT_EQ(platform.messages.shown[0].text, "Läuft schon...");
    }
    {
        SingleInstance first(path);
        EXPECT_TRUE(first.Acquire());
    }
    // the lock of a copy that crashed: its process is gone
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(pid) + "\ntavrik\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    platform.messages.shown.clear();
    SingleInstance restarted(path);
    EXPECT_TRUE(restarted.Acquire());
    EXPECT_TRUE(platform.messages.shown.empty());
}

}  // namespace
}  // namespace tavrik::test
