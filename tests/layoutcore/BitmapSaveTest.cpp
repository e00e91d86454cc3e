// Saving the landscape bitmaps: grown copies renamed over the loaded files,
// copies under new names for a new layout, and throwing unsaved copies away.

#include "layoutcore/files/BitmapCommit.h"
#include "tests/layoutcore/BitmapTestBase.h"

#include <sys/stat.h>

namespace tavrik::test {
namespace {

class BitmapSaveTest : public BitmapTest {
protected:
    // The layout "A" with colour, height and texture-bin bitmaps, grown once.
    void GrownLayout()
    {
        MakeLayout("A", "FHB", 5, 3);
        ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 1, 0, kColour)) << Shown();
        bitmaps.AcceptGrow();
        grownF = ReadFile(dir / "AF.bmp.001");
        grownH = ReadFile(dir / "AH.bmp.001");
        grownB = ReadFile(dir / "AB.bmp.001");
    }
    void ExpectCommitted()
    {
        EXPECT_EQ(ReadFile(dir / "AF.bmp"), grownF);
        EXPECT_EQ(ReadFile(dir / "AH.bmp"), grownH);
        EXPECT_EQ(ReadFile(dir / "AB.bmp"), grownB);
        for (BitmapKind k : kBitmapKinds) EXPECT_FALSE(bitmaps.IsGrown(k));
    }
    // A step whose failure costs the save nothing: a missing hard link (a
    // copy serves as the backup) or forcing the folder to the disk after the
    // renames (they are done).
    static bool Harmless(const std::string& step)
    {
        return step.rfind("Link ", 0) == 0 || step.rfind("Sync ", 0) == 0 || step.rfind("SyncFolder ", 0) == 0;
    }
    static std::string Grep(const Snapshot& s, const std::string& part)
    {
        std::string out;
        for (const auto& [name, bytes] : s)
            if (name.find(part) != std::string::npos) out += name + " ";
        return out;
    }

    TempFolder other;  // the folder of a layout saved under a new name
    std::string grownF, grownH, grownB;
};

TEST_F(BitmapSaveTest, SaveRenamesTheGrownCopiesOverTheLoadedFiles)
{
    GrownLayout();
    ASSERT_TRUE(bitmaps.Save()) << Shown();
    ExpectCommitted();
    EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "\\AF.bmp");

    ops.Reset();
    EXPECT_TRUE(bitmaps.Save());
    EXPECT_EQ(ops.steps, 0) << "a second save has nothing to do";

    // a grow not yet accepted is accepted by the save: its older copy goes too
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    ASSERT_TRUE(bitmaps.Save());
    EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(ReadBmp(dir / "AF.bmp").width, 8);
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

// A failure at any step leaves the loaded files byte for byte as they were
// and the grown copies in use, so that a later save still works. Only the
// deletion of a replaced file, after everything is in place, cannot undo
// the save: it is reported and the file stays behind.
TEST_F(BitmapSaveTest, AFailureAtAnyStepOfSaveLosesNothing)
{
    int undone = 0, leftOver = 0, harmless = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        platform.messages.shown.clear();
        ops.Reset();
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        GrownLayout();
        const Snapshot before = Snap(dir.Path());

        ops.Reset(n);
        const bool saved = bitmaps.Save();
        if (ops.steps < n) {
            EXPECT_TRUE(saved);
            break;
        }
        const std::string step = ops.log[n - 1];
        if (!saved) {
            ++undone;
            EXPECT_TRUE(Reported("CBitmap.Save")) << Shown();
            EXPECT_EQ(Snap(dir.Path()), before) << step << ": " << Names(Snap(dir.Path()));
            EXPECT_EQ(bitmaps.CurrentName(BitmapKind::H), "\\AH.bmp.001");
            ops.Reset();
            ASSERT_TRUE(bitmaps.Save()) << Shown();
            ExpectCommitted();
            EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ");
        } else if (Harmless(step)) {
            ++harmless;
            ExpectCommitted();
            EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ") << step;
        } else {
            ++leftOver;
            EXPECT_TRUE(Reported("CBitmap.Save")) << Shown();
            ExpectCommitted();
            EXPECT_EQ(Grep(Snap(dir.Path()), ".tavrik-alt").size() > 0, true) << step;
        }
    }
    EXPECT_EQ(undone, 3 + 3) << "new permission bits and a rename per kind";
    EXPECT_EQ(leftOver, 3) << "one replaced file to delete per kind";
    EXPECT_EQ(harmless, 3 + 1) << "a backup link per kind, the folder";
}

TEST_F(BitmapSaveTest, SaveKeepsPermissionBitsAndFindsTheFileWhateverItsCase)
{
    MakeLayout("A", "F", 5, 3);
    fs::permissions(dir / "AF.bmp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    bitmaps.Init(dir.Path(), {"\\af.BMP", "", "", ""});
    ASSERT_TRUE(bitmaps.Grow(2, 0, 0, 0, 0, kColour));
    ASSERT_TRUE(bitmaps.Save()) << Shown();
    EXPECT_EQ(Names(Snap(dir.Path())), "AF.bmp ");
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
    EXPECT_FALSE(bitmaps.Save());
    EXPECT_NE(Shown().find("schreibgeschützt"), std::string::npos) << Shown();
    EXPECT_TRUE(Reported("CBitmap.Save"));
    EXPECT_EQ(Snap(dir.Path()), before);

    platform.messages.shown.clear();
    WriteFile(other / "NeuH.bmp", "old");
    fs::permissions(other / "NeuH.bmp", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(bitmaps.SaveAs(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", "\\NeuB.bmp"}));
    EXPECT_TRUE(Reported("CBitmap.SaveAs"));
    EXPECT_EQ(Names(Snap(other.Path())), "NeuH.bmp ");
}

// A bitmap that is a link may name a file anywhere (an archive can carry
// such links): the save replaces the link by the grown bitmap, in the
// layout's folder, and the file it named stays as it was.
TEST_F(BitmapSaveTest, ALinkedBitmapIsReplacedByTheSavedFileAndItsTargetStays)
{
    GrownLayout();
    fs::rename(dir / "AF.bmp", other / "shared.bmp");
    const std::string shared = ReadFile(other / "shared.bmp");
    fs::create_symlink(other / "shared.bmp", dir / "AF.bmp");
    ASSERT_TRUE(bitmaps.Save()) << Shown();
    EXPECT_FALSE(fs::is_symlink(dir / "AF.bmp"));
    EXPECT_EQ(ReadFile(dir / "AF.bmp"), grownF);
    EXPECT_EQ(ReadFile(other / "shared.bmp"), shared);
    EXPECT_EQ(Names(Snap(other.Path())), "shared.bmp ");
    EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ");
}

TEST_F(BitmapSaveTest, SaveAsCopiesTheCurrentBitmapsAndChangesNoName)
{
    // not grown: the loaded files, which stay for the old layout
    MakeLayout("A", "FH", 5, 3);
    const Snapshot old = Snap(dir.Path());
    ASSERT_TRUE(bitmaps.SaveAs(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", ""})) << Shown();
    EXPECT_EQ(Snap(dir.Path()), old);
    EXPECT_EQ(ReadFile(other / "NeuF.bmp"), ReadFile(dir / "AF.bmp"));
    EXPECT_EQ(ReadFile(other / "NeuH.bmp"), ReadFile(dir / "AH.bmp"));
    EXPECT_EQ(Names(Snap(other.Path())), "NeuF.bmp NeuH.bmp ");

    // grown: the copies, which stay usable until the window takes the new names
    fs::remove(other / "NeuF.bmp");
    fs::remove(other / "NeuH.bmp");
    GrownLayout();
    WriteFile(other / "neuf.BMP", "an older file of that name");
    ASSERT_TRUE(bitmaps.SaveAs(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", "\\NeuB.bmp"})) << Shown();
    EXPECT_EQ(ReadFile(other / "neuf.BMP"), grownF) << "found whatever its case";
    EXPECT_EQ(ReadFile(other / "NeuH.bmp"), grownH);
    EXPECT_EQ(ReadFile(other / "NeuB.bmp"), grownB);
    EXPECT_EQ(Names(Snap(other.Path())), "NeuB.bmp NeuH.bmp neuf.BMP ");
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "\\AF.bmp.001");
    EXPECT_TRUE(fs::exists(dir / "AF.bmp.001"));

    // what the window does once the new layout file is written
    bitmaps.Terminate();
    EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ");
    bitmaps.Init(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", "\\NeuB.bmp"});
    EXPECT_EQ(bitmaps.PathOf(bitmaps.CurrentName(BitmapKind::F)), other / "neuf.BMP");
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

TEST_F(BitmapSaveTest, AFailureAtAnyStepOfSaveAsLeavesBothFoldersAsTheyWere)
{
    for (bool grown : {false, true}) {
        int failures = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << (grown ? "grown, step " : "step ") << n);
            platform.messages.shown.clear();
            ops.Reset();
            for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
            for (const auto& e : fs::directory_iterator(other.Path())) fs::remove(e.path());
            if (grown) {
                GrownLayout();
            } else {
                MakeLayout("A", "FHB", 5, 3);
            }
            WriteFile(other / "NeuH.bmp", "an older file of that name");
            const Snapshot before = Snap(dir.Path()), beforeOther = Snap(other.Path());

            ops.Reset(n);
            const bool saved = bitmaps.SaveAs(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", "\\NeuB.bmp"});
            if (ops.steps < n) {
                EXPECT_TRUE(saved);
                break;
            }
            EXPECT_EQ(Snap(dir.Path()), before) << ops.log[n - 1];
            if (saved) {
                // only the replaced file could not be deleted, or the failure cost nothing
                if (!Harmless(ops.log[n - 1])) {
                    EXPECT_TRUE(Reported("CBitmap.SaveAs")) << Shown();
                    EXPECT_NE(Grep(Snap(other.Path()), "NeuH.bmp.tavrik-alt"), "");
                }
                continue;
            }
            EXPECT_TRUE(Reported("CBitmap.SaveAs")) << Shown();
            ++failures;
            EXPECT_EQ(Snap(other.Path()), beforeOther) << ops.log[n - 1] << ": " << Names(Snap(other.Path()));
            ops.Reset();
            ASSERT_TRUE(bitmaps.SaveAs(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", "\\NeuB.bmp"})) << Shown();
            EXPECT_EQ(Names(Snap(other.Path())), "NeuB.bmp NeuF.bmp NeuH.bmp ");
            EXPECT_EQ(ReadFile(other / "NeuH.bmp"), ReadFile(dir / (grown ? "AH.bmp.001" : "AH.bmp")));
        }
        EXPECT_EQ(failures, 3 * 3 + 1 + 3)
            << "three copies, each created and flushed to disk, new permission bits for the one file replaced, "
               "three renames";
    }
}

TEST_F(BitmapSaveTest, SaveAsRefusesNamesOutsideTheNewFolder)
{
    MakeLayout("A", "FH", 5, 3);
    const char* bad[] = {"", "\\..\\NeuH.bmp", "/tmp/NeuH.bmp", "C:\\NeuH.bmp"};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        platform.messages.shown.clear();
        EXPECT_FALSE(bitmaps.SaveAs(other.Path(), {"\\NeuF.bmp", name, "", ""}));
        EXPECT_TRUE(Reported("CBitmap.SaveAs")) << Shown();
        EXPECT_EQ(Names(Snap(other.Path())), "");
    }
}

// The window stages the bitmaps before it writes the layout file; when that
// fails, dropping the staged commit deletes what it staged and keeps the
// grown copies in use.
TEST_F(BitmapSaveTest, AStagedCommitThatIsDroppedLeavesEverythingAsItWas)
{
    GrownLayout();
    const Snapshot before = Snap(dir.Path());
    {
        CBitmapCommit commit = bitmaps.BeginSave();
        ASSERT_TRUE(commit.Stage());
    }
    EXPECT_EQ(Snap(dir.Path()), before);
    EXPECT_TRUE(bitmaps.IsGrown(BitmapKind::F));

    WriteFile(other / "NeuF.bmp", "an older file of that name");
    const Snapshot beforeOther = Snap(other.Path());
    {
        CBitmapCommit commit = bitmaps.BeginSaveAs(other.Path(), {"\\NeuF.bmp", "\\NeuH.bmp", "", "\\NeuB.bmp"});
        ASSERT_TRUE(commit.Stage());
        EXPECT_NE(Grep(Snap(other.Path()), ".tavrik-neu"), "");
        commit.Rollback();
    }
    EXPECT_EQ(Snap(other.Path()), beforeOther);

    ASSERT_TRUE(bitmaps.Save());
    ExpectCommitted();
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

TEST_F(BitmapSaveTest, TerminateThrowsUnsavedGrowthAway)
{
    GrownLayout();
    ASSERT_TRUE(bitmaps.Grow(0, 1, 0, 0, 0, kColour));  // not accepted: both copies go
    bitmaps.Terminate();
    EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AF.bmp AH.bmp ");
    EXPECT_EQ(ReadBmp(dir / "AF.bmp").width, 5) << "the loaded files stay as they were";

    GrownLayout();
    ASSERT_TRUE(bitmaps.Save());
    ops.Reset();
    bitmaps.Terminate();
    EXPECT_EQ(ops.steps, 0) << "after a save there is nothing to throw away";

    {  // closing the window without Terminate does the same
        CBitmap own;
        MakeLayout("B", "T", 3, 2);
        own.Init(dir.Path(), {"", "", "\\BT.bmp", ""});
        ASSERT_TRUE(own.Grow(1, 1, 1, 1, 0, kColour));
        EXPECT_TRUE(fs::exists(dir / "BT.bmp.001"));
    }
    EXPECT_FALSE(fs::exists(dir / "BT.bmp.001"));
    EXPECT_TRUE(fs::exists(dir / "BT.bmp"));
}

}  // namespace
}  // namespace tavrik::test
