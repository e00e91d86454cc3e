// Where dialogs land and how wide they are: the frame kept on the screen
// (a title bar above the screen cannot be dragged back), the frame (not the
// client area) at the owner's frame corner, and captions that fit.
#include "platform/QtServices.h"
#include "platform/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

// Each case sets a frame against a 1400x1000 screen. For example, {1200,900,400,300} reaches 1600
// and 1200, which is 200 past each edge, so it moves back by 200 to (1000,700) and keeps its size.
// A frame larger than the screen keeps its size and takes the screen's top left corner, so the
// title bar stays reachable.
TEST(KeptInside, MovesTheFrameAsLittleAsPossibleAndKeepsTheTitleBarReachable)
{
    const QRect screen(0, 0, 1400, 1000);
    struct Case {
        const char* what;
        QRect frame;
        QRect expected;
    };
    const Case cases[] = {
        {"inside stays", {100, 50, 400, 300}, {100, 50, 400, 300}},
        {"above the screen", {100, -25, 400, 300}, {100, 0, 400, 300}},
        {"left of the screen", {-40, 50, 400, 300}, {0, 50, 400, 300}},
        {"beyond the right and bottom edges", {1200, 900, 400, 300}, {1000, 700, 400, 300}},
        {"exactly at the bottom right corner", {1000, 700, 400, 300}, {1000, 700, 400, 300}},
        {"larger than the screen: the top left corner wins", {300, 200, 1500, 1100}, {0, 0, 1500, 1100}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeptInside(c.frame, screen), c.expected) << c.what;
    // a screen that does not start at 0 (a second monitor, a panel on top)
    EXPECT_EQ(KeptInside({1300, 10, 400, 300}, {1400, 30, 1280, 1024}), QRect(1400, 30, 400, 300));
}

// available is the primary screen's available geometry, which leaves out panels. The owner keeps
// the 300x200 size set here for every test.
class WindowFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        available = QGuiApplication::primaryScreen()->availableGeometry();
        owner.resize(300, 200);
    }
    // The owner shown with its frame at `frameTopLeft`.
    void ShowOwner(QPoint frameTopLeft)
    {
        owner.move(frameTopLeft);
        owner.show();
        // An ASSERT in a helper returns only from the helper, so the calling test goes on after a
        // failed wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    QRect available;
    QWidget owner;
};

TEST_F(WindowFitTest, ADialogAtItsOwnersCornerHasItsFrameThereAndStaysOnTheScreen)
{
    struct Case {
        const char* what;
        QPoint ownerCorner;  // relative to the available area
    };
    const Case cases[] = {
        {"room enough", {40, 30}},
        {"owner near the bottom right corner", {available.width() - 60, available.height() - 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowOwner(available.topLeft() + c.ownerCorner);
        // This is read before the dialog exists, because the expected corner is the owner's frame
        // with its decorations, not its client area.
        const QRect ownerFrame = owner.frameGeometry();
        QDialog dialog(&owner);
        dialog.resize(250, 180);
        PlaceAtOwnerCorner(dialog, owner);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                               << frame.height();
        // Placement may move the dialog but must not resize its client area.
        EXPECT_EQ(dialog.size(), QSize(250, 180));
        // Where the dialog's frame would not fit at the owner's corner, as near the bottom right,
        // only the stay-inside check applies.
        if (available.contains(QRect(ownerFrame.topLeft(), frame.size()))) {
            EXPECT_EQ(frame.topLeft(), ownerFrame.topLeft()) << "the frame's corner, not the client area's";
        }
        // Both are hidden so the next case shows the owner afresh at its new corner.
        dialog.hide();
        owner.hide();
    }
}

// At first the owner sits partly off the area, so a centred 200x100 hint would stick out and must
// be pulled in. The hint is never shown, so its geometry is read right after placement.
TEST_F(WindowFitTest, AWindowWithoutFrameCentredOverItsOwnerStaysOnTheScreen)
{
    ShowOwner(available.bottomRight() - QPoint(80, 60));
    QWidget hint(&owner, Qt::Tool | Qt::FramelessWindowHint);
    hint.resize(200, 100);
    PlaceCentredOver(hint, owner);
    EXPECT_TRUE(available.contains(hint.geometry()));
    ShowOwner(available.center() - QPoint(150, 100));
    PlaceCentredOver(hint, owner);
    // Over a centred owner nothing needs moving; the 2 pixel allowance covers halving odd sizes.
    EXPECT_LE((hint.geometry().center() - owner.geometry().center()).manhattanLength(), 2);
}

// CaptionWidth grows with the text and exceeds its advance plus three line heights. FitCaption
// then widens a dialog whose single short label would leave it narrow.
TEST(CaptionWidth, ADialogIsAtLeastAsWideAsItsCaption)
{
    const QString caption = QStringLiteral("Neu-Nummerierung Signale und Weichen");
    const QFontMetrics metrics(QApplication::font());
    EXPECT_GT(CaptionWidth(caption), metrics.horizontalAdvance(caption) + 3 * metrics.height())
        << "room for the icon and the buttons";
    EXPECT_GT(CaptionWidth(caption + caption), CaptionWidth(caption));

    QDialog dialog;
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("kurz")));
    FitCaption(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_GE(dialog.width(), CaptionWidth(caption));
    EXPECT_GT(dialog.minimumHeight(), 0) << "the layout still decides the height";
}

// "Läuft schon..." under the caption "Tavrik": the box was so narrow that
// the title bar showed only "...".
TEST(CaptionWidth, AMessageBoxWithAShortTextShowsItsWholeCaption)
{
    int width = 0;
    // The message box runs its own modal loop, so this zero-delay timer fires inside it. It
    // records the box width and clicks Ok, and without that click Plain would not return.
    QTimer::singleShot(0, [&width] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no modal box, width stays 0 and the check below fails.
        if (!box) return;
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxes().Plain("Läuft schon...");
    EXPECT_GE(width, CaptionWidth(QStringLiteral("Tavrik")));
}

}  // namespace
}  // namespace tavrik
