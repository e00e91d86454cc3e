// "Grösse ändern..." of the layout window on a copy of the sample layout: the
// dialog over the window with the hatched strips on the plan while the user
// types, nothing left of them after Cancel, and a shrink confirmed with the
// delete confirmation. resize-window.png (the window with the preview) and
// resize-dialog.png are left in the build folder to look at.
#include "layoutwindow/FAnlage.h"

#include "editing/FResize.h"
#include "editing/FSelDelete.h"
#include "tests/layoutwindow/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace tavrik::test {
namespace {

namespace fs = std::filesystem;

using ResizeTest = WindowTest;

// A copy of the sample layout with its bitmaps in a folder of its own: a
// resize writes temporary copies beside the bitmaps.
class SampleCopy {
public:
    SampleCopy() : dir_(fs::temp_directory_path() / ("tavrik-resizewin-" + std::to_string(getpid())))
    {
        fs::create_directories(dir_);
        for (const char* file : {"sample.anl3", "sampleF.bmp", "sampleH.bmp", "sampleT.bmp", "sampleB.bmp"})
            fs::copy_file(fs::path(TAVRIK_TEST_DATA) / file, dir_ / file, fs::copy_options::overwrite_existing);
    }
    ~SampleCopy()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    SampleCopy(const SampleCopy&) = delete;
    SampleCopy& operator=(const SampleCopy&) = delete;
    std::string Layout() const { return (dir_ / "sample.anl3").string(); }
    const fs::path& Dir() const { return dir_; }

private:
    fs::path dir_;
};

// Runs `act` on the first modal dialog of type T once it is shown.
template <typename T>
void WhenShown(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        act(*dialog);
    });
    timer->start();
}

QImage Plan(FAnlage& w) { return w.PlanPicture()->grab().toImage(); }

TEST_F(ResizeTest, TheDialogPreviewsTheStripsOnThePlanAndCancelLeavesNothing)
{
    SampleCopy sample;
    FAnlage* w = Open(sample.Layout());
    ASSERT_TRUE(w);
    ShowMain();
    ProcessDeferred();
    w->Core().Viewport().Repaint();  // the plan as the repaint timer draws it
    const QImage before = Plan(*w);
    bool shown = false;
    QImage during;
    WhenShown<FResize>([&](FResize& dialog) {
        shown = true;
        dialog.findChild<QLineEdit*>("txtNumber0")->setText("-5");
        dialog.findChild<QLineEdit*>("txtNumber1")->setText("-4");
        QApplication::processEvents();
        during = Plan(*w);
        main->grab().save("resize-window.png");
        dialog.grab().save("resize-dialog.png");
        dialog.findChild<QPushButton*>("cmdCancel")->click();
    });
    w->MenuEntry("mnuAnlGrow")->trigger();
    ProcessDeferred();
    EXPECT_TRUE(shown);
    EXPECT_NE(during, before) << "the strips are hatched";
    EXPECT_EQ(Plan(*w), before) << "and erased again";
    EXPECT_FALSE(w->Core().IsChanged());
    EXPECT_EQ(w->Core().extX(), 40);
}

// The main window's caption takes the layout's path while its window is
// maximised; the dialog's caption is the program's name and its own, either way.
TEST_F(ResizeTest, TheDialogsCaptionIsTheProgramsAlsoOverAMaximisedWindow)
{
    SampleCopy sample;
    FAnlage* w = Open(sample.Layout());
    ASSERT_TRUE(w);
    ShowMain();
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised);
        if (maximised)
            SubOf(w)->showMaximized();
        else
            SubOf(w)->showNormal();
        ProcessDeferred();
        EXPECT_EQ(main->windowTitle().contains(QString::fromStdString(sample.Layout())), maximised)
            << main->windowTitle().toStdString();
        QString caption;
        WhenShown<FResize>([&](FResize& dialog) {
            caption = dialog.windowTitle();
            dialog.findChild<QPushButton*>("cmdCancel")->click();
        });
        w->MenuEntry("mnuAnlGrow")->trigger();
        ProcessDeferred();
        EXPECT_EQ(caption.toStdString(), "Tavrik - Anlagengrösse verändern");
        EXPECT_EQ(SubOf(w)->isMaximized(), maximised);
    }
    EXPECT_FALSE(w->Core().IsChanged());
}

TEST_F(ResizeTest, AShrinkConfirmedCutsTheLayoutAndItsBitmaps)
{
    SampleCopy sample;
    FAnlage* w = Open(sample.Layout());
    ASSERT_TRUE(w);
    bool confirmed = false;
    WhenShown<FResize>([&](FResize& dialog) {
        dialog.findChild<QLineEdit*>("txtNumber0")->setText("-5");
        dialog.findChild<QPushButton*>("cmdOk")->click();
        WhenShown<FSelDelete>([&](FSelDelete& confirmation) {
            confirmed = true;
            confirmation.findChild<QPushButton*>("cmdOk")->click();
        });
    });
    w->MenuEntry("mnuAnlGrow")->trigger();
    ProcessDeferred();
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(w->Core().extX(), 35);
    EXPECT_EQ(w->Core().Viewport().WidthCm(), 3500);
    EXPECT_TRUE(w->Core().IsChanged());
    EXPECT_EQ(w->windowTitle().toStdString(), sample.Layout() + "*");
    EXPECT_TRUE(fs::exists(sample.Dir() / "sampleF.bmp.001"));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

// The question once came over a plan from which the strips had already been
// erased, with the objects it lists not drawn as selected. While it is asked
// the plan is what a full redraw gives now (the strips' objects selected, the
// strips hatched); after "Nein" the strips are gone and the objects stay
// selected, nothing else left behind.
TEST_F(ResizeTest, TheConfirmationIsAskedOverTheStripsAndTheirSelectedObjects)
{
    SampleCopy sample;
    FAnlage* w = Open(sample.Layout());
    ASSERT_TRUE(w);
    ShowMain();
    ProcessDeferred();
    w->Core().Viewport().Repaint();
    const QImage before = Plan(*w);
    QImage asked, redrawnWhileAsked;
    EdgeChanges previewWhileAsked{};
    std::int64_t selectedWhileAsked = 0;
    WhenShown<FResize>([&](FResize& dialog) {
        dialog.findChild<QLineEdit*>("txtNumber0")->setText("-5");
        WhenShown<FSelDelete>([&](FSelDelete& confirmation) {
            asked = Plan(*w);
            previewWhileAsked = w->Core().ShrinkPreview();
            selectedWhileAsked = w->Core().Selection().Count();
            w->Core().Viewport().Repaint();
            redrawnWhileAsked = Plan(*w);
            confirmation.findChild<QPushButton*>("cmdCancel")->click();
        });
        dialog.findChild<QPushButton*>("cmdOk")->click();
    });
    w->MenuEntry("mnuAnlGrow")->trigger();
    ProcessDeferred();
    ASSERT_FALSE(asked.isNull()) << "the confirmation was asked";
    EXPECT_EQ(previewWhileAsked, (EdgeChanges{-500, 0, 0, 0}));
    EXPECT_EQ(selectedWhileAsked, 5);
    EXPECT_NE(asked, before);
    EXPECT_TRUE(asked == redrawnWhileAsked) << "the strips and the selection were shown while asking";

    EXPECT_EQ(w->Core().ShrinkPreview(), EdgeChanges{});
    EXPECT_EQ(w->Core().extX(), 40);
    EXPECT_FALSE(w->Core().IsChanged());
    EXPECT_EQ(w->Core().Selection().Count(), 5) << "the strips' objects stay selected";
    const QImage after = Plan(*w);
    EXPECT_NE(after, before) << "drawn as selected";
    w->Core().Viewport().Repaint();
    EXPECT_TRUE(Plan(*w) == after) << "no hatching left behind";
}

}  // namespace
}  // namespace tavrik::test
