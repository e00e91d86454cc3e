// The height filter: the dialog (fields, boxes, keys, the check on OK, the
// ways to cancel) and the window's round trip (menu entry and toolbar
// button, the filter, the tooltip, the redraw).
#include "layoutwindow/FAnlage.h"
#include "layoutwindow/FHeightFilter.h"
#include "model/Anlage.h"

#include "tests/layoutwindow/WindowTestSupport.h"
#include "tests/support/WidgetChild.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tavrik::test {
namespace {

// Sixty digits, far more than a height can hold. Even with its box off, such a field makes the
// check on OK refuse the input.
const std::string k60Digits = "123456789012345678901234567890123456789012345678901234567890";

class HeightFilterTest : public WindowTest {
protected:
    // The comma is the decimal separator here and the point is the group separator. The cases rely
    // on this: "1,1" stands for 110, and the point key is refused in a height field.
    HeightFilterTest() { platform.locale.Set(",", "."); }

    // Returns the texts of the critical messages only, in the order they were shown, from every
    // message the fixture has recorded so far. A test that checks several cases has to clear the
    // record between them.
    std::vector<std::string> Criticals() const
    {
        std::vector<std::string> out;
        for (const auto& m : platform.messages.shown)
            if (m.icon == RecordingMessages::Icon::Critical) out.push_back(m.text);
        return out;
    }
};

TEST_F(HeightFilterTest, TheDialogShowsTheLimitsItIsGiven)
{
    // Limits are held in centimetres and shown in metres with a decimal comma. For example, 110 is
    // shown as "1,1" and -500 as "-5".
    struct Case {
        HeightLimits limits;
        QString top, bottom;
    };
    const Case cases[] = {
        {{{0, 0}, {false, false}}, "0", "0"},
        {{{110, -500}, {true, false}}, "1,1", "-5"},
        {{{0, 2000}, {false, true}}, "0", "20"},  // the box shows the flag, not the text
    };
    for (const Case& c : cases) {
        FHeightFilter dialog;
        // A dialog that was never confirmed counts as cancelled, even before Init.
        EXPECT_TRUE(dialog.isCancelled());
        dialog.Init(c.limits);
        EXPECT_EQ(dialog.HeightField(0)->text(), c.top);
        EXPECT_EQ(dialog.HeightField(1)->text(), c.bottom);
        EXPECT_EQ(dialog.ActiveBox(0)->isChecked(), c.limits.flags[0]) << c.top.toStdString();
        EXPECT_EQ(dialog.ActiveBox(1)->isChecked(), c.limits.flags[1]) << c.bottom.toStdString();
        // Without OK, getFilter gives back exactly the limits that Init received.
        EXPECT_EQ(dialog.getFilter(), c.limits);
    }

    FHeightFilter dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Höhenfilter"));
    EXPECT_EQ(Child<QLabel>(dialog, "Label1")->text(),
              QStringLiteral("Geben Sie die gewünschten Sichtgrenzen in Metern ein."));
    EXPECT_EQ(Child<QGroupBox>(dialog, "fraTop")->title(), QStringLiteral("Obere Sichtgrenze"));
    EXPECT_EQ(Child<QGroupBox>(dialog, "fraBottom")->title(), QStringLiteral("Untere Sichtgrenze"));
    EXPECT_EQ(Child<QLabel>(dialog, "lblHinweis0")->text(),
              QStringLiteral("Elemente, die oberhalb der angegebenen Höhe liegen, werden nicht angezeigt."));
    EXPECT_EQ(Child<QLabel>(dialog, "lblHinweis1")->text(),
              QStringLiteral("Elemente, die unterhalb der angegebenen Höhe liegen, werden nicht angezeigt."));
    EXPECT_EQ(Child<QLabel>(dialog, "Label2")->text(),
              QStringLiteral("Es werden nur aktivierte Sichtgrenzen berücksichtigt."));
    EXPECT_EQ(Child<QCheckBox>(dialog, "chkActive0")->text(), QStringLiteral("Aktiv"));
    // As the default button, OK is what Enter presses.
    EXPECT_TRUE(Child<QPushButton>(dialog, "cmdOK")->isDefault());
    EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("Abbrechen"));
    // Both limits are on, so the saved picture shows the dialog with every field in use.
    dialog.Init({{2000, -500}, {true, true}});
    dialog.show();
    EXPECT_TRUE(dialog.grab().save("HeightFilter.png"));
}

TEST_F(HeightFilterTest, TypingALimitChecksItsBoxAndOnlyNumberKeysGoIn)
{
    FHeightFilter dialog;
    // Empty limits put zeros in both fields and leave both boxes off.
    dialog.Init({});
    dialog.show();
    QLineEdit* top = dialog.HeightField(0);
    QCheckBox* box = dialog.ActiveBox(0);
    // Clearing a field does not switch its box on.
    top->clear();
    EXPECT_FALSE(box->isChecked());

    // Of the eight keys, only the minus sign, the digits and the comma are taken. The letter a,
    // the point, the blank and the x are refused, one beep each, which makes the four beeps below.
    QTest::keyClicks(top, "-1a.,5 x");  // letters, the point and the blank are not numbers here
    EXPECT_EQ(top->text(), QStringLiteral("-1,5"));
    EXPECT_EQ(platform.messages.beeps, 4);
    EXPECT_TRUE(box->isChecked());

    box->setChecked(false);  // the user switches the limit off and leaves the number
    // One backspace removes the 5 and leaves "-1,". That change alone is enough to switch the box
    // back on.
    QTest::keyClick(top, Qt::Key_Backspace);
    EXPECT_EQ(top->text(), QStringLiteral("-1,"));
    EXPECT_TRUE(box->isChecked());  // typing switches it on again
    // Three more backspaces empty the field, and an empty field switches its box off.
    for (int i = 0; i < 3; ++i) QTest::keyClick(top, Qt::Key_Backspace);
    EXPECT_EQ(top->text(), QString());
    EXPECT_FALSE(box->isChecked());

    // pasted text is not filtered: it reaches the check on OK
    top->insert(QStringLiteral("  "));
    // Two blanks alone leave the box off. Three letters switch it on.
    EXPECT_FALSE(box->isChecked());
    top->insert(QStringLiteral("abc"));
    EXPECT_TRUE(box->isChecked());
    // Inserting text never beeps, so the count still holds only the four refused keys from above.
    EXPECT_EQ(platform.messages.beeps, 4);
    // The check quotes the text without its blanks: the field holds "  abc", and the message shows
    // ">abc<".
    EXPECT_FALSE(dialog.CheckHeightInput());
    EXPECT_EQ(Criticals(), (std::vector<std::string>{
                               "Ungültige Zahl >abc< !\r\n\r\nBitte korrigieren Sie Ihre Eingabe."}));
}

TEST_F(HeightFilterTest, OkTakesOnlyInputThatPassesTheCheck)
{
    struct Case {
        const char* what;
        QString top, bottom;
        bool topBox, bottomBox;
        // An empty message marks a case whose input is accepted. Every other case expects exactly
        // this one critical message.
        std::string message;  // empty: accepted
        const char* focus;    // the field with the focus afterwards
        // Compared only for accepted cases.
        HeightLimits limits;  // when accepted
    };
    const std::string refused = "Die untere Sichtgrenze kann nicht größer als die obere sein...\r\n\r\n"
                                "Bitte korrigieren Sie Ihre Eingabe.";
    const std::string height = "Bitte die Höhenangabe überprüfen und korrigieren!";
    // The order of limits is checked only when both boxes are on. Equal limits pass. An empty
    // field or an oversized number is refused even when its box is off.
    const Case cases[] = {
        {"both limits", "20", "-5", true, true, "", nullptr, {{2000, -500}, {true, true}}},
        {"equal", "5", "5", true, true, "", nullptr, {{500, 500}, {true, true}}},
        {"lower above upper", "5", "10", true, true, refused, nullptr, {}},
        {"lower above upper, one box off", "5", "10", true, false, "", nullptr, {{500, 1000}, {true, false}}},
        {"an emptied field", "", "0", false, false,
         "Ungültige Zahl >< !\r\n\r\nBitte korrigieren Sie Ihre Eingabe.", "txHeight0", {}},
        {"too large, inactive", "0", QString::fromStdString(k60Digits), false, false, height, "txHeight1", {}},
        // trimming the text is no typing: the box the user unchecked stays unchecked
        {"blanks around a switched-off limit", " 5 ", "0", false, false, "", nullptr, {{500, 0}, {false, false}}},
    };
    for (const Case& c : cases) {
        // Clears the messages of the earlier cases, because Criticals reads everything recorded so
        // far.
        platform.messages.shown.clear();
        FHeightFilter dialog;
        dialog.Init({});
        dialog.show();
        // The texts are set before the boxes, because a change of text can switch a box on.
        // Setting the boxes last leaves them as the case says.
        dialog.HeightField(0)->setText(c.top);
        dialog.HeightField(1)->setText(c.bottom);
        dialog.ActiveBox(0)->setChecked(c.topBox);
        dialog.ActiveBox(1)->setChecked(c.bottomBox);
        Child<QPushButton>(dialog, "cmdOK")->click();

        const bool accepted = c.message.empty();
        // An accepted input closes the dialog and clears its cancelled state. A refused input
        // keeps the dialog open and cancelled.
        EXPECT_EQ(dialog.isCancelled(), !accepted) << c.what;
        EXPECT_EQ(dialog.isVisible(), !accepted) << c.what;
        EXPECT_EQ(Criticals(), accepted ? std::vector<std::string>{} : std::vector<std::string>{c.message}) << c.what;
        // The field keeps its text trimmed: " 5 " becomes "5", while every other text here has
        // nothing to trim.
        EXPECT_EQ(dialog.HeightField(0)->text(), c.top.trimmed()) << c.what;
        EXPECT_EQ(dialog.ActiveBox(0)->isChecked(), c.topBox) << c.what;
        // Focus is checked only for the cases that name a field.
        if (c.focus) {
            EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(c.focus)) << c.what;
        }
        if (accepted) {
            EXPECT_EQ(dialog.getFilter(), c.limits) << c.what;
        }
    }
}

TEST_F(HeightFilterTest, CancelEscAndTheCloseBoxCancel)
{
    const std::function<void(FHeightFilter&)> ways[] = {
        [](FHeightFilter& d) { Child<QPushButton>(d, "cmdCancel")->click(); },
        [](FHeightFilter& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](FHeightFilter& d) { d.close(); },
    };
    for (const auto& cancel : ways) {
        FHeightFilter dialog;
        // The field is changed to 7 before each way of leaving. Each way still leaves the dialog
        // hidden and cancelled.
        dialog.Init({{100, 0}, {true, false}});
        dialog.show();
        dialog.HeightField(0)->setText(QStringLiteral("7"));
        cancel(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.isCancelled());
    }
}

TEST_F(HeightFilterTest, AFieldSelectsItsWholeTextWhenItGetsTheFocus)
{
    FHeightFilter dialog;
    dialog.Init({{2000, -500}, {true, true}});
    dialog.show();
    // A mouse click gives the focus only in an active window, so the test waits for the dialog to
    // become active.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Field 1 ("-5") is clicked first, then field 0 ("20"). Each must end up with its whole text
    // selected.
    for (int i : {1, 0}) {
        QTest::mouseClick(dialog.HeightField(i), Qt::LeftButton);
        // Lets queued events run before the selection is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.HeightField(i)->selectedText(), dialog.HeightField(i)->text()) << i;
    }
}

// Sets the dialog's fields and boxes when it shows, then presses a button.
void AnswerDialog(const std::function<void(FHeightFilter&)>& answer)
{
    // A zero-interval single shot runs from the event loop. By then the action has opened the
    // dialog as the active modal widget, and the answer is applied to it.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<FHeightFilter*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

// Counts the core's redraws while it is installed in place of the window.
class RedrawCounter final : public IAnlageView {
public:
    // Counts each redraw the core asks for, and draws nothing.
    void RedrawRequested() override { ++redraws; }
    int redraws = 0;
};

TEST_F(HeightFilterTest, TheWindowSetsTheAcceptedLimitsTellsThemInTheTooltipAndRedraws)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_NE(w, nullptr);
    QAction* button = w->ToolbarButton(QStringLiteral("HeightFilter"));
    ASSERT_NE(button, nullptr);
    // The tooltip's spelling before any OK differs from the one written after an OK. This shows
    // that even the first unchanged OK rewrites the tooltip.
    EXPECT_EQ(button->toolTip(), QStringLiteral("HöhenFilter: nicht aktiv"));
    // A reference into the document's filter. Each step reads it again through HeightLimits::Of to
    // see what the window has applied.
    const CHoehenFilter& filter = w->Core().AnlageDoc()->HoehenFilter();
    RedrawCounter counter;
    // Installing the counter in place of the window makes every redraw request land here instead
    // of in the picture.
    w->Core().SetView(&counter);

    struct Step {
        const char* what;
        QAction* action;
        std::function<void(FHeightFilter&)> answer;
        HeightLimits limits;
        QString tip;
        // The count is cumulative: each OK adds one redraw, and a cancel adds none.
        int redraws;
    };
    // Builds an answer that fills both fields and boxes, texts first, and then presses the named
    // button.
    auto set = [](QString top, QString bottom, bool topOn, bool bottomOn, const char* press) {
        return [=](FHeightFilter& d) {
            d.HeightField(0)->setText(top);
            d.HeightField(1)->setText(bottom);
            d.ActiveBox(0)->setChecked(topOn);
            d.ActiveBox(1)->setChecked(bottomOn);
            Child<QPushButton>(d, press)->click();
        };
    };
    // With the lower box off, the tooltip shows "--" in place of the lower limit.
    const Step steps[] = {
        {"first opening, OK without changes", w->MenuEntry(QStringLiteral("mnuAnlHeightFilter")),
         [](FHeightFilter& d) {
             EXPECT_EQ(d.HeightField(0)->text(), QStringLiteral("0"));
             EXPECT_EQ(d.HeightField(1)->text(), QStringLiteral("0"));
             EXPECT_FALSE(d.ActiveBox(0)->isChecked());
             EXPECT_FALSE(d.ActiveBox(1)->isChecked());
             Child<QPushButton>(d, "cmdOK")->click();
         },
         {{0, 0}, {false, false}}, QStringLiteral("Höhenfilter: nicht aktiv"), 1},
        {"both limits from the menu", w->MenuEntry(QStringLiteral("mnuAnlHeightFilter")),
         set("20", "-5", true, true, "cmdOK"), {{2000, -500}, {true, true}},
         QStringLiteral("Höhenfilter: -5m ... 20m"), 2},
        {"the button opens with the limits in force; cancelled", button,
         [&](FHeightFilter& d) {
             EXPECT_EQ(d.HeightField(0)->text(), QStringLiteral("20"));
             EXPECT_EQ(d.HeightField(1)->text(), QStringLiteral("-5"));
             EXPECT_TRUE(d.ActiveBox(1)->isChecked());
             set("1", "0", false, false, "cmdCancel")(d);
         },
         {{2000, -500}, {true, true}}, QStringLiteral("Höhenfilter: -5m ... 20m"), 2},
        {"only the upper, a float", button, set("1,1", "-5", true, false, "cmdOK"), {{110, -500}, {true, false}},
         QStringLiteral("Höhenfilter: -- ... 1,1m"), 3},
    };
    for (const Step& s : steps) {
        // A missing menu entry stops the test rather than triggering a null action.
        ASSERT_NE(s.action, nullptr) << s.what;
        // The answer is queued before the trigger, because the trigger does not return while the
        // dialog is open.
        AnswerDialog(s.answer);
        s.action->trigger();
        EXPECT_EQ(HeightLimits::Of(filter), s.limits) << s.what;
        EXPECT_EQ(button->toolTip(), s.tip) << s.what;
        EXPECT_EQ(counter.redraws, s.redraws) << s.what;
    }
    // Puts the window back as the core's view, so the core no longer points at the counter, a
    // local that ends with this test.
    w->Core().SetView(w);
}

}  // namespace
}  // namespace tavrik::test
