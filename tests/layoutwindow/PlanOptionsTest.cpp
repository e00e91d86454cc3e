// The two dialogs that change what the plan shows, driven the user's way on
// the sample layout in a shown window: their OK draws the plan the window
// shows anew, their Cancel leaves the picture as it was.
#include "app/FOptView.h"
#include "layoutwindow/FAnlage.h"
#include "layoutwindow/FHeightFilter.h"
#include "model/Options.h"
#include "model/RgbImage.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tavrik::test {
namespace {

class PlanOptions : public WindowTest {
protected:
    // ScopedCommonDialogs is handed the scripted dialogs. Members are built in declaration order,
    // so scripted exists before dialogs_. The comma serves as the decimal separator for "0,5".
    PlanOptions() : dialogs_(scripted) { platform.locale.Set(",", "."); }

    static QImage Shown(FAnlage* w)
    {
        // RGB32 gives every grab the same format, so two pictures can be compared with ==.
        return w->PlanPicture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static int PixelsOf(const QImage& img, std::int32_t packed)
    {
        // The packed colour holds red in the lowest byte, green in the next byte and blue in the
        // third. Only these three channels are compared, with alpha masked off on both sides.
        const QRgb want = qRgb(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }
    // Runs `answer` on the modal dialog as soon as it shows.
    template <typename Dialog>
    static void Answer(std::function<void(Dialog&)> answer)
    {
        // Runs from the event loop that the modal dialog's showing starts, so the answer is queued
        // before the command that opens the dialog.
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }

    ScriptedDialogs scripted;

private:
    ScopedCommonDialogs dialogs_;
};

TEST_F(PlanOptions, TheHeightFiltersOkDrawsThePlanTheWindowShows)
{
    FAnlage* w = OpenSample();
    ASSERT_NE(w, nullptr);
    const QImage whole = Shown(w);
    QAction* entry = w->MenuEntry(QStringLiteral("mnuAnlHeightFilter"));
    ASSERT_NE(entry, nullptr);

    // Everything in the sample stands at 0 m, but for a tree at 1,2 m.
    struct Step {
        const char* what;
        QString top, bottom;
        bool ok;
        bool likeWhole;  // the picture shows everything
    };
    // Every step switches both boxes on, so only the texts differ.
    const Step steps[] = {
        {"an upper limit of 1 m hides the tree", "1", "0", true, false},
        {"cancelled: the picture stays", "40", "0", false, false},
        {"an upper limit of 40 m shows all again", "40", "0", true, true},
        {"a lower limit of 0,5 m leaves only the tree", "40", "0,5", true, false},
        {"a lower limit of 0 m shows all again", "40", "0", true, true},
    };
    QImage before = whole;
    for (const Step& s : steps) {
        Answer<FHeightFilter>([&s](FHeightFilter& d) {
            d.HeightField(0)->setText(s.top);
            d.HeightField(1)->setText(s.bottom);
            d.ActiveBox(0)->setChecked(true);
            d.ActiveBox(1)->setChecked(true);
            d.findChild<QPushButton*>(s.ok ? "cmdOK" : "cmdCancel")->click();
        });
        entry->trigger();
        EXPECT_TRUE(AwaitRepaint(w));
        const QImage now = Shown(w);
        EXPECT_EQ(now == whole, s.likeWhole) << s.what;
        // The picture changes exactly when OK is pressed. Each OK here moves a limit across the
        // tree or back again.
        EXPECT_EQ(now == before, !s.ok) << s.what;
        if (s.bottom == "0,5") {
            EXPECT_TRUE(now.save(QDir::current().filePath("plan-height-above-half-metre.png")));
        }
        // The next step is compared with what this step left on screen.
        before = now;
    }
}

TEST_F(PlanOptions, TheViewOptionsOkRedrawsThePlanOfTheWindowInItsColours)
{
    // The handler stays installed until the end of the test, so OptionPlan opens the view options
    // dialog.
    const COptions::ScopedAskUserHandler installed = InstallViewOptionsDialog();
    FAnlage* w = OpenSample();
    ASSERT_NE(w, nullptr);
    const QImage first = Shown(w);
    const std::int32_t background = PackRgb(200, 230, 250);
    const std::int32_t railway = PackRgb(255, 0, 255);
    // Neither colour is in the first picture, so every match counted later comes from the dialog.
    ASSERT_EQ(PixelsOf(first, background), 0);
    ASSERT_EQ(PixelsOf(first, railway), 0);

    // Cancel comes first, so the later OK round starts from the untouched first picture. Each
    // round hands the two pickers the same pair of colours.
    for (const char* button : {"cmdCancel", "cmdOk"}) {
        scripted.colors = {background, railway};
        Answer<FOptView>([button](FOptView& d) {
            d.PickBackground();
            d.PickRowColor(0);
            d.findChild<QPushButton*>(button)->click();
        });
        main->OptionPlan();
        EXPECT_TRUE(AwaitRepaint(w));
        const QImage now = Shown(w);
        if (std::string(button) == "cmdCancel") {
            EXPECT_EQ(now, first);
        } else {
            // most of the picture is background, and the railway tracks take their new colour
            EXPECT_GT(PixelsOf(now, background), now.width() * now.height() / 2);
            EXPECT_GT(PixelsOf(now, railway), 50);
            EXPECT_TRUE(now.save(QDir::current().filePath("plan-view-options.png")));
        }
    }
}

}  // namespace
}  // namespace tavrik::test
