// The resize dialog: the size shown while the user types (snapped to the
// raster, in the user's number format, with its emphasis and colour), the
// preview it asks for, OK's check with its messages and focus, the colour of
// new terrain, and the whole resize of the sample layout through the
// window's dialogs. fresize.png is left in the build folder to look at.
#include "app/CommonDialogs.h"
#include "core/Files.h"
#include "editing/FResize.h"
#include "editing/FSelDelete.h"
#include "editing/ResizeDialogs.h"
#include "scenery/LayoutSettings.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WidgetChild.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Returns edge field i, named txtNumber0 to txtNumber3. The tests use them in the order west,
// north, east, south: the order of EdgeChanges and of getNumbers, with field 3's tooltip "Süden"
// and field 0 cutting the west side of the sample.
QLineEdit* Field(const QWidget& dialog, int i)
{
    return Child<QLineEdit>(dialog, ("txtNumber" + std::to_string(i)).c_str());
}
// Text of the named QLabel child, for comparing with the expected German strings.
std::string Text(const QWidget& dialog, const char* label) { return Child<QLabel>(dialog, label)->text().toStdString(); }

// The calls of the preview, as the window's plan would get them.
struct PreviewLog {
    // One entry per drawing call, in call order; the last entry is the state the dialog asked for
    // most recently.
    std::vector<EdgeChanges> drawn;  // changes drawn (not only cleared)
    // Counts only the clearing calls. Tests use it to tell whether the strips were erased: hiding
    // the dialog must leave it at 0, destroying the dialog must raise it to 1.
    int cleared = 0;                 // calls that only cleared
    // The closure captures `this`, so the log must outlive the dialog. The fixture holds it as a
    // member, and `preview = {}` assigns in place, so the captured pointer stays valid across the
    // cases of a test.
    FResize::Preview Function()
    {
        return [this](EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly) {
            // A clearing call leaves `shown` untouched and is not recorded as drawn.
            if (clearOnly) {
                ++cleared;
                return;
            }
            drawn.push_back(changes);
            // Writing the changes back into `shown` is what the dialog later reports as
            // ShownChanges, which the first test compares with the last drawing.
            shown = changes;
        };
    }
};

class ResizeDialogTest : public ::testing::Test {
protected:
    // Decimal comma and thousands dot, so sizes read like "1.234,00" and heights are typed as
    // "1,5".
    void SetUp() override
    {
        // as under a German locale
        f.platform.locale.Set(",", ".");
    }
    // A layout of width × height m on a raster of `cm` cm.
    void Init(FResize& dialog, double rasterCm, std::int32_t widthM, std::int32_t heightM, bool selection = false)
    {
        // Density is raster points per centimetre. For example, a 10 cm raster gives 0.1, so 100 m
        // becomes lround(100 × 100 × 0.1) = 1000 points; a 3 cm raster and 9 m give 300.
        const double density = 1 / rasterCm;
        // Width and height go in as raster points. The two limits are centimetres: -10000 and
        // 10000 show as "-100 m - 100 m".
        dialog.Init("/Anlagen/Test.anl3", density, static_cast<std::int32_t>(std::lround(widthM * 100 * density)),
                    static_cast<std::int32_t>(std::lround(heightM * 100 * density)), selection, preview.Function(), -10000,
                    10000);
    }
    // Every message text the platform double was asked to show, in order; the OK test expects
    // exactly one on a fault and none on acceptance.
    std::vector<std::string> Criticals() const
    {
        std::vector<std::string> out;
        for (const auto& m : f.platform.messages.shown) out.push_back(m.text);
        return out;
    }

    // Shared by every case of a test, so tests that count messages clear them per case.
    CoreFixture f;  // the platform doubles and the string pools
    PreviewLog preview;
};

}  // namespace

TEST_F(ResizeDialogTest, TheNewSizeFollowsTheFieldsSnappedToTheRaster)
{
    // Navy: no change. DarkRed: a change that leaves at least 3 raster points. Red: fewer than 3,
    // including a negative width.
    enum class Tone { Navy, DarkRed, Red };
    struct Case {
        const char* what;
        double rasterCm;
        std::int32_t widthM, heightM;
        std::array<const char*, 4> fields;
        std::string size;
        bool bold;
        Tone tone;
        // Expected changes in centimetres per edge, snapped toward zero to whole raster steps. For
        // example, 1 m on a 3 cm raster is 33 steps, which is 99 cm, and the new height shows as
        // 9,99.
        EdgeChanges preview;
    };
    // Most cases on the 1 m raster use a 5 × 5 m layout. Cutting 3 m leaves 2 points (red);
    // cutting 2 m leaves exactly 3 (dark red); cutting 3 m on both sides gives -1 m.
    const Case cases[] = {
        {"nothing changes", 10, 100, 50, {"0", "0", "0", "0"}, "100,00 x 50,00 m²", false, Tone::Navy, {}},
        {"10 cm raster: 1 m is 100 cm", 10, 100, 50, {"1", "0", "0", "0"}, "101,00 x 50,00 m²", true, Tone::DarkRed,
         {100, 0, 0, 0}},
        {"3 cm raster: 1 m is 99 cm", 3, 9, 9, {"0", "1", "0", "0"}, "9,00 x 9,99 m²", true, Tone::DarkRed,
         {0, 99, 0, 0}},
        {"a lone minus and an empty field count 0", 10, 100, 50, {"-", "", "0", "-2"}, "100,00 x 48,00 m²", true,
         Tone::DarkRed, {0, 0, 0, -200}},
        {"only a minus: no change", 10, 100, 50, {"-", "0", "", "0"}, "100,00 x 50,00 m²", false, Tone::Navy, {}},
        {"thousands grouped", 100, 1234, 800, {"0", "0", "0", "0"}, "1.234,00 x 800,00 m²", false, Tone::Navy, {}},
        {"below 3 raster points", 100, 5, 5, {"-3", "0", "0", "0"}, "2,00 x 5,00 m²", true, Tone::Red,
         {-300, 0, 0, 0}},
        {"more cut than there is", 100, 5, 5, {"-3", "0", "-3", "0"}, "-1,00 x 5,00 m²", true, Tone::Red,
         {-300, 0, -300, 0}},
        {"exactly 3 raster points", 100, 5, 5, {"-2", "0", "0", "0"}, "3,00 x 5,00 m²", true, Tone::DarkRed,
         {-200, 0, 0, 0}},
    };
    // Each case gets a fresh dialog but the same log, which is reset at the end of the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FResize dialog;
        Init(dialog, c.rasterCm, c.widthM, c.heightM);
        // Setting each field's text is enough to update the size label and ask for a preview; no
        // OK press is needed.
        for (int i = 0; i < 4; ++i) Field(dialog, i)->setText(QString::fromUtf8(c.fields[static_cast<std::size_t>(i)]));
        auto* label = Child<QLabel>(dialog, "lblNewSize");
        EXPECT_EQ(label->text().toStdString(), c.size);
        EXPECT_EQ(label->font().bold(), c.bold);
        const QColor colour = label->palette().color(QPalette::WindowText);
        const QColor expected = c.tone == Tone::Navy ? QColor(0, 0, 128) : c.tone == Tone::DarkRed ? QColor(128, 0, 0)
                                                                                                  : QColor(255, 0, 0);
        EXPECT_EQ(colour, expected) << colour.name().toStdString();
        // Even the unchanged case must have drawn: its last call draws the empty set of changes
        // rather than only clearing.
        ASSERT_FALSE(preview.drawn.empty());
        EXPECT_EQ(preview.drawn.back(), c.preview);
        EXPECT_EQ(dialog.ShownChanges(), c.preview);
        // Resets in place so the next dialog's closure still points at this log.
        preview = {};
    }
}

// The second constructor argument becomes the title prefix before " - Anlagengrösse verändern".
TEST_F(ResizeDialogTest, TheCurrentSizeTheRasterAndTheLimitsAreShownWhenItOpens)
{
    FResize dialog(nullptr, "Tavrik");
    Init(dialog, 10, 1234, 800);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Tavrik - Anlagengrösse verändern");
    // The current size, the raster (10 cm as "0,10 m") and the limits are all in the German number
    // format, each with a trailing space after the unit except the limits.
    EXPECT_EQ(Text(dialog, "lblWidth"), "1.234,00 m ");
    EXPECT_EQ(Text(dialog, "lblHeight"), "800,00 m ");
    EXPECT_EQ(Text(dialog, "lblExact"), "0,10 m ");
    EXPECT_EQ(Text(dialog, "lblLimits"), "-100 m - 100 m");
    EXPECT_EQ(Child<QLabel>(dialog, "lblExact")->toolTip().toStdString(), "entspricht der Rasterdichte in Vantrel");
    EXPECT_EQ(Field(dialog, 3)->toolTip().toStdString(), "Süden");
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtAnlage")->text().toStdString(), "/Anlagen/Test.anl3");
    // Before OK the dialog counts as cancelled and offers no request.
    EXPECT_TRUE(dialog.isCancelled());
    EXPECT_FALSE(dialog.Request());

    // limits beyond what the height bitmap holds are cut to it; whole metres toward zero
    FResize wide;
    wide.Init("x", 0.1, 10, 10, false, {}, -55550, 2000000000);
    EXPECT_EQ(Text(wide, "lblLimits"), "-100 m - 167672 m");
}

// The warning depends on two things: Init's selection flag and a negative edge change.
TEST_F(ResizeDialogTest, TheSelectionWarningShowsWhileAChangeCuts)
{
    FResize dialog;
    Init(dialog, 10, 100, 50, true);
    auto* warn = Child<QLabel>(dialog, "lblWarnSel");
    EXPECT_TRUE(warn->isHidden());
    // The double space is part of the expected label text and must stay.
    EXPECT_EQ(warn->text().toStdString(), "Achtung: Die derzeitige Objekt-Auswahl wird beim Verkleinern  aufgehoben!");
    Field(dialog, 2)->setText("-1");
    EXPECT_FALSE(warn->isHidden());
    Field(dialog, 2)->setText("3");
    EXPECT_TRUE(warn->isHidden()) << "growing keeps the selection";
    Field(dialog, 2)->setText("0");
    EXPECT_TRUE(warn->isHidden());

    // Without a selection, a cut shows no warning.
    FResize unselected;
    Init(unselected, 10, 100, 50, false);
    Field(unselected, 0)->setText("-1");
    EXPECT_TRUE(Child<QLabel>(unselected, "lblWarnSel")->isHidden());
}

TEST_F(ResizeDialogTest, OkChecksTheInputInOrderAndKeepsTheDialogOpenOnAFault)
{
    // Appended to every fault message, after two CR LF pairs.
    const std::string again = "\r\n\r\nBitte korrigieren Sie Ihre Eingabe.";
    struct Case {
        const char* what;
        std::array<const char*, 4> fields;
        const char* height;
        std::string message;  // "" when accepted
        const char* focus;    // the field that gets the focus; nullptr: it stays
        // The height field's text after OK. A fault leaves it as typed; acceptance rewrites it in
        // the user's format without leading or trailing zeros ("007" becomes "7", "-1,50" becomes
        // "-1,5").
        const char* heightAfter;
        EdgeChanges edges;
        // The height handed back by getNumbers, in centimetres: "100" gives 10000, "-1,50" gives
        // -150.
        std::int32_t heightCm;
    };
    // 5 × 5 m on a 1 m raster: 3 raster points are 3 m
    const Case cases[] = {
        {"a lone minus", {"-", "0", "0", "0"}, "0", "Ungültige Zahl >-< !" + again, "txtNumber0", "0", {}, 0},
        {"an empty field", {"0", "0", "0", ""}, "0", "Ungültige Zahl >< !" + again, "txtNumber3", "0", {}, 0},
        {"centimetres beyond 32 bits", {"0", "30000000", "0", "0"}, "0", "Ungültige Zahl >30000000< !" + again,
         "txtNumber1", "0", {}, 0},
        {"beyond 64 bits", {"0", "0", "99999999999999999999999", "0"}, "0",
         "Ungültige Zahl >99999999999999999999999< !" + again, "txtNumber2", "0", {}, 0},
        {"a size beyond 32 bits", {"20000000", "0", "20000000", "0"}, "0", "Ungültige Zahl >20000000< !" + again,
         "txtNumber0", "0", {}, 0},
        {"a height that is no number", {"0", "0", "0", "0"}, "1,2,3", "Ungültige Zahl >1,2,3< !" + again, "txtHeight",
         "1,2,3", {}, 0},
        {"a height beginning with the separator", {"0", "0", "0", "0"}, ",5", "Ungültige Zahl >,5< !" + again,
         "txtHeight", ",5", {}, 0},
        {"more cut than there is", {"-3", "0", "-3", "0"}, "0",
         "Sie wollen mehr von der Anlage abschneiden als vorhanden ist!" + again, nullptr, "0", {}, 0},
        {"2 raster points", {"0", "-3", "0", "0"}, "0", "Sie wollen die Anlage zu sehr verkleinern!" + again, nullptr,
         "0", {}, 0},
        {"3 raster points", {"0", "-2", "0", "0"}, "0", "", nullptr, "0", {0, -200, 0, 0}, 0},
        {"100 m is within the limits", {"1", "0", "0", "0"}, "100", "", nullptr, "100", {100, 0, 0, 0}, 10000},
        {"100,01 m is not", {"0", "0", "0", "0"}, "100,01",
         "Die Höhenangabe muß zwischen -100,00 und 100,00 Meter liegen!" + again, "txtHeight", "100,01", {}, 0},
        {"the height in the user's format", {"0", "0", "0", "007"}, "007", "", nullptr, "7", {0, 0, 0, 700}, 700},
        {"trailing zeros go", {"0", "0", "0", "0"}, "-1,50", "", nullptr, "-1,5", {}, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture outlives the cases, so the previous case's message must not be counted
        // again.
        f.platform.messages.shown.clear();
        preview = {};
        FResize dialog;
        // 5 × 5 m on a 1 m raster: density 0.01, 5 points each way.
        Init(dialog, 100, 5, 5);
        // Shown and with events processed, so visibility and the focus widget after OK mean
        // something.
        dialog.show();
        QApplication::processEvents();
        for (int i = 0; i < 4; ++i) Field(dialog, i)->setText(QString::fromUtf8(c.fields[static_cast<std::size_t>(i)]));
        auto* height = Child<QLineEdit>(dialog, "txtHeight");
        height->setText(QString::fromUtf8(c.height));
        Child<QPushButton>(dialog, "cmdOk")->click();
        const bool accepted = c.message.empty();
        EXPECT_EQ(Criticals(), accepted ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(dialog.isCancelled(), !accepted);
        // OK only hides the dialog on acceptance; a fault keeps it open for correction.
        EXPECT_EQ(dialog.isVisible(), !accepted);
        EXPECT_EQ(height->text().toStdString(), c.heightAfter);
        if (c.focus) {
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(c.focus));
        }
        if (accepted) {
            // Preset to 1 so a value getNumbers leaves unwritten shows up as a mismatch.
            std::int32_t w = 1, n = 1, e = 1, s = 1, h = 1, colour = 0;
            dialog.getNumbers(w, n, e, s, h, colour);
            EXPECT_EQ((EdgeChanges{w, n, e, s}), c.edges);
            EXPECT_EQ(h, c.heightCm);
            // The picker is never used here, so this is the colour the dialog starts with.
            EXPECT_EQ(colour, PackRgb(128, 128, 0));
            EXPECT_EQ(preview.cleared, 0) << "OK only hides: the strips stay while the confirmation is asked";
        }
        dialog.close();
    }
}

// Each way is tried on a fresh dialog in its own scope, so destroying it is what clears the
// preview.
TEST_F(ResizeDialogTest, CancelAndTheCloseBoxKeepNothingAndUnloadingErasesThePreviewOnce)
{
    for (const char* way : {"cmdCancel", "close box", "cmdOk"}) {
        SCOPED_TRACE(way);
        preview = {};
        {
            FResize dialog;
            Init(dialog, 10, 100, 50);
            dialog.show();
            // A change first, so there are strips that could be erased.
            Field(dialog, 0)->setText("-5");
            if (std::string(way) == "close box")
                dialog.close();
            else
                Child<QPushButton>(dialog, way)->click();
            EXPECT_EQ(dialog.isCancelled(), std::string(way) != "cmdOk");
            // Only OK yields a request; cancel and the close box keep nothing.
            EXPECT_EQ(dialog.Request().has_value(), std::string(way) == "cmdOk");
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(preview.cleared, 0) << "hidden, not unloaded: the strips stay";
        }
        // The dialog was destroyed at the closing brace, and that cleared the preview exactly
        // once.
        EXPECT_EQ(preview.cleared, 1);
    }
}

TEST_F(ResizeDialogTest, TheColourOfNewTerrainComesFromThePicker)
{
    // The scripted picker answers the colour requests in queue order while the scope routes common
    // dialogs to it.
    ScriptedDialogs picker;
    ScopedCommonDialogs scope(picker);
    // The first request returns a colour; the second is cancelled.
    picker.colors = {PackRgb(1, 2, 3), std::nullopt};
    FResize dialog;
    Init(dialog, 10, 100, 50);
    auto* swatch = Child<QLabel>(dialog, "lblColor");
    EXPECT_EQ(swatch->toolTip().toStdString(), "Doppelklick ändert Farbe...");
    Child<QPushButton>(dialog, "cmdColor")->click();
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(1, 2, 3));
    Child<QPushButton>(dialog, "cmdColor")->click();  // cancelled: the colour stays
    ASSERT_EQ(picker.requests.size(), 2u);
    // The second request is offered the colour chosen by the first.
    EXPECT_EQ(picker.requests[1].color, PackRgb(1, 2, 3));
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(1, 2, 3));
    Child<QPushButton>(dialog, "cmdOk")->click();
    ASSERT_TRUE(dialog.Request());
    EXPECT_EQ(dialog.Request()->colour, PackRgb(1, 2, 3));
}

TEST_F(ResizeDialogTest, KeysPassTheNumberFiltersAndAnArrowFocusesItsField)
{
    FResize dialog;
    Init(dialog, 10, 100, 50);
    dialog.show();
    QApplication::processEvents();
    // Focuses the field, then sends one key press per character carrying only its text, so the
    // field's filter sees each character alone.
    auto type = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    };
    QLineEdit* west = Field(dialog, 0);
    west->clear();
    // The edge field takes a minus and digits; the letter and the decimal separator are refused,
    // each with a beep, which leaves "-12".
    type(west, "-1a,2");
    EXPECT_EQ(west->text().toStdString(), "-12");
    QLineEdit* height = Child<QLineEdit>(dialog, "txtHeight");
    height->clear();
    // The height field accepts the separator but not the letter.
    type(height, "1x,5");
    EXPECT_EQ(height->text().toStdString(), "1,5");
    EXPECT_EQ(f.platform.messages.beeps, 3);  // "a" and "," in the edge field, "x" in the height

    // A plain left press on the arrow label is enough to move the focus to its field.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Child<QLabel>(dialog, "imgArrow3"), &click);
    EXPECT_EQ(dialog.focusWidget(), Field(dialog, 3));
}

// The whole resize of the sample layout through the window's dialogs:
// the user cuts 5 m off the west side and confirms the deletion.
TEST_F(ResizeDialogTest, TheSampleLayoutShrinksThroughTheDialogs)
{
    // The sample and its four bitmaps are copied into a temporary folder, so the resize writes its
    // new bitmaps there and not into the test data.
    const std::filesystem::path data = TAVRIK_TEST_DATA;
    TempFolder dir;
    for (const char* file : {"sample.anl3", "sampleF.bmp", "sampleH.bmp", "sampleT.bmp", "sampleB.bmp"})
        std::filesystem::copy_file(data / file, dir / file);
    // The layout's file name points into the copy, which is where the bitmaps are looked up.
    f.core.SetFilename((dir / "sample.anl3").string());
    ASSERT_TRUE(f.core.ReadLayout(ReadFile(dir / "sample.anl3")).ok) << f.platform.loadLog.Text();
    f.core.Files().Bitmaps().Init(dir.Path(), f.core.BitmapFiles());
    // 40 m wide before the resize; cutting 5 m gives the 35 m shown in the dialog.
    ASSERT_EQ(f.core.extX(), 40);

    // The hooks stand in for showing each dialog modally; each hook drives its dialog and presses
    // OK.
    ResizeDialogs dialogs(nullptr);
    int asked = 0;
    dialogs.showResize = [&](FResize& dialog) {
        dialog.show();
        QApplication::processEvents();
        Field(dialog, 0)->setText("-5");
        EXPECT_EQ(Text(dialog, "lblNewSize"), "35,00 x 30,00 m²");
        // Left in the build folder to look at.
        dialog.grab().save("fresize.png");
        Child<QPushButton>(dialog, "cmdOk")->click();
    };
    dialogs.showDelete = [&](FSelDelete& dialog) {
        ++asked;
        // the first track of each of the five track systems starts at x -1800, in the strip
        EXPECT_EQ(Text(dialog, "lblCountGleise"), " 5 Gleise, Strassen etc.");
        Child<QPushButton>(dialog, "cmdOk")->click();
    };
    EXPECT_TRUE(f.core.ResizeLayout(dialogs)) << (f.platform.messages.shown.empty() ? "" : f.platform.messages.shown[0].text);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.core.extX(), 35);
    // -1750 is half of the new 3500 cm width taken negative.
    EXPECT_EQ(f.core.PosX(), -1750);
    EXPECT_FALSE(f.Track(1, 1));
    // This track's x moves by 250 cm, half of the 500 cm cut; the first track in the strip is
    // gone.
    EXPECT_EQ(f.Track(1, 2)->DreiBein().Pos().X, -800 - 250);
    // The rewritten bitmap gets the suffix .001 and is as wide as the new extX.
    EXPECT_EQ(ReadBmp(dir / "sampleF.bmp.001").width, 35);
    EXPECT_TRUE(f.core.IsChanged());
}
