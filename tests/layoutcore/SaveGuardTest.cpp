// A save never overwrites what another window or program saved since this
// window read the layout; a layout opened through a link in another folder
// keeps everything beside the file the link names; the opening never holds
// the save lock while a message box waits for the user.

#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/files/SaveLock.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;
const char* const kKinds[] = {"F", "H", "T", "B"};

std::string Shown(const CoreFixture& f) { return f.platform.messages.Texts(); }

// The sample layout "lay/sample.anl3" with its bitmaps, opened in windows as
// the program opens them.
class SaveGuardTest : public ::testing::Test {
protected:
    SaveGuardTest()
    {
        fs::create_directory(dir);
        fs::copy_file(kData / "sample.anl3", path);
        for (const char* kind : kKinds) fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), Bmp(kind));
    }
    fs::path Bmp(const char* kind) const { return dir / (std::string("sample") + kind + ".bmp"); }
    static void Open(CoreFixture& w, const fs::path& file)
    {
        CollectingLoadLog log;
        ASSERT_TRUE(w.core.Init(file.string(), log)) << LogText(log);
        EXPECT_TRUE(log.Entries().empty()) << LogText(log);
        EXPECT_TRUE(w.core.Files().ColourUsable());
    }
    // Grows the window's layout by columns in the east and rows in the north.
    static bool Grow(CoreFixture& w, std::int32_t east, std::int32_t north)
    {
        if (!w.core.Files().Bitmaps().Grow(0, north, east, 0, 0, PackRgb(1, 2, 3))) return false;
        w.core.Files().Bitmaps().AcceptGrow();
        w.core.SetextX(w.core.extX() + east);
        w.core.SetextY(w.core.extY() + north);
        w.core.Changed(true);
        return true;
    }
    void ExpectSize(std::int32_t w, std::int32_t h) const
    {
        for (const char* kind : kKinds) {
            const BmpRead bmp = ReadBmp(Bmp(kind));
            EXPECT_EQ(bmp.width, w) << kind;
            EXPECT_EQ(bmp.height, h) << kind;
        }
        const std::string layout = ReadFile(path);
        EXPECT_NE(layout.find("extX=\"" + std::to_string(w) + "\" extY=\"" + std::to_string(h) + "\""),
                  std::string::npos);
    }

    TempFolder root;
    const fs::path dir = root / "lay";
    const fs::path path = dir / "sample.anl3";
};

// Window A grows, window B (the same layout opened again) grows and saves:
// A's save would throw B's work away. It is refused before anything is
// made, and says which file another window saved.
TEST_F(SaveGuardTest, ASaveNeverOverwritesWhatAnotherWindowSavedSince)
{
    CoreFixture a, b;  // messages go to the platform of the fixture made last: b
    Open(a, path);
    Open(b, path);
    for (bool aGrewFirst : {true, false}) {
        SCOPED_TRACE(aGrewFirst ? "A grows, B saves, A saves" : "B saves, then A grows");
        if (aGrewFirst) {
            ASSERT_TRUE(Grow(a, 2, 0));
        }
        ASSERT_TRUE(Grow(b, 0, 2));
        ASSERT_TRUE(b.core.SaveAnlage()) << Shown(b);
        ExpectSize(40, 32);
        const Snapshot saved = Snap(dir);
        b.platform.messages.shown.clear();
        if (aGrewFirst) {
            EXPECT_FALSE(a.core.Files().SaveFiles(*a.core.AnlageDoc()));
            EXPECT_NE(Shown(b).find("Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert."),
                      std::string::npos)
                << Shown(b);
            EXPECT_NE(Shown(b).find("Die Anlagendatei " + path.string() + " wurde verändert"), std::string::npos)
                << Shown(b);
            EXPECT_NE(Shown(b).find("ein anderes Fenster oder Programm hat die Anlage inzwischen gespeichert"),
                      std::string::npos);
            EXPECT_TRUE(a.core.IsChanged());
        } else {
            EXPECT_FALSE(Grow(a, 2, 0));
            EXPECT_NE(Shown(b).find("Die Bitmap " + Bmp("F").string() + " wurde verändert"), std::string::npos)
                << Shown(b);
        }
        EXPECT_EQ(Snap(dir), saved);
        a.core.ReleaseAll();
        EXPECT_EQ(OwnFilesIn(dir), "");
        Open(a, path);
        ASSERT_EQ(a.core.extY(), 32);
        // back to where both begin
        b.core.ReleaseAll();
        for (const char* kind : kKinds)
            fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), Bmp(kind),
                          fs::copy_options::overwrite_existing);
        fs::copy_file(kData / "sample.anl3", path, fs::copy_options::overwrite_existing);
        a.core.ReleaseAll();
        Open(a, path);
        Open(b, path);
    }
}

// Another program rewrote only the layout file: the window does not write
// over it, grown or not.
TEST_F(SaveGuardTest, ASaveNeverOverwritesALayoutFileAnotherProgramRewrote)
{
    CoreFixture w;
    Open(w, path);
    const std::string theirs = ReadFile(path) + "<!-- saved by another program -->";
    WriteFile(dir / "theirs", theirs);
    fs::rename(dir / "theirs", path);
    for (bool grown : {false, true}) {
        SCOPED_TRACE(grown ? "grown" : "not grown");
        if (grown) {
            ASSERT_TRUE(Grow(w, 1, 0));
        }
        w.core.Changed(true);
        w.platform.messages.shown.clear();
        const Snapshot before = Snap(dir);
        EXPECT_FALSE(w.core.SaveAnlage());
        EXPECT_NE(Shown(w).find("Die Anlagendatei " + path.string() + " wurde verändert"), std::string::npos)
            << Shown(w);
        EXPECT_EQ(Snap(dir), before);
        EXPECT_EQ(ReadFile(path), theirs);
    }
    // Save As under another name is no overwriting: it goes through, and
    // the file it wrote is guarded from then on
    const fs::path mine = dir / "Mine.anl3";
    EXPECT_TRUE(w.core.SaveAnlageAs(mine.string())) << Shown(w);
    EXPECT_EQ(ReadFile(path), theirs);
    WriteFile(dir / "theirs", theirs);
    fs::rename(dir / "theirs", mine);
    w.core.Changed(true);
    w.platform.messages.shown.clear();
    EXPECT_FALSE(w.core.SaveAnlage());
    EXPECT_NE(Shown(w).find("Die Anlagendatei " + mine.string() + " wurde verändert"), std::string::npos) << Shown(w);
    EXPECT_EQ(ReadFile(mine), theirs);
}

// A window's own saves never stand in its way: after each it holds the
// files it wrote.
TEST_F(SaveGuardTest, AWindowThatSavesAgainAndAgainIsNeverRefused)
{
    CoreFixture w;
    Open(w, path);
    w.core.Changed(true);
    ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
    ASSERT_TRUE(Grow(w, 1, 0));
    ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
    ASSERT_TRUE(Grow(w, 0, 1));
    ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
    ExpectSize(41, 31);
    const fs::path renamed = dir / "Renamed.anl3";
    ASSERT_TRUE(w.core.SaveAnlageAs(renamed.string())) << Shown(w);
    ASSERT_TRUE(Grow(w, 1, 0));
    ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
    EXPECT_EQ(ReadBmp(dir / "RenamedF.bmp").width, 42);
    // a file gone since is nobody else's save: it is written anew
    fs::remove(renamed);
    w.core.Changed(true);
    ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
    EXPECT_TRUE(fs::exists(renamed));
    EXPECT_EQ(Shown(w), "");
    w.core.ReleaseAll();
    EXPECT_EQ(OwnFilesIn(dir), "");
}

// "other/alias.anl3" is a link to "../lay/sample.anl3": the bitmaps are
// those beside the file it names, and so are the grown copies and the
// helper files. The caption stays as the user opened it.
TEST_F(SaveGuardTest, ALayoutOpenedThroughALinkLivesInTheFolderOfItsFile)
{
    const fs::path other = root / "other";
    fs::create_directory(other);
    const fs::path alias = other / "alias.anl3";
    fs::create_symlink("../lay/sample.anl3", alias);
    {
        CoreFixture w;
        Open(w, alias);  // no "nicht vorhanden", the colour bitmap usable
        EXPECT_EQ(w.core.Caption(), alias.string());
        ASSERT_TRUE(Grow(w, 1, 0)) << Shown(w);
        EXPECT_TRUE(fs::exists(dir / "sampleF.bmp.001"));
        ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
        ExpectSize(41, 30);
        EXPECT_EQ(Names(Snap(other)), "alias.anl3 ");
        EXPECT_TRUE(fs::is_symlink(alias));
    }
    EXPECT_EQ(OwnFilesIn(dir), "");

    // a save killed after its second rename, opened again through either
    // name: the old or the new set, whole, and nothing of ours left
    for (const fs::path& reopened : {alias, path}) {
        SCOPED_TRACE(reopened);
        const std::int32_t before = ReadBmp(Bmp("F")).width;
        const pid_t child = fork();
        if (child == 0) {
            class KillAtThirdRename final : public FailingFileOps {
            public:
                std::error_code Rename(const fs::path& from, const fs::path& to) override
                {
                    if (++renames == 3) std::raise(SIGKILL);
                    return FailingFileOps::Rename(from, to);
                }
                int renames = 0;
            } ops;
            ops.durable = false;
            CoreFixture w;
            CollectingLoadLog log;
            if (!w.core.Init(alias.string(), log)) _exit(2);
            w.core.Files().Bitmaps().SetFileOps(ops);
            if (!Grow(w, 1, 0)) _exit(3);
            w.core.SaveAnlage();
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_NE(OwnFilesIn(dir), "");
        CoreFixture w;
        CollectingLoadLog log;
        ASSERT_TRUE(w.core.Init(reopened.string(), log)) << LogText(log);
        EXPECT_EQ(log.Entries().size(), 1u) << LogText(log) << "the note of what was done";
        const std::int32_t width = w.core.extX();
        EXPECT_TRUE(width == before || width == before + 1) << width;
        ExpectSize(width, 30);
        EXPECT_EQ(OwnFilesIn(dir), "");
        EXPECT_EQ(Names(Snap(other)), "alias.anl3 ");
    }
}

// Message boxes that note, while each is shown, whether another window
// could take the save lock of `layout`.
class LockProbe final : public IMessageBoxes {
public:
    explicit LockProbe(fs::path layout) : layout_(std::move(layout)) {}
    void Critical(const std::string& text) override { Probe(text); }
    void Information(const std::string& text) override { Probe(text); }
    bool Question(const std::string& text) override
    {
        Probe(text);
        return false;
    }
    void Plain(const std::string& text) override { Probe(text); }
    void Beep() override {}
    void Probe(const std::string& text)
    {
        shown.push_back(text);
        try {
            const CSaveLock lock(FileOps::Default(), layout_);
        } catch (const std::exception&) {
            heldWhileShown.push_back(text);
        }
    }
    std::vector<std::string> shown, heldWhileShown;

private:
    fs::path layout_;
};

// A message box waits for the user as long as the user likes; meanwhile the
// save lock is free, so that another window can save: neither the opening
// nor a refused save shows one while it holds the lock.
TEST_F(SaveGuardTest, NoMessageBoxIsShownWhileTheSaveLockIsHeld)
{
    {
        SCOPED_TRACE("an opening");
        WriteFile(path, "<Anlage><unclosed>");
        CoreFixture w;
        LockProbe probe(path);
        const ScopedServices installed(&probe, nullptr, nullptr, nullptr, nullptr);
        CollectingLoadLog log;
        EXPECT_FALSE(w.core.Init(path.string(), log));
        ASSERT_EQ(probe.shown.size(), 1u);
        EXPECT_NE(probe.shown[0].find("keine Anlagen-Datei"), std::string::npos) << probe.shown[0];
        EXPECT_TRUE(probe.heldWhileShown.empty()) << probe.heldWhileShown[0];
    }
    {
        SCOPED_TRACE("a save refused because another program saved the layout since");
        fs::copy_file(kData / "sample.anl3", path, fs::copy_options::overwrite_existing);
        CoreFixture w;
        Open(w, path);
        ASSERT_TRUE(Grow(w, 1, 0));
        WriteFile(dir / "other.anl3", ReadFile(path) + " ");
        fs::rename(dir / "other.anl3", path);
        LockProbe probe(path);
        const ScopedServices installed(&probe, nullptr, nullptr, nullptr, nullptr);
        EXPECT_FALSE(w.core.Files().SaveFiles(*w.core.AnlageDoc()));
        ASSERT_FALSE(probe.shown.empty());
        EXPECT_NE(probe.shown[0].find("NICHT gespeichert"), std::string::npos) << probe.shown[0];
        EXPECT_TRUE(probe.heldWhileShown.empty()) << probe.heldWhileShown[0];
        w.core.ReleaseAll();
    }
}

}  // namespace
}  // namespace tavrik::test
