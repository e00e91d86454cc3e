// The layout window's saving commands: Save As with its file dialog, the
// check that no window holds the file, and the recently-used list; the
// export's size dialog and the export through the window.
#include "layoutwindow/FAnlage.h"

#include "app/CommonDialogs.h"
#include "app/Mru.h"
#include "core/Errors.h"
#include "layoutwindow/FPlanSave.h"
#include "layoutwindow/SaveCommands.h"
#include "model/RgbImage.h"
#include "platform/QtPlanSurface.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tavrik::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveCommandsTest : public WindowTest {
protected:
    SaveCommandsTest()
    {
        // Adding the process id gives each run a folder of its own.
        folder = fs::temp_directory_path() / ("tavrik-save-" + std::to_string(::getpid()));
        // Removes whatever an earlier run left. Otherwise copy_file would throw on a file that
        // already exists.
        fs::remove_all(folder);
        fs::create_directories(folder / "neu");
        // The layout file and its four bitmaps, copied so that saving never touches the test data.
        for (const char* name : {"sample.anl3", "sampleF.bmp", "sampleH.bmp", "sampleT.bmp", "sampleB.bmp"})
            fs::copy_file(fs::path(TAVRIK_TEST_DATA) / name, folder / name);
    }
    ~SaveCommandsTest() override { fs::remove_all(folder); }

    FAnlage* OpenCopy()
    {
        FAnlage* w = Open((folder / "sample.anl3").string());
        if (w) {
            FormAnlageCore& core = w->Core();
            // Points the core's bitmap files at the copy's folder and the core's own list of
            // bitmap files.
            core.Files().Bitmaps().Init(core.AnlageDir(), core.BitmapFiles());
        }
        return w;
    }

    fs::path folder;
    ScriptedDialogs dialogs;
    // Built after dialogs, which it is given, because it is declared later.
    ScopedCommonDialogs scoped{dialogs};
};

TEST_F(SaveCommandsTest, SaveAsAsksRefusesTheWindowsOwnFileAndRenewsTheRecentlyUsedList)
{
    FAnlage* w = OpenCopy();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    core.Changed(true);
    const std::string old = core.Filename();
    // A snapshot of the bytes, to prove below that the old file is never written.
    const std::string before = Bytes(old);
    QAction* saveAs = w->MenuEntry("mnuFileSaveAs");
    ASSERT_TRUE(saveAs);

    // cancelled: nothing happens
    dialogs.files = {std::nullopt};
    saveAs->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The file dialog opens in the layout's folder and offers the layout suffix.
    EXPECT_EQ(dialogs.requests[0].folder, folder.string());
    EXPECT_EQ(dialogs.requests[0].suffix, "anl3");
    EXPECT_TRUE(MessageTexts().empty());

    // the window's own file: refused
    dialogs.files = {old};
    saveAs->trigger();
    // Choosing the window's own file gives exactly one message. The file and the changed mark both
    // stay as they were.
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(Bytes(old), before);
    EXPECT_TRUE(core.IsChanged());

    const std::string target = (folder / "neu" / "Neu.anl3").string();
    dialogs.files = {target};
    saveAs->trigger();
    // Still one message: the successful save adds none.
    EXPECT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(core.Filename(), target);
    EXPECT_FALSE(core.IsChanged());
    EXPECT_EQ(SubOf(w)->windowTitle().toStdString(), target);
    // The bitmaps are written beside the new file under its name, so "sampleF" becomes "NeuF".
    EXPECT_TRUE(fs::exists(folder / "neu" / "NeuF.bmp"));
    EXPECT_EQ(Bytes(old), before);
    // The new file heads both the recently-used list and the window's menu of it.
    EXPECT_EQ(Mru().Item(1), target);
    const MruMenuEntries& entries = w->MruMenu();
    ASSERT_FALSE(entries.items.empty());
    EXPECT_TRUE(entries.items[0]->text().contains(QString::fromStdString(target)));
}

TEST_F(SaveCommandsTest, SaveWritesOverTheFileAndClearsTheMark)
{
    FAnlage* w = OpenCopy();
    ASSERT_TRUE(w);
    w->Core().Changed(true);
    // While the layout is changed, the window title ends with "*".
    ASSERT_TRUE(SubOf(w)->windowTitle().endsWith("*"));
    w->ToolbarButton("Save")->trigger();
    EXPECT_FALSE(w->Core().IsChanged());
    EXPECT_FALSE(SubOf(w)->windowTitle().endsWith("*"));
    EXPECT_TRUE(MessageTexts().empty());
}

// Another program saved the layout since the window read it: the window's
// Save tells the user and writes nothing over it; the mark stays.
TEST_F(SaveCommandsTest, SaveRefusesToOverwriteWhatAnotherProgramSavedSince)
{
    FAnlage* w = OpenCopy();
    ASSERT_TRUE(w);
    w->Core().Changed(true);
    const fs::path layout = folder / "sample.anl3";
    // Appending a marker guarantees the new content differs from what the window read.
    const std::string theirs = Bytes(layout) + "<!-- their save -->";
    {
        // Written to a separate file first and then renamed over the layout, so the layout changes
        // in one step.
        std::ofstream(folder / "theirs", std::ios::binary) << theirs;
    }
    fs::rename(folder / "theirs", layout);
    w->ToolbarButton("Save")->trigger();
    ASSERT_EQ(MessageTexts().size(), 1u);
    // the way out names the window's own entry, as its menu shows it
    const QAction* saveAs = w->MenuEntry(QStringLiteral("mnuFileSaveAs"));
    ASSERT_NE(saveAs, nullptr);
    // The message names the layout's path and the Save As entry exactly as the menu shows it.
    EXPECT_NE(MessageTexts()[0].find("Die Anlagendatei " + layout.string() + " wurde seit dem Öffnen verändert.\r\n"
                                      "Mit »" + saveAs->text().toStdString() +
                                      "« behalten Sie Ihre Änderungen unter einem anderen Namen."),
              std::string::npos)
        << MessageTexts()[0];
    // No "Prozedur" in the text means the user sees a refusal, not an error report.
    EXPECT_EQ(MessageTexts()[0].find("Prozedur"), std::string::npos) << "a refusal, no fault";
    EXPECT_EQ(Bytes(layout), theirs);
    EXPECT_TRUE(w->Core().IsChanged());
    EXPECT_TRUE(SubOf(w)->windowTitle().endsWith("*"));
}

// The size dialog over a plan of 200 × 100 pixels: proportions 2.
class PlanSaveDialogTest : public WindowTest {
protected:
    PlanSaveDialogTest()
    {
        // Init reads the size the dialog offers, 200 × 100, from the core's plan surface.
        core.SetFilename("/Anlagen/Plan.anl3");
        core.SetPlanSurface(&picture);
        dialog.Init(core);
    }
    // Members die in reverse order, so picture goes before core. Detaching it first keeps the core
    // from holding a pointer to a dead surface.
    ~PlanSaveDialogTest() override { core.SetPlanSurface(nullptr); }

    std::string Width() const { return dialog.WidthBox()->text().toStdString(); }
    std::string Height() const { return dialog.HeightBox()->text().toStdString(); }

    FormAnlageCore core;
    QtPlanSurface picture{200, 100};
    FPlanSave dialog;
};

TEST_F(PlanSaveDialogTest, WidthAndHeightKeepTheProportionsWhileTicked)
{
    EXPECT_EQ(dialog.ExportRatio(), 2.0);
    EXPECT_EQ(Width(), "200");
    EXPECT_EQ(Height(), "100");
    EXPECT_TRUE(dialog.RatioBox()->isChecked());
    dialog.grab().save("FPlanSave.png");  // into the build folder, to look at

    // While ticked, the height is the width divided by 2: 1000 gives 500.
    dialog.WidthBox()->setText("1000");
    EXPECT_EQ(Height(), "500");
    dialog.HeightBox()->setText("300");  // the width follows, and the height stays as typed
    EXPECT_EQ(Width(), "600");
    EXPECT_EQ(Height(), "300");
    dialog.WidthBox()->setText("601");
    EXPECT_EQ(Height(), "301");  // 300.5 rounds up

    dialog.RatioBox()->click();  // untick: independent
    // With the box off, the height stays 301.
    dialog.WidthBox()->setText("50");
    EXPECT_EQ(Height(), "301");
    dialog.RatioBox()->click();  // ticked again: the height from the width
    EXPECT_EQ(Height(), "25");

    dialog.RatioBox()->click();
    // Restore brings back the plan's 200 × 100, whether or not the box is ticked.
    dialog.RestoreButton()->click();  // the plan's own size, the box keeps its state
    EXPECT_EQ(Width(), "200");
    EXPECT_EQ(Height(), "100");
    EXPECT_FALSE(dialog.RatioBox()->isChecked());

    // only digits reach the boxes
    dialog.WidthBox()->clear();
    // Letters and the minus sign are refused: "1a2-3" leaves "123".
    QTest::keyClicks(dialog.WidthBox(), "1a2-3");
    EXPECT_EQ(Width(), "123");
}

TEST_F(PlanSaveDialogTest, TooLargeOrEmptySizesDisableSaving)
{
    // The comma shows up in sizes such as "767,95 MB".
    platform.locale.Set(",", ".");
    // Unticked, so each box keeps exactly what is typed into it.
    dialog.RatioBox()->click();  // independent boxes
    struct Case {
        const char* width;
        const char* height;
        bool widthTooLarge, heightTooLarge, save;
        const char* size;
    };
    // The expected sizes match a 24-bit bmp. For 1 × 1, a 3-byte row padded to 4 bytes plus a
    // 54-byte header gives 58 bytes. An empty width gives the bare 54. For 16383 × 16383, rows of
    // 49152 bytes give about 767.95 MB.
    for (const Case& c : {
             Case{"16383", "16383", false, false, true, "ca. 767,95 MB"},
             Case{"16384", "10", true, false, false, "ca. 480,1 KB"},
             Case{"10", "99999", false, true, false, "ca. 3,05 MB"},
             Case{"", "10", false, false, false, "ca. 54 Bytes"},
             Case{"30000", "30000", true, true, false, "1 GooGol ;-)"},
             Case{"1", "1", false, false, true, "ca. 58 Bytes"},
         }) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        dialog.WidthBox()->setText(c.width);
        dialog.HeightBox()->setText(c.height);
        // Only a box over 16383 gets the warning colours. "max. 16383" shows when either box is
        // over.
        EXPECT_EQ(dialog.WidthBox()->palette().color(QPalette::Base) == FPlanSave::TooLargeBack(), c.widthTooLarge);
        EXPECT_EQ(dialog.WidthBox()->palette().color(QPalette::Text) == FPlanSave::TooLargeText(), c.widthTooLarge);
        EXPECT_EQ(dialog.HeightBox()->palette().color(QPalette::Base) == FPlanSave::TooLargeBack(), c.heightTooLarge);
        EXPECT_EQ(dialog.MaxLabel()->isVisibleTo(&dialog), c.widthTooLarge || c.heightTooLarge);
        EXPECT_EQ(dialog.MaxLabel()->text().toStdString(), "max. 16383");
        // Saving is enabled only when both sizes are present and within 16383.
        EXPECT_EQ(dialog.SaveButton()->isEnabled(), c.save);
        EXPECT_EQ(dialog.SizeLabel()->text().toStdString(),
                  std::string("Größe der resultierenden bmp-Datei: ") + c.size);
    }
}

TEST_F(PlanSaveDialogTest, APictureTheMemoryCannotHoldKeepsTheDialogOpen)
{
    // Every attempt to get a band of the picture fails for lack of memory.
    dialog.SetBandFactory([](std::int32_t, std::int32_t) -> PlanBand { throw TavrikError(err::OutOfMemory); });
    dialog.SaveButton()->click();
    // The failure leaves the dialog cancelled and not accepted, shows one message and holds no
    // export.
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "Sorry,\r\n\r\nfür eine Bitmap dieser Größe reicht der Speicher nicht aus.\r\n\r\n"
                                 "Verkleinern Sie die Maße der Bitmap.");
    EXPECT_FALSE(dialog.TakeExport());
}

TEST_F(SaveCommandsTest, TheExportWritesThePlanOnlyWhenBothDialogsSaidSo)
{
    FAnlage* w = OpenCopy();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    const fs::path file = folder / "plan.bmp";
    auto press = [](const char* button) {
        return [button](FPlanSave& d) { d.findChild<QPushButton*>(button)->click(); };
    };

    // Cancelling the size dialog means no file dialog is ever asked for.
    ExportPlanAsBitmap(w, core, press("cmdCancel"));
    EXPECT_TRUE(dialogs.requests.empty());

    // Saving in the size dialog but cancelling the file dialog writes no file.
    dialogs.files = {std::nullopt};
    ExportPlanAsBitmap(w, core, press("cmdSave"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].suffix, "bmp");
    EXPECT_FALSE(fs::exists(file));

    dialogs.files = {file.string()};
    // The ratio box is ticked by default, so the height follows the width of 300 and the plan's
    // proportions. The expected height below is rounded from that ratio.
    ExportPlanAsBitmap(w, core, [](FPlanSave& d) {
        d.WidthBox()->setText("300");
        d.SaveButton()->click();
    });
    const std::optional<RgbImage> picture = ReadBmp24(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 300);
    const IPlanSurface* plan = core.PlanSurface();
    ASSERT_TRUE(plan);
    EXPECT_EQ(picture->Height(), std::lround(300.0 * plan->PixelHeight() / plan->PixelWidth()));
    EXPECT_TRUE(MessageTexts().empty());
}

// The export's file dialog opens in the layout's folder: choosing one of the
// files of an open layout, of this window or another, writes nothing.
TEST_F(SaveCommandsTest, TheExportRefusesTheFilesOfEveryOpenLayout)
{
    // A second copy of the layout, so that a second window can hold files of its own.
    for (const char* name : {"sample.anl3", "sampleF.bmp", "sampleH.bmp", "sampleT.bmp", "sampleB.bmp"})
        fs::copy_file(folder / name, folder / "neu" / name);
    FAnlage* w = OpenCopy();
    ASSERT_TRUE(w);
    FAnlage* second = Open((folder / "neu" / "sample.anl3").string());
    ASSERT_TRUE(second);
    FormAnlageCore& other = second->Core();
    other.Files().Bitmaps().Init(other.AnlageDir(), other.BitmapFiles());
    FormAnlageCore& core = w->Core();
    const auto save = [](FPlanSave& d) { d.SaveButton()->click(); };
    // This window's bitmap, this window's layout file and the other window's bitmap. Each is
    // refused with one message and left byte for byte as it was.
    for (const fs::path& file : {folder / "sampleF.bmp", folder / "sample.anl3", folder / "neu" / "sampleH.bmp"}) {
        SCOPED_TRACE(file.string());
        const std::string before = Bytes(file);
        const std::size_t shown = MessageTexts().size();
        dialogs.files = {file.string()};
        ExportPlanAsBitmap(w, core, save);
        ASSERT_EQ(MessageTexts().size(), shown + 1);
        EXPECT_NE(MessageTexts().back().find("gehört zur geöffneten Anlage"), std::string::npos)
            << MessageTexts().back();
        EXPECT_EQ(Bytes(file), before);
    }
    EXPECT_EQ(MessageTexts().back().find("Prozedur"), std::string::npos) << "a refusal, no failure";
    // After the refusals, no file with ".tavrik-" in its path is left anywhere under the folder.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tavrik-"), std::string::npos) << entry.path();
    const std::size_t shown = MessageTexts().size();
    // A file of no open layout is written, even in the other layout's folder, and no message is
    // shown.
    dialogs.files = {(folder / "neu" / "plan.bmp").string()};
    ExportPlanAsBitmap(w, core, save);
    EXPECT_EQ(MessageTexts().size(), shown);
    EXPECT_TRUE(ReadBmp24(folder / "neu" / "plan.bmp"));
}

}  // namespace
}  // namespace tavrik::test
