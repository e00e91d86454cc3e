// Saving a layout through the window's core: over its own file and under a
// new name, with its landscape bitmaps. Whatever step fails, the layout and
// the bitmaps on disk stay byte for byte as they were, nothing staged or set
// aside is left behind, and the window still holds its unsaved changes.

#include "core/Files.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "track/Gleis.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;

class SaveLayoutTest : public ::testing::Test {
protected:
    SaveLayoutTest() { f.core.Files().Bitmaps().SetFileOps(ops); }

    // Copies a layout file of the test data (and the sample's bitmaps) into
    // `dir` and opens it there, with its bitmaps, as the window does.
    void Open(const std::string& dataFile, const std::string& asName = "Alt.anl3")
    {
        fs::copy_file(kData / dataFile, dir / asName);
        for (const char* kind : {"F", "H", "T", "B"}) {
            const std::string name = std::string("sample") + kind + ".bmp";
            if (!fs::exists(dir / name)) fs::copy_file(kData / name, dir / name);
        }
        original = ReadFile(dir / asName);
        f.core.SetFilename((dir / asName).string());
        f.core.Files().NoteLayoutRead(true);
        const ReadResult r = f.core.ReadLayout(original);
        ASSERT_TRUE(r.ok && !f.platform.loadLog.HasError()) << f.platform.loadLog.Text();
        f.core.SetLayoutOpen(true);
        f.core.Files().Bitmaps().Init(dir.Path(), f.core.BitmapFiles());
    }

    std::string Shown() const { return f.platform.messages.Texts(); }
    bool Reported(const std::string& proc) const
    {
        return Shown().find("Prozedur: " + proc + "\r\n") != std::string::npos;
    }
    // Names of files left over from a save: staged, set aside or temporary.
    static std::string Leftovers(const Snapshot& s)
    {
        std::string out;
        for (const auto& [name, bytes] : s)
            if (name.find(".tavrik-") != std::string::npos || name.find(".bmp.0") != std::string::npos)
                out += name + " ";
        return out;
    }
    // A change the file will show: the layout one raster column wider.
    void Grow()
    {
        ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3))) << Shown();
        f.core.Files().Bitmaps().AcceptGrow();
        f.core.SetextX(f.core.extX() + 1);
        f.core.Changed(true);
    }
    BitmapNames FileNames() const
    {
        return {f.core.BitmapFiles()};
    }

    // The sample as newer layouts come (its landscape element names a
    // texture scale and three atlases) written into `folder` as "Alt.anl3"
    // with its five bitmaps and one atlas file, and opened as the window
    // opens it; answers the load log.
    std::string OpenFive(const fs::path& folder)
    {
        WriteFile(folder / "Alt.anl3", FiveBitmapSample());
        WriteFiveBitmaps(folder);
        WriteFile(folder / "sampleAD.dds", "an atlas");
        CollectingLoadLog log;
        EXPECT_TRUE(f.core.Init((folder / "Alt.anl3").string(), log)) << LogText(log);
        return LogText(log);
    }
    // Opens the layout file as the window does: every one of its five
    // bitmaps is there with the layout's extent, without a note, the texture
    // scale still of its one value.
    static void ExpectFiveFit(const fs::path& layout, std::int32_t width)
    {
        CoreFixture g;
        CollectingLoadLog log;
        ASSERT_TRUE(g.core.Init(layout.string(), log)) << LogText(log);
        EXPECT_EQ(g.core.extX(), width);
        EXPECT_EQ(LogText(log).find("File '"), std::string::npos) << LogText(log);
        for (BitmapKind kind : kBitmapKinds) {
            SCOPED_TRACE(BitmapKindText(kind));
            ASSERT_NE(g.core.BitmapFile(kind), "");
            const BmpRead bmp = ReadBmp(g.core.Files().Bitmaps().PathOf(g.core.BitmapFile(kind)));
            EXPECT_EQ(bmp.width, width);
            EXPECT_EQ(bmp.height, g.core.extY());
            if (kind != BitmapKind::S) continue;
            for (const std::vector<Px>& row : bmp.rows)
                EXPECT_EQ(std::count(row.begin(), row.end(), kScalePixel), static_cast<std::ptrdiff_t>(row.size()));
        }
    }
    // The atlases' attributes as the fixture has them.
    static constexpr const char* kAtlases =
        R"(AtlasDFile="\sampleAD.dds" AtlasNFile="\sampleAN.dds" AtlasHFile="\sampleAH.dds")";

    // The file operations and the folders outlive the core, whose release
    // deletes the copies of unsaved growth through them.
    FailingFileOps ops;
    TempFolder dir;
    TempFolder other;
    CoreFixture f;
    std::string original;
};

// The first save writes the file in the program's own form (no indentation);
// from then on saving an unchanged layout gives the file back byte for byte.
TEST_F(SaveLayoutTest, AnUnchangedLayoutSavedTwiceGivesTheSameBytes)
{
    for (const char* file : {"sample.anl3", "child-order.anl3", "road-connections.anl3", "texts.anl3",
                             "deletion/sample-before.anl3"}) {
        SCOPED_TRACE(file);
        TempFolder here;
        const fs::path path = here / "L.anl3";
        fs::copy_file(kData / file, path);
        for (int round = 0; round < 2; ++round) {
            f.core.SetFilename(path.string());
            ASSERT_TRUE(f.core.ReadLayout(ReadFile(path)).ok);
            f.core.Files().Bitmaps().Init(here.Path(), f.core.BitmapFiles());
            const std::string before = ReadFile(path);
            f.view.events.clear();
            ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
            EXPECT_EQ(Names(Snap(here.Path())), "L.anl3 ");
            EXPECT_EQ(f.core.Caption(), path.string());
            if (round == 1) {
                EXPECT_EQ(ReadFile(path), before);
            }
        }
    }
    EXPECT_EQ(Shown(), "");
}

TEST_F(SaveLayoutTest, SavingClearsTheChangedMarkOnlyOnceTheFileIsInPlace)
{
    Open("sample.anl3");
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    const std::string saved = ReadFile(dir / "Alt.anl3");
    f.core.Changed(true);
    f.view.events.clear();
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(f.view.events, std::vector<std::string>{"caption " + (dir / "Alt.anl3").string()});
    EXPECT_EQ(ReadFile(dir / "Alt.anl3"), saved);
}

TEST_F(SaveLayoutTest, AGrownLayoutSavesItsBitmapsUnderTheLoadedNames)
{
    Open("sample.anl3");
    Grow();
    const std::string grownF = ReadFile(dir / "sampleF.bmp.001");
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    EXPECT_EQ(ReadFile(dir / "sampleF.bmp"), grownF);
    for (const char* kind : {"F", "H", "T", "B"})
        EXPECT_EQ(ReadBmp(dir / (std::string("sample") + kind + ".bmp")).width, 41) << kind;
    EXPECT_EQ(Leftovers(Snap(dir.Path())), "");
    const std::string saved = ReadFile(dir / "Alt.anl3");
    EXPECT_NE(saved.find("<Schandlaft extX=\"41\" extY=\"30\""), std::string::npos);
    EXPECT_NE(saved.find("FarbenFile=\"\\sampleF.bmp\""), std::string::npos);
    EXPECT_FALSE(f.core.IsChanged());
}

TEST_F(SaveLayoutTest, ANodeThatCannotBeWrittenLeavesTheDiskAlone)
{
    Open("sample.anl3");
    Grow();
    f.Track(1, 1)->SetAnfFuehrVerdrehung(std::numeric_limits<double>::quiet_NaN());
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(f.core.SaveAnlage());
    EXPECT_EQ(Shown(), "Die Anlage wurde NICHT gespeichert!!\n----\n");
    EXPECT_EQ(Snap(dir.Path()), before);
    EXPECT_TRUE(f.core.IsChanged());

    f.platform.messages.shown.clear();
    EXPECT_FALSE(f.core.SaveAnlageAs((other / "Neu.anl3").string()));
    EXPECT_EQ(Shown(), "Die Anlage wurde NICHT gespeichert!!\n----\n");
    EXPECT_TRUE(Snap(other.Path()).empty());
    EXPECT_EQ(FileNames()[0], "\\sampleF.bmp");
    EXPECT_EQ(f.core.Filename(), (dir / "Alt.anl3").string());
}

TEST_F(SaveLayoutTest, SaveAsWritesTheLayoutAndCopiesOfItsBitmapsUnderTheNewName)
{
    struct Case {
        const char* name;
        const char* stem;  // of the new bitmaps
        bool grown;
    };
    for (const Case& c : {Case{"Neu.anl3", "Neu", false}, Case{"Neu.alt.anl3", "Neu.alt", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder from, to;
        f.core.Files().Bitmaps().Terminate();
        fs::copy_file(kData / "sample.anl3", from / "Alt.anl3");
        for (const char* kind : {"F", "H", "T"})  // the texture bitmap is missing unless grown
            if (c.grown || kind[0] != 'T')
                fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), from / (std::string("sample") + kind + ".bmp"));
        f.core.SetFilename((from / "Alt.anl3").string());
        ASSERT_TRUE(f.core.ReadLayout(ReadFile(from / "Alt.anl3")).ok);
        f.core.SetBitmapFile(BitmapKind::B, "");  // a kind the layout does not have
        f.core.Files().Bitmaps().Init(from.Path(), f.core.BitmapFiles());
        if (c.grown) {
            ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, 0)) << Shown();
            f.core.Files().Bitmaps().AcceptGrow();
            f.core.SetextX(41);
        }
        f.core.Changed(true);
        const Snapshot before = Snap(from.Path());
        const std::string target = (to / c.name).string();

        ASSERT_TRUE(f.core.SaveAnlageAs(target)) << Shown();
        const std::string stem = c.stem;
        // only the bitmaps there are; the missing one stays missing, under its new name
        EXPECT_EQ(Names(Snap(to.Path())),
                  std::string(c.name) + " " + stem + "F.bmp " + stem + "H.bmp " + (c.grown ? stem + "T.bmp " : ""));
        EXPECT_EQ(ReadBmp(to / (stem + "F.bmp")).width, c.grown ? 41 : 40);
        const std::string saved = ReadFile(to / c.name);
        EXPECT_NE(saved.find("HoehenFile=\"\\" + stem + "H.bmp\" FarbenFile=\"\\" + stem + "F.bmp\" TexturenFile=\"\\" +
                             stem + "T.bmp\" TextureBinFile=\"\""),
                  std::string::npos);
        // the old layout keeps its files; unsaved growth of it is gone with the window's move
        // and so does the list that held them as the program's own
        Snapshot after = Snap(from.Path());
        EXPECT_EQ(after.count("sampleF.bmp.001"), 0u);
        EXPECT_EQ(after.count("Alt.anl3.tavrik-dateien"), 0u);
        for (const auto& [name, bytes] : before)
            if (name.find(".bmp.0") == std::string::npos && name.find(".tavrik-dateien") == std::string::npos) {
                EXPECT_EQ(after[name], bytes) << name;
            }
        EXPECT_EQ(f.core.Filename(), target);
        EXPECT_EQ(f.core.Caption(), target);
        EXPECT_FALSE(f.core.IsChanged());
        EXPECT_EQ(f.core.Files().Bitmaps().Folder(), to.Path());
        EXPECT_EQ(f.core.Files().Bitmaps().LoadedName(BitmapKind::F), "\\" + stem + "F.bmp");
        EXPECT_EQ(Shown(), "");
        f.core.ReleaseAll();
    }
}

// Files of the new bitmap names in the target folder may belong to another
// layout: one question names them before anything is written; No leaves
// every file as it was and the window on its old file.
TEST_F(SaveLayoutTest, SaveAsAsksBeforeReplacingBitmapsOfTheNewNames)
{
    Open("sample.anl3");
    const std::string foreign = "another layout's picture";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* named;  // in the question
    };
    const Case cases[] = {
        {"a file", [&] { WriteFile(other / "NeuF.bmp", foreign); }, "\r\nNeuF.bmp"},
        {"two files, one in another case",
         [&] {
             WriteFile(other / "NeuH.bmp", foreign);
             WriteFile(other / "neut.bmp", foreign);
         },
         "\r\nNeuH.bmp\r\nneut.bmp"},
        {"a link", [&] { fs::create_symlink(dir / "sampleB.bmp", other / "NeuB.bmp"); }, "\r\nNeuB.bmp"},
        {"a dangling link", [&] { fs::create_symlink(dir / "gone.bmp", other / "NeuF.bmp"); }, "\r\nNeuF.bmp"},
    };
    const std::string target = (other / "Neu.anl3").string();
    const std::string old = f.core.Filename();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(other.Path())) fs::remove(entry.path());
        c.prepare();
        f.core.Changed(true);
        const Snapshot before = Snap(dir.Path());
        const Snapshot there = Snap(other.Path());
        const BitmapNames names = FileNames();
        ops.Reset();
        f.platform.messages.shown.clear();
        f.platform.messages.answers = {false};
        EXPECT_FALSE(f.core.SaveAnlageAs(target));
        ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Shown();
        EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Question);
        EXPECT_EQ(f.platform.messages.shown[0].text,
                  "Im Ordner\r\n" + other.Path().string() + "\r\ngibt es schon:" + c.named +
                      "\r\n\r\nSie gehören vielleicht zu einer anderen Anlage. Sollen sie durch die Bitmaps dieser "
                      "Anlage ersetzt werden?");
        EXPECT_TRUE(ops.log.empty()) << ops.log.front();
        EXPECT_EQ(Snap(other.Path()), there);
        EXPECT_EQ(Snap(dir.Path()), before);
        EXPECT_EQ(f.core.Filename(), old);
        EXPECT_EQ(FileNames(), names);
        EXPECT_TRUE(f.core.IsChanged());

        // Yes: saved, the files of the new names are the layout's bitmaps now
        f.platform.messages.shown.clear();
        f.platform.messages.answers = {true};
        ASSERT_TRUE(f.core.SaveAnlageAs(target)) << Shown();
        EXPECT_EQ(f.platform.messages.shown.size(), 1u);
        for (const char* kind : {"F", "H", "T", "B"})
            EXPECT_EQ(ReadBmp(StoredNamePath(other.Path(), std::string("\\Neu") + kind + ".bmp")).width, 40) << kind;
        EXPECT_EQ(Leftovers(Snap(other.Path())), "");

        // back to the old file; its bitmaps are there under the old names
        f.platform.messages.answers = {true};
        ASSERT_TRUE(f.core.SaveAnlageAs(old)) << Shown();
    }
}

TEST_F(SaveLayoutTest, SaveAsRefusesAFileNameWithABackslash)
{
    Open("sample.anl3");
    f.core.Changed(true);
    EXPECT_FALSE(f.core.SaveAnlageAs((other / "Neu\\x.anl3").string()));
    EXPECT_EQ(Shown(), "Der Dateiname darf keinen umgekehrten Schrägstrich (\\) enthalten.\n----\n");
    EXPECT_TRUE(Snap(other.Path()).empty());
    EXPECT_TRUE(f.core.IsChanged());
}

TEST_F(SaveLayoutTest, BitmapNamesAfterTheNewFileName)
{
    EXPECT_EQ(BitmapNameFor("/Neu.anl3", BitmapKind::F), "\\NeuF.bmp");
    EXPECT_EQ(BitmapNameFor("/Neu.alt.anl3", BitmapKind::H), "\\Neu.altH.bmp");
    EXPECT_EQ(BitmapNameFor("/Neu", BitmapKind::T), "\\NeuT.bmp");
    EXPECT_EQ(BitmapNameFor("/.anl3", BitmapKind::B), "\\.anl3B.bmp");
    EXPECT_EQ(BitmapNameFor("/Neu.anl3", BitmapKind::S), "\\NeuS.bmp");
}

// Every step of every kind of save made to fail in turn: the files on disk
// stay exactly as they were, then the same save goes through.
TEST_F(SaveLayoutTest, AFailureAtAnyStepLosesNothing)
{
    Open("sample.anl3");
    for (bool saveAs : {false, true}) {
        for (bool grown : {false, true}) {
            SCOPED_TRACE(std::string(saveAs ? "Save As" : "Save") + (grown ? ", grown" : ""));
            ops.Reset();
            if (grown) Grow();
            f.core.SetextY(f.core.extY() + 1);  // the new file differs from the old
            f.core.Changed(true);
            const Snapshot before = Snap(dir.Path());
            const BitmapNames names = FileNames();
            const std::string path = f.core.Filename();
            const std::string target = (other / "Neu.anl3").string();
            bool saved = false;
            for (int n = 1; !saved && n < 40; ++n) {
                SCOPED_TRACE(n);
                ops.Reset(n);
                f.platform.messages.shown.clear();
                saved = saveAs ? f.core.SaveAnlageAs(target) : f.core.SaveAnlage();
                if (saved && n <= ops.steps) {
                    // only deleting what was set aside failed (everything is in
                    // place), or a step whose failure costs nothing: a missing
                    // hard link (a copy is the backup), forcing the folder to
                    // the disk after the renames, a lock file cut off after
                    // more bytes than it holds
                    const std::string& step = ops.log[static_cast<std::size_t>(n - 1)];
                    if (step.rfind("Link ", 0) != 0 && step.rfind("Sync ", 0) != 0 &&
                        step.find(".tavrik-sperre") == std::string::npos) {
                        EXPECT_EQ(step.rfind("Remove", 0), 0u) << step;
                        EXPECT_TRUE(Reported("CBitmap.SaveAs") || Reported("CBitmap.Terminate") ||
                                    Reported("FAnlage.CreateXmlDoc"))
                            << Shown();
                    }
                }
                if (saved) break;
                EXPECT_NE(Shown(), "");
                EXPECT_EQ(Snap(dir.Path()), before) << Names(Snap(dir.Path()));
                if (saveAs) {
                    EXPECT_EQ(Names(Snap(other.Path())), "");
                }
                EXPECT_TRUE(f.core.IsChanged());
                EXPECT_EQ(FileNames(), names);
                EXPECT_EQ(f.core.Filename(), path);
            }
            ASSERT_TRUE(saved);
            EXPECT_FALSE(f.core.IsChanged());
            // whatever a failing cleanup left behind is taken away before the next round
            for (const TempFolder* folder : {&dir, &other})
                for (const auto& entry : fs::directory_iterator(folder->Path()))
                    if (entry.path().string().find(".tavrik-alt") != std::string::npos) fs::remove(entry.path());
            const std::string newFile = saveAs ? target : path;
            EXPECT_NE(ReadFile(newFile).find("extY=\"" + std::to_string(f.core.extY()) + "\""), std::string::npos);
            if (grown) {
                EXPECT_EQ(ReadBmp(saveAs ? other / "NeuF.bmp" : dir / "sampleF.bmp").width, f.core.extX());
            }
            if (saveAs) {
                // back to the old file for the next round (the bitmaps of its
                // name are there from the round before: replaced)
                ops.Reset();
                f.platform.messages.answers = {true};
                ASSERT_TRUE(f.core.SaveAnlageAs(path)) << Shown();
                for (const auto& entry : fs::directory_iterator(other.Path())) fs::remove(entry.path());
                f.platform.messages.shown.clear();
            }
        }
    }
}

// A layout whose landscape element names a texture scale ("…S.bmp", as
// newer layouts do), grown and saved: the scale grows with the other four,
// so the simulator finds all five of the layout's size. Save As into another
// folder copies it under the new name and names it so; the atlases keep
// their names and their files stay where they are, untouched.
TEST_F(SaveLayoutTest, AFiveBitmapLayoutGrowsAndIsSavedAsWithItsTextureScale)
{
    EXPECT_EQ(OpenFive(dir.Path()).find("File '"), std::string::npos);
    const Snapshot before = Snap(dir.Path());
    Grow();
    EXPECT_EQ(ReadBmp(dir / "sampleS.bmp.001").width, 41);
    // a file of the new texture scale's name may be another layout's: asked first
    WriteFile(other / "NeuS.bmp", "another layout's scale");
    f.platform.messages.answers = {false};
    EXPECT_FALSE(f.core.SaveAnlageAs((other / "Neu.anl3").string()));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Shown();
    EXPECT_EQ(f.platform.messages.shown[0].text,
              "Im Ordner\r\n" + other.Path().string() + "\r\ngibt es schon:\r\nNeuS.bmp\r\n\r\nSie gehören vielleicht "
              "zu einer anderen Anlage. Sollen sie durch die Bitmaps dieser Anlage ersetzt werden?");
    EXPECT_EQ(Names(Snap(other.Path())), "NeuS.bmp ");
    f.platform.messages.shown.clear();
    f.platform.messages.answers = {true};
    ASSERT_TRUE(f.core.SaveAnlageAs((other / "Neu.anl3").string())) << Shown();
    f.platform.messages.shown.clear();
    EXPECT_EQ(Names(Snap(other.Path())), "Neu.anl3 NeuB.bmp NeuF.bmp NeuH.bmp NeuS.bmp NeuT.bmp ");
    EXPECT_NE(ReadFile(other / "Neu.anl3")
                  .find(R"(TextureBinFile="\NeuB.bmp" TextureScaleFile="\NeuS.bmp" )" + std::string(kAtlases) + "/>"),
              std::string::npos);
    EXPECT_EQ(Snap(dir.Path()), before) << "the old layout keeps its files, the grown copies are gone";
    ExpectFiveFit(other / "Neu.anl3", 41);

    // the new layout, grown again (and cut) and saved over its own files
    ASSERT_TRUE(f.core.Files().Bitmaps().Grow(-1, 0, 3, 0, 0, PackRgb(1, 2, 3))) << Shown();
    f.core.Files().Bitmaps().AcceptGrow();
    f.core.SetextX(43);
    f.core.Changed(true);
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    EXPECT_EQ(Names(Snap(other.Path())), "Neu.anl3 NeuB.bmp NeuF.bmp NeuH.bmp NeuS.bmp NeuT.bmp ");
    ExpectFiveFit(other / "Neu.anl3", 43);
    EXPECT_EQ(Shown(), "");
}

// A layout whose texture scale names the colour bitmap, and whose texture
// names the heights in another case: a grow that would give one file two
// kinds of new pixels is refused plainly before anything is made; a cut
// grows each file once; the save replaces each file once (the commit record
// never names a file twice) and Save As copies it under each new name.
TEST_F(SaveLayoutTest, ALayoutThatNamesOneFileTwiceGrowsSavesAndSavesAsEachFileOnce)
{
    std::string bytes = FiveBitmapSample();
    for (auto [from, to] : {std::pair{R"(TextureScaleFile="\sampleS.bmp")", R"(TextureScaleFile="\sampleF.bmp")"},
                            std::pair{R"(TexturenFile="\sampleT.bmp")", R"(TexturenFile="\SAMPLEH.BMP")"}}) {
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, std::string_view(from).size(), to);
    }
    WriteFile(dir / "Alt.anl3", bytes);
    WriteFiveBitmaps(dir.Path());
    fs::remove(dir / "sampleS.bmp");
    fs::remove(dir / "sampleT.bmp");
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init((dir / "Alt.anl3").string(), log)) << LogText(log);
    const Snapshot before = Snap(dir.Path());

    ops.Reset();
    EXPECT_FALSE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, PackRgb(1, 2, 3)));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Shown();
    EXPECT_NE(Shown().find("Die Attribute \"HoehenFile\" und \"TexturenFile\" der Anlage nennen dieselbe Datei " +
                           (dir / "sampleH.bmp").string()),
              std::string::npos)
        << Shown();
    EXPECT_EQ(ops.steps, 0);
    EXPECT_EQ(Snap(dir.Path()), before);
    f.platform.messages.shown.clear();

    ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, -3, 0, 0, PackRgb(1, 2, 3))) << Shown();
    f.core.Files().Bitmaps().AcceptGrow();
    f.core.SetextX(37);
    f.core.Changed(true);
    EXPECT_EQ(OwnFilesIn(dir.Path()), "Alt.anl3.tavrik-dateien sampleB.bmp.001 sampleF.bmp.001 sampleH.bmp.001 ");
    ops.Reset();
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    EXPECT_EQ(std::ranges::count_if(ops.log, [](const std::string& s) { return s.rfind("Rename", 0) == 0; }), 4)
        << "the layout and its three files";
    EXPECT_EQ(Names(Snap(dir.Path())), "Alt.anl3 sampleB.bmp sampleF.bmp sampleH.bmp ");
    for (const char* file : {"sampleF.bmp", "sampleH.bmp", "sampleB.bmp"}) EXPECT_EQ(ReadBmp(dir / file).width, 37);
    EXPECT_NE(ReadFile(dir / "Alt.anl3").find(R"(TexturenFile="\SAMPLEH.BMP")"), std::string::npos);

    ASSERT_TRUE(f.core.SaveAnlageAs((other / "Neu.anl3").string())) << Shown();
    EXPECT_EQ(Names(Snap(other.Path())), "Neu.anl3 NeuB.bmp NeuF.bmp NeuH.bmp NeuS.bmp NeuT.bmp ");
    EXPECT_EQ(ReadFile(other / "NeuS.bmp"), ReadFile(dir / "sampleF.bmp"));
    EXPECT_EQ(ReadFile(other / "NeuT.bmp"), ReadFile(dir / "sampleH.bmp"));
    EXPECT_EQ(Shown(), "");
}

// Whatever the save could not tidy once everything is in place (a backup
// that cannot be deleted) is told with the success, as a note, never as an
// error report that would read as a failed save; Save As says the same of a
// grown copy of the old layout that cannot be deleted.
TEST_F(SaveLayoutTest, WhatASaveCouldNotTidyIsToldWithItsSuccess)
{
    for (bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "Save");
        Open("sample.anl3");
        Grow();
        f.platform.messages.shown.clear();
        ops.Reset();
        ops.failOn = saveAs ? "Remove sampleF.bmp.001" : "Remove sampleF.bmp.tavrik-alt";
        ASSERT_TRUE(saveAs ? f.core.SaveAnlageAs((other / "Neu.anl3").string()) : f.core.SaveAnlage()) << Shown();
        ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Shown();
        const auto& shown = f.platform.messages.shown[0];
        EXPECT_EQ(shown.icon, RecordingMessages::Icon::Information);
        const std::string leftover = (dir / (saveAs ? "sampleF.bmp.001" : "sampleF.bmp.tavrik-alt")).string();
        EXPECT_EQ(shown.text.rfind("Die Anlage wurde gespeichert.\r\nDie Hilfsdatei " + leftover +
                                       " kann nicht gelöscht werden (",
                                   0),
                  0u)
            << shown.text;
        EXPECT_FALSE(f.core.IsChanged());
        f.core.ReleaseAll();
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
        for (const auto& e : fs::directory_iterator(other.Path())) fs::remove_all(e.path());
        f.platform.messages.shown.clear();
    }
}

// Two layouts of one folder: Save As beside the old one gives the new one
// a texture scale of its own, so growing either leaves the other whole.
TEST_F(SaveLayoutTest, TwoLayoutsOfOneFolderNeverShareATextureScale)
{
    OpenFive(dir.Path());
    ASSERT_TRUE(f.core.SaveAnlageAs((dir / "Zwei.anl3").string())) << Shown();
    EXPECT_EQ(ReadFile(dir / "ZweiS.bmp"), ReadFile(dir / "sampleS.bmp"));
    EXPECT_NE(ReadFile(dir / "Zwei.anl3").find(R"(TextureScaleFile="\ZweiS.bmp")"), std::string::npos);
    const Snapshot old = Snap(dir.Path());
    Grow();
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    ExpectFiveFit(dir / "Zwei.anl3", 41);
    ExpectFiveFit(dir / "Alt.anl3", 40);
    for (const char* file : {"Alt.anl3", "sampleF.bmp", "sampleS.bmp", "sampleAD.dds"})
        EXPECT_EQ(ReadFile(dir / file), old.at(file)) << file;
}

// A texture scale the layout names but that is not there, or not of the
// layout's size: a note at opening, as for the other bitmaps, and the layout
// opens. Saved, the name stays as read and no file appears; Save As names it
// after the new file, still without a file, as it does the other kinds. A
// missing one does not stop a grow of the other four.
TEST_F(SaveLayoutTest, ATextureScaleMissingOrOfAnotherSizeIsNotedAndTheLayoutSavedAsRead)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* note;
        const char* savedAs;  // the files of the new layout
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(dir / "sampleS.bmp"); }, "TextureScaleFile 'sampleS.bmp' nicht vorhanden",
         "Neu.anl3 NeuB.bmp NeuF.bmp NeuH.bmp NeuT.bmp "},
        {"another size", [&] { WriteFile(dir / "sampleS.bmp", UniformBmp(39, 30, kScalePixel)); },
         "TextureScaleFile 'sampleS.bmp' hat die falsche Größe 39 x 30;\r\nerwartet werden 40 x 30 Pixel.",
         "Neu.anl3 NeuB.bmp NeuF.bmp NeuH.bmp NeuS.bmp NeuT.bmp "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const TempFolder* folder : {&dir, &other})
            for (const auto& entry : fs::directory_iterator(folder->Path())) fs::remove(entry.path());
        WriteFile(dir / "Alt.anl3", FiveBitmapSample());
        WriteFiveBitmaps(dir.Path());
        c.spoil();
        const Snapshot before = Snap(dir.Path());
        CollectingLoadLog log;
        ASSERT_TRUE(f.core.Init((dir / "Alt.anl3").string(), log)) << LogText(log);
        const std::string text = LogText(log);
        const std::size_t note = text.find(std::string(c.note) + "\n");
        EXPECT_NE(note, std::string::npos) << text;
        EXPECT_EQ(text.find("File '"), note + std::string_view("TextureScale").size()) << "the only note of a bitmap";
        EXPECT_EQ(text.find("File '", note + 1 + std::string_view("TextureScale").size()), std::string::npos) << text;
        EXPECT_TRUE(f.core.Files().ColourUsable());

        f.core.Changed(true);
        ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
        EXPECT_EQ(Snap(dir.Path()), before);

        ASSERT_TRUE(f.core.SaveAnlageAs((other / "Neu.anl3").string())) << Shown();
        EXPECT_EQ(Names(Snap(other.Path())), c.savedAs);
        EXPECT_NE(ReadFile(other / "Neu.anl3").find(R"(TextureScaleFile="\NeuS.bmp" )" + std::string(kAtlases)),
                  std::string::npos);
        EXPECT_EQ(Shown(), "");
        Grow();
        ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
        EXPECT_EQ(ReadBmp(other / "NeuF.bmp").width, 41);
        EXPECT_EQ(fs::exists(other / "NeuS.bmp"), std::string_view(c.savedAs).find("NeuS") != std::string_view::npos);
        f.core.ReleaseAll();
    }
}

// A layout opened through a link from another folder keeps everything
// beside the file the link names: the texture scale too is grown and
// replaced there, and nothing appears beside the link.
TEST_F(SaveLayoutTest, ALinkedFiveBitmapLayoutGrowsItsTextureScaleBesideItsTarget)
{
    WriteFile(other / "real.anl3", FiveBitmapSample());
    WriteFiveBitmaps(other.Path());
    fs::create_symlink(other / "real.anl3", dir / "Alt.anl3");
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init((dir / "Alt.anl3").string(), log)) << LogText(log);
    EXPECT_EQ(LogText(log).find("File '"), std::string::npos) << LogText(log);
    Grow();
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    EXPECT_EQ(Names(Snap(dir.Path())), "Alt.anl3 ");
    EXPECT_EQ(Names(Snap(other.Path())), "real.anl3 sampleB.bmp sampleF.bmp sampleH.bmp sampleS.bmp sampleT.bmp ");
    ExpectFiveFit(dir / "Alt.anl3", 41);
}

TEST_F(SaveLayoutTest, AWriteProtectedLayoutFileIsNotReplaced)
{
    Open("sample.anl3");
    Grow();
    fs::permissions(dir / "Alt.anl3", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(f.core.SaveAnlage());
    // a refusal the user can act on: a plain message with the way out
    EXPECT_FALSE(Reported("FAnlage.CreateXmlDoc")) << Shown();
    EXPECT_NE(Shown().find("Die Datei " + (dir / "Alt.anl3").string() + " ist schreibgeschützt.\r\n" +
                           KeepChangesWayOut()),
              std::string::npos)
        << Shown();
    EXPECT_EQ(Snap(dir.Path()), before);
    EXPECT_TRUE(f.core.IsChanged());
}

// Write permission that only the system knows of: a file of another owner in
// a folder this user may write. The tests run as an administrator, whom the
// system lets write anything, so the system's answer comes from the seam.
class NotWritableFileOps final : public FailingFileOps {
public:
    bool MayWrite(const std::filesystem::path& p) override
    {
        return p.filename() != notWritable && FailingFileOps::MayWrite(p);
    }
    std::string notWritable;
};

TEST_F(SaveLayoutTest, AFileThisUserMayNotWriteIsNotReplaced)
{
    Open("sample.anl3");
    Grow();
    NotWritableFileOps foreign;
    f.core.Files().Bitmaps().SetFileOps(foreign);
    for (const char* file : {"Alt.anl3", "sampleF.bmp"}) {
        SCOPED_TRACE(file);
        foreign.notWritable = file;
        f.platform.messages.shown.clear();
        const Snapshot before = Snap(dir.Path());
        EXPECT_FALSE(f.core.SaveAnlage());
        EXPECT_NE(Shown().find("Die Datei " + (dir / file).string() + " ist schreibgeschützt."), std::string::npos)
            << Shown();
        EXPECT_EQ(Snap(dir.Path()), before);
        EXPECT_TRUE(f.core.IsChanged());
    }
    foreign.notWritable.clear();
    f.platform.messages.shown.clear();
    EXPECT_TRUE(f.core.SaveAnlage()) << Shown();
    f.core.Files().Bitmaps().SetFileOps(ops);
}

TEST_F(SaveLayoutTest, ALinkedLayoutIsSavedIntoItsTargetWithItsPermissions)
{
    fs::copy_file(kData / "sample.anl3", other / "real.anl3");
    fs::permissions(other / "real.anl3", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(other / "real.anl3", dir / "Alt.anl3");
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init((dir / "Alt.anl3").string(), log)) << LogText(log);
    f.core.SetextY(31);
    f.core.Changed(true);
    ASSERT_TRUE(f.core.SaveAnlage()) << Shown();
    EXPECT_TRUE(fs::is_symlink(dir / "Alt.anl3"));
    EXPECT_NE(ReadFile(other / "real.anl3").find("extY=\"31\""), std::string::npos);
    EXPECT_EQ(fs::status(other / "real.anl3").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(Snap(other.Path())), "real.anl3 ");
}

}  // namespace
}  // namespace tavrik::test
