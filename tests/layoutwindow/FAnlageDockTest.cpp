// The hidden docking mode in the layout window (its menus, buttons and
// shortcuts while it runs, the ways it ends, a window closed meanwhile) and
// the hidden group menu.
#include "layoutwindow/FAnlage.h"

#include "editing/FSelDock.h"
#include "layoutcore/ops/CopyMgr.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "track/Gleis.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tavrik::test {
namespace {

using DockTest = WindowTest;

// The four menus whose titles and every non-separator entry the docking mode must switch off;
// "mnuWin" and "mnuHelp" are checked separately because they stay on.
const char* const kDockMenus[] = {"mnuFile", "mnuAnl", "mnuSel", "mnuOpt"};
// Toolbar buttons the mode switches off, looked up by key through ToolbarButton; "Names" is
// checked separately as one that stays on.
const char* const kDockButtons[] = {"HeightFilter", "MousePointer", "MouseMover"};

// Searches only the window's own menus by object name, not its popup, and gives nullptr when none
// matches, which callers assert before use.
QMenu* MenuNamed(FAnlage& w, const QString& name)
{
    for (QMenu* m : w.Menus())
        if (m->objectName() == name) return m;
    return nullptr;
}

// The enabled state of every menu title, menu entry and toolbar button.
std::map<QAction*, bool> EnabledStates(FAnlage& w)
{
    std::map<QAction*, bool> out;
    // Unlike the loop in the first test, separators are kept here, so comparing two snapshots also
    // catches a separator left disabled.
    for (QMenu* menu : w.Menus()) {
        out[menu->menuAction()] = menu->menuAction()->isEnabled();
        for (QAction* a : menu->actions()) out[a] = a->isEnabled();
    }
    for (QAction* a : w.Toolbar()->actions()) out[a] = a->isEnabled();
    return out;
}

// Selects every track of the window's layout; answers how many have a free end.
int SelectAllTracks(FAnlage& w)
{
    int dockable = 0;
    for (const NodePtr& sys : w.Core().Gleissysteme()) {
        CIterGleis it(sys->SubNodes());
        while (it.Next()) {
            auto track = it.Current();
            w.Selection().Add(track);
            // The bool adds 1 for each dockable track, so the result is a count, not a flag.
            dockable += track->isDockable();
        }
    }
    // Refreshes the enabled states after the selection changed, before the tests snapshot or
    // trigger the menu entries.
    w.ApplyEnabling();
    return dockable;
}

TEST_F(DockTest, TheModeTurnsMenusButtonsAndShortcutsOffAndEveryWayOutGivesThemBack)
{
    // Ctrl+S saves
    FAnlage* w = Open(SampleCopyPath());
    ASSERT_NE(w, nullptr);
    // The mode is exercised only with at least one dockable track in the selection.
    ASSERT_GT(SelectAllTracks(*w), 0);
    ShowMain();
    // the way through the shortcut works before the mode
    int saves = 0;
    QObject::connect(w->MenuEntry("mnuFileSave"), &QAction::triggered, [&] { ++saves; });
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(saves, 1);
    // Taken after the shortcut check and before any pass, so each way out must restore exactly
    // this state and the changed flag.
    const std::map<QAction*, bool> before = EnabledStates(*w);
    const bool changed = w->Core().IsChanged();

    enum class Way { Dock, Cancel, Esc, Frame };
    for (Way way : {Way::Dock, Way::Cancel, Way::Esc, Way::Frame}) {
        SCOPED_TRACE(static_cast<int>(way));
        saves = 0;
        // Each pass starts from the Move tool, so the check below proves that entering the mode
        // switched it to Dock, even though the last pass left it on Dock.
        w->Core().Tools().SetTool(MouseTool::Move);
        w->MenuEntry("mnuSelDock")->trigger();
        QPointer<FSelDock> dialog = w->DockDialog();
        ASSERT_TRUE(dialog);
        // DockerNow is non-null only while the mode runs; it is checked again after the dialog
        // goes.
        ASSERT_NE(w->DockerNow(), nullptr);
        EXPECT_TRUE(dialog->isVisible());
        // The dialog's parent is the main window, not the layout window, so Qt's parent deletion
        // of the layout window cannot be what removes it.
        EXPECT_EQ(dialog->parentWidget(), main.get());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tavrik - Auswahl andocken "));
        EXPECT_EQ(w->Core().Tools().Tool(), MouseTool::Dock);
        EXPECT_FALSE(w->DockerNow()->mGleiseSel.empty());

        for (const char* name : kDockMenus) {
            QMenu* menu = MenuNamed(*w, QLatin1String(name));
            ASSERT_NE(menu, nullptr);
            EXPECT_FALSE(menu->menuAction()->isEnabled()) << name;
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator()) {
                    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
                }
            }
        }
        for (const char* key : kDockButtons) EXPECT_FALSE(w->ToolbarButton(key)->isEnabled()) << key;
        EXPECT_TRUE(MenuNamed(*w, "mnuWin")->menuAction()->isEnabled());
        EXPECT_TRUE(MenuNamed(*w, "mnuHelp")->menuAction()->isEnabled());
        EXPECT_TRUE(w->ToolbarButton("Names")->isEnabled());
        // a disabled menu would still fire its shortcuts; the mode's do not
        ShowMain();
        QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(saves, 0);
        // the busy state ending meanwhile does not give them back
        w->Core().SetBusy(true, "");
        w->Core().SetBusy(false, "");
        EXPECT_FALSE(w->MenuEntry("mnuFileSave")->isEnabled());
        EXPECT_FALSE(MenuNamed(*w, "mnuSel")->menuAction()->isEnabled());
        EXPECT_FALSE(w->ToolbarButton("MouseMover")->isEnabled());

        // Covers the four exits: the dock button, the cancel button, Escape on the dialog, and
        // closing its frame.
        switch (way) {
        case Way::Dock:
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdDock"), Qt::LeftButton);
            break;
        case Way::Cancel:
            QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
            break;
        case Way::Esc:
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
            break;
        case Way::Frame:
            dialog->close();
            break;
        }
        // Lets deferred deletions run so the guarded pointer to the dialog can become null.
        ProcessDeferred();
        EXPECT_FALSE(dialog);
        EXPECT_EQ(w->DockerNow(), nullptr);
        EXPECT_EQ(w->DockDialog(), nullptr);
        EXPECT_EQ(EnabledStates(*w), before);
        // Holds even for the Dock exit, because the selected tracks here have nothing to dock to.
        EXPECT_EQ(w->Core().IsChanged(), changed);
        // the tool stays "dock" until the user picks another
        EXPECT_EQ(w->Core().Tools().Tool(), MouseTool::Dock);
        ShowMain();
        QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(DockTest, ClosingTheWindowDuringTheModeTakesTheDialogWithIt)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_NE(w, nullptr);
    ASSERT_GT(SelectAllTracks(*w), 0);
    w->MenuEntry("mnuSelDock")->trigger();
    QPointer<FSelDock> dialog = w->DockDialog();
    ASSERT_TRUE(dialog);
    // Since the dialog belongs to the main window, this checks that closing the layout window
    // deletes it explicitly.
    w->Close();
    ProcessDeferred();
    EXPECT_TRUE(main->Anlagen().empty());
    EXPECT_FALSE(dialog);
}

TEST_F(DockTest, TheGroupMenuOffersPasteSaveAndClearExactlyWhileAGroupIsHeld)
{
    // The held group outlives windows (it is still held until the main window unloads), so a group
    // from an earlier test would otherwise make the first check see Paste offered.
    CopyMgr().Clear();
    FAnlage* w = Open(SamplePath());
    ASSERT_NE(w, nullptr);
    QMenu* grp = MenuNamed(*w, "mnuGrp");
    ASSERT_NE(grp, nullptr);
    // The group menu's title stays hidden; only its entries are tested.
    EXPECT_FALSE(grp->menuAction()->isVisible());
    // aboutToShow is emitted by hand, as opening the menu would, before the entries are read in
    // the order Paste, Load, Save as, Clear.
    auto offered = [&] {
        emit grp->aboutToShow();
        std::vector<bool> out;
        for (const char* name : {"mnuGrpPaste", "mnuGrpLoad", "mnuGrpSaveAs", "mnuGrpClear"})
            out.push_back(w->MenuEntry(QLatin1String(name))->isEnabled());
        return out;
    };
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, false, false}));

    SelectAllTracks(*w);
    const bool changed = w->Core().IsChanged();
    w->MenuEntry("mnuSelCopy")->trigger();
    ASSERT_TRUE(CopyMgr().HasCopy());
    // Copying into the group must not mark the layout changed.
    EXPECT_EQ(w->Core().IsChanged(), changed);
    EXPECT_EQ(offered(), (std::vector<bool>{true, true, true, true}));

    // "Speichern unter...": the temporary folder, the group filter; a
    // cancelled dialog writes nothing
    ScriptedDialogs dialogs;
    ScopedCommonDialogs scope(dialogs);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tavrik-dock-test-" + std::to_string(QCoreApplication::applicationPid()) + ".zlx");
    // The first request is answered as cancelled, the second with the path, so the first trigger
    // writes nothing and the second writes the file.
    dialogs.files = {std::nullopt, file.string()};
    w->MenuEntry("mnuGrpSaveAs")->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].folder, QDir::tempPath().toStdString());
    EXPECT_EQ(dialogs.requests[0].filter, "Tavrik Gruppen (*.zlx)");
    EXPECT_FALSE(std::filesystem::exists(file));
    w->MenuEntry("mnuGrpSaveAs")->trigger();
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);

    w->MenuEntry("mnuGrpClear")->trigger();
    EXPECT_FALSE(CopyMgr().HasCopy());
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, false, false}));

    // the main window empties a held group when it unloads
    w->MenuEntry("mnuSelCopy")->trigger();
    ASSERT_TRUE(CopyMgr().HasCopy());
    // Destroying the main window must empty the held group, as the comment above says.
    main.reset();
    EXPECT_FALSE(CopyMgr().HasCopy());
}

}  // namespace
}  // namespace tavrik::test
