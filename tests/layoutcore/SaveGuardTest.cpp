// A save never overwrites what another window or program saved since this
// window read the layout; a layout opened through a link in another folder
// keeps everything beside the file the link names; the opening never holds
// the save lock while a message box waits for the user.

#include "core/Files.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/ops/LayoutDescription.h"
#include "layoutcore/files/SaveLock.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;
const char* const kKinds[] = {"F", "H", "T", "B"};

std::string Shown(const CoreFixture& f) { return f.platform.messages.Texts(); }

// An image program saving the bitmap in place at its size: the file keeps its
// name and number, one pixel changes.
void PaintInPlace(const fs::path& bmp, char value)
{
    std::fstream f(bmp, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(54 + 3);
    f.put(value);
}

// A backup tool putting the same bytes back as a new file (cp -p, a sync).
void CopyBackSameBytes(const fs::path& file)
{
    const std::string bytes = ReadFile(file);
    const fs::path copy = file.string() + "~";
    WriteFile(copy, bytes);
    fs::last_write_time(copy, fs::last_write_time(file) - std::chrono::hours(1));
    fs::rename(copy, file);
}

void Touch(const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1)); }

// Opens `layout` in a child process whose file operations end it, as a crash
// would, before the first rename `killHere` names (the rename's target and
// its count), and lets `work` grow or save there.
void KilledWhileSaving(const fs::path& layout, const std::function<bool(const fs::path& to, int count)>& killHere,
                       const std::function<void(CoreFixture&)>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        class Killing final : public FailingFileOps {
        public:
            explicit Killing(const std::function<bool(const fs::path&, int)>& killHere) : killHere_(killHere) {}
            std::error_code Rename(const fs::path& from, const fs::path& to) override
            {
                if (killHere_(to, ++renames_)) std::raise(SIGKILL);
                return FailingFileOps::Rename(from, to);
            }

        private:
            const std::function<bool(const fs::path&, int)>& killHere_;
            int renames_ = 0;
        } ops(killHere);
        ops.durable = false;
        CoreFixture w;
        CollectingLoadLog log;
        if (!w.core.Init(layout.string(), log)) _exit(2);
        w.core.Files().Bitmaps().SetFileOps(ops);
        work(w);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
}

bool AtTheThird(const fs::path&, int count) { return count == 3; }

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
    // Grows the window's layout by columns in the east and rows in the north,
    // as the resize does: bitmaps of another size than the layout's are not
    // grown.
    static bool Grow(CoreFixture& w, std::int32_t east, std::int32_t north)
    {
        if (!w.core.Files().Bitmaps().Grow(0, north, east, 0, 0, PackRgb(1, 2, 3),
                                           BitmapSize{w.core.extX(), w.core.extY()}))
            return false;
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
            EXPECT_NE(Shown(b).find("Die Anlagendatei " + path.string() + " wurde seit dem Öffnen verändert."),
                      std::string::npos)
                << Shown(b);
            EXPECT_TRUE(a.core.IsChanged());
        } else {
            EXPECT_FALSE(Grow(a, 2, 0));
            EXPECT_NE(Shown(b).find("Die Bitmap " + Bmp("F").string() + " wurde seit dem Öffnen verändert: sie hat "
                                    "jetzt 40 x 32 Pixel, diese Anlage braucht 40 x 30."),
                      std::string::npos)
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
        EXPECT_NE(Shown(w).find("Die Anlagendatei " + path.string() + " wurde seit dem Öffnen verändert."),
                  std::string::npos)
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
    EXPECT_NE(Shown(w).find("Die Anlagendatei " + mine.string() + " wurde seit dem Öffnen verändert."),
              std::string::npos)
        << Shown(w);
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
        KilledWhileSaving(alias, AtTheThird, [](CoreFixture& w) {
            if (Grow(w, 1, 0)) w.core.SaveAnlage();
        });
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

// What the user does elsewhere while a window is open never blocks its save
// unless it would be lost: a bitmap painted in an image program at its size
// is left alone by a save that replaces no bitmap and is taken as it is by
// a grow; a file only touched, or put back byte for byte by a backup tool,
// is no change.
TEST_F(SaveGuardTest, WhatTheUserDidElsewhereBlocksNoSave)
{
    struct Case {
        const char* what;
        std::function<void()> before, afterGrow;
    };
    const Case cases[] = {
        {"a bitmap painted in place", [&] { PaintInPlace(Bmp("F"), 0x55); }, {}},
        {"the layout touched", [&] { Touch(path); }, {}},
        {"the layout put back byte for byte", [&] { CopyBackSameBytes(path); }, {}},
        {"bitmaps touched and put back after the grow", {},
         [&] {
             Touch(Bmp("F"));
             CopyBackSameBytes(Bmp("H"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(kData / "sample.anl3", path, fs::copy_options::overwrite_existing);
        for (const char* kind : kKinds)
            fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), Bmp(kind),
                          fs::copy_options::overwrite_existing);
        CoreFixture w;
        Open(w, path);
        if (c.before) c.before();
        const std::string painted = ReadFile(Bmp("F"));
        w.core.Changed(true);
        ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
        EXPECT_EQ(ReadFile(Bmp("F")), painted);
        ASSERT_TRUE(Grow(w, 1, 0)) << Shown(w);
        if (c.afterGrow) c.afterGrow();
        ASSERT_TRUE(w.core.SaveAnlage()) << Shown(w);
        ExpectSize(41, 30);
        // the grown bitmap holds what was painted
        EXPECT_EQ(ReadBmp(Bmp("F")).rows[0][1], (Px{static_cast<std::uint8_t>(painted[57]),
                                                     static_cast<std::uint8_t>(painted[58]),
                                                     static_cast<std::uint8_t>(painted[59])}));
        EXPECT_EQ(Shown(w), "");
        w.core.ReleaseAll();
        EXPECT_EQ(OwnFilesIn(dir), "");
    }
}

// A bitmap painted after the window grew it would be lost under the grown
// copy: Save refuses plainly and changes nothing; Save As keeps the window's
// work, and the painted bitmap stays as it is.
TEST_F(SaveGuardTest, ABitmapPaintedAfterAGrowStopsOnlyTheSaveThatWouldReplaceIt)
{
    CoreFixture w;
    Open(w, path);
    ASSERT_TRUE(Grow(w, 1, 0));
    PaintInPlace(Bmp("T"), 0x55);
    const Snapshot before = Snap(dir);
    EXPECT_FALSE(w.core.SaveAnlage());
    ASSERT_EQ(w.platform.messages.shown.size(), 1u) << Shown(w);
    EXPECT_EQ(w.platform.messages.shown[0].text,
              "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.\r\n\r\nDie Bitmap " +
                  Bmp("T").string() +
                  " wurde seit dem Öffnen verändert.\r\n" + KeepChangesWayOut());
    EXPECT_EQ(Snap(dir), before);
    EXPECT_TRUE(w.core.IsChanged());

    w.platform.messages.shown.clear();
    ASSERT_TRUE(w.core.SaveAnlageAs((dir / "Mine.anl3").string())) << Shown(w);
    EXPECT_EQ(Shown(w), "") << "the window's own grown bitmaps fit its layout";
    EXPECT_EQ(ReadBmp(dir / "MineT.bmp").width, 41);
    EXPECT_EQ(ReadFile(path), before.at("sample.anl3"));
    for (const char* kind : kKinds)
        EXPECT_EQ(ReadFile(Bmp(kind)), before.at(Bmp(kind).filename().string())) << kind;
}

// Window B edits the description while window C grows the same layout and
// saves. B's Save would throw C's work away and is refused; Save As keeps
// B's work under a new name with the bitmaps as they are now, and says once
// that they no longer fit.
TEST_F(SaveGuardTest, SaveAsKeepsTheWorkOfAWindowWhoseLayoutAnotherWindowGrew)
{
    CoreFixture b, c;  // messages go to the platform of the fixture made last: c
    Open(b, path);
    Open(c, path);
    SetDescription(b.core, b.core.EditHost(), "B's own words");
    ASSERT_TRUE(b.core.IsChanged());
    ASSERT_TRUE(Grow(c, 1, 0));
    ASSERT_TRUE(c.core.SaveAnlage()) << Shown(c);
    const Snapshot saved = Snap(dir);
    c.platform.messages.shown.clear();

    EXPECT_FALSE(b.core.SaveAnlage());
    EXPECT_NE(Shown(c).find("Die Anlagendatei " + path.string() + " wurde seit dem Öffnen verändert."),
              std::string::npos)
        << Shown(c);
    c.platform.messages.shown.clear();
    const fs::path mine = dir / "Mine.anl3";
    ASSERT_TRUE(b.core.SaveAnlageAs(mine.string())) << Shown(c);
    ASSERT_EQ(c.platform.messages.shown.size(), 1u) << Shown(c);
    EXPECT_NE(Shown(c).find("Die Anlage wurde als " + mine.string() + " gespeichert."), std::string::npos) << Shown(c);
    EXPECT_NE(Shown(c).find("MineB.bmp: 41 x 30 Pixel"), std::string::npos) << Shown(c);
    EXPECT_NE(ReadFile(mine).find("B's own words"), std::string::npos);
    EXPECT_FALSE(b.core.IsChanged());
    for (const auto& [name, bytes] : saved) EXPECT_EQ(ReadFile(dir / name), bytes) << name;
}

// "other/alias.anl3" named "../lay/sample.anl3" when the window opened it;
// since then it was pointed at another layout, or replaced by a file. A save
// writes only the file the window read: it refuses plainly, naming both,
// and nothing changes anywhere.
TEST_F(SaveGuardTest, ASaveRefusesWhenTheNameItWasOpenedByNowLeadsToAnotherFile)
{
    const fs::path other = root / "other";
    const fs::path second = root / "second";
    fs::create_directory(other);
    fs::create_directory(second);
    fs::copy_file(kData / "sample.anl3", second / "other.anl3");
    const fs::path alias = other / "alias.anl3";
    for (bool replacedByAFile : {false, true}) {
        SCOPED_TRACE(replacedByAFile ? "replaced by a file" : "pointed elsewhere");
        fs::remove(alias);
        fs::create_symlink("../lay/sample.anl3", alias);
        CoreFixture w;
        Open(w, alias);
        ASSERT_TRUE(Grow(w, 1, 0));
        fs::remove(alias);
        if (replacedByAFile) fs::copy_file(kData / "sample.anl3", alias);
        else fs::create_symlink("../second/other.anl3", alias);
        const Snapshot lay = Snap(dir), others = Snap(other), seconds = Snap(second);
        EXPECT_FALSE(w.core.SaveAnlage());
        ASSERT_EQ(w.platform.messages.shown.size(), 1u) << Shown(w);
        const std::string& text = w.platform.messages.shown[0].text;
        // a link replaced by a file leads to itself: the message names the
        // file the window read, not the one name twice
        EXPECT_NE(text.find(replacedByAFile ? "Der Name " + alias.string() + " führt nicht mehr zur Anlage " +
                                                  path.string() + ", die dieses Fenster gelesen hat: unter ihm liegt "
                                                                  "jetzt eine andere Datei."
                                            : "Der Name " + alias.string() + " führt jetzt zur Datei " +
                                                  (second / "other.anl3").string() + ", nicht mehr zur Anlage " +
                                                  path.string() + ", die dieses Fenster gelesen hat."),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(KeepChangesWayOut()), std::string::npos) << text;
        EXPECT_EQ(text.find("Prozedur"), std::string::npos) << text;
        EXPECT_EQ(Snap(dir), lay);
        EXPECT_EQ(Snap(other), others);
        EXPECT_EQ(Snap(second), seconds);
        w.core.ReleaseAll();
        EXPECT_EQ(OwnFilesIn(dir), "");
    }
}

// The layout opened as "Lk/sample.anl3", Lk a link to its folder; while the
// window is open, Lk is pointed at a byte-identical copy of that folder. The
// window read the file in "lay": its save refuses plainly and changes
// neither folder, and the grown copies are made and tidied in "lay", never
// through the link. With the link pointed back, the save goes on.
TEST_F(SaveGuardTest, AFolderLinkPointedElsewhereMovesNeitherTheSaveNorItsHelperFiles)
{
    const fs::path link = root / "Lk";
    const fs::path copy = root / "Kopie";
    fs::create_directory_symlink("lay", link);
    fs::copy(dir, copy);
    CoreFixture w;
    Open(w, link / "sample.anl3");
    ASSERT_TRUE(Grow(w, 1, 0));
    EXPECT_NE(OwnFilesIn(dir), "") << "the grown copies lie beside the file the window read";
    fs::remove(link);
    fs::create_directory_symlink("Kopie", link);
    const Snapshot lay = Snap(dir), copies = Snap(copy);
    EXPECT_FALSE(w.core.SaveAnlage());
    ASSERT_EQ(w.platform.messages.shown.size(), 1u) << Shown(w);
    const std::string& text = w.platform.messages.shown[0].text;
    EXPECT_NE(text.find("Der Name " + (link / "sample.anl3").string() + " führt jetzt zur Datei " +
                        (copy / "sample.anl3").string() + ", nicht mehr zur Anlage " + path.string()),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Prozedur"), std::string::npos) << text;
    EXPECT_EQ(Snap(dir), lay);
    EXPECT_EQ(Snap(copy), copies);

    fs::remove(link);
    fs::create_directory_symlink("lay", link);
    w.platform.messages.shown.clear();
    EXPECT_TRUE(w.core.SaveAnlage()) << Shown(w);
    ExpectSize(41, 30);
    w.core.ReleaseAll();
    EXPECT_EQ(OwnFilesIn(dir), "");
    EXPECT_EQ(Snap(copy), copies);

    // closed without saving while the link leads elsewhere: the copies go
    // from "lay", where they were made
    CoreFixture again;
    Open(again, link / "sample.anl3");
    ASSERT_TRUE(Grow(again, 1, 0));
    fs::remove(link);
    fs::create_directory_symlink("Kopie", link);
    again.core.ReleaseAll();
    EXPECT_EQ(OwnFilesIn(dir), "");
    EXPECT_EQ(Snap(copy), copies);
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
    {
        SCOPED_TRACE("a failed save whose staged file cannot be deleted again");
        fs::copy_file(kData / "sample.anl3", path, fs::copy_options::overwrite_existing);
        // the layout cannot be renamed into place, nor its staged file deleted
        class Stuck final : public FailingFileOps {
        public:
            std::error_code Rename(const fs::path& from, const fs::path& to) override
            {
                if (to.extension() == ".anl3") return std::make_error_code(std::errc::device_or_resource_busy);
                return FailingFileOps::Rename(from, to);
            }
            std::error_code Remove(const fs::path& p) override
            {
                if (p.string().find(".anl3.tavrik-neu") != std::string::npos)
                    return std::make_error_code(std::errc::device_or_resource_busy);
                return FailingFileOps::Remove(p);
            }
        } ops;
        CoreFixture w;
        Open(w, path);
        w.core.Files().Bitmaps().SetFileOps(ops);
        w.core.Changed(true);
        LockProbe probe(path);
        const ScopedServices installed(&probe, nullptr, nullptr, nullptr, nullptr);
        EXPECT_FALSE(w.core.SaveAnlage());
        // one box: not saved, and the file left over
        ASSERT_EQ(probe.shown.size(), 1u);
        EXPECT_NE(probe.shown[0].find("NICHT gespeichert"), std::string::npos) << probe.shown[0];
        EXPECT_NE(probe.shown[0].find("kann nicht gelöscht werden"), std::string::npos) << probe.shown[0];
        EXPECT_TRUE(probe.heldWhileShown.empty()) << probe.heldWhileShown[0];
        w.core.Files().Bitmaps().SetFileOps(FileOps::Default());
        w.core.ReleaseAll();
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().string().find(".tavrik-neu") != std::string::npos) fs::remove(e.path());
        CoreFixture tidy;
        Open(tidy, path);  // the list's line of the file deleted by hand goes
    }
    {
        SCOPED_TRACE("the note of a Save As that first undid one cut off before");
        const fs::path neu = dir / "Neu.anl3";
        KilledWhileSaving(path, AtTheThird, [&](CoreFixture& w) { w.core.SaveAnlageAs(neu.string()); });
        CoreFixture w;
        Open(w, path);
        LockProbe probe(neu);
        const ScopedServices installed(&probe, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(w.core.SaveAnlageAs(neu.string()));
        ASSERT_FALSE(probe.shown.empty());
        EXPECT_NE(probe.shown[0].find("Ein Speichern dieser Anlage war unterbrochen worden"), std::string::npos)
            << probe.shown[0];
        EXPECT_TRUE(probe.heldWhileShown.empty()) << probe.heldWhileShown[0];
        w.core.ReleaseAll();
        EXPECT_EQ(OwnFilesIn(dir), "");
    }
}

// What the recovery did before a save is told also when the save then
// fails: a save of another window, cut off, is finished first; the layout
// file it put in place is then no longer the one this window read.
TEST_F(SaveGuardTest, WhatTheRecoveryDidIsToldAlsoWhenTheSaveThenFails)
{
    CoreFixture w;
    Open(w, path);
    // at the rename of the layout, the last of the save
    KilledWhileSaving(
        path, [](const fs::path& to, int) { return to.extension() == ".anl3"; },
        [](CoreFixture& other) {
            if (Grow(other, 1, 0)) other.core.SaveAnlage();
        });
    w.core.Changed(true);
    EXPECT_FALSE(w.core.SaveAnlage());
    const auto& shown = w.platform.messages.shown;
    ASSERT_EQ(shown.size(), 2u) << Shown(w);
    EXPECT_NE(shown[0].text.find("Die Anlagendatei " + path.string() + " wurde seit dem Öffnen verändert."),
              std::string::npos)
        << shown[0].text;
    EXPECT_NE(shown[1].text.find("Ein Speichern dieser Anlage war unterbrochen worden. Es wurde abgeschlossen"),
              std::string::npos)
        << shown[1].text;
    ExpectSize(41, 30);
    w.core.ReleaseAll();
    EXPECT_EQ(OwnFilesIn(dir), "");
}

}  // namespace
}  // namespace tavrik::test
