// The mouse on the real plan widget: Qt's events on picPlan and on the
// marker reach the core's tools as plan points with buttons and keys (the
// tools themselves are tested on the core, tests/layoutcore/PlanMouseTest).
#include "layoutwindow/FAnlage.h"

#include "platform/QtPlanSurface.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "track/Gleis.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrik::test {
namespace {

class PlanMouseWidget : public WindowTest {
protected:
    // The pixel of picPlan over a plan point.
    static QPoint PixelOf(FAnlage* w, double x, double y)
    {
        const IPlanSurface& pic = *w->Core().PlanSurface();
        return {static_cast<int>(std::lround(pic.ToPixelX(x))), static_cast<int>(std::lround(pic.ToPixelY(y)))};
    }
};

TEST_F(PlanMouseWidget, MouseEventsOnThePictureReachTheTools)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    QWidget* picture = w->PlanPicture();
    auto track = core.FindGleis(1, 1);
    ASSERT_TRUE(track);
    const QPoint onTrack = PixelOf(w, track->DreiBein().Pos().X, track->DreiBein().Pos().Y);
    QAction* mover = w->ToolbarButton("MouseMover");
    EXPECT_FALSE(mover->isEnabled());

    // a left click selects; "MouseMover" follows the selection
    QTest::mouseClick(picture, Qt::LeftButton, {}, onTrack);
    EXPECT_TRUE(track->Selected());
    EXPECT_TRUE(mover->isEnabled());
    // Ctrl reaches the pass as the toggle key
    QTest::mouseClick(picture, Qt::LeftButton, Qt::ControlModifier, onTrack);
    EXPECT_FALSE(track->Selected());
    EXPECT_EQ(mover->isEnabled(), core.Selection().Count() > 0);

    // a band: press, a move with the button held, release
    QTest::mousePress(picture, Qt::LeftButton, {}, onTrack - QPoint(15, 15));
    QTest::mouseMove(picture, onTrack + QPoint(15, 15));
    QCoreApplication::processEvents();
    EXPECT_TRUE(core.Painter().Marks().IsOn(CPlanMarks::Kind::RubberBand));
    // what the user sees meanwhile, to look at
    EXPECT_TRUE(SubOf(w)->grab().save(QDir::current().filePath("plan-window-band.png")));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, onTrack + QPoint(15, 15));
    EXPECT_TRUE(track->Selected());
    EXPECT_FALSE(core.Mouse().Select().Band());

    // the toolbar's move tool: the size-all pointer, and a drag moves
    mover->trigger();
    EXPECT_EQ(core.Tools().Tool(), MouseTool::Move);
    EXPECT_TRUE(mover->isChecked());
    EXPECT_FALSE(w->ToolbarButton("MousePointer")->isChecked());
    EXPECT_EQ(picture->cursor().shape(), Qt::SizeAllCursor);
    const double x0 = track->DreiBein().Pos().X;
    // beyond the drag distance, towards the layout's middle
    const int dx = x0 > core.PosX() + core.Viewport().WidthCm() / 2.0 ? -30 : 30;
    QTest::mousePress(picture, Qt::LeftButton, {}, onTrack);
    QTest::mouseMove(picture, onTrack + QPoint(dx, 0));
    QCoreApplication::processEvents();
    QTest::mouseRelease(picture, Qt::LeftButton, {}, onTrack + QPoint(dx, 0));
    const IPlanSurface& pic = *core.PlanSurface();
    EXPECT_NEAR(track->DreiBein().Pos().X - x0, pic.PixelsToUnitsX(dx), 1e-6);
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_TRUE(core.IsChanged());
    w->ToolbarButton("MousePointer")->trigger();
    EXPECT_EQ(core.Tools().Tool(), MouseTool::Select);
    EXPECT_EQ(picture->cursor().shape(), Qt::ArrowCursor);

    // the right button opens the popup at its plan point
    QTest::mouseClick(picture, Qt::RightButton, {}, onTrack);
    EXPECT_NEAR(core.Tools().PopupX(), pic.FromPixelX(onTrack.x()), 1e-6);
    EXPECT_TRUE(w->PopupMenu()->isVisible());
    w->PopupMenu()->hide();
}

TEST_F(PlanMouseWidget, TheMarkerIsDraggedOntoThePictureAndEscEndsAPlacement)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    QWidget* picture = w->PlanPicture();
    QLabel* marker = w->RotCenterImage();
    core.SetRotCenter(0, 0);
    core.Tools().PopupRotShow();
    ASSERT_TRUE(marker->isVisible());

    // pressed on the marker, released elsewhere on the plan
    QTest::mousePress(marker, Qt::LeftButton, {}, marker->rect().center());
    EXPECT_TRUE(core.Mouse().Marker().Active());
    EXPECT_FALSE(marker->isVisible());
    const QPoint target = PixelOf(w, 500, 300);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, target);
    EXPECT_FALSE(core.Mouse().Marker().Active());
    const IPlanSurface& pic = *core.PlanSurface();
    EXPECT_NEAR(core.Tools().RotCenterX(), pic.FromPixelX(target.x()), 1e-6);
    EXPECT_NEAR(core.Tools().RotCenterY(), pic.FromPixelY(target.y()), 1e-6);
    EXPECT_TRUE(marker->isVisible());

    // "Setze Rotationszentrum", then Esc: the centre stays
    const double x = core.Tools().RotCenterX();
    core.Tools().SetPopupPoint(-100, core.Tools().PopupY());
    w->MenuEntry("popAnlRotSet")->trigger();
    EXPECT_FALSE(marker->isVisible());
    QTest::keyClick(picture, Qt::Key_Escape);
    EXPECT_FALSE(core.Mouse().Marker().Active());
    EXPECT_EQ(core.Tools().RotCenterX(), x);
    EXPECT_TRUE(marker->isVisible());
}

}  // namespace
}  // namespace tavrik::test
