// "Verschieben..." and "Rotieren..." of the layout window: each opens its
// dialog over the window, with the window's reference to it set while it is
// open, and carries the dialog's events out on the window's layout.
#include "layoutwindow/FAnlage.h"

#include "editing/FSelMove.h"
#include "editing/FSelRotate.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using TransformTest = WindowTest;

TEST_F(TransformTest, TheMenuEntriesMoveAndTurnTheWindowsSelection)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    platform.locale.Set(",", ".");
    std::shared_ptr<CNodeGleis> track = Track(core, 1, 4);
    ASSERT_TRUE(track);
    w->ApplyEnabling();
    QAction* move = w->MenuEntry("mnuSelMove");
    QAction* rotate = w->MenuEntry("mnuSelRotate");
    ASSERT_TRUE(move && rotate);
    EXPECT_FALSE(move->isEnabled());
    EXPECT_FALSE(rotate->isEnabled());
    core.Selection().Add(track);
    w->ApplyEnabling();
    ASSERT_TRUE(move->isEnabled() && rotate->isEnabled());

    const double x0 = track->DreiBein().Pos().X, y0 = track->DreiBein().Pos().Y;
    const double dirX = track->DreiBein().Dir().X, dirY = track->DreiBein().Dir().Y;
    bool shown = false;
    WhenShown<FSelMove>(shown, [w](FSelMove& d) {
        EXPECT_EQ(d.parentWidget(), w);
        d.findChild<QLineEdit*>("txtMeter0")->setText("2");
        d.findChild<QPushButton*>("cmdMove")->click();
        d.findChild<QPushButton*>("cmdDone")->click();
    });
    move->trigger();
    EXPECT_TRUE(shown);
    EXPECT_DOUBLE_EQ(track->DreiBein().Pos().X, x0 + 200);
    EXPECT_EQ(w->windowTitle().toStdString(), SamplePath() + "*");

    core.SetRotCenter(x0 + 200, y0);
    shown = false;
    WhenShown<FSelRotate>(shown, [&core](FSelRotate& d) {
        EXPECT_TRUE(core.Painter().RotMarker().visible);
        d.findChild<QToolButton*>("rbLeft")->click();
        d.findChild<QLineEdit*>("txtDegrees")->setText("180");
        d.findChild<QPushButton*>("cmdRotate")->click();
        d.close();
    });
    rotate->trigger();
    EXPECT_TRUE(shown);
    // a half turn about its own start point: it points the other way now
    EXPECT_NEAR(track->DreiBein().Pos().X, x0 + 200, 1e-9);
    EXPECT_NEAR(track->DreiBein().Pos().Y, y0, 1e-9);
    EXPECT_NEAR(track->DreiBein().Dir().X, -dirX, 1e-12);
    EXPECT_NEAR(track->DreiBein().Dir().Y, -dirY, 1e-12);
    EXPECT_FALSE(core.Painter().RotMarker().visible);
}

}  // namespace
}  // namespace tavrik::test
