// Saving the landscape bitmaps the way the window saves them, together with
// the layout file (CLayoutFiles::SaveFiles, CreateFiles): grown copies
// renamed over the loaded files, copies under new names for a new layout,
// and throwing unsaved copies away.

#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

constexpr PackedColor kColour = PackRgb(10, 20, 30);

class BitmapSaveTest : public ::testing::Test {
protected:
    BitmapSaveTest()
    {
        bitmaps.SetFileOps(ops);
        EXPECT_TRUE(f.Load("<Anlage></Anlage>")) << f.platform.loadLog.Text();
    }

    // The layout "<dir>/A.anl3" with w × h pixel bitmaps of the kinds in
    // `kinds` ("FHTB"), each with its own tag, as the window holds it.
    void MakeLayout(const std::string& kinds, std::int32_t w, std::int32_t h)
    {
        const BitmapNames names = WriteBitmaps(dir.Path(), "A", kinds, w, h);
        WriteFile(dir / "A.anl3", "the layout as it was");
        f.core.SetFilename((dir / "A.anl3").string());
        f.core.Files().NoteLayoutRead(true);
        f.core.SetBitmapFiles(names);
        bitmaps.Init(dir.Path(), names);
    }
    // The layout "A" with colour, height and texture-bin bitmaps, grown once.
    void GrownLayout()
    {
        MakeLayout("FHB", 5, 3);
        ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 1, 0, kColour)) << Shown();
        bitmaps.AcceptGrow();
        grownF = ReadFile(dir / "AF.bmp.001");
        grownH = ReadFile(dir / "AH.bmp.001");
        grownB = ReadFile(dir / "AB.bmp.001");
    }
    bool Save() { return f.core.Files().SaveFiles(*f.core.AnlageDoc()); }
    // Save As "<other>/<name>": the bitmaps become "\NeuF.bmp" … there.
    bool SaveAs(const std::string& name = "/Neu.anl3")
    {
        return f.core.Files().CreateFiles(*f.core.AnlageDoc(), f.core, other.Path().string(), name);
    }
    void ExpectCommitted()
    {
        EXPECT_EQ(ReadFile(dir / "AF.bmp"), grownF);
        EXPECT_EQ(ReadFile(dir / "AH.bmp"), grownH);
        EXPECT_EQ(ReadFile(dir / "AB.bmp"), grownB);
        for (BitmapKind k : kBitmapKinds) EXPECT_FALSE(bitmaps.IsGrown(k));
    }
    // A step whose failure costs the save nothing: a missing hard link (a
    // copy serves as the backup), forcing the folder to the disk after the
    // renames (they are done), a file that fits before the disk is full, the
    // lock file (one nobody holds is taken over), the old layout's list after
    // Save As (the next opening tidies it).
    static bool Harmless(const std::string& step)
    {
        return step.rfind("Link ", 0) == 0 || step.rfind("SyncFolder ", 0) == 0 || step.rfind("Create ", 0) == 0 ||
               step.find(".tavrik-sperre") != std::string::npos || step == "Remove A.anl3.tavrik-dateien";
    }
    static std::string Grep(const Snapshot& s, const std::string& part)
    {
        std::string out;
        for (const auto& [name, bytes] : s)
            if (name.find(part) != std::string::npos) out += name + " ";
        return out;
    }
    std::string Shown() const { return f.platform.messages.Texts(); }
    bool Reported(const std::string& proc) const
    {
        return Shown().find("Prozedur: " + proc + "\r\n") != std::string::npos;
    }
    // The folder without the list of helper files, whose first line changes
    // with every rewrite (the grown copies on it stay in use), and the lock.
    static Snapshot Files(const fs::path& folder)
    {
        Snapshot s = Snap(folder);
        s.erase("A.anl3.tavrik-dateien");
        s.erase("A.anl3.tavrik-sperre");
        return s;
    }
    void EmptyFolders()
    {
        for (const TempFolder* folder : {&dir, &other})
            for (const auto& e : fs::directory_iterator(folder->Path())) fs::remove_all(e.path());
    }

    // the file operations and the folders outlive the core, whose release
    // deletes the copies of unsaved growth through them
    FailingFileOps ops;
    TempFolder dir;
    TempFolder other;  // the folder of a layout saved under a new name
    CoreFixture f;
    CBitmap& bitmaps = f.core.Files().Bitmaps();
    std::string grownF, grownH, grownB;
};

TEST_F(BitmapSaveTest, SaveRenamesTheGrownCopiesOverTheLoadedFiles)
{
    GrownLayout();
    ASSERT_TRUE(Save()) << Shown();
    ExpectCommitted();
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "\\AF.bmp");

    ops.Reset();
    EXPECT_TRUE(Save());
    for (const std::string& step : ops.log)
        EXPECT_EQ(step.find(".bmp"), std::string::npos) << "a second save has no bitmap to replace: " << step;

    // a grow not yet accepted is accepted by the save: its older copy goes too
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(ReadBmp(dir / "AF.bmp").width, 8);
    EXPECT_TRUE(f.platform.messages.shown.empty()) << Shown();
}

// A failure at any step leaves the loaded files byte for byte as they were
// and the grown copies in use, so that a later save still works. Only the
// deletion of a replaced file, after everything is in place, cannot undo
// the save: it is reported and the file stays behind.
TEST_F(BitmapSaveTest, AFailureAtAnyStepOfSaveLosesNothing)
{
    int undoneByARename = 0, leftOver = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        f.platform.messages.shown.clear();
        ops.Reset();
        EmptyFolders();
        GrownLayout();
        const Snapshot before = Files(dir.Path());

        ops.Reset(n);
        const bool saved = Save();
        if (ops.steps < n) {
            EXPECT_TRUE(saved);
            break;
        }
        const std::string step = ops.log[n - 1];
        if (!saved) {
            undoneByARename += step.rfind("Rename A", 0) == 0 && step.find(".bmp.001 -> ") != std::string::npos;
            EXPECT_TRUE(Reported("FAnlage.CreateXmlDoc")) << Shown();
            EXPECT_EQ(Files(dir.Path()), before) << step << ": " << Names(Snap(dir.Path()));
            EXPECT_EQ(bitmaps.CurrentName(BitmapKind::H), "\\AH.bmp.001");
            ops.Reset();
            ASSERT_TRUE(Save()) << Shown();
            ExpectCommitted();
            EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ");
        } else {
            ExpectCommitted();
            if (Harmless(step)) {
                EXPECT_EQ(Names(Files(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ") << step;
            } else {
                EXPECT_EQ(step.rfind("Remove", 0), 0u) << step;
                leftOver += Grep(Snap(dir.Path()), ".bmp.tavrik-alt") != "";
                EXPECT_NE(Shown(), "") << step;
            }
        }
    }
    EXPECT_EQ(undoneByARename, 3) << "a rename per kind";
    EXPECT_EQ(leftOver, 3) << "one replaced bitmap to delete per kind";
}

TEST_F(BitmapSaveTest, SaveKeepsPermissionBitsAndFindsTheFileWhateverItsCase)
{
    MakeLayout("F", 5, 3);
    fs::permissions(dir / "AF.bmp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    bitmaps.Init(dir.Path(), {"\\af.BMP", "", "", ""});
    ASSERT_TRUE(bitmaps.Grow(2, 0, 0, 0, 0, kColour));
    ASSERT_TRUE(Save()) << Shown();
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AF.bmp ");
    EXPECT_EQ(ReadBmp(dir / "AF.bmp").width, 7);
    EXPECT_EQ(fs::status(dir / "AF.bmp").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A rename replaces a file whatever its permission bits say; the save must
// not do behind the user's back what copying over it would refuse.
TEST_F(BitmapSaveTest, WriteProtectedFilesAreNotReplaced)
{
    GrownLayout();
    fs::permissions(dir / "AH.bmp", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(Save());
    EXPECT_NE(Shown().find("Die Datei " + (dir / "AH.bmp").string() + " ist schreibgeschützt"), std::string::npos)
        << Shown();
    EXPECT_EQ(Snap(dir.Path()), before);

    f.platform.messages.shown.clear();
    WriteFile(other / "NeuH.bmp", "old");
    fs::permissions(other / "NeuH.bmp", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(SaveAs());
    EXPECT_NE(Shown().find("Die Datei " + (other / "NeuH.bmp").string() + " ist schreibgeschützt"), std::string::npos)
        << Shown();
    EXPECT_EQ(Names(Snap(other.Path())), "NeuH.bmp ");
}

// A bitmap that is a link may name a file anywhere (an archive can carry
// such links): the save replaces the link by the grown bitmap, in the
// layout's folder, and the file it named stays as it was.
TEST_F(BitmapSaveTest, ALinkedBitmapIsReplacedByTheSavedFileAndItsTargetStays)
{
    fs::create_directory(other / "shared");
    MakeLayout("FHB", 5, 3);
    fs::rename(dir / "AF.bmp", other / "shared" / "shared.bmp");
    fs::create_symlink(other / "shared" / "shared.bmp", dir / "AF.bmp");
    bitmaps.Init(dir.Path(), f.core.BitmapFiles());  // as the window read it: through the link
    const std::string shared = ReadFile(other / "shared" / "shared.bmp");
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 1, 0, kColour)) << Shown();
    grownF = ReadFile(dir / "AF.bmp.001");
    ASSERT_TRUE(Save()) << Shown();
    EXPECT_FALSE(fs::is_symlink(dir / "AF.bmp"));
    EXPECT_EQ(ReadFile(dir / "AF.bmp"), grownF);
    EXPECT_EQ(ReadFile(other / "shared" / "shared.bmp"), shared);
    EXPECT_EQ(Names(Snap(other / "shared")), "shared.bmp ");
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ");
}

TEST_F(BitmapSaveTest, SaveAsCopiesTheCurrentBitmapsAndNamesThemAfterTheNewFile)
{
    // not grown: the loaded files, which stay for the old layout
    MakeLayout("FH", 5, 3);
    const Snapshot old = Snap(dir.Path());
    ASSERT_TRUE(SaveAs()) << Shown();
    EXPECT_EQ(Snap(dir.Path()), old);
    EXPECT_EQ(ReadFile(other / "NeuF.bmp"), ReadFile(dir / "AF.bmp"));
    EXPECT_EQ(ReadFile(other / "NeuH.bmp"), ReadFile(dir / "AH.bmp"));
    EXPECT_EQ(Names(Snap(other.Path())), "Neu.anl3 NeuF.bmp NeuH.bmp ");
    EXPECT_EQ(f.core.BitmapFiles()[0], "\\NeuF.bmp");
    EXPECT_EQ(bitmaps.Folder(), other.Path());

    // grown: the copies, found whatever the case of a file there already
    EmptyFolders();
    GrownLayout();
    WriteFile(other / "neuf.BMP", "an older file of that name");
    ASSERT_TRUE(SaveAs()) << Shown();
    EXPECT_EQ(ReadFile(other / "neuf.BMP"), grownF) << "found whatever its case";
    EXPECT_EQ(ReadFile(other / "NeuH.bmp"), grownH);
    EXPECT_EQ(ReadFile(other / "NeuB.bmp"), grownB);
    EXPECT_EQ(Names(Snap(other.Path())), "Neu.anl3 NeuB.bmp NeuH.bmp neuf.BMP ");
    // the window holds the new files; the old layout's unsaved copies are gone
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(bitmaps.PathOf(bitmaps.CurrentName(BitmapKind::F)), other / "neuf.BMP");
    EXPECT_TRUE(f.platform.messages.shown.empty()) << Shown();
}

TEST_F(BitmapSaveTest, AFailureAtAnyStepOfSaveAsLeavesBothFoldersAsTheyWere)
{
    for (bool grown : {false, true}) {
        int failures = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << (grown ? "grown, step " : "step ") << n);
            f.platform.messages.shown.clear();
            ops.Reset();
            EmptyFolders();
            if (grown) {
                GrownLayout();
            } else {
                MakeLayout("FHB", 5, 3);
            }
            WriteFile(other / "NeuH.bmp", "an older file of that name");
            const Snapshot before = Files(dir.Path()), beforeOther = Snap(other.Path());
            const BitmapNames names = f.core.BitmapFiles();

            ops.Reset(n);
            const bool saved = SaveAs();
            if (ops.steps < n) {
                EXPECT_TRUE(saved);
                break;
            }
            const std::string& step = ops.log[n - 1];
            if (saved) {
                // only a replaced file could not be deleted, or the failure cost nothing
                if (!Harmless(step)) {
                    EXPECT_EQ(step.rfind("Remove", 0), 0u) << step;
                    EXPECT_NE(Shown(), "") << step;
                }
                continue;
            }
            EXPECT_EQ(Files(dir.Path()), before) << step;
            EXPECT_TRUE(Reported("FAnlage.CreateXmlDoc")) << Shown();
            ++failures;
            EXPECT_EQ(Snap(other.Path()), beforeOther) << step << ": " << Names(Snap(other.Path()));
            EXPECT_EQ(f.core.BitmapFiles(), names);
            EXPECT_EQ(bitmaps.Folder(), dir.Path());
            ops.Reset();
            ASSERT_TRUE(SaveAs()) << Shown();
            EXPECT_EQ(Names(Snap(other.Path())), "Neu.anl3 NeuB.bmp NeuF.bmp NeuH.bmp ");
            EXPECT_EQ(ReadBmp(other / "NeuH.bmp").width, grown ? 6 : 5);
        }
        // three copies, each created and forced to the disk, three renames
        EXPECT_GE(failures, 3 * 3 + 3);
    }
}

// A new file name that makes a bitmap name leading out of the folder (a
// colon: a drive or a file's stream where the simulator runs) writes
// nothing.
TEST_F(BitmapSaveTest, SaveAsRefusesBitmapNamesOutsideTheNewFolder)
{
    MakeLayout("FH", 5, 3);
    EXPECT_FALSE(SaveAs("/Neu:1.anl3"));
    EXPECT_NE(Shown().find("'\\Neu:1F.bmp' ist kein zulässiger Name für die Bitmap FarbenFile."), std::string::npos)
        << Shown();
    EXPECT_EQ(Names(Snap(other.Path())), "");
    EXPECT_EQ(f.core.BitmapFiles()[0], "\\AF.bmp");
}

// A name from the layout file that leads out of the layout's folder is
// never copied by Save As nor replaced by Save; the layout file writes it
// back as it stands.
TEST_F(BitmapSaveTest, NamesOutsideTheFolderAreNeitherCopiedNorReplaced)
{
    MakeLayout("T", 5, 3);
    WriteFile(other / "x.bmp", "somebody's picture");
    const BitmapNames names{"\\..\\x.bmp", "/tmp/x.bmp", "\\AT.bmp", "C:\\x.bmp"};
    f.core.SetBitmapFiles(names);
    bitmaps.Init(dir.Path(), names);
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour)) << Shown();
    const Snapshot outside = Snap(other.Path());
    TempFolder saveAs;
    ASSERT_TRUE(f.core.Files().CreateFiles(*f.core.AnlageDoc(), f.core, saveAs.Path().string(), "/Neu.anl3"))
        << Shown();
    EXPECT_EQ(Names(Snap(saveAs.Path())), "Neu.anl3 NeuT.bmp ");
    EXPECT_EQ(f.core.BitmapFiles(), (BitmapNames{"\\..\\x.bmp", "/tmp/x.bmp", "\\NeuT.bmp", "C:\\x.bmp"}));

    f.core.SetBitmapFiles(names);
    f.core.SetFilename((dir / "A.anl3").string());
    bitmaps.Init(dir.Path(), names);
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour)) << Shown();
    ASSERT_TRUE(Save()) << Shown();
    EXPECT_EQ(ReadBmp(dir / "AT.bmp").width, 6);
    EXPECT_EQ(Snap(other.Path()), outside);
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AT.bmp ");
}

TEST_F(BitmapSaveTest, TerminateThrowsUnsavedGrowthAway)
{
    GrownLayout();
    ASSERT_TRUE(bitmaps.Grow(0, 1, 0, 0, 0, kColour));  // not accepted: both copies go
    bitmaps.Terminate();
    EXPECT_EQ(Names(Snap(dir.Path())), "A.anl3 AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(ReadBmp(dir / "AF.bmp").width, 5) << "the loaded files stay as they were";

    GrownLayout();
    ASSERT_TRUE(Save());
    ops.Reset();
    bitmaps.Terminate();
    EXPECT_EQ(ops.steps, 0) << "after a save there is nothing to throw away";

    {  // closing the window without Terminate does the same
        CBitmap own;
        WriteFile(dir / "BT.bmp", MakeBmp(BmpShape{}, 1));
        own.Init(dir.Path(), {"", "", "\\BT.bmp", ""});
        ASSERT_TRUE(own.Grow(1, 1, 1, 1, 0, kColour));
        EXPECT_TRUE(fs::exists(dir / "BT.bmp.001"));
    }
    EXPECT_FALSE(fs::exists(dir / "BT.bmp.001"));
    EXPECT_TRUE(fs::exists(dir / "BT.bmp"));
}

}  // namespace
}  // namespace tavrik::test
