// The plan's widgets over the core: the picture shows what the core drew and
// a paint only copies it, the repaint timer collects a burst of resizes, the
// scroll bars count when the thumb is let go, the zoom list and buttons
// follow the core, the marker sits over the rotation centre, the coordinate
// line and the names switch.
#include "layoutwindow/FAnlage.h"

#include "model/Options.h"
#include "platform/QtPlanSurface.h"
#include "tests/layoutwindow/WindowTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace tavrik::test {
namespace {

class PlanWidget : public WindowTest {
protected:
    static QImage Screen(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int Coloured(const QImage& img)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
};

TEST_F(PlanWidget, TheOpenedSampleShowsItsPlanAndAPaintOnlyCopiesThePicture)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    ASSERT_EQ(core.Viewport().Zoom(), 1.0f);
    QWidget* picture = w->PlanPicture();
    ASSERT_FALSE(picture->isHidden());
    // the picture has the layout's proportions (4000 × 3000 cm)
    EXPECT_NEAR(static_cast<double>(picture->width()) / picture->height(), 4.0 / 3.0, 0.02);
    const QImage shown = Screen(picture);
    EXPECT_GT(Coloured(shown), 100);
    EXPECT_TRUE(Screen(SubOf(w)).save(QDir::current().filePath("plan-window.png")));

    // a mark put straight into the picture survives exposes and repaints:
    // nothing draws the plan again behind the window's back
    IPlanSurface& surface = *core.PlanSurface();
    surface.SetForeColor(PackRgb(255, 0, 0));
    surface.FilledBox(surface.ScaleLeft(), surface.ScaleTop(), surface.ScaleLeft() + surface.ScaleWidth() / 10,
                      surface.ScaleTop() + surface.ScaleHeight() / 10);
    picture->repaint();
    SubOf(w)->hide();
    SubOf(w)->show();
    QCoreApplication::processEvents();
    const QImage afterExpose = Screen(picture);
    EXPECT_EQ(afterExpose.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    // a drawing of the plan wipes it
    w->DrawAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(Screen(picture), shown);
}

TEST_F(PlanWidget, ABurstOfResizesRestartsTheTimerAndDrawsOnce)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    QTimer* timer = w->PaintTimer();
    // With an interval of an hour the burst ends before the timer could run
    // out, however slow the machine: only the restarts are seen.
    timer->setInterval(std::chrono::hours(1));
    QSignalSpy fired(timer, &QTimer::timeout);
    for (int width : {700, 720, 760, 780, 820}) {
        SubOf(w)->resize(width, 600);
        QCoreApplication::processEvents();
        EXPECT_TRUE(timer->isActive()) << width;
    }
    EXPECT_EQ(fired.count(), 0);
    // the burst is over: the timer runs out now and draws once
    timer->setInterval(0);
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired.count() > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(fired.count(), 1);
    EXPECT_FALSE(timer->isActive());
    // the picture got the new room and was drawn
    EXPECT_EQ(w->Core().Viewport().Placement().picture.width, w->PlanPicture()->width());
    EXPECT_GT(Coloured(Screen(w->PlanPicture())), 100);
}

TEST_F(PlanWidget, ScrollBarsMoveTheViewWhenTheThumbIsLetGo)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    QScrollBar* hor = w->HorBar();
    EXPECT_TRUE(hor->isHidden());
    EXPECT_EQ(hor->value(), 500);
    // zoom 2, chosen by the user in the list
    QComboBox* list = w->ZoomList();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText().toStdString(), "1");
    list->setCurrentIndex(3);
    emit list->activated(3);
    ASSERT_EQ(core.Viewport().Zoom(), 2.0f);
    // the bar mirrors the core's: shown, with its steps
    EXPECT_FALSE(hor->isHidden());
    EXPECT_EQ(hor->pageStep(), core.Viewport().HorBar().largeStep);
    EXPECT_EQ(hor->singleStep(), core.Viewport().HorBar().smallStep);
    EXPECT_GT(hor->pageStep(), 4);
    const double centre = core.Viewport().CenterX();
    // dragging the thumb changes nothing until it is let go
    hor->setSliderDown(true);
    hor->setSliderPosition(0);
    EXPECT_EQ(core.Viewport().CenterX(), centre);
    hor->setSliderDown(false);
    EXPECT_EQ(hor->value(), 0);
    EXPECT_DOUBLE_EQ(w->Core().PlanSurface()->ScaleLeft(), -2000);  // the west edge
    // a click on the track: a page on, the view follows once and the bar stays
    hor->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const int page = hor->pageStep();
    EXPECT_EQ(hor->value(), page);
    EXPECT_EQ(core.Viewport().HorBar().value, page);
    EXPECT_NEAR(w->Core().PlanSurface()->ScaleLeft(), -2000 + page * core.Viewport().ExcessX() / 1000, 1e-6);
    EXPECT_FALSE(core.Viewport().ScrollByCode());
}

TEST_F(PlanWidget, ZoomButtonsAndTheListFollowTheCore)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    QAction* in = w->ToolbarButton("ZoomIn");
    QAction* out = w->ToolbarButton("ZoomOut");
    ASSERT_TRUE(in && out);
    EXPECT_TRUE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    in->trigger();
    EXPECT_EQ(w->ZoomList()->currentIndex(), 3);
    EXPECT_FALSE(in->isEnabled());
    EXPECT_FALSE(w->MenuEntry("popAnlZoomIn")->isEnabled());
    for (int i = 0; i < 3; ++i) out->trigger();
    EXPECT_EQ(w->ZoomList()->currentIndex(), 0);
    EXPECT_EQ(w->Core().Viewport().Zoom(), 0.2f);
    EXPECT_FALSE(out->isEnabled());
    EXPECT_FALSE(w->MenuEntry("popAnlZoomOut")->isEnabled());
    EXPECT_TRUE(Screen(SubOf(w)).save(QDir::current().filePath("plan-window-zoom02.png")));
}

TEST_F(PlanWidget, TheMarkerSitsOverTheRotationCentreAndIsNotDrawnIntoThePicture)
{
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    QLabel* marker = w->RotCenterImage();
    EXPECT_TRUE(marker->isHidden());
    const QImage before = Screen(w->PlanPicture());
    core.SetRotCenter(1000, -500);
    core.Painter().DrawRotCenter();
    EXPECT_FALSE(marker->isHidden());
    const IPlanSurface& s = *core.PlanSurface();
    const QPoint middle = marker->geometry().center();
    EXPECT_NEAR(middle.x(), w->PlanPicture()->x() + s.ToPixelX(1000), 1.0);
    EXPECT_NEAR(middle.y(), w->PlanPicture()->y() + s.ToPixelY(-500), 1.0);
    EXPECT_EQ(marker->parentWidget(), w->PlanFrame());
    core.Painter().DrawRotCross();  // the cross goes; the marker was never in the picture
    QCoreApplication::processEvents();
    EXPECT_EQ(Screen(w->PlanPicture()), before);
}

TEST_F(PlanWidget, TheCoordinateLineAndTheNamesSwitchFollowTheCore)
{
    platform.locale.Set(",", ".");
    FAnlage* w = OpenSample();
    ASSERT_TRUE(w);
    w->Core().Painter().ShowCoord(123450, -1200);
    EXPECT_EQ(w->CoordLabel()->text().toStdString(), "X: 1.234,50 m, Y: -12,00 m");
    w->Core().Painter().ClearCoord();
    EXPECT_TRUE(w->CoordLabel()->text().isEmpty());

    QAction* names = w->ToolbarButton("Names");
    QAction* entry = w->MenuEntry("mnuAnlNames");
    names->trigger();
    EXPECT_TRUE(w->Core().WithNames());
    EXPECT_TRUE(names->isChecked());
    EXPECT_TRUE(entry->isChecked());
    // a picture too small for names (6 m below 80 twips) switches them off
    SubOf(w)->resize(120, 120);
    EXPECT_TRUE(AwaitRepaint(w));
    EXPECT_FALSE(w->Core().WithNames());
    EXPECT_FALSE(names->isEnabled());
    EXPECT_FALSE(names->isChecked());
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(entry->isChecked());
}

}  // namespace
}  // namespace tavrik::test
