// The layout window's frame: its controls, their arrangement on a resize,
// the caption and the "+" and "-" keys.
#include "layoutwindow/FAnlage.h"

#include "tests/layoutwindow/WindowTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using FrameTest = WindowTest;

TEST_F(FrameTest, EveryControlIsThereUnderItsName)
{
    FAnlage w;
    for (const char* name : {"picPlan", "scrHor", "scrVert", "imgRotCenter", "cbZoom", "lblCoord", "lblVersion",
                             "lblStatus", "fraPlan", "Toolbar"})
        EXPECT_NE(w.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_NE(w.findChild<QTimer*>("PaintTimer"), nullptr);
    EXPECT_NE(w.findChild<QMenu*>("popAnl"), nullptr);
    EXPECT_EQ(w.PlanPicture()->parentWidget(), w.PlanFrame());
    EXPECT_EQ(w.HorBar()->maximum(), 1000);
    EXPECT_EQ(w.VertBar()->maximum(), 1000);
    // the view follows a bar when its thumb is let go, not while it moves
    EXPECT_FALSE(w.HorBar()->hasTracking());
    // nothing of the plan shows before there is a view
    EXPECT_TRUE(w.PlanPicture()->isHidden());
    EXPECT_TRUE(w.RotCenterImage()->isHidden());
}

TEST_F(FrameTest, ThePlanFrameFillsTheWindowButNeverShrinksBelowItsMinimum)
{
    // sizes in pixels at 96 dpi (15 twips each): margins 8 px at the sides,
    // 40 px of height for the frame's top and the labels; the frame at
    // least 40 x 47 px
    struct Case {
        QSize window;
        QSize frame;
    };
    FAnlage w;
    w.show();
    const int top = w.PlanFrame()->y();
    const Case cases[] = {
        {QSize(600, 500), QSize(584, 500 - top - 16)},
        {QSize(30, 20), QSize(40, 47)},
    };
    for (const Case& c : cases) {
        w.resize(c.window);
        EXPECT_EQ(w.PlanFrame()->size(), c.frame) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(w.PlanFrame()->x(), 8);
        // the coordinates directly below the frame, the version at their right
        const QRect coord = w.CoordLabel()->geometry();
        EXPECT_EQ(coord.top(), w.PlanFrame()->geometry().bottom() + 1);
        EXPECT_EQ(coord.left(), w.PlanFrame()->x());
        EXPECT_EQ(w.VersionLabel()->x(), coord.left() + coord.width());
        EXPECT_EQ(w.VersionLabel()->y(), coord.top());
        EXPECT_EQ(coord.width() + w.VersionLabel()->width(),
                  std::max(w.PlanFrame()->width(), w.VersionLabel()->width()));
    }
}

TEST_F(FrameTest, AResizeRestartsTheRepaintTimerOnlyOnceThereIsAView)
{
    FAnlage w;
    w.show();
    w.resize(500, 400);
    EXPECT_FALSE(w.PaintTimer()->isActive());
    w.Core().Viewport().SetUp({2500, 2000});
    w.PaintTimer()->stop();
    w.resize(520, 400);
    EXPECT_TRUE(w.PaintTimer()->isActive());
    EXPECT_EQ(w.PaintTimer()->interval(), 100);
}

TEST_F(FrameTest, TheCaptionIsThePathWithOneStarWhileChangedAndShowsBracketsLiterally)
{
    struct Case {
        const char* path;
        std::vector<bool> changes;
        const char* shown;
    };
    const Case cases[] = {
        {"/Anlagen/Bahnhof.anl3", {}, "/Anlagen/Bahnhof.anl3"},
        {"/Anlagen/Bahnhof.anl3", {true, true}, "/Anlagen/Bahnhof.anl3*"},
        {"/Anlagen/Bahnhof.anl3", {true, false}, "/Anlagen/Bahnhof.anl3"},
        {"/Anlagen/Bahnhof.anl3", {false}, "/Anlagen/Bahnhof.anl3"},
        {"/Anlagen/Neu [*] 2.anl3", {true}, "/Anlagen/Neu [*] 2.anl3*"},
        {"/Anlagen/[*][*].anl3", {}, "/Anlagen/[*][*].anl3"},
    };
    for (const Case& c : cases) {
        FAnlage w;
        w.Core().SetFilename(c.path);
        for (bool changed : c.changes) w.Changed(changed);
        w.show();
        ASSERT_NE(w.windowHandle(), nullptr);
        // what the window system shows, after Qt's handling of "[*]"
        EXPECT_EQ(w.windowHandle()->title().toStdString(), c.shown) << c.path;
    }
}

// Counts the key presses that reach a widget.
class KeySpy final : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        presses += event->type() == QEvent::KeyPress;
        return false;
    }
};

TEST_F(FrameTest, PlusAndMinusAreTakenByTheWindowBeforeAnyOfItsControls)
{
    FAnlage w;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {Qt::Key_Plus, Qt::NoModifier, "+", true},          // German keyboard
        {Qt::Key_Plus, Qt::KeypadModifier, "+", true},      // keypad
        {Qt::Key_Equal, Qt::ShiftModifier, "+", true},      // "+" with Shift elsewhere
        {Qt::Key_Minus, Qt::KeypadModifier, "-", true},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "*", false},  // Shift and the German "+" key
        {Qt::Key_Equal, Qt::NoModifier, "=", false},
    };
    for (QWidget* target : {static_cast<QWidget*>(&w), w.PlanPicture(), static_cast<QWidget*>(w.ZoomList())}) {
        KeySpy spy;
        target->installEventFilter(&spy);
        for (const Case& c : cases) {
            const int before = spy.presses;
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
            QCoreApplication::sendEvent(target, &press);
            EXPECT_EQ(spy.presses - before, c.taken ? 0 : 1) << target->objectName().toStdString() << " " << c.text;
        }
        target->removeEventFilter(&spy);
    }
    // a window of its own keeps its keys
    QWidget other;
    KeySpy spy;
    other.installEventFilter(&spy);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QCoreApplication::sendEvent(&other, &press);
    EXPECT_EQ(spy.presses, 1);
}

}  // namespace
}  // namespace tavrik::test
