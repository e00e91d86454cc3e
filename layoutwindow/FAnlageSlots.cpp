// The operations that the window's menus, toolbar, popup menu, repaint timer
// and scroll bars call, gathered in one place. Each hands its work to the
// window's core or opens the dialog that asks for it.
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"
#include "app/ShellServices.h"
#include "editing/DeleteConfirmation.h"
#include "editing/ResizeDialogs.h"
#include "layoutwindow/SaveCommands.h"
#include "editing/FSelDock.h"
#include "editing/FSelMove.h"
#include "editing/FSelRotate.h"
#include "editing/SelTransformDialogs.h"
#include "layoutcore/ops/CopyMgr.h"
#include "tools/CamerasDialog.h"
#include "tools/ContactsDelDialog.h"
#include "tools/DescriptionDialog.h"
#include "tools/GleisElektroDialog.h"
#include "tools/GleisObjekteDialog.h"
#include "tools/GleisStilDialog.h"
#include "tools/SignalsDelDialog.h"
#include "tools/KeyIdRenumDialog.h"
#include "tools/TimetableDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QTimer>

namespace tavrik {

// --- saving --------------------------------------------------------------------------------------

// "Anlage speichern" (Ctrl+S), toolbar "Save": writes the landscape bitmaps,
// then the layout file over the one it came from.
void FAnlage::SaveAnlage() { core_.SaveAnlage(); }

// "Anlage speichern unter...", toolbar "SaveAs": the same under a new name,
// with copies of the bitmaps named after it.
void FAnlage::SaveFileAs() { tavrik::SaveLayoutAs(core_); }

// --- the layout menu -------------------------------------------------------------------------------

// "Höhenfilter..." (Ctrl+H), toolbar "HeightFilter": EditHeightFilter in
// FAnlageHeightFilter.cpp.

// "Bodenbild" (Ctrl+B), toolbar "World": the colour bitmap as ground image
// on or off, then the plan is drawn anew. The window shows the core's
// switches again afterwards (SyncSwitches).
void FAnlage::ToggleWorld() { core_.Painter().ToggleWorld(); }

// "Namen zeigen" (Ctrl+N), toolbar "Names": name labels on or off, then the
// plan is drawn anew.
void FAnlage::ToggleNames() { core_.Painter().ToggleNames(); }

// "Vorsignale zeigen" (Ctrl+G), toolbar "Signals": signal markers on or off,
// then the plan is drawn anew.
void FAnlage::ToggleSignals() { core_.Painter().ToggleSignals(); }

// "Grösse ändern...": growing and shrinking the layout with its bitmaps. The
// dialog previews the strips a shrink cuts off; their objects are confirmed
// with the delete confirmation and deleted by the core with the size change.
void FAnlage::mnuAnlGrow_Click()
{
    ResizeDialogs dialogs(this);
    core_.ResizeLayout(dialogs);
    ApplyEnabling();
}

// "Kameras...": the camera dialog (order, names, heights); each change marks
// the layout changed.
void FAnlage::mnuAnlCams_Click() { tavrik::ShowCamerasDialog(this, core_); }

// "Fahrpläne...": the timetable listing, built under the shell's wait window.
void FAnlage::mnuAnlTimetable_Click() { tavrik::ShowTimetableDialog(this, core_); }

// "Beschreibung...": the layout description; an edited "OK" stores it and
// marks the layout changed (the caption follows).
void FAnlage::mnuAnlDesc_Click() { tavrik::ShowDescriptionDialog(this, core_); }

// "Signale/Weichen neu nummerieren...": key-id renumbering of the whole
// layout; the plan is not drawn anew (key ids are not drawn).
void FAnlage::mnuAnlKeyIdRenum_Click() { tavrik::ShowKeyIdRenumDialog(this, core_, FormKeyIdRenum); }

// "Plan speichern als Bitmap...": the plan export.
void FAnlage::mnuAnlSaveBmp_Click() { tavrik::ExportPlanAsBitmap(this, core_); }

// --- the selection menu ------------------------------------------------------------------------------

// "Alles auswählen" (Ctrl+A) passes 0: every active object within the height
// filter selected, the rest not; "Umkehren" (Ctrl+U) passes 2: each toggled.
void FAnlage::SelectEverything(std::int16_t shift) { core_.Tools().SelectEverything(shift); }

// "Verschieben...": the move dialog; each move is made and drawn while it is open.
void FAnlage::ShowMoveDialog() { tavrik::ShowMoveDialog(this, core_, FormSelMove); }

// "Rotieren...": the rotate dialog with the rotation centre shown on the plan;
// afterwards the plan is drawn anew and the marker hidden.
void FAnlage::ShowRotateDialog() { tavrik::ShowRotateDialog(this, core_, FormSelRotate); }

// "Andocken..." (hidden): the docking mode. The dialog opens beside the main
// window, the select tool replaces the move tool, the tool becomes "dock"
// (the buttons stay as they are), four menus and three buttons go off, and
// the docker gathers the dockable tracks. The layout does not change.
void FAnlage::mnuSelDock_Click()
{
    if (Docker || FormSelDock) return;
    QWidget* owner = MainWindow();
    if (!owner) owner = this;
    FormSelDock = new FSelDock(owner);
    connect(FormSelDock.data(), &FSelDock::Dock, this, &FAnlage::FinishDocking);
    connect(FormSelDock.data(), &FSelDock::Cancel, this, &FAnlage::CancelDocking);
    FormSelDock->show();
    if (core_.Tools().Tool() == MouseTool::Move) UseSelectTool();
    core_.Tools().SetTool(MouseTool::Dock);
    EnableMenusForDock(false);
    Docker = std::make_unique<CDocker>();
    Docker->Init(core_, FormSelDock.data());
    PrepareDocking(*Docker);
}

// "Andocken" and "Abbrechen" (also Esc and the dialog's close box) both end
// the mode; the tool stays "dock" until the user picks another.
void FAnlage::FinishDocking()
{
    EnableMenusForDock(true);
    Docker.reset();
    FormSelDock = nullptr;
}

void FAnlage::CancelDocking() { FinishDocking(); }

namespace {

// "&Datei", "&Anlage", "Aus&wahl" and "&Optionen": off during the docking mode.
bool IsDockMenu(const QMenu* menu)
{
    if (!menu) return false;
    const QString name = menu->objectName();
    return name == QLatin1String("mnuFile") || name == QLatin1String("mnuAnl") || name == QLatin1String("mnuSel") ||
           name == QLatin1String("mnuOpt");
}

}  // namespace

bool FAnlage::DisabledForDock(const QMenu* menu) const { return Docker && IsDockMenu(menu); }

void FAnlage::EnableMenusForDock(bool enabled)
{
    // Through each menu's group, so that its shortcuts are off too (a
    // disabled menu still fires them) and each entry keeps its own state
    // for afterwards. While busy or locked the menus stay off.
    const bool allowed = !core_.Busy() && lockedByOthers_ == 0 && !released_;
    for (QMenu* menu : menus_) {
        if (!IsDockMenu(menu)) continue;
        const bool on = enabled && allowed;
        if (QActionGroup* group = groups_.value(menu)) group->setEnabled(on);
        menu->menuAction()->setEnabled(on);
    }
    if (!dockButtons_) {
        dockButtons_ = new QActionGroup(this);
        dockButtons_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        for (const char* key : {"HeightFilter", "MousePointer", "MouseMover"})
            if (QAction* a = buttons_.value(QLatin1String(key))) dockButtons_->addAction(a);
    }
    dockButtons_->setEnabled(enabled);
}

void FAnlage::EndDocking()
{
    if (FormSelDock) {
        FSelDock* dialog = FormSelDock.data();
        FormSelDock = nullptr;
        dialog->disconnect(this);
        dialog->hide();
        dialog->deleteLater();
    }
    Docker.reset();
}

FSelDock* FAnlage::DockDialog() const { return FormSelDock.data(); }

// "Kopieren -> Gruppe" (hidden): the selection-group copy. The group holds
// copies only; the layout does not change.
void FAnlage::mnuSelCopy_Click()
{
    CopyMgr().SetClock([] {
        const QLocale locale = QLocale::system();
        return locale.toString(QDateTime::currentDateTime(), locale.dateTimeFormat(QLocale::ShortFormat)).toStdString();
    });
    CopyMgr().Copy(core_, core_.AnlageDoc());
    mnuGrp_Click();
}

// "Löschen...": the delete confirmation, then the deletion; the answer is
// not needed here.
void FAnlage::mnuSelDelete_Click() { ShowDeleteDialog(); }

bool FAnlage::ShowDeleteDialog(bool confirmOnly)
{
    DeleteDialogOptions options;
    options.confirmOnly = confirmOnly;
    options.afterDelete = [this] {
        DrawAll();
        UseSelectTool();
    };
    return tavrik::ShowDeleteDialog(core_, this, options);
}

// "Gleisobjekte lösen...": track-side objects into immovables; the plan is
// drawn anew, the released objects in the colour of the immovables.
void FAnlage::mnuSelLoesen_Click()
{
    GleisObjekteOptions options;
    options.afterRelease = [this] { DrawAll(); };
    tavrik::ShowGleisObjekteDialog(this, core_, options);
}

// "Gleisstil ändern...": the track-style replacement over the selected tracks.
void FAnlage::ShowGleisStilDialog() { tavrik::ShowGleisStilDialog(this, core_, FormGleisStil); }

// "Elektrifizierung...": electrification of the selected tracks.
void FAnlage::ShowGleisElektroDialog() { tavrik::ShowGleisElektroDialog(this, core_, FormGleisElektro); }

// "Signale löschen...": deletes signals by name from the selected tracks,
// with the contacts that switch them and their timetable entries.
void FAnlage::ShowSignalsDelDialog() { tavrik::ShowSignalsDelDialog(this, core_, FormSignalsDel); }

// "Kontakte löschen...": deletes contacts by group from the selected tracks.
void FAnlage::ShowContactsDelDialog() { tavrik::ShowContactsDelDialog(this, core_, FormContactsDel); }

// --- the group menu (hidden) ------------------------------------------------------------------------

// The group menu opens: paste, save and clear only while a group is held
// (one group for the whole program: it may come from another window).
void FAnlage::mnuGrp_Click()
{
    const bool held = CopyMgr().HasCopy();
    for (const char* name : {"mnuGrpPaste", "mnuGrpSaveAs", "mnuGrpClear"})
        if (QAction* a = MenuEntry(QLatin1String(name))) a->setEnabled(held);
}

// "Einfügen": pastes the held group (nothing yet).
void FAnlage::mnuGrpPaste_Click() { CopyMgr().Paste(core_); }

// "Laden...": loads a group file (nothing yet).
void FAnlage::mnuGrpLoad_Click() { CopyMgr().Load(); }

// "Speichern unter...": the held group into a ".zlx" file, starting in the
// system's temporary folder; a cancelled dialog writes nothing.
void FAnlage::mnuGrpSaveAs_Click()
{
    CopyMgr().SaveAs([] { return AskSaveFileName(QDir::tempPath().toStdString(), ".zlx"); },
                     [](bool busy) {
                         if (busy)
                             QApplication::setOverrideCursor(Qt::WaitCursor);
                         else
                             QApplication::restoreOverrideCursor();
                     });
}

// "Löschen": drops the held group.
void FAnlage::mnuGrpClear_Click()
{
    CopyMgr().Clear();
    mnuGrp_Click();
}

// --- the plan view -------------------------------------------------------------------------------------

// Toolbar "ZoomIn": the next entry of the zoom list, when there is one.
void FAnlage::ZoomIn() { core_.Viewport().ZoomIn(); }

// Toolbar "ZoomOut": the previous entry of the zoom list, when there is one.
void FAnlage::ZoomOut() { core_.Viewport().ZoomOut(); }

// A click in cbZoom: the chosen factor becomes the zoom.
void FAnlage::ZoomFromList() { core_.Viewport().SelectZoomEntry(cbZoom_->currentIndex()); }

// Places picPlan and the scroll bars inside fraPlan (on every resize once
// the view is set up, before the repaint timer restarts).
void FAnlage::ArrangePlan()
{
    core_.Viewport().SetFrame(PlanFrameNow());
    core_.Viewport().Arrange();
}

// PaintTimer fired (100 ms after the last resize): the plan is drawn anew.
void FAnlage::PaintTimer_Timer()
{
    paintTimer_->stop();
    core_.Viewport().Repaint();
}

// scrHor / scrVert were moved (thumb released, arrow or track clicked): the
// view follows, unless the window moved the bar itself.
void FAnlage::scrHor_Change(int value) { core_.Viewport().ScrollBarChanged(PlanScrollBar::Horizontal, value); }
void FAnlage::scrVert_Change(int value) { core_.Viewport().ScrollBarChanged(PlanScrollBar::Vertical, value); }

// The core asks for the plan to be drawn anew (not while busy): scale,
// scroll bars, then the whole plan on picPlan.
void FAnlage::RedrawPlan() { core_.Viewport().Repaint(); }

// --- the mouse tools and the popup menu ------------------------------------------------------------------

// Toolbar "MousePointer": the select tool (the window shows the core's
// Tool in the two buttons afterwards).
void FAnlage::UseSelectTool() { core_.Tools().UseSelectTool(); }

// Toolbar "MouseMover": the move tool.
void FAnlage::UseMoveTool() { core_.Tools().UseMoveTool(); }

// popAnl opens: "Zentrieren" only above zoom 1, "Verstecke Rotationszentrum"
// only while the marker is shown.
void FAnlage::popAnl_Click()
{
    const PopupEnabling e = core_.Tools().PopupEntries();
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = MenuEntry(QLatin1String(name))) a->setEnabled(on);
    };
    enable("popAnlCenter", e.center);
    enable("popAnlZoomIn", e.zoomIn);
    enable("popAnlZoomOut", e.zoomOut);
    enable("popAnlRotHide", e.rotHide);
}

// "Zentrieren": the view centred on the popup point.
void FAnlage::popAnlCenter_Click() { core_.Tools().PopupCenter(); }

// "Zoom In" (also the "+" key): the next zoom, centred on the popup point.
void FAnlage::popAnlZoomIn_Click() { core_.Tools().PopupZoomIn(); }

// "Zoom Out" (also the "-" key): the previous zoom, centred on the popup point.
void FAnlage::popAnlZoomOut_Click() { core_.Tools().PopupZoomOut(); }

// "Setze Rotationszentrum": the marker goes to the popup point and hides;
// the next left click on the plan sets the centre, Esc or a click elsewhere
// keeps the old one.
void FAnlage::popAnlRotSet_Click() { core_.Tools().PopupRotSet(); }

// "Zeige Rotationszentrum": the marker shown; the view centred on it when it
// lies outside.
void FAnlage::popAnlRotShow_Click() { core_.Tools().PopupRotShow(); }

// "Verstecke Rotationszentrum": the marker hidden.
void FAnlage::popAnlRotHide_Click() { core_.Tools().PopupRotHide(); }

}  // namespace tavrik
