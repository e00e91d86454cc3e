// A save that is cut off at any moment (a crash, a power failure), or that
// meets a second copy of the program saving the same layout, never leaves a
// layout that is missing, mixed from two saves, or standing beside bitmaps of
// another size: the next opening finds the old or the new set, whole, and
// clears away every file the program made for itself. And the safety net
// itself never destroys: a commit record, a lock or a helper file the
// program cannot prove its own (handed around in an archive, a link, a
// user's file that only looks like one of ours) changes nothing, and nothing
// outside the layout's folder is ever touched.

#include "core/Files.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/FileSetCommit.h"
#include "layoutcore/files/CopyInUse.h"
#include "layoutcore/files/HelperFileList.h"
#include "layoutcore/files/LayoutFiles.h"
#include "layoutcore/files/SaveRecovery.h"
#include "layoutcore/files/SaveLock.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;
constexpr std::int32_t kOldWidth = 40;  // the sample's raster points west to east
constexpr std::int32_t kNewWidth = 43;
// After which kill points of a save the opening's recovery is cut off at
// each of its own steps in turn: after every one; in the sanitizers' build,
// where a fork costs many times as much, after every fourth (the plain
// build covers them all, in both locales).
#ifdef TAVRIK_SANITIZED_BUILD
constexpr int kRecoveryKilledEvery = 4;
#else
constexpr int kRecoveryKilledEvery = 1;
#endif
const char* const kKinds[] = {"F", "H", "T", "B"};

std::string Shown(const CoreFixture& f) { return f.platform.messages.Texts(); }

int Questions(const CoreFixture& f)
{
    int n = 0;
    for (const auto& m : f.platform.messages.shown) n += m.icon == RecordingMessages::Icon::Question;
    return n;
}

// Runs `work` in a child process that is killed before step `k` of its file
// operations; true when it was killed, false when it ran through (and then
// `work` must have answered true).
bool KilledAt(int k, const std::function<bool(FailingFileOps&)>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        FailingFileOps ops;
        ops.killAt = k;
        ops.durable = false;
        _exit(work(ops) ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the work itself failed at kill point " << k;
    return false;
}

class CrashSafeSaveTest : public ::testing::Test {
protected:
    CrashSafeSaveTest() { Fresh(); }

    // The sample layout and its bitmaps, as they were before any save, and
    // a folder beside it that nothing may ever touch.
    void Fresh()
    {
        for (const fs::path& folder : {dir, outside}) {
            fs::remove_all(folder);
            fs::create_directory(folder);
        }
        fs::copy_file(kData / "sample.anl3", path);
        for (const char* kind : kKinds) fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), Bmp(kind));
        WriteFile(outside / "v.txt", "somebody else's file");
        WriteFile(outside / "sample.anl3", "somebody else's layout");
        originals = Snap(dir);
        others = Snap(outside);
    }
    fs::path Bmp(const char* kind, const char* stem = "sample") const
    {
        return dir / (std::string(stem) + kind + ".bmp");
    }

    // Opens the layout as the window does, grows it by three columns in the
    // east and saves it through `ops`, over its own file or as `saveAs`.
    static bool GrowAndSave(const fs::path& path, FileOps& ops, const fs::path& saveAs = {})
    {
        CoreFixture f;
        CollectingLoadLog log;
        if (!f.core.Init(path.string(), log)) return false;
        f.core.Files().Bitmaps().SetFileOps(ops);
        if (!f.core.Files().Bitmaps().Grow(0, 0, kNewWidth - kOldWidth, 0, 0, PackRgb(1, 2, 3))) return false;
        f.core.Files().Bitmaps().AcceptGrow();
        f.core.SetextX(kNewWidth);
        f.core.Changed(true);
        return saveAs.empty() ? f.core.SaveAnlage() : f.core.SaveAnlageAs(saveAs.string());
    }

    // The sample saved as `layout` by the program, its own files gone, as a
    // user names a layout; false (the sample as it was) when the program
    // refuses the name.
    bool SavedAsFromSample(const fs::path& layout)
    {
        {
            CoreFixture f;
            CollectingLoadLog log;
            if (!f.core.Init(path.string(), log) || !f.core.SaveAnlageAs(layout.string())) return false;
        }
        fs::remove(path);
        for (const char* kind : kKinds) fs::remove(Bmp(kind));
        return true;
    }

    // Opens a layout through `ops` as the window does; true when it opened.
    static bool Open(const fs::path& layout, FileOps& ops)
    {
        CoreFixture f;
        f.core.Files().Bitmaps().SetFileOps(ops);
        CollectingLoadLog log;
        return f.core.Init(layout.string(), log);
    }

    // Opens the layout; answers its width after checking that every bitmap
    // has the layout's size.
    std::int32_t OpenedWidth(const fs::path& layout, std::string* logText = nullptr, const char* stem = "sample")
    {
        CoreFixture f;
        CollectingLoadLog log;
        EXPECT_TRUE(f.core.Init(layout.string(), log)) << LogText(log);
        if (logText) *logText = LogText(log);
        for (const char* kind : kKinds) {
            const BmpRead bmp = ReadBmp(Bmp(kind, stem));
            EXPECT_EQ(bmp.width, f.core.extX()) << kind << "\n" << LogText(log);
            EXPECT_EQ(bmp.height, f.core.extY()) << kind;
        }
        if (!f.core.BitmapFile(BitmapKind::S).empty()) {  // a texture scale of its one value
            const BmpRead bmp = ReadBmp(Bmp("S", stem));
            EXPECT_EQ(bmp.width, f.core.extX()) << "S\n" << LogText(log);
            EXPECT_EQ(bmp.height, f.core.extY()) << "S";
            for (const std::vector<Px>& row : bmp.rows)
                EXPECT_EQ(std::count(row.begin(), row.end(), kScalePixel), static_cast<std::ptrdiff_t>(row.size()));
        }
        EXPECT_TRUE(f.core.Files().ColourUsable()) << LogText(log);
        return f.core.extX();
    }

    // After a Save As to Neu.anl3 was cut off and the new name opened: the
    // new name holds a whole new set or nothing at all, the old layout is
    // byte for byte as it was.
    void ExpectSaveAsWholeOrAbsent(const std::string& log)
    {
        if (fs::exists(newPath)) {
            EXPECT_EQ(OpenedWidth(newPath, nullptr, "Neu"), kNewWidth) << log;
        } else {
            for (const auto& [name, bytes] : Snap(dir)) EXPECT_NE(name.rfind("Neu", 0), 0u) << name << "\n" << log;
        }
        for (const auto& [name, bytes] : originals) EXPECT_EQ(ReadFile(dir / name), bytes) << name;
    }

    // The step of the n-th rename in a grow and save that runs through; the
    // folder is fresh again afterwards.
    int StepOfRename(int n)
    {
        FailingFileOps probe;
        EXPECT_TRUE(GrowAndSave(path, probe));
        int renames = 0, step = 0;
        for (const std::string& s : probe.log) {
            ++step;
            if (s.rfind("Rename", 0) == 0 && ++renames == n) break;
        }
        Fresh();
        return step;
    }

    void ExpectOutsideUntouched() const
    {
        EXPECT_EQ(Snap(outside), others);
        for (const auto& e : fs::directory_iterator(root.Path()))
            EXPECT_TRUE(e.path() == dir || e.path() == outside) << e.path();
    }

    // After a save killed at step k, the opening's recovery is killed at its
    // step j (every kRecoveryKilledEvery-th k only), then the layout opened
    // once more: it has the old or the new width, every bitmap its size, no
    // file of ours is left and nothing outside is touched. Answers whether
    // the recovery was killed (else the next j need not be tried); counts
    // the width found; `log` is the last opening's load log.
    bool KillRecoveryAndOpen(int k, int j, int& olds, int& news, std::string& log)
    {
        const bool recoveryKilled = k % kRecoveryKilledEvery == 0 && KilledAt(j, [&](FailingFileOps& ops) {
            Open(path, ops);
            return true;
        });
        const std::int32_t width = OpenedWidth(path, &log);
        EXPECT_TRUE(width == kOldWidth || width == kNewWidth) << width;
        (width == kOldWidth ? olds : news) += 1;
        EXPECT_EQ(OwnFilesIn(dir), "") << log;
        ExpectOutsideUntouched();
        return recoveryKilled;
    }

    TempFolder root;
    const fs::path dir = root / "L";
    const fs::path outside = root / "O";
    const fs::path path = dir / "Anlage.anl3";
    const fs::path newPath = dir / "Neu.anl3";
    Snapshot originals, others;
};

// The process is killed before each file operation of a save over the
// layout with grown bitmaps, and then the opening that recovers is killed
// before each of its own steps in turn: the layout always opens, to the old
// or to the new content, with bitmaps of its size, no file of ours is left
// and nothing outside the folder is touched.
TEST_F(CrashSafeSaveTest, KillingASaveOrItsRecoveryAtAnyStepLeavesTheOldOrTheNewLayout)
{
    int olds = 0, news = 0, k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        bool saveKilled = false;
        for (int j = 1;; ++j) {
            SCOPED_TRACE(testing::Message() << "recovery killed at " << j);
            Fresh();
            saveKilled = KilledAt(k, [&](FailingFileOps& ops) { return GrowAndSave(path, ops); });
            if (!saveKilled) break;
            // the opening's recovery cut off in turn, until one runs through
            std::string log;
            if (!KillRecoveryAndOpen(k, j, olds, news, log)) break;
        }
        if (!saveKilled) {
            EXPECT_EQ(OpenedWidth(path), kNewWidth);
            EXPECT_EQ(OwnFilesIn(dir), "");
            break;
        }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 1) << "a save killed after its commit record was written is finished at opening";
    EXPECT_GT(k, 10);
}

// A layout that names a texture scale, as newer layouts do: a grow and save
// killed before each of its renames and each step on the texture scale's
// files, then the opening's recovery killed at each of its own steps in turn. The next opening finds all five bitmaps at
// the old or all at the new size, never a scale of another size than the
// rest; no file of ours is left, and the atlas beside them stays as it was.
TEST_F(CrashSafeSaveTest, AFiveBitmapLayoutKilledAnywhereInAGrowAndSaveKeepsItsFiveAtOneSize)
{
    auto fresh = [&] {
        Fresh();
        WriteFile(path, FiveBitmapSample());
        WriteFile(Bmp("S"), UniformBmp(kOldWidth, 30, kScalePixel));
        WriteFile(dir / "sampleAD.dds", "an atlas");
        originals = Snap(dir);
    };
    fresh();
    FailingFileOps probe;
    ASSERT_TRUE(GrowAndSave(path, probe));
    std::vector<int> points;
    int renames = 0;
    for (std::size_t i = 0; i < probe.log.size(); ++i) {
        const bool rename = probe.log[i].rfind("Rename", 0) == 0;
        renames += rename;
        if (rename || probe.log[i].find("sampleS.bmp") != std::string::npos) points.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(renames, 6) << "the layout and the five bitmaps";
    int olds = 0, news = 0;
    for (const int k : points) {
        SCOPED_TRACE(probe.log[static_cast<std::size_t>(k) - 1]);
        for (int j = 1;; ++j) {
            SCOPED_TRACE(testing::Message() << "recovery killed at " << j);
            fresh();
            ASSERT_TRUE(KilledAt(k, [&](FailingFileOps& ops) { return GrowAndSave(path, ops); }));
            std::string log;
            const bool recoveryKilled = KillRecoveryAndOpen(k, j, olds, news, log);
            EXPECT_EQ(log.find("File '"), std::string::npos) << "no note of a bitmap: " << log;
            EXPECT_EQ(ReadFile(dir / "sampleAD.dds"), "an atlas");
            if (!recoveryKilled) break;
        }
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0) << "a save killed after its commit record was written is finished at opening";
}

// A layout whose texture scale names the colour bitmap and whose texture
// names the heights in another case, cut by three columns and saved, killed
// before each rename and before its commit record is made: the record names
// each file once, so the next opening finishes or undoes the save, and finds
// every bitmap at the old or every one at the new width, with nothing of
// ours left.
TEST_F(CrashSafeSaveTest, ALayoutThatNamesOneFileTwiceIsRecoveredWhereverItsSaveIsKilled)
{
    constexpr std::int32_t kCutWidth = kOldWidth - 3;
    auto fresh = [&] {
        Fresh();
        std::string bytes = FiveBitmapSample();
        for (auto [from, to] : {std::pair{R"(TextureScaleFile="\sampleS.bmp")", R"(TextureScaleFile="\sampleF.bmp")"},
                                std::pair{R"(TexturenFile="\sampleT.bmp")", R"(TexturenFile="\SAMPLEH.BMP")"}})
            bytes.replace(bytes.find(from), std::string_view(from).size(), to);
        WriteFile(path, bytes);
        fs::remove(Bmp("T"));
    };
    auto cutAndSave = [&](FileOps& ops) {
        CoreFixture f;
        CollectingLoadLog log;
        if (!f.core.Init(path.string(), log)) return false;
        f.core.Files().Bitmaps().SetFileOps(ops);
        if (!f.core.Files().Bitmaps().Grow(0, 0, -3, 0, 0, PackRgb(1, 2, 3))) return false;
        f.core.Files().Bitmaps().AcceptGrow();
        f.core.SetextX(kCutWidth);
        f.core.Changed(true);
        return f.core.SaveAnlage();
    };
    fresh();
    FailingFileOps probe;
    ASSERT_TRUE(cutAndSave(probe));
    std::vector<int> points;
    int renames = 0;
    for (std::size_t i = 0; i < probe.log.size(); ++i) {
        const bool rename = probe.log[i].rfind("Rename", 0) == 0;
        renames += rename;
        if (rename || probe.log[i] == "Create Anlage.anl3.tavrik-ersetzen") points.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(renames, 4) << "the layout and its three files, each once";
    int olds = 0, news = 0;
    for (const int k : points) {
        SCOPED_TRACE(probe.log[static_cast<std::size_t>(k) - 1]);
        fresh();
        ASSERT_TRUE(KilledAt(k, cutAndSave));
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        EXPECT_EQ(LogText(log).find("zweimal"), std::string::npos) << LogText(log);
        EXPECT_EQ(LogText(log).find("nicht-verwendet"), std::string::npos) << LogText(log);
        const std::int32_t width = f.core.extX();
        EXPECT_TRUE(width == kOldWidth || width == kCutWidth) << width;
        (width == kOldWidth ? olds : news) += 1;
        for (const char* kind : {"F", "H", "B"}) EXPECT_EQ(ReadBmp(Bmp(kind)).width, width) << kind;
        f.core.ReleaseAll();
        EXPECT_EQ(OwnFilesIn(dir), "") << LogText(log);
        ExpectOutsideUntouched();
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0) << "a save killed after its commit record was written is finished at opening";
}

// Layouts named as this system allows, though Windows would not or a line
// format might trip over them: a grow and save killed at the first step of
// every kind and at every rename, then an opening: the old or the new set,
// nothing of ours left. Every name the save writes down, it reads back. Each
// layout is the sample saved under its name, so that its bitmaps are named
// after it as a user's are, where the program names them so; else the
// sample renamed.
TEST_F(CrashSafeSaveTest, ASaveOfALayoutWithAnUnusualNameIsRecoveredWhereverItIsKilled)
{
    const std::string names[] = {"Plan:1.anl3", "Plan\\1.anl3", "Mein Plan 1.anl3", "Pl\u00e4n Gr\u00f6\u00dfe.anl3",
                                 "Pl\xe4n.anl3", "-Plan.anl3", "Plan%00\t.anl3", "Pl>an.anl3"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path layout = dir / name;
        const bool namedAfter = IsNameInsideLayoutFolder(BitmapNameFor(name, BitmapKind::F));
        std::string stem;
        auto fresh = [&] {
            Fresh();
            if (namedAfter && SavedAsFromSample(layout)) {
                stem = layout.stem().string();
            } else {
                fs::rename(path, layout);
                stem = "sample";
            }
        };
        fresh();
        FailingFileOps probe;
        ASSERT_TRUE(GrowAndSave(layout, probe));
        std::set<std::string> kinds;
        std::vector<int> points;
        for (std::size_t i = 0; i < probe.log.size(); ++i) {
            const std::string kind = probe.log[i].substr(0, probe.log[i].find(' '));
            if (kinds.insert(kind).second || kind == "Rename") points.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_GE(kinds.size(), 5u);
        int news = 0;
        for (const int k : points) {
            SCOPED_TRACE(probe.log[static_cast<std::size_t>(k) - 1]);
            fresh();
            ASSERT_TRUE(KilledAt(k, [&](FailingFileOps& ops) { return GrowAndSave(layout, ops); }));
            std::string log;
            const std::int32_t width = OpenedWidth(layout, &log, stem.c_str());
            EXPECT_TRUE(width == kOldWidth || width == kNewWidth) << width << "\n" << log;
            news += width == kNewWidth;
            EXPECT_EQ(log.find("beiseite"), std::string::npos) << log;
            EXPECT_EQ(OwnFilesIn(dir), "") << log;
            ExpectOutsideUntouched();
        }
        EXPECT_GT(news, 0) << "a save killed after its commit record was written is finished";
    }
}

// A list beside the layout that proves itself (its first line holds its own
// stamp) but names the user's files — the layout, a bitmap, a file in a
// subfolder — with their stamps, as anyone who can read the folder learns
// them: the opening deletes none of them and puts the list aside. A record
// such a list proves, naming the user's older copy "sample.anl3.001" as the
// staged file of the layout (no backup), replaces nothing.
TEST_F(CrashSafeSaveTest, AForgedListOrRecordNeverMakesTheOpeningTouchTheUsersFiles)
{
    const fs::path layout = dir / "sample.anl3";
    const fs::path list = CHelperFileList::PathFor(layout), record = CCommitRecord::PathFor(layout);
    auto forge = [&](const std::vector<fs::path>& files) {
        WriteFile(list, "");
        std::string text = "Tavrik-Dateien 1 " + StampOf(list)->Text() + "\n";
        for (const fs::path& f : files) text += StampOf(f)->Text() + " " + f.lexically_relative(dir).string() + "\n";
        WriteFile(list, text);
    };
    for (const bool withRecord : {false, true}) {
        SCOPED_TRACE(withRecord ? "a record" : "a list");
        Fresh();
        fs::rename(path, layout);
        fs::create_directory(dir / "Sub");
        WriteFile(dir / "Sub" / "notes.txt", "notes");
        WriteFile(dir / "sample.anl3.001", ReadFile(kData / "sample.anl3") + "<!-- older -->");
        if (withRecord) {
            WriteFile(record, "Tavrik-Ersetzen 2\nZiel=sample.anl3\nBisherKennung=" + StampOf(layout)->Text() +
                                  "\nNeu=sample.anl3.001\nNeuKennung=" + StampOf(dir / "sample.anl3.001")->Text() +
                                  "\nAlt=\nAltKennung=\nEnde\n");
            forge({record, dir / "sample.anl3.001"});
        } else {
            forge({layout, dir / "sampleB.bmp", dir / "Sub" / "notes.txt"});
        }
        Snapshot before = Snap(dir);
        before.erase(list.filename().string());
        before.erase(record.filename().string());
        std::string log;
        EXPECT_EQ(OpenedWidth(layout, &log), kOldWidth);
        EXPECT_NE(log.find(withRecord ? "weder die Anlage noch" : "keine Liste von Hilfsdateien"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("gelöscht"), std::string::npos) << log;
        Snapshot after = Snap(dir);
        std::erase_if(after, [](const auto& e) { return e.first.find(".nicht-verwendet") != std::string::npos; });
        EXPECT_EQ(after, before) << Names(after);
        EXPECT_EQ(ReadFile(dir / "Sub" / "notes.txt"), "notes");
        ExpectOutsideUntouched();
    }
}

// A file under the record's name that is not ours and cannot be put aside
// (a shared folder where another user owns it) keeps the layout from being
// saved — its own record could not be written — and the message names the
// file the user must remove; a layout whose helper files would have names
// longer than the folder allows is refused, naming the layout, before
// anything is made.
TEST_F(CrashSafeSaveTest, ASaveThatCannotWriteItsHelperFilesSaysWhichFileStandsInTheWay)
{
    const fs::path record = CCommitRecord::PathFor(path);
    WriteFile(record, "somebody's record");
    {
        FailingFileOps ops;
        ops.failOn = "MoveAside " + record.filename().string();
        ops.failWith = std::errc::operation_not_permitted;
        CoreFixture f;
        f.core.Files().Bitmaps().SetFileOps(ops);
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        EXPECT_NE(LogText(log).find("kann nicht beiseitegelegt werden"), std::string::npos) << LogText(log);
        const Snapshot before = Snap(dir);
        f.core.Changed(true);
        ops.failOn = "MoveAside " + record.filename().string();
        EXPECT_FALSE(f.core.SaveAnlage());
        const std::string shown = Shown(f);
        EXPECT_EQ(shown.rfind("Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.", 0), 0u)
            << shown;
        EXPECT_NE(shown.find("wenn die Datei\r\n" + record.string() + "\r\nentfernt ist"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("File exists"), std::string::npos) << shown;
        EXPECT_EQ(Snap(dir), before);
    }
    for (const std::size_t length : {224u, 240u, 250u}) {
        SCOPED_TRACE(length);
        Fresh();
        const fs::path layout = dir / (std::string(length - 5, 'L') + ".anl3");
        fs::rename(path, layout);
        const Snapshot before = Snap(dir);
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(layout.string(), log)) << LogText(log);
        f.core.Changed(true);
        EXPECT_FALSE(f.core.SaveAnlage());
        const std::string shown = Shown(f);
        EXPECT_NE(shown.find("Der Name der Datei " + layout.string() + " ist zu lang"), std::string::npos) << shown;
        EXPECT_NE(shown.find(KeepChangesWayOut()), std::string::npos) << shown;
        EXPECT_EQ(Snap(dir), before);
    }
}

// Somebody else's file under the name of the list of helper files that
// cannot be put aside keeps the grow and the save from noting their files:
// each says at once which file stands in the way, without trying further
// names for its own files, and changes nothing. A layout whose name leaves
// no room for the names of a save's helper files is not grown either: the
// message names the layout, as the save's does.
TEST_F(CrashSafeSaveTest, AGrowOrSaveSaysAtOnceWhichFileStandsInTheWay)
{
    {
        const fs::path list = CHelperFileList::PathFor(path);
        // a folder with the sticky bit, the file another user's
        class ListStaysPut final : public FailingFileOps {
        public:
            explicit ListStaysPut(fs::path list) : list_(std::move(list)) {}
            std::error_code MoveAside(const fs::path& from, const fs::path& to) override
            {
                if (from == list_) return std::make_error_code(std::errc::operation_not_permitted);
                return FailingFileOps::MoveAside(from, to);
            }

        private:
            fs::path list_;
        } ops(list);
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        f.core.Files().Bitmaps().SetFileOps(ops);
        WriteFile(list, "somebody's list");
        const Snapshot before = Snap(dir);
        for (bool grow : {true, false}) {
            SCOPED_TRACE(grow ? "grow" : "save");
            ops.Reset();
            f.platform.messages.shown.clear();
            if (grow) {
                EXPECT_FALSE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3)));
            } else {
                f.core.Changed(true);
                EXPECT_FALSE(f.core.SaveAnlage());
            }
            const std::string shown = Shown(f);
            EXPECT_NE(shown.find("Unter dem Namen der Liste der Hilfsdateien " + list.string()), std::string::npos)
                << shown;
            EXPECT_EQ(shown.find("Prozedur"), std::string::npos) << shown;
            // one name for the copy or the staged file, none further
            EXPECT_EQ(std::ranges::count_if(ops.log,
                                            [](const std::string& s) {
                                                return s.rfind("Create", 0) == 0 &&
                                                       s.find(".tavrik-sperre") == std::string::npos;
                                            }),
                      1)
                << ops.log.size();
            EXPECT_EQ(Snap(dir), before);
        }
    }
    Fresh();
    const fs::path layout = dir / (std::string(240, 'L') + ".anl3");
    fs::rename(path, layout);
    const Snapshot before = Snap(dir);
    CoreFixture f;
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init(layout.string(), log)) << LogText(log);
    EXPECT_FALSE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3)));
    const std::string shown = Shown(f);
    EXPECT_EQ(shown.rfind("Die Anlage wurde nicht vergrößert oder verkleinert; es wurde nichts verändert.", 0), 0u)
        << shown;
    EXPECT_NE(shown.find("Der Name der Datei " + layout.string() + " ist zu lang"), std::string::npos) << shown;
    EXPECT_EQ(Snap(dir), before);
}

// A grow notes its copy on the list before the copy has its name, outside
// the save lock. An opening that cleans up meanwhile must not drop that
// line (the file is not there yet): the list stays locked until the name
// is there, and the copy, in use, stays on the list and on the disk.
TEST_F(CrashSafeSaveTest, AnOpeningNeverDropsTheLineOfACopyAboutToBeNamed)
{
    const fs::path copy = dir / "sampleF.bmp.001";
    int noted[2], done[2];
    ASSERT_EQ(pipe(noted), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(noted[0]);
        close(done[1]);
        std::error_code ec;
        std::unique_ptr<OwnFile> file = OwnFile::Create(dir / "unnamed", ec);
        if (!file) _exit(2);
        const CCopyInUse mark(*file);
        CHelperFileList list(FileOps::Default(), path);
        std::unique_ptr<OwnFile> naming;
        if (list.Note(copy, *file->Stamp(), &naming) || write(noted[1], "n", 1) != 1) _exit(3);
        // the name comes a moment later, as when the machine is busy
        usleep(300 * 1000);
        fs::rename(dir / "unnamed", copy);
        naming.reset();
        char c;
        if (read(done[0], &c, 1) != 0) _exit(4);  // in use until the parent is done
        _exit(0);
    }
    close(noted[1]);
    close(done[0]);
    char c;
    ASSERT_EQ(read(noted[0], &c, 1), 1);
    {
        CSaveRecovery recovery(FileOps::Default(), path);
        recovery.FinishInterruptedSave();
        recovery.RemoveLeftovers();
        EXPECT_TRUE(recovery.TakeNotes().empty());
    }
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(CHelperFileList(FileOps::Default(), path).Proves(copy));
    close(done[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // the window is gone: its copy is a leftover now
    EXPECT_EQ(OpenedWidth(path), kOldWidth);
    EXPECT_EQ(OwnFilesIn(dir), "");
}

// In a shared folder (the sticky bit set), a list of helper files another
// user's program made is readable but not this user's to change: the
// opening says so, and the list and every file it names stay as they are.
TEST_F(CrashSafeSaveTest, AnotherUsersListIsNamedAsSuchAndLeftAlone)
{
    if (geteuid() != 0) GTEST_SKIP() << "only an administrator can act as another user here";
    const fs::path copy = dir / "sampleF.bmp.001";
    WriteFile(copy, "another user's grown copy");
    ASSERT_FALSE(CHelperFileList(FileOps::Default(), path).Note(copy, *StampOf(copy)));
    fs::permissions(root.Path(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    const Snapshot before = Snap(dir);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        std::string notes;
        {
            CSaveRecovery recovery(FileOps::Default(), path);
            recovery.FinishInterruptedSave();
            recovery.RemoveLeftovers();
            for (const std::string& n : recovery.TakeNotes()) notes += n;
        }
        _exit(notes.find("gehört einem anderen Benutzer") != std::string::npos &&
                      notes.find("keine Liste") == std::string::npos
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Names(Snap(dir)), Names(before));
    EXPECT_TRUE(Snap(dir) == before);
}

// An opening that finds only the lock of a save that runs says nothing of
// helper files: there are none.
TEST_F(CrashSafeSaveTest, ALockHeldByARunningSaveIsNoHelperFileLeftOver)
{
    const fs::path lock = CSaveLock::PathFor(path);
    WriteFile(lock, "1 elsewhere\n");
    std::error_code ec;
    std::unique_ptr<OwnFile> holder = OwnFile::OpenExisting(lock, ec);
    ASSERT_TRUE(holder) << ec.message();
    ASSERT_FALSE(holder->Lock(true, false));
    CSaveRecovery recovery(FileOps::Default(), path);
    recovery.FinishInterruptedSave();
    recovery.RemoveLeftovers();
    const std::vector<std::string> notes = recovery.TakeNotes();
    EXPECT_TRUE(notes.empty()) << notes.front();
    EXPECT_TRUE(fs::exists(lock));
}

// The same for Save As to a new name in the same folder: whatever the kill
// point, the old layout stays byte for byte, the new name holds a whole new
// set or nothing, and a second Save As to that name runs through without
// asking about files the program left there itself.
TEST_F(CrashSafeSaveTest, KillingASaveAsOrItsRecoveryAtAnyStepLeavesTheNewNameWholeOrAbsent)
{
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE(k);
        bool saveKilled = false;
        for (int j = 1;; ++j) {
            SCOPED_TRACE(testing::Message() << "recovery killed at " << j);
            Fresh();
            saveKilled = KilledAt(k, [&](FailingFileOps& ops) { return GrowAndSave(path, ops, newPath); });
            if (!saveKilled) break;
            // opening the old layout changes nothing of the new name's
            auto newNames = [&] {
                Snapshot s = Snap(dir);
                std::erase_if(s, [](const auto& e) { return e.first.rfind("Neu", 0) != 0; });
                return s;
            };
            const Snapshot beforeOld = newNames();
            FileOps& real = FileOps::Default();
            ASSERT_TRUE(Open(path, real));
            EXPECT_EQ(newNames(), beforeOld);

            const bool recoveryKilled = k % kRecoveryKilledEvery == 0 && KilledAt(j, [&](FailingFileOps& ops) {
                Open(newPath, ops);
                return true;
            });
            Open(newPath, real);  // the new name may not exist
            ExpectSaveAsWholeOrAbsent(Names(Snap(dir)));
            EXPECT_EQ(OwnFilesIn(dir), "");
            ExpectOutsideUntouched();
            if (!recoveryKilled) break;
        }
        if (!saveKilled) break;

        // without opening the new name first: the next Save As finishes or
        // undoes what the cut-off one left, and asks only about a layout
        // that a Save As had put in place whole before it was cut off
        Fresh();
        ASSERT_TRUE(KilledAt(k, [&](FailingFileOps& ops) { return GrowAndSave(path, ops, newPath); }));
        const bool placed = fs::exists(newPath) && !fs::exists(CCommitRecord::PathFor(newPath));
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        f.core.Changed(true);
        f.platform.messages.answers = {true};
        EXPECT_TRUE(f.core.SaveAnlageAs(newPath.string())) << Shown(f);
        EXPECT_EQ(Questions(f), placed ? 1 : 0) << Shown(f);
        EXPECT_EQ(OpenedWidth(newPath, nullptr, "Neu"), kOldWidth);
        EXPECT_EQ(OwnFilesIn(dir), "");
        ExpectOutsideUntouched();
    }
    EXPECT_GT(k, 10);
}

// A commit record decides at opening: a new file that is not whole (here cut
// short) makes the opening roll back to the old set; a record cut off in
// writing replaced nothing.
TEST_F(CrashSafeSaveTest, ARecordWhoseNewFilesAreNotWholeIsRolledBack)
{
    const std::string oldLayout = ReadFile(path);
    const std::string oldF = ReadFile(Bmp("F"));
    const fs::path record = CCommitRecord::PathFor(path);

    // killed before its third rename: two bitmaps are new, the rest staged
    const int step = StepOfRename(3);
    ASSERT_TRUE(KilledAt(step, [&](FailingFileOps& ops) { return GrowAndSave(path, ops); }));
    const auto read = CCommitRecord::Read(record, dir);
    ASSERT_EQ(read.state, CCommitRecord::Contents::State::Complete) << read.why;
    ASSERT_EQ(read.entries.size(), 5u);
    const fs::path stagedLayout = read.entries.back().staged;
    ASSERT_TRUE(fs::exists(stagedLayout));
    fs::resize_file(stagedLayout, fs::file_size(stagedLayout) / 2);
    std::string log;
    EXPECT_EQ(OpenedWidth(path, &log), kOldWidth);
    EXPECT_NE(log.find("zurückgenommen"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(path), oldLayout);
    EXPECT_EQ(ReadFile(Bmp("F")), oldF);
    EXPECT_EQ(OwnFilesIn(dir), "");
}

// A record of ours that can be neither finished nor rolled back (a backup
// went missing since) changes nothing, keeps every helper file and refuses
// a save until it is gone: the failed save deletes nothing it did not make.
TEST_F(CrashSafeSaveTest, ARecordThatCannotBeResolvedKeepsEverythingAndRefusesTheSave)
{
    const int step = StepOfRename(2);
    ASSERT_TRUE(KilledAt(step, [&](FailingFileOps& ops) { return GrowAndSave(path, ops); }));
    const fs::path record = CCommitRecord::PathFor(path);
    const auto read = CCommitRecord::Read(record, dir);
    ASSERT_EQ(read.state, CCommitRecord::Contents::State::Complete) << read.why;
    // the first bitmap is new, its backup goes; the layout is still staged and cut short
    fs::remove(read.entries.front().backup);
    fs::resize_file(read.entries.back().staged, 10);
    // every file stays; the killed save's lock is taken over and goes, the
    // list of helper files may lose the lines of files that are gone
    auto files = [&] {
        Snapshot s = Snap(dir);
        std::erase_if(s, [](const auto& e) {
            return e.first.ends_with(".tavrik-sperre") || e.first.ends_with(".tavrik-dateien");
        });
        return s;
    };
    const Snapshot before = files();

    CoreFixture f;
    CollectingLoadLog log;
    f.core.Init(path.string(), log);
    EXPECT_NE(LogText(log).find("Es wurde nichts verändert"), std::string::npos) << LogText(log);
    EXPECT_EQ(Names(files()), Names(before));
    EXPECT_EQ(files(), before);
    f.core.Changed(true);
    EXPECT_FALSE(f.core.SaveAnlage());
    EXPECT_NE(Shown(f).find(record.string()), std::string::npos) << Shown(f);
    EXPECT_EQ(files(), before);
    ExpectOutsideUntouched();
}

// Records the program did not write, of every hostile kind: each is put
// aside under a name that says so, the log says what was found and that no
// file changed, every other file stays byte for byte, and a later save runs.
TEST_F(CrashSafeSaveTest, ARecordTheProgramCannotProveItsOwnChangesNothing)
{
    const fs::path record = CCommitRecord::PathFor(path);
    auto entry = [](const std::string& target, const std::string& staged, const std::string& backup) {
        return "Ziel=" + target + "\nBisherKennung=\nNeu=" + staged + "\nNeuKennung=1:2:3:4\nAlt=" + backup +
               "\nAltKennung=" + (backup.empty() ? "" : "1:2:3:4") + "\n";
    };
    const std::string head = "Tavrik-Ersetzen 2\n";
    struct Case {
        const char* what;
        std::function<void()> make;  // puts the record (and what it needs) in place
        bool proven = false;         // noted on the list of helper files with its stamp
    };
    auto text = [&](std::string content) { return [&, content] { WriteFile(record, content); }; };
    std::string huge = head;
    while (huge.size() < (200 << 10)) huge += entry("Anlage.anl3", "Anlage.anl3.tavrik-neu", "");
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    const std::string absolute = (outside / "v.txt").string();
    const Case cases[] = {
        {"the older form naming a missing bitmap and the layout",
         text("Tavrik-Ersetzen 1\nZiel=nichtda.bmp\nNeu=nichtda.bmp.tavrik-neu\nAlt=\nBytes=1\nZiel=Anlage.anl3\n"
              "Neu=Anlage.anl3.tavrik-neu\nAlt=\nBytes=12368\nEnde\n")},
        {"a missing bitmap and the layout",
         text(head + entry("nichtda.bmp", "nichtda.bmp.tavrik-neu", "") +
              entry("Anlage.anl3", "Anlage.anl3.tavrik-neu", "") + "Ende\n")},
        {"a target outside the folder", text(head + entry("../O/v.txt", "../O/v.txt.tavrik-neu", "") + "Ende\n")},
        {"an absolute target", text(head + entry(absolute, absolute + ".tavrik-neu", "") + "Ende\n")},
        {"a target with ..", text(head + entry("x/../Anlage.anl3", "Anlage.anl3.tavrik-neu", "") + "Ende\n")},
        {"a target through a linked folder",
         [&] {
             fs::create_directory_symlink(outside, dir / "LO");
             WriteFile(record, head + entry("LO/v.txt", "LO/v.txt.tavrik-neu", "") + "Ende\n");
         }},
        {"a NUL in a name", text(head + entry("Anlage.anl3%00x", "Anlage.anl3%00x.tavrik-neu", "") + "Ende\n")},
        {"the layout as backup", text(head + entry("sampleF.bmp", "sampleF.bmp.tavrik-neu", "Anlage.anl3") + "Ende\n")},
        {"the layout as staged file", text(head + entry("sampleF.bmp", "Anlage.anl3", "") + "Ende\n")},
        {"a huge record", text(huge)},
        {"no end", text(head + entry("sampleF.bmp", "sampleF.bmp.tavrik-neu", ""))},
        {"binary junk", text(junk)},
        {"a folder", [&] { fs::create_directory(record); }},
        {"a link to a file outside", [&] { fs::create_symlink(outside / "v.txt", record); }},
        // the list proves them the program's own: still nothing moves, and
        // the list goes aside with them so that no clean-up takes their files
        {"ours, with the layout as backup",
         text(head + entry("sampleF.bmp", "sampleF.bmp.tavrik-neu", "Anlage.anl3") + "Ende\n"), true},
        {"ours, with a target outside the folder", text(head + entry("../O/v.txt", "Anlage.anl3.tavrik-neu", "") + "Ende\n"),
         true},
        {"ours, naming the layout as target and staged file",
         text(head + entry("Anlage.anl3", "Anlage.anl3", "") + "Ende\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        WriteFile(dir / "Anlage.anl3.tavrik-neu", "what a staged file of that record might be");
        c.make();
        if (c.proven) {
            CHelperFileList list(FileOps::Default(), path);
            ASSERT_FALSE(list.Note(record, *StampOf(record)));
            ASSERT_FALSE(list.Note(dir / "Anlage.anl3.tavrik-neu", *StampOf(dir / "Anlage.anl3.tavrik-neu")));
        }
        Snapshot before = Snap(dir);
        before.erase(record.filename().string());
        before.erase(CHelperFileList::PathFor(path).filename().string());

        std::string log;
        EXPECT_EQ(OpenedWidth(path, &log), kOldWidth);
        EXPECT_NE(log.find("beiseite"), std::string::npos) << log;
        EXPECT_NE(log.find("keine Datei verändert"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(fs::symlink_status(record))) << log;
        Snapshot after = Snap(dir);
        EXPECT_EQ(KindOf(dir / "Anlage.anl3.tavrik-ersetzen.nicht-verwendet") != EntryKind::None, true)
            << Names(after) << "\n" << log;
        std::erase_if(after, [](const auto& e) { return e.first.find(".nicht-verwendet") != std::string::npos; });
        EXPECT_EQ(after, before) << Names(after);
        ExpectOutsideUntouched();

        // never in the way of a later save
        CoreFixture f;
        CollectingLoadLog again;
        ASSERT_TRUE(f.core.Init(path.string(), again)) << LogText(again);
        f.core.Changed(true);
        EXPECT_TRUE(f.core.SaveAnlage()) << Shown(f);
        ExpectOutsideUntouched();
    }
}

// Links put under every name a save or a grow picks for its helper files
// (a staged file, a backup, a grown copy, the list) never lead it out of the
// folder: it passes them over or puts them aside, and the files they name
// stay as they were. A link under the lock's name refuses the save with a
// message naming it, and nothing changes.
TEST_F(CrashSafeSaveTest, LinksUnderTheNamesOfHelperFilesLeadNowhere)
{
    const char* names[] = {"Anlage.anl3.tavrik-neu",   "Anlage.anl3.tavrik-alt",   "Anlage.anl3.tavrik-dateien",
                           "sampleF.bmp.tavrik-neu",   "sampleF.bmp.tavrik-alt",   "sampleF.bmp.001",
                           "sampleH.bmp.001",          "Neu.anl3.tavrik-neu",      "NeuF.bmp.tavrik-neu"};
    for (const char* name : names) {
        WriteFile(outside / (std::string("target-") + name), name);
        fs::create_symlink(outside / (std::string("target-") + name), dir / name);
    }
    fs::create_symlink(outside / "nowhere", dir / "sampleT.bmp.001");  // dangling
    others = Snap(outside);
    FileOps& real = FileOps::Default();
    ASSERT_TRUE(GrowAndSave(path, real, newPath));
    EXPECT_EQ(OpenedWidth(newPath, nullptr, "Neu"), kNewWidth);
    ASSERT_TRUE(GrowAndSave(path, real));
    EXPECT_EQ(OpenedWidth(path), kNewWidth);
    ExpectOutsideUntouched();
    for (const char* name : names) {
        if (std::string(name) == "Anlage.anl3.tavrik-dateien") continue;  // put aside, still a link
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
    }

    // a link or a folder under the lock's name is the user's to remove: a
    // plain refusal with the way out, as for the list's name
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a link");
        Fresh();
        if (folder) fs::create_directory(CSaveLock::PathFor(path));
        else fs::create_symlink(outside / "v.txt", CSaveLock::PathFor(path));
        const Snapshot before = Snap(dir);
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        f.core.Changed(true);
        EXPECT_FALSE(f.core.SaveAnlage());
        ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Shown(f);
        EXPECT_NE(Shown(f).find("Unter dem Namen der Sperrdatei " + CSaveLock::PathFor(path).string() + " liegt " +
                                (folder ? "ein Ordner" : "eine Verknüpfung")),
                  std::string::npos)
            << Shown(f);
        EXPECT_NE(Shown(f).find(KeepChangesWayOut()), std::string::npos) << Shown(f);
        EXPECT_EQ(Shown(f).find("Prozedur"), std::string::npos) << Shown(f);
        EXPECT_EQ(Snap(dir), before);
        ExpectOutsideUntouched();
        fs::remove(CSaveLock::PathFor(path));
    }
}

// Whether a lock is held is the system's answer: a lock file nobody holds
// (empty, half-written, of an ended process, even of a running one that
// does not hold it) is taken over; one held by another program, one of
// another computer and a folder under its name turn the save away with a
// message, and then no file of the layout changes.
TEST_F(CrashSafeSaveTest, ALockIsRespectedOnlyWhileAProgramHoldsIt)
{
    const fs::path lock = CSaveLock::PathFor(path);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    struct Case {
        const char* what;
        std::string text;
        bool held;
        const char* refusal;  // part of the message; nullptr: taken over
    };
    const std::string self = std::string(host);
    const Case cases[] = {
        {"held by another program", std::to_string(getppid()) + " " + self + "\n", true, "gerade von einem anderen Programm"},
        {"of another computer", "4242 another-computer\n", false, "löschen Sie die Sperrdatei"},
        {"empty", "", false, nullptr},
        {"half-written", std::to_string(getpid()) + " " + self.substr(0, 1), false, nullptr},
        {"of an ended process", std::to_string(gone) + " " + self + "\n", false, nullptr},
        {"of a running process that does not hold it", std::to_string(getppid()) + " " + self + "\n", false, nullptr},
        {"a folder", "", false, "ein Ordner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        // put there while the layout is open: the save meets it
        std::unique_ptr<OwnFile> holder;
        if (std::string(c.what) == "a folder") {
            fs::create_directory(lock);
        } else {
            WriteFile(lock, c.text);
            if (c.held) {
                std::error_code ec;
                holder = OwnFile::OpenExisting(lock, ec);
                ASSERT_TRUE(holder) << ec.message();
                ASSERT_FALSE(holder->Lock(true, false));
            }
        }
        const Snapshot before = Snap(dir);
        ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3)));
        f.core.SetextX(kOldWidth + 1);
        f.core.Changed(true);
        const bool saved = f.core.SaveAnlage();
        EXPECT_EQ(saved, c.refusal == nullptr);
        if (c.refusal) {
            const std::string shown = Shown(f);
            EXPECT_EQ(shown.rfind("Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.", 0), 0u)
                << shown;
            EXPECT_NE(shown.find(c.refusal), std::string::npos) << shown;
            EXPECT_NE(shown.find(lock.string()), std::string::npos) << shown;
            // the grown copies go with the window; the lines they left on the
            // list of helper files wait for an opening that can lock
            f.core.Files().Terminate();
            Snapshot after = Snap(dir);
            after.erase("Anlage.anl3.tavrik-dateien");
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(Shown(f), "");
            EXPECT_FALSE(fs::exists(lock));
            EXPECT_EQ(ReadBmp(Bmp("F")).width, kOldWidth + 1);
            EXPECT_EQ(OwnFilesIn(dir), "");
        }
    }
}

// Two copies of the program save one layout at the same moment, thirty
// times: one waits its turn or is turned away, never are their files mixed.
TEST_F(CrashSafeSaveTest, TwoProgramsSavingOneLayoutAtOnceNeverMixTheirFiles)
{
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Fresh();
        // both have the layout open before either grows and saves
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            if (children[i] == 0) {
                close(go[1]);
                close(ready[0]);
                CoreFixture f;
                CollectingLoadLog log;
                if (!f.core.Init(path.string(), log)) _exit(2);
                if (write(ready[1], "r", 1) != 1) _exit(3);
                char c;
                if (read(go[0], &c, 1) != 0) _exit(3);  // both go when the pipe closes
                // turned away when the other program saved first
                if (!f.core.Files().Bitmaps().Grow(0, 0, i + 1, 0, 0, PackRgb(1, 2, 3))) _exit(1);
                f.core.SetextX(f.core.extX() + i + 1);
                f.core.Changed(true);
                _exit(f.core.SaveAnlage() ? 0 : 1);
            }
        }
        close(ready[1]);
        char both[2];
        ASSERT_EQ(read(ready[0], both, 1) + read(ready[0], both + 1, 1), 2);
        close(ready[0]);
        close(go[0]);
        close(go[1]);
        int saved = 0;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
            saved += WEXITSTATUS(status) == 0;
        }
        EXPECT_GE(saved, 1);
        const std::int32_t width = OpenedWidth(path);
        EXPECT_TRUE(width == kOldWidth + 1 || width == kOldWidth + 2) << width;
        EXPECT_EQ(OwnFilesIn(dir), "");
    }
}

// A window whose layout another window grew and saved since it was opened
// no longer belongs to the bitmaps on the disk: it neither grows them nor
// saves over them, and says so plainly. Under a new name it keeps its work
// all the same: the bitmaps are copied as they are now, and the user is
// told once, after saving, that they no longer fit.
TEST_F(CrashSafeSaveTest, AWindowOverwhelmedByAnotherSaveNeitherGrowsNorSavesOverItButKeepsItsWorkUnderANewName)
{
    CoreFixture stale, other;
    CollectingLoadLog staleLog, otherLog;
    ASSERT_TRUE(stale.core.Init(path.string(), staleLog)) << LogText(staleLog);
    ASSERT_TRUE(other.core.Init(path.string(), otherLog)) << LogText(otherLog);
    ASSERT_TRUE(other.core.Files().Bitmaps().Grow(0, 0, kNewWidth - kOldWidth, 0, 0, PackRgb(1, 2, 3)));
    other.core.SetextX(kNewWidth);
    other.core.Changed(true);
    ASSERT_TRUE(other.core.SaveAnlage()) << Shown(other);
    const Snapshot saved = Snap(dir);
    // (the messages go to the platform of the fixture made last)
    auto& shown = other.platform.messages.shown;
    shown.clear();

    stale.core.Changed(true);
    EXPECT_FALSE(stale.core.SaveAnlage());
    ASSERT_EQ(shown.size(), 1u) << Shown(other);
    EXPECT_EQ(shown[0].text, "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.\r\n\r\n"
                             "Die Anlagendatei " + path.string() + " wurde seit dem Öffnen verändert.\r\n" +
                                 KeepChangesWayOut());
    shown.clear();
    EXPECT_FALSE(
        stale.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3), BitmapSize{kOldWidth, stale.core.extY()}));
    ASSERT_EQ(shown.size(), 1u) << Shown(other);
    EXPECT_NE(shown[0].text.find("Die Bitmap " + Bmp("F").string() + " wurde seit dem Öffnen verändert: sie hat jetzt "
                                 "43 x 30 Pixel, diese Anlage braucht 40 x 30."),
              std::string::npos)
        << shown[0].text;
    EXPECT_EQ(shown[0].text.find("Prozedur"), std::string::npos) << "a refusal, no fault";
    EXPECT_EQ(Snap(dir), saved);

    shown.clear();
    EXPECT_TRUE(stale.core.SaveAnlageAs(newPath.string())) << Shown(other);
    ASSERT_EQ(shown.size(), 1u) << Shown(other);
    EXPECT_NE(shown[0].text.find("passen nicht mehr zur Anlage mit ihren 40 x 30 Pixeln"), std::string::npos)
        << shown[0].text;
    EXPECT_NE(shown[0].text.find("NeuF.bmp: 43 x 30 Pixel"), std::string::npos) << shown[0].text;
    EXPECT_EQ(ReadBmp(Bmp("T", "Neu")).width, kNewWidth);
    stale.core.ReleaseAll();
    for (const auto& [name, bytes] : saved) EXPECT_EQ(ReadFile(dir / name), bytes) << name;
    EXPECT_EQ(OpenedWidth(path), kNewWidth);
}

// Another copy of the program has files beside the layout, and the user has
// files that only look like ours ("Archiv.001" beside a texture bin named
// "\Archiv", a stray ".tavrik-neu"): names taken are passed over, never
// truncated or reused, a grown copy another window still uses survives an
// opening, and nothing that is not on the list of helper files is deleted.
TEST_F(CrashSafeSaveTest, FilesOfAnotherProgramOrTheUserAreNeverReusedTruncatedOrDeleted)
{
    CoreFixture other;
    CollectingLoadLog otherLog;
    ASSERT_TRUE(other.core.Init(path.string(), otherLog)) << LogText(otherLog);
    ASSERT_TRUE(other.core.Files().Bitmaps().Grow(0, 0, 2, 0, 0, PackRgb(9, 9, 9)));  // its copies ".001", in use
    const Snapshot othersCopies = Snap(dir);
    for (const char* name : {"Anlage.anl3.tavrik-neu", "sampleH.bmp.002", "Archiv.001", "Archiv.002"})
        WriteFile(dir / name, "taken");

    CoreFixture f;
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
    Snapshot expected = othersCopies;
    for (const char* name : {"Anlage.anl3.tavrik-neu", "sampleH.bmp.002", "Archiv.001", "Archiv.002"})
        expected[name] = "taken";
    EXPECT_EQ(Snap(dir), expected) << LogText(log);

    WriteFile(dir / "Anlage.anl3.tavrik-alt", "taken");
    ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, kNewWidth - kOldWidth, 0, 0, PackRgb(1, 2, 3)));
    EXPECT_EQ(f.core.Files().Bitmaps().CurrentName(BitmapKind::F), "\\sampleF.bmp.002");
    EXPECT_EQ(f.core.Files().Bitmaps().CurrentName(BitmapKind::H), "\\sampleH.bmp.003");
    f.core.SetextX(kNewWidth);
    f.core.Changed(true);
    ASSERT_TRUE(f.core.SaveAnlage());
    for (const char* name : {"Anlage.anl3.tavrik-neu", "Anlage.anl3.tavrik-alt", "sampleH.bmp.002", "Archiv.001"})
        EXPECT_EQ(ReadFile(dir / name), "taken") << name;
    for (const char* kind : kKinds) {
        const std::string copy = std::string("sample") + kind + ".bmp.001";
        EXPECT_EQ(ReadFile(dir / copy), othersCopies.at(copy)) << copy;
        EXPECT_EQ(ReadBmp(Bmp(kind)).width, kNewWidth) << kind;
    }

    // the other window grew before this save: it may not overwrite it
    other.core.Files().Bitmaps().AcceptGrow();
    other.core.SetextX(kOldWidth + 2);
    other.core.Changed(true);
    EXPECT_FALSE(other.core.SaveAnlage());
    for (const char* kind : kKinds) EXPECT_EQ(ReadBmp(Bmp(kind)).width, kNewWidth) << kind;
    other.core.ReleaseAll();
    f.core.ReleaseAll();
    EXPECT_EQ(OwnFilesIn(dir), "Anlage.anl3.tavrik-alt Anlage.anl3.tavrik-neu sampleH.bmp.002 ");
}

// Save As copies every bitmap there is, an empty file too. A bitmap name
// that leads to no file (a folder, a dangling link) names a missing bitmap,
// as the opening says: Save As passes it over as it passes over a missing
// one, and keeps the window's work under the new name; what is under the
// old name stays as it is.
TEST_F(CrashSafeSaveTest, SaveAsCopiesAnEmptyBitmapAndPassesOverOneThatIsNoFile)
{
    WriteFile(Bmp("T"), "");
    {
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        f.core.Changed(true);
        EXPECT_TRUE(f.core.SaveAnlageAs(newPath.string())) << Shown(f);
        EXPECT_EQ(ReadFile(Bmp("T", "Neu")), "");
        EXPECT_EQ(ReadFile(Bmp("F", "Neu")), ReadFile(Bmp("F")));
    }
    const std::function<void(const fs::path&)> noFiles[] = {
        [](const fs::path& p) { fs::create_directory(p); },
        [](const fs::path& p) { fs::create_symlink("gone.bmp", p); },
        [](const fs::path&) {},
    };
    for (const auto& make : noFiles) {
        Fresh();
        fs::remove(Bmp("T"));
        make(Bmp("T"));
        const Snapshot before = Snap(dir);
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        EXPECT_NE(LogText(log).find("TexturenFile 'sampleT.bmp' nicht vorhanden"), std::string::npos) << LogText(log);
        f.core.Changed(true);
        EXPECT_TRUE(f.core.SaveAnlageAs(newPath.string())) << Shown(f);
        EXPECT_EQ(Shown(f), "");
        EXPECT_NE(ReadFile(newPath).find("TexturenFile=\"\\NeuT.bmp\""), std::string::npos);
        EXPECT_FALSE(fs::exists(fs::symlink_status(Bmp("T", "Neu"))));
        EXPECT_EQ(ReadFile(Bmp("H", "Neu")), ReadFile(Bmp("H")));
        Snapshot after = Snap(dir);
        for (const char* kind : {"F", "H", "B"}) after.erase(std::string("Neu") + kind + ".bmp");
        after.erase("Neu.anl3");
        EXPECT_EQ(after, before) << Names(after);
    }
}

// A commit whose record name is taken fails before it replaces anything,
// and leaves that file, which it did not make, where it is.
TEST_F(CrashSafeSaveTest, ACommitNeverDeletesARecordItDidNotWrite)
{
    const fs::path record = CCommitRecord::PathFor(path);
    WriteFile(record, "somebody's record");
    WriteFile(dir / "Anlage.anl3.tavrik-neu", "new layout");
    const Snapshot before = Snap(dir);
    CFileSetCommit set(FileOps::Default(), record, nullptr);
    set.Add(path, dir / "Anlage.anl3.tavrik-neu", false);
    EXPECT_THROW(set.Commit(), TavrikError);
    EXPECT_TRUE(set.WholeAfterFailure());
    EXPECT_EQ(Snap(dir), before);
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
        const Snapshot before = Snap(dir);
        FailingFileOps ops;
        CoreFixture f;
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init(path.string(), log)) << LogText(log);
        f.core.Files().Bitmaps().SetFileOps(ops);
        f.core.Changed(true);
        ops.failWith = c.cause;
        ops.failOn = "Sync Anlage.anl3.tavrik-neu";  // the staged layout file to the disk
        EXPECT_FALSE(f.core.SaveAnlage());
        ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Shown(f);
        const std::string& shown = f.platform.messages.shown[0].text;
        const std::string expectedStart = "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind "
                                          "unverändert.\r\n\r\nAnlage: " +
                                          path.string() + "\r\n" + c.reason;
        EXPECT_EQ(shown.rfind(expectedStart, 0), 0u) << shown;
        EXPECT_NE(shown.find("Prozedur: FAnlage.CreateXmlDoc"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.number), std::string::npos) << shown;
        EXPECT_EQ(Snap(dir), before);
    }
}

}  // namespace
}  // namespace tavrik::test
