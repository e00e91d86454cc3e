// The busy state with two layout windows, closing with and without the
// question, and a picture of two windows, one of them busy.
#include "layoutwindow/FAnlage.h"

#include "tests/layoutwindow/WindowTestSupport.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace tavrik::test {
namespace {

using BusyTest = WindowTest;

// Every entry of the window's menus and popup (separators and the window
// list left out), with the menu it belongs to.
std::vector<std::pair<QMenu*, QAction*>> Entries(FAnlage& w)
{
    std::vector<std::pair<QMenu*, QAction*>> out;
    QList<QMenu*> menus = w.Menus();
    menus.push_back(w.PopupMenu());
    for (QMenu* menu : menus)
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out.emplace_back(menu, a);
    return out;
}

std::map<QAction*, bool> EnabledStates(FAnlage& w)
{
    std::map<QAction*, bool> out;
    for (const auto& [menu, a] : Entries(w)) out[a] = a->isEnabled();
    for (QAction* a : w.Toolbar()->actions()) out[a] = a->isEnabled();
    return out;
}

TEST_F(BusyTest, ABusyWindowLocksTheOtherAndItsOwnCommandsUntilItIsReady)
{
    // Ctrl+S saves
    FAnlage* a = Open(SampleCopyPath());
    FAnlage* b = Open(SampleCopyPath());
    ASSERT_TRUE(a && b);
    ShowMain();
    // b has no usable colour bitmap: "Bodenbild" must stay off after the busy state
    b->Core().Files().SetColourUsable(false);
    b->ApplyEnabling();
    ASSERT_EQ(main->MdiArea()->activeSubWindow(), SubOf(b));
    int saves = 0;
    QObject::connect(b->MenuEntry("mnuFileSave"), &QAction::triggered, [&] { ++saves; });
    // the way through the shortcut works while the window is ready
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(saves, 1);
    const std::map<QAction*, bool> before = EnabledStates(*b);
    b->PaintTimer()->start();

    b->Core().SetBusy(true, "wird abgebaut ...");
    EXPECT_EQ(b->StatusLabel()->text(), QStringLiteral("wird abgebaut ..."));
    EXPECT_FALSE(b->PaintTimer()->isActive());
    // its own menus (Help excepted), popup and toolbar are off
    for (const auto& [menu, act] : Entries(*b)) {
        const bool help = menu->objectName() == "mnuHelp";
        EXPECT_EQ(act->isEnabled(), help) << act->objectName().toStdString();
        if (menu != b->PopupMenu()) {
            EXPECT_EQ(menu->menuAction()->isEnabled(), help) << menu->objectName().toStdString();
        }
    }
    EXPECT_FALSE(b->Toolbar()->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    // the other window can neither be used nor activated
    EXPECT_FALSE(SubOf(a)->isEnabled());
    EXPECT_FALSE(a->MenuEntry("mnuFileSave")->isEnabled());
    QTest::mouseClick(SubOf(a), Qt::LeftButton, {}, QPoint(20, 10));
    main->MdiArea()->activateNextSubWindow();
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), SubOf(b));
    EXPECT_FALSE(a->IsBusy());
    EXPECT_TRUE(b->IsBusy());
    EXPECT_TRUE(main->Busy());

    b->Core().SetBusy(false, "");
    // every entry has its own state back, the other window is free again
    EXPECT_EQ(EnabledStates(*b), before);
    EXPECT_FALSE(b->MenuEntry("mnuAnlWorld")->isEnabled());
    EXPECT_FALSE(b->ToolbarButton("World")->isEnabled());
    EXPECT_TRUE(b->Toolbar()->isEnabled());
    EXPECT_TRUE(SubOf(a)->isEnabled());
    EXPECT_TRUE(a->MenuEntry("mnuFileSave")->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    main->MdiArea()->setActiveSubWindow(SubOf(a));
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), SubOf(a));
}

TEST_F(BusyTest, ARedrawAskedForWhileBusyIsHeldAndTheResizeTimerWaits)
{
    FAnlage* a = Open(SamplePath());
    ASSERT_NE(a, nullptr);
    ShowMain();
    ASSERT_TRUE(a->Core().Viewport().IsSetUp());
    a->Core().SetBusy(true, "wird abgebaut ...");
    SubOf(a)->resize(SubOf(a)->size() + QSize(30, 20));
    EXPECT_FALSE(a->PaintTimer()->isActive());
    a->Core().SetBusy(false, "");
    SubOf(a)->resize(SubOf(a)->size() + QSize(30, 20));
    EXPECT_TRUE(a->PaintTimer()->isActive());
    EXPECT_EQ(a->PaintTimer()->interval(), 100);
    EXPECT_TRUE(a->PaintTimer()->isSingleShot());
}

TEST_F(BusyTest, ClosingAsksOnlyAboutUnsavedChangesOfAReadyOpenedLayout)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_NE(w, nullptr);
    QPointer<FAnlage> window = w;
    const std::string path = SamplePath();
    const std::string question = "Änderungen an der Anlage\r\n" + path +
                                 "\r\nsind noch nicht gespeichert worden!\r\n\r\nHaben Sie vor, Ihre Änderungen zu "
                                 "speichern?";

    // busy: refused without a question
    w->Core().Changed(true);
    w->Core().SetBusy(true, "wird aufgebaut ...");
    SubOf(w)->close();
    ProcessDeferred();
    ASSERT_TRUE(window);
    EXPECT_EQ(Questions(), 0);
    w->Core().SetBusy(false, "");

    // changed, Yes: the window stays, still marked changed
    platform.messages.answers = {true};
    w->MenuEntry("mnuFileClose")->trigger();
    ProcessDeferred();
    ASSERT_TRUE(window);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{question});
    EXPECT_EQ(window->windowTitle().toStdString(), path + "*");
    EXPECT_EQ(main->Anlagen().size(), 1u);

    // the program's end asks the same, and Yes keeps everything open
    platform.messages.answers = {true};
    EXPECT_FALSE(main->close());
    ASSERT_TRUE(window);
    EXPECT_EQ(Questions(), 2);

    // No: closed, released and gone
    std::weak_ptr<Node> node = *window->Core().Gleissysteme().begin();
    ASSERT_FALSE(node.expired());
    platform.messages.answers = {false};
    SubOf(w)->close();
    ProcessDeferred();
    EXPECT_EQ(Questions(), 3);
    EXPECT_FALSE(window);
    EXPECT_TRUE(node.expired());
    EXPECT_TRUE(main->Anlagen().empty());
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(BusyTest, AWindowWhoseOpeningFailedClosesWithoutTheQuestion)
{
    QTemporaryDir dir;
    const std::string broken = QDir(dir.path()).filePath("kaputt.anl3").toStdString();
    std::ofstream(broken) << "<Anlage><Gleissystem";
    EXPECT_EQ(Open(broken), nullptr);
    EXPECT_EQ(Questions(), 0);
    // the parser's refusal was said, and nothing is left of the window
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_TRUE(main->Anlagen().empty());
    EXPECT_TRUE(main->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(main->Busy());
}

TEST_F(BusyTest, APictureOfTwoWindowsOneOfThemBusy)
{
    ShowMain();
    main->resize(900, 640);
    FAnlage* a = Open(SamplePath());
    FAnlage* b = Open(SamplePath());
    ASSERT_TRUE(a && b);
    main->ArrangeChildren(2);
    b->Core().Changed(true);
    b->Core().SetBusy(true, "wird abgebaut ...");
    b->Core().Notify("Gleise Eisenbahn");
    const QImage busy = main->grab().toImage();
    EXPECT_TRUE(busy.save(QDir::current().filePath("layoutwindow-busy.png")));
    b->Core().SetBusy(false, "");
    const QImage ready = main->grab().toImage();
    EXPECT_TRUE(ready.save(QDir::current().filePath("layoutwindow-ready.png")));
    // the other window is drawn disabled while one is busy
    EXPECT_NE(busy, ready);
}

}  // namespace
}  // namespace tavrik::test
