/*
 * Tests the view-options dialog against a COptions value. The dialog has seven rows, one per
 * object group, each with a colour sample, a visibility box and a box background that all rows
 * share, plus a track-end-mark check box. Edits live only in the dialog until OK copies them into
 * the options. Save writes them to the settings store without touching the options, while Cancel
 * or the close box discard them. Colours come from the fixture's scripted answers, where
 * std::nullopt stands for a cancelled colour dialog. The last test goes through the main window's
 * options menu and the process-wide options.
 */
#include "app/FMain.h"
#include "app/FOptView.h"
#include "model/Options.h"
#include "model/RgbImage.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WidgetChild.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tavrik::test {
namespace {

void Click(QWidget& dialog, const QString& name)
{
    // A missing button is skipped, so a renamed button shows up as a failed expectation later
    // instead of a crash.
    if (auto* b = Child<QPushButton>(dialog, name)) b->click();
}

// Row r's visibility box is named chkVisible followed by r, counting from 0.
QCheckBox* Visible(QWidget& dialog, int row) { return Child<QCheckBox>(dialog, QStringLiteral("chkVisible%1").arg(row)); }

// Options that differ in every value, so that a row mixed up with another shows.
COptions DistinctOptions()
{
    COptions o;
    // Track systems 1 to 4 get reds 10 to 40 and alternating visibility, with odd ones visible.
    // Each system's linked immo group gets the same values.
    for (std::int16_t i = 1; i <= 4; ++i) {
        o.SetTrackColor(i, PackRgb(10 * i, 0, 0));
        o.SetTrackVisible(i, i % 2 == 1);
        o.SetImmoColor(COptions::ImmoOfTrackSystem(i), PackRgb(10 * i, 0, 0));
        o.SetImmoVisible(COptions::ImmoOfTrackSystem(i), i % 2 == 1);
    }
    o.SetImmoColor(4, PackRgb(0, 44, 0));
    o.SetImmoVisible(4, false);
    o.SetImmoColor(5, -5);  // a stored value with bits above blue: kept as it is
    o.SetImmoVisible(5, true);
    o.SetGoodsColor(PackRgb(0, 0, 66));
    o.SetGoodsVisible(false);
    o.SetBgColor(PackRgb(250, 240, 230));
    return o;
}

using OptViewTest = ShellTest;

TEST_F(OptViewTest, OpeningShowsTheCurrentOptions)
{
    for (bool marks : {false, true}) {
        COptions options = DistinctOptions();
        options.SetTrackMarks(marks);
        FOptView dialog(options);
        dialog.show();

        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optionen Plan-Ansicht"));
        // Rows 0 to 3 are the four track systems, rows 4 and 5 are immo groups 4 and 5, and row 6
        // is the goods.
        const QString names[] = {QStringLiteral("Gleise Eisenbahn"), QStringLiteral("Gleise Straßenbahn"),
                                 QStringLiteral("Straßen / Wege"),   QStringLiteral("Wasser / Luft"),
                                 QStringLiteral("Immobilien"),       QStringLiteral("Landschaftselemente"),
                                 QStringLiteral("Ladungsgüter")};
        const std::int32_t colors[] = {PackRgb(10, 0, 0), PackRgb(20, 0, 0), PackRgb(30, 0, 0), PackRgb(40, 0, 0),
                                       PackRgb(0, 44, 0), -5,                PackRgb(0, 0, 66)};
        // Track systems 1 and 3 were set visible, so rows 0 and 2 are checked.
        const bool visible[] = {true, false, true, false, false, true, false};
        for (int row = 0; row < FOptView::kRows; ++row) {
            EXPECT_EQ(Child<QLabel>(dialog, QStringLiteral("lblStrecke%1").arg(row))->text(), names[row]);
            EXPECT_EQ(dialog.SampleColor(row), colors[row]) << row;
            EXPECT_EQ(dialog.BoxBackground(row), PackRgb(250, 240, 230)) << row;
            EXPECT_EQ(Visible(dialog, row)->isChecked(), visible[row]) << row;
        }
        EXPECT_EQ(Child<QCheckBox>(dialog, "cbTrackMarks")->isChecked(), marks);
        EXPECT_EQ(dialog.TrackMarksShown(), marks);

        // nothing touched: OK gives back exactly what was shown
        const COptions::DialogValues before = options.GetDialogValues();
        // Values() is what OK would apply; with no edits it equals the options' own dialog values.
        EXPECT_EQ(dialog.Values(), before);
        Click(dialog, "cmdOk");
        EXPECT_EQ(options.GetDialogValues(), before);
        EXPECT_EQ(options.ImmoColor(5), -5);
    }
}

TEST_F(OptViewTest, OkAfterANewColourForTheFourthTrackSystemRecoloursItsTrackSideObjects)
{
    COptions options = DistinctOptions();
    FOptView dialog(options);
    dialog.show();
    // Row 3 is the fourth track system. Its colour button is answered with (1,2,3), and its box is
    // checked.
    dialogs.colors = {PackRgb(1, 2, 3)};
    Click(dialog, "cmdColor3");
    Visible(dialog, 3)->setChecked(true);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].color, PackRgb(40, 0, 0));  // preset with the row's colour
    EXPECT_EQ(dialog.SampleColor(3), PackRgb(1, 2, 3));
    EXPECT_EQ(dialog.SampleColor(2), PackRgb(30, 0, 0));
    EXPECT_EQ(options.TrackColor(4), PackRgb(40, 0, 0));  // nothing applied before OK

    Click(dialog, "cmdOk");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(options.TrackColor(4), PackRgb(1, 2, 3));
    // OK also gives immo group 6, the fourth system's linked group, the new colour and visibility.
    // Group 3 keeps the third system's colour.
    EXPECT_EQ(options.ImmoColor(6), PackRgb(1, 2, 3));
    EXPECT_TRUE(options.TrackVisible(4));
    EXPECT_TRUE(options.ImmoVisible(6));
    EXPECT_EQ(options.ImmoColor(3), PackRgb(30, 0, 0));
    EXPECT_TRUE(platform.settings.values.empty());  // OK writes no settings
}

TEST_F(OptViewTest, SaveStoresTheShownValuesAndLeavesTheRunningOptionsAlone)
{
    COptions options = DistinctOptions();
    const COptions::DialogValues before = options.GetDialogValues();
    FOptView dialog(options);
    dialog.show();
    // Two answers: the first for row 6's button, which is the goods, and the second for the
    // background.
    dialogs.colors = {PackRgb(7, 8, 9), PackRgb(0, 0, 1)};
    Click(dialog, "cmdColor6");
    Click(dialog, "cmdBgColor");
    Visible(dialog, 0)->setChecked(false);
    Child<QCheckBox>(dialog, "cbTrackMarks")->setChecked(true);
    Click(dialog, "cmdSave");

    // PackRgb puts red in the low byte, so (7,8,9) stores as 7 + 8*256 + 9*65536 = 591879 and
    // (0,0,1) as 65536. Row 0 was unchecked, which gives Track1Visible 0.
    const std::map<std::string, std::string> expected = {
        {"Track1Color", "10"},      {"Track1Visible", "0"},    {"Track2Color", "20"},  {"Track2Visible", "0"},
        {"Track3Color", "30"},      {"Track3Visible", "1"},    {"Track4Color", "40"},  {"Track4Visible", "0"},
        {"Immo4Color", "11264"},    {"Immo4Visible", "0"},     {"Immo5Color", "-5"},   {"Immo5Visible", "1"},
        {"GoodsColor", "591879"},   {"GoodsVisible", "0"},     {"BGColor", "65536"},   {"TrackMarks", "1"},
    };
    std::map<std::string, std::string> stored;
    for (const auto& [key, value] : platform.settings.values) {
        // Every key lands in the Anlagen section.
        EXPECT_EQ(key.first, "Anlagen");
        stored[key.second] = value;
    }
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(dialog.isVisible());  // Save keeps the dialog open ...
    EXPECT_EQ(options.GetDialogValues(), before);  // ... and the running program as it was

    // Cancel afterwards: the stored settings stay, the options are untouched
    Click(dialog, "cmdCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(options.GetDialogValues(), before);
    EXPECT_EQ(platform.settings.values.size(), expected.size());

    // the next start reads what was stored
    COptions next;
    next.LoadSettings();
    EXPECT_EQ(next.GoodsColor(), PackRgb(7, 8, 9));
    EXPECT_EQ(next.BgColor(), PackRgb(0, 0, 1));
    // No key for immo group 1 is stored, yet it loads hidden together with track system 1.
    EXPECT_FALSE(next.TrackVisible(1));
    EXPECT_FALSE(next.ImmoVisible(1));
}

TEST_F(OptViewTest, ASaveTheStoreRefusesIsReportedAndTheDialogStaysOpen)
{
    COptions options;
    FOptView dialog(options);
    dialog.show();
    platform.settings.failSaves = true;
    // With the store failing, Save returns false and shows one error box naming the handler, while
    // the dialog stays open.
    EXPECT_FALSE(dialog.Save());
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_NE(platform.messages.shown[0].text.find("Prozedur: FOptView.cmdSave_Click"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());

    platform.settings.failSaves = false;
    // Once the store works again, Save succeeds and shows no further box.
    EXPECT_TRUE(dialog.Save());
    EXPECT_EQ(platform.messages.shown.size(), 1u);
}

TEST_F(OptViewTest, CancelAndTheCloseBoxChangeNothing)
{
    // Both ways out discard the colour, background, visibility and mark edits and write no
    // settings.
    for (const bool closeBox : {false, true}) {
        COptions options = DistinctOptions();
        const COptions::DialogValues before = options.GetDialogValues();
        FOptView dialog(options);
        dialog.show();
        dialogs.colors = {PackRgb(9, 9, 9), PackRgb(8, 8, 8)};
        Click(dialog, "cmdColor0");
        Click(dialog, "cmdBgColor");
        Visible(dialog, 4)->setChecked(true);
        Child<QCheckBox>(dialog, "cbTrackMarks")->setChecked(true);
        if (closeBox)
            dialog.close();
        else
            Click(dialog, "cmdCancel");
        EXPECT_FALSE(dialog.isVisible()) << closeBox;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << closeBox;
        EXPECT_EQ(options.GetDialogValues(), before) << closeBox;
        EXPECT_TRUE(platform.settings.values.empty()) << closeBox;
    }
}

TEST_F(OptViewTest, ADoubleClickOnARowsBoxPicksTheRowsColourNotTheBackground)
{
    COptions options = DistinctOptions();
    FOptView dialog(options);
    dialog.show();
    // lblBgColor2 is row 2's box. A double click on it opens the picker for the third track
    // system's colour, not for the shared background.
    QWidget* box = Child<QWidget>(dialog, "lblBgColor2");
    ASSERT_NE(box, nullptr);
    auto doubleClick = [&] {
        const QPointF at(5, 5);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };

    // The second answer cancels the repeated double click.
    dialogs.colors = {PackRgb(0, 200, 0), std::nullopt};
    doubleClick();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].color, PackRgb(30, 0, 0));  // track system 3's colour
    EXPECT_EQ(dialog.SampleColor(2), PackRgb(0, 200, 0));
    for (int row = 0; row < FOptView::kRows; ++row) EXPECT_EQ(dialog.BoxBackground(row), PackRgb(250, 240, 230));

    doubleClick();  // the colour dialog cancelled: the row keeps its colour
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].color, PackRgb(0, 200, 0));
    EXPECT_EQ(dialog.SampleColor(2), PackRgb(0, 200, 0));

    Click(dialog, "cmdOk");
    // Applying row 2 also recolours immo group 3, and the background stays as it was.
    EXPECT_EQ(options.TrackColor(3), PackRgb(0, 200, 0));
    EXPECT_EQ(options.ImmoColor(3), PackRgb(0, 200, 0));
    EXPECT_EQ(options.BgColor(), PackRgb(250, 240, 230));
}

TEST_F(OptViewTest, TheBackgroundIsOneValueForAllSevenBoxes)
{
    COptions options = DistinctOptions();
    FOptView dialog(options);
    dialog.show();
    dialogs.colors = {PackRgb(5, 6, 7), std::nullopt};
    Click(dialog, "cmdBgColor");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The background picker is preset with the current shared background.
    EXPECT_EQ(dialogs.requests[0].color, PackRgb(250, 240, 230));
    for (int row = 0; row < FOptView::kRows; ++row) {
        EXPECT_EQ(dialog.BoxBackground(row), PackRgb(5, 6, 7)) << row;
        // The samples keep their own colours; only the box backgrounds change.
        EXPECT_NE(dialog.SampleColor(row), PackRgb(5, 6, 7)) << row;
    }
    Click(dialog, "cmdBgColor");  // cancelled: stays
    EXPECT_EQ(dialog.BoxBackground(6), PackRgb(5, 6, 7));

    Click(dialog, "cmdOk");
    EXPECT_EQ(options.BgColor(), PackRgb(5, 6, 7));
    EXPECT_EQ(options.TrackColor(1), PackRgb(10, 0, 0));
}

TEST_F(OptViewTest, TheTrackEndMarkShowsExactlyWhileTheBoxIsChecked)
{
    COptions options;
    FOptView dialog(options);
    dialog.show();
    auto* marks = Child<QCheckBox>(dialog, "cbTrackMarks");
    // linTempl is the sample line whose picture is compared with and without the marks.
    QWidget* sample = Child<QWidget>(dialog, "linTempl");
    ASSERT_NE(sample, nullptr);
    EXPECT_FALSE(dialog.TrackMarksShown());
    const QImage plain = sample->grab().toImage();

    marks->click();
    EXPECT_TRUE(dialog.TrackMarksShown());
    const QImage marked = sample->grab().toImage();
    EXPECT_NE(plain, marked);  // the triangle and the bar are drawn
    EXPECT_TRUE(dialog.grab().save("FOptView.png"));

    marks->click();
    EXPECT_FALSE(dialog.TrackMarksShown());
    // Unchecking brings back exactly the first picture.
    EXPECT_EQ(sample->grab().toImage(), plain);
}

// The program's way in: the options menu asks COptions, which shows the
// installed dialog on the process-wide options; every layout window is
// redrawn afterwards, whatever the user did.
TEST_F(OptViewTest, TheOptionsMenuShowsTheDialogAndRedrawsEveryWindowWhateverTheOutcome)
{
    // The options are process-wide, so they are reset before and after this test to keep other
    // tests independent.
    ResetOptions();
    // While this object lives, COptions shows this dialog when asked.
    const COptions::ScopedAskUserHandler installed = InstallViewOptionsDialog();
    FMain main;
    main.ProcessParams({QString::fromStdString(MakeFile("a.anl3")), QString::fromStdString(MakeFile("b.anl3"))});
    ASSERT_EQ(script.created.size(), 2u);

    struct Case {
        const char* button;
        bool applied;
    };
    int round = 0;
    // Cancel comes first, then OK, each round with one colour answer for row 4's button.
    for (const Case& c : {Case{"cmdCancel", false}, Case{"cmdOk", true}}) {
        dialogs.colors = {PackRgb(3, 3, 3)};
        bool seen = false;
        // Queued before OptionPlan, which blocks in the modal dialog. The lambda finds the dialog
        // as the active modal widget, picks a colour and presses the round's button.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FOptView*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->parentWidget(), nullptr);  // no owner
            Click(*dialog, "cmdColor4");
            Click(*dialog, QString::fromLatin1(c.button));
        });
        main.OptionPlan();
        ++round;
        EXPECT_TRUE(seen) << c.button;
        // Row 4 is immo group 4, which is 0 after the reset, so it changes only in the OK round.
        EXPECT_EQ(Options().ImmoColor(4), c.applied ? PackRgb(3, 3, 3) : 0) << c.button;
        // draws rises by one each round, whether the dialog was cancelled or accepted.
        EXPECT_EQ(script.created[0]->draws, round) << c.button;
        EXPECT_EQ(script.created[1]->draws, round) << c.button;
    }
    ResetOptions();
}

}  // namespace
}  // namespace tavrik::test
