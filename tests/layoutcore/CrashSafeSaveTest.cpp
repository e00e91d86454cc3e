// A save that is cut off at any moment (a crash, a power failure), or that
// meets a second copy of the program saving the same layout, never leaves a
// layout that is missing, mixed from two saves, or standing beside bitmaps of
// another size: the next opening finds the old or the new set, whole, and
// clears away every file the program made for itself.

#include "core/Files.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/files/SaveLock.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;
constexpr std::int32_t kOldWidth = 40;  // the sample's raster points west to east
constexpr std::int32_t kNewWidth = 43;

std::string LogText(const CollectingLoadLog& log)
{
    std::string out;
    for (const auto& e : log.Entries()) out += e.msg + "\n";
    return out;
}

// Files the program makes for itself beside a layout.
std::string Ours(const fs::path& folder)
{
    std::string out;
    for (const auto& [name, bytes] : Snap(folder))
        if (name.find(".tavrik-") != std::string::npos || name.find(".bmp.0") != std::string::npos) out += name + " ";
    return out;
}

class CrashSafeSaveTest : public ::testing::Test {
protected:
    CrashSafeSaveTest() { Fresh(); }

    // The sample layout and its bitmaps, as they were before any save.
    void Fresh()
    {
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        fs::copy_file(kData / "sample.anl3", path);
        for (const char* kind : {"F", "H", "T", "B"})
            fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), Bmp(kind));
    }
    fs::path Bmp(const char* kind) const { return dir / (std::string("sample") + kind + ".bmp"); }

    // Opens the layout as the window does, grows it by three columns in the
    // east and saves it through `ops` over its own file.
    static bool GrowAndSave(const fs::path& path, FileOps& ops)
    {
        CoreFixture f;
        CollectingLoadLog log;
        if (!f.core.Init(path.string(), log)) return false;
        f.core.Files().Bitmaps().SetFileOps(ops);
        if (!f.core.Files().Bitmaps().Grow(0, 0, kNewWidth - kOldWidth, 0, 0, PackRgb(1, 2, 3))) return false;
        f.core.Files().Bitmaps().AcceptGrow();
        f.core.SetextX(kNewWidth);
        f.core.Changed(true);
        return f.core.SaveAnlage();
    }

    // Runs GrowAndSave in a child process that is killed before step `k` of
    // its file operations; true when it was killed, false when it finished.
    bool SaveKilledAt(int k)
    {
        const pid_t child = fork();
        if (child == 0) {
            FailingFileOps ops;
            ops.killAt = k;
            _exit(GrowAndSave(path, ops) ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            return true;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save itself failed";
        return false;
    }

    // Opens the layout; answers its width after checking that every bitmap
    // has the layout's size.
    std::int32_t OpenedWidth(std::string* logText = nullptr)
    {
        CoreFixture f;
        CollectingLoadLog log;
        EXPECT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        if (logText) *logText = LogText(log);
        for (const char* kind : {"F", "H", "T", "B"}) {
            const BmpRead bmp = ReadBmp(Bmp(kind));
            EXPECT_EQ(bmp.width, f.core.extX()) << kind << "\n" << LogText(log);
            EXPECT_EQ(bmp.height, f.core.extY()) << kind;
        }
        EXPECT_TRUE(f.core.Files().ColourUsable()) << LogText(log);
        return f.core.extX();
    }

    TempFolder dir;
    const fs::path path = dir / "Anlage.anl3";
};

// The process is killed before each file operation of a save in turn: the
// layout always opens, to the old or to the new content, with bitmaps of its
// size, and that opening leaves no file of ours behind.
TEST_F(CrashSafeSaveTest, KillingASaveAtAnyStepLeavesTheOldOrTheNewLayout)
{
    int olds = 0, news = 0, k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        Fresh();
        const bool killed = SaveKilledAt(k);
        std::string log;
        const std::int32_t width = OpenedWidth(&log);
        EXPECT_TRUE(width == kOldWidth || width == kNewWidth) << width;
        (width == kOldWidth ? olds : news) += 1;
        EXPECT_EQ(Ours(dir.Path()), "") << log;
        if (!killed) break;
        // what the opening did, it said
        if (!log.empty()) {
            EXPECT_NE(log.find("Speicher"), std::string::npos) << log;
        }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 1) << "a save killed after its commit record was written is finished at opening";
    EXPECT_GT(k, 10);
}

// A commit record decides at opening: a new file that is not whole (here cut
// short) makes the opening roll back to the old set; a record cut off in
// writing replaced nothing; a record naming files that are not ours moves
// nothing.
TEST_F(CrashSafeSaveTest, ARecordThatCannotBeFinishedIsRolledBackOrLeftAlone)
{
    const std::string oldLayout = ReadFile(path);
    const std::string oldF = ReadFile(Bmp("F"));
    const fs::path record = CCommitRecord::PathFor(path);

    // killed before its third rename: two bitmaps are new, the rest staged
    Fresh();
    int renames = 0, step = 0;
    {
        // find the step of the third rename in a save that runs through
        FailingFileOps probe;
        ASSERT_TRUE(GrowAndSave(path, probe));
        for (const std::string& s : probe.log) {
            ++step;
            if (s.rfind("Rename", 0) == 0 && ++renames == 3) break;
        }
    }
    Fresh();
    ASSERT_TRUE(SaveKilledAt(step));
    const auto entries = CCommitRecord::Read(record);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 5u);
    const fs::path stagedLayout = entries->back().staged;
    ASSERT_TRUE(fs::exists(stagedLayout));
    fs::resize_file(stagedLayout, fs::file_size(stagedLayout) / 2);
    std::string log;
    EXPECT_EQ(OpenedWidth(&log), kOldWidth);
    EXPECT_NE(log.find("zurückgenommen"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(path), oldLayout);
    EXPECT_EQ(ReadFile(Bmp("F")), oldF);
    EXPECT_EQ(Ours(dir.Path()), "");

    // cut off while it was written: nothing had been replaced
    Fresh();
    WriteFile(record, "Tavrik-Ersetzen 1\nZiel=Anlage.anl3\nNeu=Anlage.anl3.tavrik-neu\n");
    WriteFile(dir / "Anlage.anl3.tavrik-neu", "<Anlage/>");
    EXPECT_EQ(OpenedWidth(&log), kOldWidth);
    EXPECT_NE(log.find("abgebrochen"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(path), oldLayout);
    EXPECT_EQ(Ours(dir.Path()), "");

    // a record that would move a file of another name over the layout
    Fresh();
    WriteFile(dir / "Fremd.anl3", "<Anlage/>");
    WriteFile(record, "Tavrik-Ersetzen 1\nZiel=Anlage.anl3\nNeu=Fremd.anl3\nAlt=\nBytes=9\nEnde\n");
    EXPECT_EQ(OpenedWidth(&log), kOldWidth);
    EXPECT_NE(log.find("nicht zu dieser Anlage"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir / "Fremd.anl3"));
    EXPECT_TRUE(fs::exists(record)) << "kept for whoever can tell what it means";
}

// Two copies of the program on one layout: the lock of a running save turns
// the second save away with a clear message and touches no file; the lock of
// a process that is gone is taken over.
TEST_F(CrashSafeSaveTest, ASecondSaveOfTheSameLayoutIsRefusedWhileTheFirstHoldsTheLock)
{
    const fs::path lock = CSaveLock::PathFor(path);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    struct Case {
        std::string holder;
        bool refused;
    };
    // a process that has ended: a child that was waited for
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const Case cases[] = {
        {std::to_string(getppid()) + " " + host, true},  // running (the test's parent)
        {"4242 another-computer", true},                 // no way to tell: respected
        {"", true},                                      // cannot be read
        {std::to_string(gone) + " " + host, false},      // gone: taken over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        Fresh();
        WriteFile(lock, c.holder);
        const Snapshot before = Snap(dir.Path());
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3)));
        f.core.SetextX(kOldWidth + 1);
        f.core.Changed(true);
        const bool saved = f.core.SaveAnlage();
        EXPECT_EQ(saved, !c.refused);
        std::string shown;
        for (const auto& m : f.platform.messages.shown) shown += m.text;
        if (c.refused) {
            EXPECT_EQ(shown.rfind("Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.", 0), 0u)
                << shown;
            EXPECT_NE(shown.find("Grund: Die Datei wird gerade von einem anderen Programm benutzt."), std::string::npos)
                << shown;
            EXPECT_NE(shown.find(lock.string()), std::string::npos) << shown;
            f.core.Files().Bitmaps().Terminate();
            EXPECT_EQ(ReadFile(lock), c.holder);
            EXPECT_EQ(Snap(dir.Path()), before);
        } else {
            EXPECT_EQ(shown, "");
            EXPECT_FALSE(fs::exists(lock));
            EXPECT_EQ(ReadBmp(Bmp("F")).width, kOldWidth + 1);
        }
    }
}

// Another copy of the program has files beside the layout under the names
// this one would pick first: they are passed over, never truncated or
// reused, and a grown copy another window still uses survives an opening,
// while one that nobody uses is cleared away there.
TEST_F(CrashSafeSaveTest, FilesOfAnotherProgramAreNeverReusedOrTruncated)
{
    CoreFixture other;
    CollectingLoadLog otherLog;
    ASSERT_TRUE(other.core.Init(path.string(), otherLog)) << LogText(otherLog);
    ASSERT_TRUE(other.core.Files().Bitmaps().Grow(0, 0, 2, 0, 0, PackRgb(9, 9, 9)));  // its copies ".001", in use
    const Snapshot othersCopies = Snap(dir.Path());
    for (const char* name : {"Anlage.anl3.tavrik-neu", "sampleH.bmp.002"}) WriteFile(dir / name, "taken");

    CoreFixture f;
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
    // the unused copy and the staged file of a save that never committed go
    EXPECT_EQ(Snap(dir.Path()), othersCopies) << LogText(log);
    EXPECT_NE(LogText(log).find("sampleH.bmp.002"), std::string::npos) << LogText(log);

    for (const char* name : {"Anlage.anl3.tavrik-neu", "Anlage.anl3.tavrik-alt", "sampleH.bmp.002"})
        WriteFile(dir / name, "taken");
    ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, kNewWidth - kOldWidth, 0, 0, PackRgb(1, 2, 3)));
    EXPECT_EQ(f.core.Files().Bitmaps().CurrentName(BitmapKind::F), "\\sampleF.bmp.002");
    EXPECT_EQ(f.core.Files().Bitmaps().CurrentName(BitmapKind::H), "\\sampleH.bmp.003");
    f.core.SetextX(kNewWidth);
    f.core.Changed(true);
    ASSERT_TRUE(f.core.SaveAnlage());
    for (const char* name : {"Anlage.anl3.tavrik-neu", "Anlage.anl3.tavrik-alt", "sampleH.bmp.002"})
        EXPECT_EQ(ReadFile(dir / name), "taken") << name;
    for (const char* kind : {"F", "H", "T", "B"}) {
        const std::string copy = std::string("sample") + kind + ".bmp.001";
        EXPECT_EQ(ReadFile(dir / copy), othersCopies.at(copy)) << copy;
        EXPECT_EQ(ReadBmp(Bmp(kind)).width, kNewWidth) << kind;
    }

    // the other window saves last: its set, whole
    other.core.Files().Bitmaps().AcceptGrow();
    other.core.SetextX(kOldWidth + 2);
    other.core.Changed(true);
    ASSERT_TRUE(other.core.SaveAnlage());
    for (const char* kind : {"F", "H", "T", "B"}) EXPECT_EQ(ReadBmp(Bmp(kind)).width, kOldWidth + 2) << kind;
}

// When a save fails, the user reads first that nothing was lost, which
// layout, and why; the central report with procedure and number follows.
TEST_F(CrashSafeSaveTest, AFailedSaveSaysFirstThatNothingWasLostAndWhy)
{
    struct Case {
        std::errc cause;
        const char* reason;
        const char* number;
    };
    const Case cases[] = {
        {std::errc::no_space_on_device, "Grund: Der Datenträger ist voll.", "Fehler 61:"},
        {std::errc::read_only_file_system, "Grund: Der Ordner oder die Datei ist schreibgeschützt.", "Fehler 70:"},
        {std::errc::permission_denied, "Grund: Der Ordner oder die Datei ist schreibgeschützt.", "Fehler 70:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Fresh();
        const Snapshot before = Snap(dir.Path());
        FailingFileOps ops;
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        f.core.Files().Bitmaps().SetFileOps(ops);
        f.core.Changed(true);
        ops.failWith = c.cause;
        ops.failAt = 3;  // the lock, the staged layout file, its flush
        EXPECT_FALSE(f.core.SaveAnlage());
        ASSERT_GE(ops.log.size(), 3u);
        ASSERT_EQ(ops.log[2], "Sync Anlage.anl3.tavrik-neu");
        ASSERT_EQ(f.platform.messages.shown.size(), 1u);
        const std::string& shown = f.platform.messages.shown[0].text;
        const std::string expectedStart = "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind "
                                          "unverändert.\r\n\r\nAnlage: " +
                                          path.string() + "\r\n" + c.reason;
        EXPECT_EQ(shown.rfind(expectedStart, 0), 0u) << shown;
        EXPECT_NE(shown.find("Prozedur: FAnlage.CreateXmlDoc"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.number), std::string::npos) << shown;
        EXPECT_EQ(Snap(dir.Path()), before);
    }
}

}  // namespace
}  // namespace tavrik::test
