#pragma once
// FAnlage: the layout window. One open layout in a child window of the main
// window, with its toolbar, the plan frame (picture and scroll bars), the
// coordinate and version line, the status line, its menus and the plan's
// popup menu. The window is a thin Qt layer over FormAnlageCore
// (layoutcore/), which it owns and whose view it is: the core holds the
// layout and decides, the window shows what the core says and hands the
// user's commands to it.
//
// One class, several groups, each in a .cpp of its own so that the features
// that fill it change different files:
//   FAnlage.cpp         construction, the frame and its controls, resize,
//                       keys, caption and status line
//   FAnlageMenus.cpp    menus, toolbar and popup menu; what is enabled,
//                       ticked and pressed
//   FAnlageBusy.cpp     busy state, the other layout windows, closing and the
//                       release of the layout
//   FAnlageOpen.cpp     opening a layout (Init)
//   FAnlageMouse.cpp    the mouse on the plan and on the marker, the popup
//   FAnlageSlots.cpp    the operations that menus, toolbar, popup, timer and
//                       scroll bars call and that the features of the plan,
//                       the mouse tools, saving, editing and the tools fill in
//   FAnlageHeightFilter.cpp  the height filter: dialog round trip, tooltip
//
// Ownership: the widget belongs to its QMdiSubWindow (Qt parent); menus,
// actions and controls belong to the widget. The main window keeps a plain
// pointer in Anlagen() until the release (Releasing -> RemoveAnlage).

#include "app/AnlageWindow.h"
#include "core/ScopedSlot.h"
#include "layoutcore/ops/Docker.h"
#include "layoutcore/FormAnlageCore.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QPoint;
class QPointF;
class QScrollBar;
class QTimer;
class QToolBar;

namespace tavrik {

class FGleisElektro;
class FSignalsDel;
class FContactsDel;
class FGleisStil;
class FParseLog;
class FKeyIdRenum;
class FSelDock;
class FSelMove;
class FSelRotate;
class PlanCanvas;

class FAnlage final : public QWidget, public IAnlageView, public IAnlageWindow {
    Q_OBJECT

public:
    // Creates and loads the window (controls, menus, toolbar, the
    // recently-used entries); the layout comes with Init.
    explicit FAnlage(QWidget* parent = nullptr);
    ~FAnlage() override;
    FAnlage(const FAnlage&) = delete;
    FAnlage& operator=(const FAnlage&) = delete;

    FormAnlageCore& Core() noexcept { return core_; }
    const FormAnlageCore& Core() const noexcept { return core_; }

    // --- what the main window asks of a layout window -----------------------------------
    // Opens the layout (FormAnlageCore::Init) with a fresh load-log dialog,
    // owned by the main window, and the event loop running while it reads.
    bool Init(const std::string& path) override;

    // Seams of the opening for tests. showFinalLog: how the load log in its
    // final state is shown (modally until the user closes it, when empty).
    // yield: what runs between the nodes of the reading, at most once per
    // yieldInterval (the event loop, when empty). Installed for the lifetime
    // of the object, for every window; the seams replaced come back afterwards.
    struct OpeningSeams {
        std::function<void(FParseLog&)> showFinalLog;
        std::function<void(FParseLog&)> yield;
        std::chrono::milliseconds yieldInterval{30};
    };
    class ScopedOpeningSeams : ScopedSlot<OpeningSeams> {
    public:
        explicit ScopedOpeningSeams(OpeningSeams seams);
    };
    QWidget* Widget() override { return this; }
    std::string Filename() const override { return core_.Filename(); }
    bool IsBusy() const override { return core_.Busy(); }
    bool QueryClose() override;
    void Close() override;
    void DrawAll() override;
    QList<QMenu*> Menus() override { return menus_; }
    MruMenuEntries& MruMenu() override { return mru_; }

    // --- members the features use ------------------------------------------------------
    void Changed(bool changed) { core_.Changed(changed); }
    CSelection& Selection() noexcept { return core_.Selection(); }
    void Notify(const std::string& text) { core_.Notify(text); }

    // A toolbar button by its key; null for an unknown key.
    QAction* ToolbarButton(const QString& key) const { return buttons_.value(key); }
    // A menu or popup entry by its name (mnuFileSave, popAnlCenter, ...); null when none.
    QAction* MenuEntry(const QString& name) const;
    QMenu* PopupMenu() const noexcept { return popAnl_; }

    // The controls, for the features that fill them.
    QToolBar* Toolbar() const noexcept { return toolbar_; }
    QComboBox* ZoomList() const noexcept { return cbZoom_; }
    QFrame* PlanFrame() const noexcept { return fraPlan_; }
    QWidget* PlanPicture() const noexcept { return picPlan_; }
    QScrollBar* HorBar() const noexcept { return scrHor_; }
    QScrollBar* VertBar() const noexcept { return scrVert_; }
    QLabel* RotCenterImage() const noexcept { return imgRotCenter_; }
    QLabel* CoordLabel() const noexcept { return lblCoord_; }
    QLabel* VersionLabel() const noexcept { return lblVersion_; }
    QLabel* StatusLabel() const noexcept { return lblStatus_; }
    QTimer* PaintTimer() const noexcept { return paintTimer_; }

    // The enabled state and ticks of every entry that depends on the layout
    // or the selection, from the core (Enabling) and its switches.
    void ApplyEnabling();

    // The delete confirmation for the selection: "Ja" deletes it with
    // everything that depends on it while the dialog is open, then the plan
    // is drawn anew and the select tool taken (editing/DeleteConfirmation.h).
    // True when the user said "Ja" and the deletion went through; with
    // `confirmOnly` "Ja" only answers True and nothing is deleted (shrinking
    // the layout deletes by itself afterwards).
    bool ShowDeleteDialog(bool confirmOnly = false);

    // The docking mode: its docker and dialog while it runs, null otherwise.
    const CDocker* DockerNow() const noexcept { return Docker.get(); }
    FSelDock* DockDialog() const;

    // --- what the core tells the window (IAnlageView) ------------------------------------
    void CaptionChanged() override;
    void StatusChanged(const std::string& line) override;
    void BusyChanged(bool busy) override;
    void RedrawRequested() override;
    void Releasing() override;
    // The opening succeeded: the version label, the plan's arrangement, the
    // select tool and the menu state.
    void LayoutOpened() override;
    // the plan view (FAnlageView.cpp): the widgets mirror the core's values
    void PlanArranged() override;
    void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) override;
    void ScrollBarsChanged() override;
    void ZoomListChanged() override;
    void SwitchesChanged() override;
    void PictureChanged() override;
    void RotMarkerChanged() override;
    void CoordChanged() override;
    void WaitCursor(bool on) override;
    // the mouse tools (FAnlageMouse.cpp)
    void ToolChanged() override;
    // the selection's emptiness: its part of the enabling (FAnlageMenus.cpp)
    void SelectionChanged() override;

    // Opens popAnl at a point of the screen (the popup point is set).
    void ShowPlanPopup(const QPoint& globalPos);

    // Another layout window is busy (loading or closing): this one cannot be
    // activated or used until it is ready. Counted, so that nested calls pair.
    void LockByOtherWindow(bool locked);
    bool LockedByOtherWindow() const noexcept { return lockedByOthers_ > 0; }

    // The caption as Qt reads it: the core's caption with every "[*]"
    // doubled, since Qt takes a single one for its modified mark.
    static QString QtTitle(const std::string& caption);

    // The size a new window opens with: its controls are placed by hand, so
    // without it the child window would open as small as its title bar.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- construction (FAnlage.cpp, FAnlageMenus.cpp) ---
    void CreateControls();
    void CreateMenus();
    // The menus of the menu bar, each with its entries, in the bar's order.
    QMenu* CreateFileMenu();
    QMenu* CreateAnlageMenu();
    QMenu* CreateAuswahlMenu();
    QMenu* CreateGruppeMenu();
    QMenu* CreateOptionenMenu();
    QMenu* CreateFensterMenu();
    QMenu* CreateHilfeMenu();
    void CreateToolbar();
    // The toolbar's groups, left to right.
    void AddFileButtons();
    void AddZoomControls();
    void AddViewSwitches();
    void AddMouseToolButtons();
    void CreatePopup();
    // A menu with its object name, its action group and its place in Menus().
    QMenu* AddMenu(const char* name, const QString& title);
    // An entry of `menu` with object name, caption and shortcut, calling `slot`.
    template <typename Slot>
    QAction* AddEntry(QMenu* menu, const char* name, const QString& caption, Slot slot,
                      const QKeySequence& shortcut = {});
    template <typename Slot>
    QAction* AddButton(const QString& key, const QString& tooltip, Slot slot, bool checkable = false);

    // --- frame (FAnlage.cpp) ---
    // Places the status line, the plan frame and the labels below it.
    void ArrangeFrame();
    int Twips(int twips) const;
    void RestartPaintTimer() override;
    // "+" and "-" typed anywhere in the window.
    bool HandleZoomKey(const QString& text);

    // --- the mouse on the plan and the marker (FAnlageMouse.cpp) ---
    // Mouse events of picPlan and imgRotCenter, converted into plan points
    // for the core's tools. True when the event was taken.
    bool HandlePlanMouse(QEvent* event);
    bool HandleMarkerMouse(QEvent* event);
    // The plan point under a point of picPlan (pixels).
    PlanMouseEvent PlanPoint(const QPointF& pos) const;
    // The move waiting to be handed on: moves are coalesced to one per pass
    // of the event loop.
    void FlushPendingMove();
    // The picture's pointer and the mouse grab of a marker drag or placement.
    void ApplyPointer();

    // --- the plan view (FAnlageView.cpp) ---
    // The plan frame's room and the scroll bars' thickness, for the core.
    PlanFrameSize PlanFrameNow() const;

    // --- menus (FAnlageMenus.cpp) ---
    void UpdateAnlageMenu();
    void UpdateAuswahlMenu();
    void UpdateFensterMenu();
    void SyncSwitches();
    void mnuAnlWorld_Click();
    void mnuAnlNames_Click();
    void mnuSelGleisId_Click();
    void mnuFileClose_Click();
    void ArrangeWindows(std::int16_t mode);

    // --- busy and closing (FAnlageBusy.cpp) ---
    // Enables or disables the menus (Help excepted), the popup and the toolbar.
    void EnableCommands(bool enabled);
    void EnableOtherWindows(bool enabled);
    QMdiSubWindow* SubWindow() const;

    // --- the menu, toolbar and view commands (FAnlageSlots.cpp; the height filter in
    // FAnlageHeightFilter.cpp) ---------------------------------------------------------------
    // saving
    void SaveAnlage();
    void SaveFileAs();
    // the layout menu
    void EditHeightFilter();
    // The tooltip of the toolbar button "HeightFilter" from the layout's filter.
    void UpdateHeightFilterTip();
    void ToggleWorld();
    void ToggleNames();
    void ToggleSignals();
    void mnuAnlGrow_Click();
    void mnuAnlCams_Click();
    void mnuAnlTimetable_Click();
    void mnuAnlDesc_Click();
    void mnuAnlKeyIdRenum_Click();
    void mnuAnlSaveBmp_Click();
    // the selection menu
    void SelectEverything(std::int16_t shift);
    void ShowMoveDialog();
    void ShowRotateDialog();
    void mnuSelDock_Click();
    void mnuSelCopy_Click();
    void mnuSelDelete_Click();
    void mnuSelLoesen_Click();
    void ShowGleisStilDialog();
    void ShowGleisElektroDialog();
    void ShowSignalsDelDialog();
    void ShowContactsDelDialog();
    // the group menu
    void mnuGrp_Click();
    void mnuGrpPaste_Click();
    void mnuGrpLoad_Click();
    void mnuGrpSaveAs_Click();
    void mnuGrpClear_Click();
    // the plan view
    void ZoomIn();
    void ZoomOut();
    void ZoomFromList();
    void ArrangePlan();
    void PaintTimer_Timer();
    void scrHor_Change(int value);
    void scrVert_Change(int value);
    void RedrawPlan();
    // the mouse tools and the popup menu
    void UseSelectTool();
    void UseMoveTool();
    void popAnl_Click();
    void popAnlCenter_Click();
    void popAnlZoomIn_Click();
    void popAnlZoomOut_Click();
    void popAnlRotSet_Click();
    void popAnlRotShow_Click();
    void popAnlRotHide_Click();

    // --- the docking mode (FAnlageSlots.cpp) ---
    void FinishDocking();
    void CancelDocking();
    // Disables (False) or gives back (True) "&Datei", "&Anlage", "Aus&wahl",
    // "&Optionen" with their entries and shortcuts, and the toolbar buttons
    // "HeightFilter", "MousePointer", "MouseMover". Given back, each entry
    // and button has its own state again.
    void EnableMenusForDock(bool enabled);
    // Whether the docking mode holds the menu disabled.
    bool DisabledForDock(const QMenu* menu) const;
    // The window closes during the mode: the dialog goes without raising its
    // events and the docker is released.
    void EndDocking();

    FormAnlageCore core_;

    // the docking mode: its docker and dialog (null outside the mode), and
    // the toolbar buttons it disables
    std::unique_ptr<CDocker> Docker;
    QPointer<FSelDock> FormSelDock;
    QActionGroup* dockButtons_ = nullptr;

    QToolBar* toolbar_ = nullptr;
    QComboBox* cbZoom_ = nullptr;
    QFrame* fraPlan_ = nullptr;
    QWidget* picPlan_ = nullptr;
    // picPlan itself, with the picture that the core draws on
    PlanCanvas* picture_ = nullptr;
    QScrollBar* scrHor_ = nullptr;
    QScrollBar* scrVert_ = nullptr;
    QLabel* imgRotCenter_ = nullptr;
    QLabel* lblCoord_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QTimer* paintTimer_ = nullptr;
    QMenu* popAnl_ = nullptr;

    // the open tool dialogs whose events this window handles; null while none is open
    QPointer<FGleisStil> FormGleisStil;
    QPointer<FGleisElektro> FormGleisElektro;
    QPointer<FSignalsDel> FormSignalsDel;
    QPointer<FContactsDel> FormContactsDel;
    QPointer<FKeyIdRenum> FormKeyIdRenum;

    // the move and rotate dialogs while one is open (null otherwise); their
    // events go to the core (ShowMoveDialog, ShowRotateDialog in
    // editing/SelTransformDialogs.h connect them)
    QPointer<FSelMove> FormSelMove;
    QPointer<FSelRotate> FormSelRotate;

    QList<QMenu*> menus_;
    // one group per menu (and the popup): the busy state disables a menu's
    // entries through it, and each entry keeps its own state for afterwards
    QHash<QMenu*, QActionGroup*> groups_;
    QHash<QString, QAction*> buttons_;
    MruMenuEntries mru_;
    QMenu* mnuWin_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    std::vector<QAction*> windowList_;

    // the layout windows this one locked while it is busy, unlocked when it is ready
    std::vector<QPointer<QWidget>> lockedOthers_;
    int lockedByOthers_ = 0;
    bool busyCursor_ = false;
    bool closeApproved_ = false;
    bool released_ = false;
    bool yielding_ = false;

    // the mouse tools
    std::optional<PlanMouseEvent> pendingMove_;
    bool moveQueued_ = false;
    bool grabbing_ = false;
};

}  // namespace tavrik
