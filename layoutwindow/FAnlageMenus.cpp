// Menus, toolbar and the plan's popup menu: their entries, what each calls,
// and which entries the layout and the selection allow (from the core).
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"
#include "app/ShellServices.h"
#include "core/Messages.h"
#include "layoutwindow/ToolbarIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace tavrik {

namespace {

// Builds a shortcut from Ctrl plus one key, so Ctrl(Qt::Key_O) gives Ctrl+O; the entries below use
// it for their shortcuts.
QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// The main window's commands, when there is a main window.
template <typename F>
void OnMain(F f)
{
    // Runs f only when MainWindow() returns a main window, so an entry that forwards to the main
    // window does nothing when there is none.
    if (FMain* main = MainWindow()) f(*main);
}

}  // namespace

// Each menu gets its own QActionGroup, stored in groups_ under the menu. AddEntry puts the menu's
// entries into that group, and EnableCommands switches the group off and on as one.
QMenu* FAnlage::AddMenu(const char* name, const QString& title)
{
    auto* menu = new QMenu(title, this);
    menu->setObjectName(QLatin1String(name));
    auto* group = new QActionGroup(menu);
    // With an exclusive group, checking one checkable entry would uncheck the others, so
    // "Bodenbild" and "Namen zeigen" could not both be ticked. The group only serves enabling.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // AddEntry finds the group through groups_.value(menu), so a menu must be made by AddMenu
    // before entries are added to it.
    groups_.insert(menu, group);
    return menu;
}

// Adds a captioned entry whose object name lets MenuEntry find it. A shortcut is set only when one
// is given. The entry joins the menu's group so it follows the busy and docking state. Its slot is
// connected with this window as context.
template <typename Slot>
QAction* FAnlage::AddEntry(QMenu* menu, const char* name, const QString& caption, Slot slot,
                           const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    groups_.value(menu)->addAction(a);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

// A toolbar button belongs to no group; EnableCommands switches the whole toolbar instead. The key
// is the icon key, the object name and the key in buttons_, where SyncSwitches and ApplyEnabling
// look buttons up.
template <typename Slot>
QAction* FAnlage::AddButton(const QString& key, const QString& tooltip, Slot slot, bool checkable)
{
    QAction* a = toolbar_->addAction(ToolbarIcon(key), tooltip);
    a->setObjectName(key);
    a->setToolTip(tooltip);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, slot);
    buttons_.insert(key, a);
    return a;
}

// A linear search over every menu in groups_, the popup included, that returns the first entry
// with that object name, or null. Entry names must therefore be unique across all menus.
QAction* FAnlage::MenuEntry(const QString& name) const
{
    for (QMenu* menu : groups_.keys())
        for (QAction* a : menu->actions())
            if (a->objectName() == name) return a;
    return nullptr;
}

// Builds the menus in menu bar order and keeps them in menus_. ApplyEnabling then sets the entries
// from the core's state, so a new window starts with the right entries on.
void FAnlage::CreateMenus()
{
    QMenu* file = CreateFileMenu();
    QMenu* anl = CreateAnlageMenu();
    QMenu* sel = CreateAuswahlMenu();
    QMenu* grp = CreateGruppeMenu();
    QMenu* opt = CreateOptionenMenu();
    // mnuWin_ and mnuHelp_ are kept apart because UpdateFensterMenu rebuilds the window list in
    // mnuWin_ and EnableCommands skips mnuHelp_.
    mnuWin_ = CreateFensterMenu();
    mnuHelp_ = CreateHilfeMenu();
    menus_ = {file, anl, sel, grp, opt, mnuWin_, mnuHelp_};
    ApplyEnabling();
}

QMenu* FAnlage::CreateFileMenu()
{
    QMenu* file = AddMenu("mnuFile", QStringLiteral("&Datei"));
    AddEntry(file, "mnuFileOpen", QStringLiteral("Anlage öffnen..."),
             [] { OnMain([](FMain& m) { m.mnuFileOpen_Click(); }); }, Ctrl(Qt::Key_O));
    AddEntry(file, "mnuFileClose", QStringLiteral("Schließen"), &FAnlage::mnuFileClose_Click);
    file->addSeparator();
    AddEntry(file, "mnuFileSave", QStringLiteral("Anlage speichern"), &FAnlage::SaveAnlage, Ctrl(Qt::Key_S));
    // the refusals of a save name this entry as the way out: one text for both
    AddEntry(file, "mnuFileSaveAs", QString::fromUtf8(kSaveLayoutAsEntry.data(), qsizetype(kSaveLayoutAsEntry.size())),
             &FAnlage::SaveFileAs);
    // the recently-used entries: entry 1 here, 2 to 9 from the shell; all
    // hidden until the shell gives them their captions
    AddMruEntries(mru_, file);
    LoadMruMenus(*this);
    // The recently-used entries join the file menu's group only after LoadMruMenus, so the busy
    // lock switches them along with the rest of the file menu.
    for (QAction* a : mru_.items) groups_.value(file)->addAction(a);
    file->addSeparator();
    AddEntry(file, "mnuFileQuit", QStringLiteral("Ende"), [] { OnMain([](FMain& m) { m.mnuFileQuit_Click(); }); });
    return file;
}

QMenu* FAnlage::CreateAnlageMenu()
{
    QMenu* anl = AddMenu("mnuAnl", QStringLiteral("&Anlage"));
    // The toolbar's "HeightFilter" button calls the same EditHeightFilter.
    AddEntry(anl, "mnuAnlHeightFilter", QStringLiteral("Höhenfilter..."), &FAnlage::EditHeightFilter,
             Ctrl(Qt::Key_H));
    AddEntry(anl, "mnuAnlWorld", QStringLiteral("Bodenbild"), &FAnlage::mnuAnlWorld_Click, Ctrl(Qt::Key_B))
        ->setCheckable(true);
    AddEntry(anl, "mnuAnlNames", QStringLiteral("Namen zeigen"), &FAnlage::mnuAnlNames_Click, Ctrl(Qt::Key_N))
        ->setCheckable(true);
    // Toggles the core's switch, then SyncSwitches sets both the menu tick and the toolbar button
    // from the core's state, so the two never disagree.
    AddEntry(anl, "mnuAnlSignals", QStringLiteral("Vorsignale zeigen"),
             [this] {
                 ToggleSignals();
                 SyncSwitches();
             },
             Ctrl(Qt::Key_G))
        ->setCheckable(true);
    anl->addSeparator();
    AddEntry(anl, "mnuAnlGrow", QStringLiteral("Grösse ändern..."), &FAnlage::mnuAnlGrow_Click);
    AddEntry(anl, "mnuAnlCams", QStringLiteral("Kameras..."), &FAnlage::mnuAnlCams_Click);
    AddEntry(anl, "mnuAnlTimetable", QStringLiteral("Fahrpläne..."), &FAnlage::mnuAnlTimetable_Click);
    AddEntry(anl, "mnuAnlDesc", QStringLiteral("Beschreibung..."), &FAnlage::mnuAnlDesc_Click);
    anl->addSeparator();
    AddEntry(anl, "mnuAnlKeyIdRenum", QStringLiteral("Signale/Weichen neu nummerieren..."),
             &FAnlage::mnuAnlKeyIdRenum_Click);
    anl->addSeparator();
    AddEntry(anl, "mnuAnlSaveBmp", QStringLiteral("Plan speichern als Bitmap..."), &FAnlage::mnuAnlSaveBmp_Click);
    // The entries' states are worked out again each time the menu opens, so they reflect the
    // layout at that moment.
    connect(anl, &QMenu::aboutToShow, this, &FAnlage::UpdateAnlageMenu);
    return anl;
}

QMenu* FAnlage::CreateAuswahlMenu()
{
    QMenu* sel = AddMenu("mnuSel", QStringLiteral("Aus&wahl"));
    AddEntry(sel, "mnuSelAll", QStringLiteral("Alles auswählen"), [this] { SelectEverything(0); }, Ctrl(Qt::Key_A));
    AddEntry(sel, "mnuSelInvert", QStringLiteral("Umkehren"), [this] { SelectEverything(2); }, Ctrl(Qt::Key_U));
    sel->addSeparator();
    AddEntry(sel, "mnuSelMove", QStringLiteral("Verschieben..."), &FAnlage::ShowMoveDialog);
    AddEntry(sel, "mnuSelRotate", QStringLiteral("Rotieren..."), &FAnlage::ShowRotateDialog);
    // docking and the group copy are not offered: their entries stay hidden
    AddEntry(sel, "mnuSelDock", QStringLiteral("Andocken..."), &FAnlage::mnuSelDock_Click)->setVisible(false);
    // The separator is named so that it can be found by name like the entries; it is hidden
    // together with the group copy entry it belongs to.
    QAction* copySep = sel->addSeparator();
    copySep->setObjectName("mnuSelCopySep");
    copySep->setVisible(false);
    AddEntry(sel, "mnuSelCopy", QStringLiteral("Kopieren -> Gruppe"), &FAnlage::mnuSelCopy_Click)->setVisible(false);
    sel->addSeparator();
    AddEntry(sel, "mnuSelDelete", QStringLiteral("Löschen..."), &FAnlage::mnuSelDelete_Click);
    sel->addSeparator();
    AddEntry(sel, "mnuSelLoesen", QStringLiteral("Gleisobjekte lösen..."), &FAnlage::mnuSelLoesen_Click);
    sel->addSeparator();
    AddEntry(sel, "mnuSelGleisStil", QStringLiteral("Gleisstil ändern..."), &FAnlage::ShowGleisStilDialog);
    AddEntry(sel, "mnuSelGleisElektro", QStringLiteral("Elektrifizierung..."), &FAnlage::ShowGleisElektroDialog);
    sel->addSeparator();
    AddEntry(sel, "mnuSelSigDel", QStringLiteral("Signale löschen..."), &FAnlage::ShowSignalsDelDialog);
    AddEntry(sel, "mnuSelContactDel", QStringLiteral("Kontakte löschen..."), &FAnlage::ShowContactsDelDialog);
    sel->addSeparator();
    AddEntry(sel, "mnuSelGleisId", QStringLiteral("Gleis-ID zeigen"), &FAnlage::mnuSelGleisId_Click, Ctrl(Qt::Key_I))
        ->setCheckable(true);
    // Each opening recomputes the selection and track entries from the core.
    connect(sel, &QMenu::aboutToShow, this, &FAnlage::UpdateAuswahlMenu);
    return sel;
}

QMenu* FAnlage::CreateGruppeMenu()
{
    // the whole menu is hidden
    QMenu* grp = AddMenu("mnuGrp", QStringLiteral("&Gruppe"));
    // The hidden menu's entries are still registered in its group, so EnableCommands switches them
    // like any other.
    AddEntry(grp, "mnuGrpPaste", QStringLiteral("Einfügen"), &FAnlage::mnuGrpPaste_Click);
    grp->addSeparator();
    AddEntry(grp, "mnuGrpLoad", QStringLiteral("Laden..."), &FAnlage::mnuGrpLoad_Click);
    AddEntry(grp, "mnuGrpSaveAs", QStringLiteral("Speichern unter..."), &FAnlage::mnuGrpSaveAs_Click);
    grp->addSeparator();
    AddEntry(grp, "mnuGrpClear", QStringLiteral("Löschen"), &FAnlage::mnuGrpClear_Click);
    // Hiding the menu's action removes the whole menu from the menu bar while its entries and
    // their shortcuts stay defined.
    grp->menuAction()->setVisible(false);
    connect(grp, &QMenu::aboutToShow, this, &FAnlage::mnuGrp_Click);
    return grp;
}

QMenu* FAnlage::CreateOptionenMenu()
{
    QMenu* opt = AddMenu("mnuOpt", QStringLiteral("&Optionen"));
    AddEntry(opt, "mnuOptView", QStringLiteral("Ansicht..."), [] { OnMain([](FMain& m) { m.OptionPlan(); }); },
             QKeySequence(Qt::Key_F8));
    opt->addSeparator();
    AddEntry(opt, "mnuOptSettings", QStringLiteral("Einstellungen..."),
             [] { OnMain([](FMain& m) { m.OptionSettings(); }); });
    return opt;
}

QMenu* FAnlage::CreateFensterMenu()
{
    // the arrangements; the open layout windows follow when it opens
    QMenu* win = AddMenu("mnuWin", QStringLiteral("&Fenster"));
    // The position in this array becomes the mode: "Nebeneinander" at index 2 gives entry
    // mnuWinArr2 and, when triggered, ArrangeChildren(2).
    const QString arrangements[] = {QStringLiteral("Überlappend"), QStringLiteral("Übereinander"),
                                    QStringLiteral("Nebeneinander"), QStringLiteral("Symbole anordnen"),
                                    QStringLiteral("Alle Fenster minimieren")};
    // The bound of 5 matches the five captions above.
    for (std::int16_t i = 0; i < 5; ++i) {
        const QByteArray name = "mnuWinArr" + QByteArray::number(i);
        // The lambda captures i by value, so each entry keeps its own mode.
        AddEntry(win, name.constData(), arrangements[i], [this, i] { ArrangeWindows(i); });
    }
    // The list of open windows is rebuilt on every opening.
    connect(win, &QMenu::aboutToShow, this, &FAnlage::UpdateFensterMenu);
    return win;
}

QMenu* FAnlage::CreateHilfeMenu()
{
    // never disabled by the busy state
    QMenu* help = AddMenu("mnuHelp", QStringLiteral("&Hilfe"));
    // The help entries only forward to the main window; their group is the one EnableCommands
    // leaves alone.
    AddEntry(help, "mnuHelpHandbook", QStringLiteral("Kurzanleitung..."),
             [] { OnMain([](FMain& m) { m.ShowAnleitung(); }); });
    AddEntry(help, "mnuHelpWhatsNew", QStringLiteral("Was ist neu..."),
             [] { OnMain([](FMain& m) { m.ShowWasIsNeu(); }); });
    help->addSeparator();
    AddEntry(help, "mnuHelpInfo", QStringLiteral("Info..."), [] { OnMain([](FMain& m) { m.ProgInfo(); }); });
    return help;
}

void FAnlage::CreatePopup()
{
    // the plan's popup menu; it is no menu of the menu bar
    popAnl_ = AddMenu("popAnl", QStringLiteral("PopUp"));
    // The popup's entries join the popAnl_ group, so the busy lock disables them; EnableCommands
    // does not touch the popup's own menu action.
    AddEntry(popAnl_, "popAnlCenter", QStringLiteral("Zentrieren"), &FAnlage::popAnlCenter_Click);
    AddEntry(popAnl_, "popAnlZoomIn", QStringLiteral("Zoom In"), &FAnlage::popAnlZoomIn_Click);
    AddEntry(popAnl_, "popAnlZoomOut", QStringLiteral("Zoom Out"), &FAnlage::popAnlZoomOut_Click);
    popAnl_->addSeparator();
    AddEntry(popAnl_, "popAnlRotSet", QStringLiteral("Setze Rotationszentrum"), &FAnlage::popAnlRotSet_Click);
    AddEntry(popAnl_, "popAnlRotShow", QStringLiteral("Zeige Rotationszentrum"), &FAnlage::popAnlRotShow_Click);
    AddEntry(popAnl_, "popAnlRotHide", QStringLiteral("Verstecke Rotationszentrum"), &FAnlage::popAnlRotHide_Click);
    // popAnl_Click runs before the popup is shown each time.
    connect(popAnl_, &QMenu::aboutToShow, this, &FAnlage::popAnl_Click);
}

void FAnlage::CreateToolbar()
{
    // The toolbar is a child of this window, so it is destroyed with it.
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("Toolbar");
    toolbar_->setIconSize(QSize(20, 20));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

    AddFileButtons();
    toolbar_->addSeparator();
    AddZoomControls();
    toolbar_->addSeparator();
    AddViewSwitches();
    toolbar_->addSeparator();
    AddMouseToolButtons();
    // Runs after every switch exists, so the toolbar starts from the core's state and not from the
    // buttons' default of unchecked.
    SyncSwitches();
}

void FAnlage::AddFileButtons()
{
    AddButton("Open", QStringLiteral("Öffnet eine Anlage..."), [] { OnMain([](FMain& m) { m.mnuFileOpen_Click(); }); });
    AddButton("Save", QStringLiteral("Speichert Anlage"), &FAnlage::SaveAnlage);
    AddButton("SaveAs", QStringLiteral("Speichert Anlage unter neuem Namen..."), &FAnlage::SaveFileAs);
}

void FAnlage::AddZoomControls()
{
    // The zoom buttons are created disabled.
    AddButton("ZoomIn", QStringLiteral("Höhere Zoomstufe"), &FAnlage::ZoomIn)->setEnabled(false);
    AddButton("ZoomOut", QStringLiteral("Niedrigere Zoomstufe"), &FAnlage::ZoomOut)->setEnabled(false);

    // "Zoom" is the place of the zoom list, 855 twips wide
    cbZoom_ = new QComboBox(toolbar_);
    cbZoom_->setObjectName("cbZoom");
    cbZoom_->setToolTip(QStringLiteral("Zoomfaktor"));
    // Twips converts the width into the widget's units.
    cbZoom_->setFixedWidth(Twips(855));
    // QComboBox::activated fires only on a choice by the user, not when the code sets the current
    // index, so showing the zoom does not trigger ZoomFromList.
    connect(cbZoom_, &QComboBox::activated, this, &FAnlage::ZoomFromList);
    // addWidget returns the action that stands for the combo box; storing it under "Zoom" lets it
    // be found like the buttons.
    QAction* zoom = toolbar_->addWidget(cbZoom_);
    zoom->setObjectName("Zoom");
    zoom->setToolTip(QStringLiteral("Zoomstufe"));
    buttons_.insert("Zoom", zoom);
}

// The switches keep their pressed state themselves; afterwards the window
// shows the core's state again.
void FAnlage::AddViewSwitches()
{
    // Qt flips a checkable button's state before triggered fires. SyncSwitches then overwrites it
    // with the core's state, so a toggle that did not change the core leaves the button where the
    // core is.
    AddButton("World", QStringLiteral("Blendet Bodenbild ein/aus"),
              [this] {
                  ToggleWorld();
                  SyncSwitches();
              },
              true);
    AddButton("Names", QStringLiteral("Zeigt Namen der Immos"),
              [this] {
                  ToggleNames();
                  SyncSwitches();
              },
              true);
    AddButton("Signals", QStringLiteral("Zeigt Vorsignale an"),
              [this] {
                  ToggleSignals();
                  SyncSwitches();
              },
              true);
    // This tooltip is the state before any filter; UpdateHeightFilterTip replaces it with the
    // filter's description.
    AddButton("HeightFilter", QStringLiteral("HöhenFilter: nicht aktiv"), &FAnlage::EditHeightFilter);
}

void FAnlage::AddMouseToolButtons()
{
    // The two tool buttons are checkable but share no exclusive group. SyncSwitches ticks the one
    // that matches core_.Tools().Tool().
    AddButton("MousePointer", QStringLiteral("Die Maus wählt aus"),
              [this] {
                  UseSelectTool();
                  SyncSwitches();
              },
              true);
    AddButton("MouseMover", QStringLiteral("Die Maus verschiebt die Auswahl"),
              [this] {
                  UseMoveTool();
                  SyncSwitches();
              },
              true);
}

void FAnlage::ApplyEnabling()
{
    // The core's enabling is read once and applied by name. A name with no entry is skipped.
    const MenuEnabling m = core_.Enabling();
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = MenuEntry(QLatin1String(name))) a->setEnabled(on);
    };
    enable("mnuAnlCams", m.cameras);
    enable("mnuAnlTimetable", m.timetable);
    enable("mnuAnlDesc", m.description);
    enable("mnuAnlWorld", m.world);
    // toolbar_ is null until CreateToolbar has run, so this guard lets ApplyEnabling run before
    // the toolbar exists.
    if (toolbar_) buttons_.value("World")->setEnabled(m.world);
    // All five track entries depend on whether there are tracks, the hidden docking entry
    // included.
    for (const char* name : {"mnuSelDock", "mnuSelGleisStil", "mnuSelGleisElektro", "mnuSelSigDel", "mnuSelContactDel"})
        enable(name, m.tracks);
    enable("mnuSelLoesen", m.trackObjects);
    // The selection entries and the switches are refreshed along with the rest, so a single
    // ApplyEnabling brings everything in line with the core.
    SelectionChanged();
    SyncSwitches();
}

void FAnlage::SelectionChanged()
{
    // The core tells every change of the selection's emptiness, so what needs
    // a selection is right at once, not only when a menu opens: there is
    // nothing to move, rotate, copy or delete without one. A group that is
    // off (busy, docking) keeps its entries off whatever is set here.
    const bool any = core_.Enabling().selection;
    // mnuSelCopy is hidden but is still set, so it is right if it is shown.
    for (const char* name : {"mnuSelMove", "mnuSelRotate", "mnuSelCopy", "mnuSelDelete"})
        if (QAction* a = MenuEntry(QLatin1String(name))) a->setEnabled(any);
    // buttons_.value returns null before the toolbar exists, so this works before CreateToolbar
    // too.
    if (QAction* mover = buttons_.value("MouseMover")) mover->setEnabled(any);
}

void FAnlage::SyncSwitches()
{
    auto check = [](QAction* a, bool on) {
        if (a) a->setChecked(on);
    };
    // The world state comes from the painter, while the other switches come from the core itself.
    check(MenuEntry("mnuAnlWorld"), core_.Painter().WithWorld());
    check(MenuEntry("mnuAnlNames"), core_.WithNames());
    check(MenuEntry("mnuAnlSignals"), core_.WithSignals());
    check(MenuEntry("mnuSelGleisId"), core_.GleisIdTicked());
    check(buttons_.value("World"), core_.Painter().WithWorld());
    check(buttons_.value("Names"), core_.WithNames());
    check(buttons_.value("Signals"), core_.WithSignals());
    check(buttons_.value("MousePointer"), core_.Tools().Tool() == MouseTool::Select);
    check(buttons_.value("MouseMover"), core_.Tools().Tool() == MouseTool::Move);
}

void FAnlage::UpdateAnlageMenu()
{
    // timetable, description and cameras by what the layout holds right now
    ApplyEnabling();
}

void FAnlage::UpdateAuswahlMenu()
{
    // move, rotate, delete by the selection's count, the track entries by its
    // tracks, "Gleisobjekte lösen..." by its track-carrying immovables
    ApplyEnabling();
}

void FAnlage::UpdateFensterMenu()
{
    // The previous list, its separator included, is removed and deleted, so only the five
    // arrangements remain before the rebuild.
    for (QAction* a : windowList_) {
        mnuWin_->removeAction(a);
        delete a;
    }
    windowList_.clear();
    FMain* main = MainWindow();
    // With no layout windows, neither the separator nor the list is added.
    if (!main || main->Anlagen().empty()) return;

    QActionGroup* group = groups_.value(mnuWin_);
    QAction* sep = mnuWin_->addSeparator();
    windowList_.push_back(sep);
    QMdiSubWindow* active = main->MdiArea()->activeSubWindow();
    int n = 0;
    // Only windows that sit in an MDI child window are listed, and n counts only those. With three
    // windows of which the second has no QMdiSubWindow parent, the entries are "&1" and "&2".
    for (IAnlageWindow* window : main->Anlagen()) {
        QWidget* widget = window->Widget();
        auto* sub = widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr;
        if (!sub) continue;
        // Layout windows show the core's caption; any other window shows its file name.
        const auto* layout = dynamic_cast<const FAnlage*>(window);
        QString caption = QString::fromStdString(layout ? layout->core_.Caption() : window->Filename());
        // Doubling '&' makes a caption such as "A&B" appear as written instead of turning B into a
        // mnemonic.
        caption.replace(QLatin1String("&"), QLatin1String("&&"));
        QAction* a = mnuWin_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(caption));
        a->setObjectName(QStringLiteral("mnuWinList%1").arg(n));
        a->setCheckable(true);
        // The active child window gets the tick. The group is not exclusive, so the tick is set
        // only here.
        a->setChecked(sub == active);
        // Joining the window menu's group makes the busy lock disable the list as well.
        group->addAction(a);
        // A QPointer becomes null if the child window is destroyed before the entry is triggered,
        // instead of pointing at a window that is gone.
        QPointer<QMdiSubWindow> target = sub;
        connect(a, &QAction::triggered, this, [target] {
            if (FMain* m = MainWindow()) m->ShowChild(target);
        });
        windowList_.push_back(a);
    }
}

void FAnlage::mnuFileClose_Click()
{
    // as the close box: the question about unsaved changes comes with it
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
}

// For example, with the world off, the button is checked first, ToggleWorld switches the world on,
// and SyncSwitches sets the menu tick and the button from the painter's actual state.
void FAnlage::mnuAnlWorld_Click()
{
    // the toolbar button takes the state that follows, then the switch flips
    buttons_.value("World")->setChecked(!core_.Painter().WithWorld());
    ToggleWorld();
    SyncSwitches();
}

void FAnlage::mnuAnlNames_Click()
{
    // Same order as the world: the button takes the coming state, the core toggles, SyncSwitches
    // confirms.
    buttons_.value("Names")->setChecked(!core_.WithNames());
    ToggleNames();
    SyncSwitches();
}

void FAnlage::mnuSelGleisId_Click()
{
    // the switch is the program's; the tick is this window's
    MenuEntry("mnuSelGleisId")->setChecked(core_.ToggleGleisId());
}

// The mode is the index 0 to 4 given by CreateFensterMenu; it is passed on unchanged when a main
// window exists.
void FAnlage::ArrangeWindows(std::int16_t mode)
{
    OnMain([mode](FMain& m) { m.ArrangeChildren(mode); });
}

}  // namespace tavrik
