// The layout window's menus: what the layout and the selection enable when a
// menu opens, the track-id switch, the window list, the recently-used
// entries and the shortcuts.
#include "layoutwindow/FAnlage.h"

#include "core/Settings.h"
#include "model/Options.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace tavrik::test {
namespace {

using MenuTest = WindowTest;

// Opens the menu as the user does (its aboutToShow runs) and closes it again.
void OpenMenu(QMenu* menu)
{
    // Popping the menu up emits its aboutToShow, where the window works out which entries are
    // enabled and rebuilds its lists; processing events lets that handler and any queued work
    // finish before the menu is hidden again.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
}

// Finds a menu of the window by its object name, or nullptr when none matches; the callers use the
// result directly, so every name they pass must exist.
QMenu* MenuNamed(FAnlage& w, const char* name)
{
    for (QMenu* m : w.Menus())
        if (m->objectName() == QLatin1String(name)) return m;
    return nullptr;
}

// Returns the n-th item, counted from zero, that the immovable iterator yields in the collection
// keyed by the collection number written as decimal text. It returns nullptr when that collection
// is missing or yields n or fewer items; for example, Immo(core, 1, 0) is the first immovable of
// collection "1".
std::shared_ptr<CNodeImmobilie> Immo(FormAnlageCore& core, int collection, int n)
{
    const NodePtr* c = core.ImmoSammlungen().Find(std::to_string(collection));
    if (!c) return nullptr;
    CIterImmo it((*c)->SubNodes());
    for (int i = 0; it.Next(); ++i) {
        auto immo = it.Current();
        if (i == n) return immo;
    }
    return nullptr;
}

// Counts through the layout's goods in the same way as Immo and returns the n-th good, or nullptr
// when there are n or fewer.
std::shared_ptr<CNodeGood> Good(FormAnlageCore& core, int n)
{
    CIterGood it(core.LadeGueter());
    for (int i = 0; it.Next(); ++i) {
        auto good = it.Current();
        if (i == n) return good;
    }
    return nullptr;
}

// Each case reads a layout string into a new window and sets the open state, the colour-bitmap
// flag and a selection. It then opens both menus so their aboutToShow handlers apply the enabling,
// and checks every name in `ruled` against the case's expected set.
TEST_F(MenuTest, EntriesFollowTheLayoutAndTheSelectionWhenTheirMenuOpens)
{
    // a track, a track-carrying immovable, a plain one, a good, a camera, a
    // timetable and a description
    const std::string withEverything =
        "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"/></Gleissystem>"
        "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile kollektorID=\"5\"/><Immobile/></Gebaeudesammlung>"
        "<Goods><Good/></Goods><Kammerasammlung><Kammera name=\"Blick\"/></Kammerasammlung>"
        "<TimeTable TimeTableItems=\"0\" VehicleItems=\"0\"/><Beschreibung>Text</Beschreibung></Anlage>";
    // The same track and good without cameras, a timetable, a description or an immovable; the
    // case that uses it expects every ruled entry to be disabled.
    const std::string withoutExtras =
        "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"/></Gleissystem>"
        "<Goods><Good/></Goods></Anlage>";
    // Nothing leaves the selection empty, GoodsOnly selects good 0, TrackObjectAlone selects the
    // first immovable of collection 1 (the one with a kollektorID), and Tracks selects track 1 of
    // system 1 together with good 0.
    enum Pick { Nothing, GoodsOnly, TrackObjectAlone, Tracks };
    struct Case {
        const char* what;
        const std::string* layout;
        Pick pick;
        // Passed to SetColourUsable; only the first case sets it, and only that case expects
        // mnuAnlWorld and the World button to be enabled.
        bool usableF;
        // the entries expected enabled; every other entry of the list below is disabled
        std::set<std::string> enabled;
    };
    // (the hidden "Andocken..." and "Kopieren -> Gruppe" are disabled as hidden entries)
    const char* const ruled[] = {"mnuAnlCams",   "mnuAnlTimetable", "mnuAnlDesc",         "mnuAnlWorld",
                                 "mnuSelMove",   "mnuSelRotate",    "mnuSelDelete",       "mnuSelGleisStil",
                                 "mnuSelGleisElektro", "mnuSelSigDel", "mnuSelContactDel", "mnuSelLoesen",
                                 "World",        "MouseMover"};
    // The entries backed by the layout's cameras, timetable and description; every case on
    // withEverything expects them to be enabled.
    const std::set<std::string> extras = {"mnuAnlCams", "mnuAnlTimetable", "mnuAnlDesc"};
    // Takes the set by value and adds the named entries, so each case builds its own set and
    // `extras` stays unchanged.
    auto with = [](std::set<std::string> a, std::initializer_list<const char*> more) {
        for (const char* m : more) a.insert(m);
        return a;
    };
    const std::set<std::string> selection = {"mnuSelMove", "mnuSelRotate", "mnuSelDelete", "MouseMover"};
    const std::set<std::string> trackEntries = {"mnuSelGleisStil", "mnuSelGleisElektro", "mnuSelSigDel",
                                                "mnuSelContactDel"};
    // With tracks selected, 11 of the 14 ruled names are expected on: the three extras, the four
    // selection entries and the four track entries. Only mnuAnlWorld, World and mnuSelLoesen stay
    // off.
    std::set<std::string> tracks = with(extras, {});
    tracks.insert(selection.begin(), selection.end());
    tracks.insert(trackEntries.begin(), trackEntries.end());
    const Case cases[] = {
        {"nothing selected, usable colour bitmap", &withEverything, Nothing, true,
         with(extras, {"mnuAnlWorld", "World"})},
        {"goods only", &withEverything, GoodsOnly, false,
         with(extras, {"mnuSelMove", "mnuSelRotate", "mnuSelDelete", "MouseMover"})},
        {"a track-carrying immovable alone", &withEverything, TrackObjectAlone, false,
         with(extras, {"mnuSelMove", "mnuSelRotate", "mnuSelDelete", "MouseMover", "mnuSelLoesen"})},
        {"tracks and a good", &withEverything, Tracks, false, tracks},
        {"no cameras, timetable or description", &withoutExtras, Nothing, false, {}},
    };
    // A new window for each case means no selection or enabled state carries over from the
    // previous case.
    for (const Case& c : cases) {
        FAnlage w;
        FormAnlageCore& core = w.Core();
        ASSERT_TRUE(core.ReadLayout(*c.layout).ok) << c.what << "\n" << platform.loadLog.Text();
        core.SetLayoutOpen(true);
        core.Files().SetColourUsable(c.usableF);
        switch (c.pick) {
        case Nothing: break;
        case GoodsOnly: core.Selection().Add(Good(core, 0)); break;
        case TrackObjectAlone: core.Selection().Add(Immo(core, 1, 0)); break;
        case Tracks:
            core.Selection().Add(Track(core, 1, 1));
            core.Selection().Add(Good(core, 0));
            break;
        }
        // Both menus are opened before anything is checked; the checks read the state these
        // handlers leave on the menu entries and on the World and MouseMover toolbar buttons.
        OpenMenu(MenuNamed(w, "mnuAnl"));
        OpenMenu(MenuNamed(w, "mnuSel"));
        for (const char* name : ruled) {
            // Names that start with "mnu" are menu entries and the rest are toolbar buttons; rfind
            // with position 0 tests only the prefix.
            QAction* a = std::string(name).rfind("mnu", 0) == 0 ? w.MenuEntry(name) : w.ToolbarButton(name);
            ASSERT_NE(a, nullptr) << name;
            // An entry must be enabled exactly when the case lists it; for "goods only",
            // mnuSelMove is expected on and mnuSelLoesen off.
            EXPECT_EQ(a->isEnabled(), c.enabled.count(name) == 1) << c.what << ": " << name;
        }
        // always on, whatever is selected
        for (const char* name : {"mnuSelAll", "mnuSelInvert", "mnuSelGleisId", "mnuAnlHeightFilter", "mnuAnlGrow"})
            EXPECT_TRUE(w.MenuEntry(name)->isEnabled()) << c.what << ": " << name;
    }
}

TEST_F(MenuTest, HiddenEntriesStayHiddenAndNoTwoEntriesShareAShortcut)
{
    FAnlage w;
    for (const char* name : {"mnuSelDock", "mnuSelCopySep", "mnuSelCopy", "mnuFileMruSep", "mnuFileMru1"})
        EXPECT_FALSE(w.MenuEntry(name)->isVisible()) << name;
    // The group menu is hidden through its menu action, and the popup menu is not among the
    // window's menus.
    EXPECT_FALSE(MenuNamed(w, "mnuGrp")->menuAction()->isVisible());
    EXPECT_FALSE(w.Menus().contains(w.PopupMenu()));

    // an ambiguous shortcut fires neither entry
    std::map<QString, QString> seen;
    // Records each shortcut once, keyed by its text form. A repeated key makes emplace fail, and
    // the message then names both entries, the second read back through seen[key].
    for (QMenu* menu : w.Menus())
        for (QAction* a : menu->actions()) {
            if (a->shortcut().isEmpty()) continue;
            const QString key = a->shortcut().toString();
            EXPECT_TRUE(seen.emplace(key, a->objectName()).second)
                << key.toStdString() << ": " << a->objectName().toStdString() << " and "
                << seen[key].toStdString();
        }
    // Pins the number of distinct shortcuts across all menus at ten.
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(MenuTest, TheToolbarHasItsTwelveButtonsInOrderEachWithItsTooltip)
{
    const QStringList expected = {"Open",  "Save",  "SaveAs",  "ZoomIn",       "ZoomOut",      "Zoom",
                                  "World", "Names", "Signals", "HeightFilter", "MousePointer", "MouseMover"};
    FAnlage w;
    QStringList keys;
    // Separators are skipped, so only the buttons' object names are compared, in toolbar order.
    for (QAction* a : w.Toolbar()->actions())
        if (!a->isSeparator()) keys.push_back(a->objectName());
    EXPECT_EQ(keys, expected);
    for (const QString& key : expected) {
        QAction* button = w.ToolbarButton(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << key.toStdString();
        // Every button except Zoom must carry an icon.
        EXPECT_TRUE(key == "Zoom" || !button->icon().isNull()) << key.toStdString();
    }
    EXPECT_EQ(w.ToolbarButton("HeightFilter")->toolTip(), QStringLiteral("HöhenFilter: nicht aktiv"));
    EXPECT_EQ(w.ZoomList()->toolTip(), QStringLiteral("Zoomfaktor"));
    // the select tool is the one in force
    EXPECT_TRUE(w.ToolbarButton("MousePointer")->isChecked());
    EXPECT_FALSE(w.ToolbarButton("MouseMover")->isChecked());
}

TEST_F(MenuTest, TheTrackIdSwitchIsTheProgramsWhileEachWindowKeepsItsTick)
{
    FAnlage* a = Open(SamplePath());
    FAnlage* b = Open(SamplePath());
    ASSERT_TRUE(a && b);
    // The program-wide switch has to start off for the ticks below to mean anything.
    ASSERT_FALSE(Options().GleisId());

    // The switch belongs to the program, but a tick changes only in the window whose entry was
    // triggered, so b's entry stays unticked.
    a->MenuEntry("mnuSelGleisId")->trigger();
    EXPECT_TRUE(a->MenuEntry("mnuSelGleisId")->isChecked());
    EXPECT_TRUE(Options().GleisId());
    EXPECT_FALSE(b->MenuEntry("mnuSelGleisId")->isChecked());

    // b's own tick turns the program's switch on again after a turned it off
    a->MenuEntry("mnuSelGleisId")->trigger();
    EXPECT_FALSE(Options().GleisId());
    b->MenuEntry("mnuSelGleisId")->trigger();
    EXPECT_TRUE(Options().GleisId());
    // b's trigger turns the switch on again, yet a's tick is not brought into line with it.
    EXPECT_FALSE(a->MenuEntry("mnuSelGleisId")->isChecked());
    EXPECT_TRUE(b->MenuEntry("mnuSelGleisId")->isChecked());
}

TEST_F(MenuTest, TheWindowMenuListsTheOpenLayoutsAndActivatesTheOneChosen)
{
    FAnlage* a = Open(SamplePath());
    FAnlage* b = Open(SamplePath());
    ASSERT_TRUE(a && b);
    // Marking a as changed puts a trailing "*" on its entry in the list.
    a->Core().Changed(true);
    // b is the active window, so its entry is the one expected to be ticked.
    main->MdiArea()->setActiveSubWindow(SubOf(b));
    QMenu* win = MenuNamed(*b, "mnuWin");
    OpenMenu(win);
    OpenMenu(win);  // opened twice: the list is rebuilt, not appended

    QStringList listed;
    for (QAction* act : win->actions())
        if (act->objectName().startsWith("mnuWinList")) listed.push_back(act->text());
    const QString path = QString::fromStdString(SamplePath());
    // Entries are numbered in opening order with an & accelerator. Both windows show the sample's
    // path, and only a's entry carries the "*".
    EXPECT_EQ(listed, (QStringList{"&1 " + path + "*", "&2 " + path}));
    EXPECT_FALSE(b->MenuEntry("mnuWinList1")->isChecked());
    EXPECT_TRUE(b->MenuEntry("mnuWinList2")->isChecked());

    // Triggering a list entry activates the matching subwindow in the main window's MDI area.
    b->MenuEntry("mnuWinList1")->trigger();
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), SubOf(a));
}

// After "Alle Fenster minimieren" the window chosen from the list comes back
// from its icon as the active window; the other stays an icon. A maximised
// window chosen stays maximised, and "Alle Fenster minimieren" minimises it
// too.
TEST_F(MenuTest, AWindowChosenFromTheListComesBackFromItsIcon)
{
    ShowMain();
    FAnlage* a = Open(SamplePath());
    FAnlage* b = Open(SamplePath());
    ASSERT_TRUE(a && b);
    // Opens the Window menu first so that the list entries exist, then runs deferred work so the
    // activation and any restore have happened before the checks.
    const auto choose = [&](FAnlage* from, const char* entry) {
        OpenMenu(MenuNamed(*from, "mnuWin"));
        from->MenuEntry(entry)->trigger();
        ProcessDeferred();
    };
    const auto minimiseAll = [&](FAnlage* from) {
        // Triggers mnuWinArr4, the "Alle Fenster minimieren" entry, and requires both subwindows
        // to end up as icons.
        from->MenuEntry("mnuWinArr4")->trigger();
        ProcessDeferred();
        EXPECT_TRUE(SubOf(a)->isMinimized());
        EXPECT_TRUE(SubOf(b)->isMinimized());
    };
    // A window counts as shown when it is not minimised, is visible and is the MDI area's active
    // subwindow.
    const auto shown = [&](FAnlage* w) {
        EXPECT_FALSE(SubOf(w)->isMinimized());
        EXPECT_TRUE(SubOf(w)->isVisible());
        EXPECT_EQ(main->MdiArea()->activeSubWindow(), SubOf(w));
    };

    minimiseAll(a);
    // List entry 2 is b, the second window opened.
    choose(a, "mnuWinList2");
    shown(b);
    EXPECT_FALSE(SubOf(b)->isMaximized());
    EXPECT_TRUE(SubOf(a)->isMinimized());

    // the later window maximised: minimising the earlier one activated it,
    // and Qt maximised it in the other's place, so that both stayed windows
    SubOf(b)->showMaximized();
    choose(b, "mnuWinList2");
    shown(b);
    EXPECT_TRUE(SubOf(b)->isMaximized());
    EXPECT_TRUE(SubOf(a)->isMinimized());
    // a is restored and b activated again; the assertion confirms b is still maximised before the
    // next minimise-all.
    SubOf(a)->showNormal();
    main->MdiArea()->setActiveSubWindow(SubOf(b));
    ASSERT_TRUE(SubOf(b)->isMaximized());

    minimiseAll(b);
    choose(b, "mnuWinList1");
    shown(a);
    EXPECT_TRUE(SubOf(b)->isMinimized());
}

// Runs `action` and answers the class of the modal dialog it showed (closed
// again at once), or "" when it showed none.
std::string ModalDialogOf(const std::function<void()>& action)
{
    // The timer fires every 10 ms inside the modal loop that `action` starts. It records the
    // active dialog's class and rejects it, which ends that loop; with no dialog, `shown` stays
    // empty and the timer goes when the function returns.
    std::string shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // While no modal dialog is up the cast yields null, so ticks that come before the dialog
        // appears do nothing.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->metaObject()->className();
            dialog->reject();
        }
    });
    closer.start(10);
    action();
    return shown;
}

TEST_F(MenuTest, TheToolEntriesOpenTheirDialogsOverTheWindowsLayout)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_NE(w, nullptr);
    // metaObject reports the class name with its namespace, so the expected names include
    // "tavrik::".
    EXPECT_EQ(ModalDialogOf([w] { w->MenuEntry("mnuAnlCams")->trigger(); }), "tavrik::FAnlCams");
    EXPECT_EQ(ModalDialogOf([w] { w->MenuEntry("mnuAnlTimetable")->trigger(); }), "tavrik::FFahrplan");

    // the track tools need the simulator's resources, which this machine lacks
    w->Core().Selection().Add(Track(w->Core(), 1, 1));
    OpenMenu(MenuNamed(*w, "mnuSel"));
    // This run has no resource base, so each track tool must show the message and no dialog.
    ASSERT_TRUE(Startup().gbNoResBase);
    for (const char* entry : {"mnuSelGleisStil", "mnuSelGleisElektro"}) {
        // Clearing the shown messages leaves MessageTexts with only the message for this entry.
        platform.messages.shown.clear();
        EXPECT_EQ(ModalDialogOf([w, entry] { w->MenuEntry(entry)->trigger(); }), "") << entry;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Da Tavrik das Vantrel Resourcen-Verzeichnist nicht "
                                                           "finden konnte,\r\nwird diese Funktion nicht ausgeführt!"})
            << entry;
    }
}

TEST_F(MenuTest, AnOpenedLayoutIsFirstInEveryWindowsRecentlyUsedEntries)
{
    FAnlage* a = Open(SamplePath());
    ASSERT_NE(a, nullptr);
    // Opening a layout puts its path in the first slot with a "&1 " prefix. The separator shows
    // with it, slot 2 stays hidden, and slot 9 still exists as an entry.
    QAction* first = a->MenuEntry("mnuFileMru1");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text().toStdString(), "&1 " + SamplePath());
    EXPECT_TRUE(a->MenuEntry("mnuFileMruSep")->isVisible());
    EXPECT_FALSE(a->MenuEntry("mnuFileMru2")->isVisible());
    EXPECT_NE(a->MenuEntry("mnuFileMru9"), nullptr);
}

}  // namespace
}  // namespace tavrik::test
