// The busy state of a window that builds or tears down its layout, the lock
// on the other layout windows meanwhile, and closing with the question about
// unsaved changes and the release.
//
// While a layout is read or released the event loop runs (the status line is
// painted, the load log can be cancelled). So that no other work starts on a
// tree in the making or in the breaking, the busy window disables its menus
// (Help excepted), its popup and its toolbar, and locks every other layout
// window: it cannot be activated, and neither its menus nor its shortcuts
// work. Closing is refused meanwhile.
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace tavrik {

void FAnlage::BusyChanged(bool busy)
{
    if (busy) {
        // no redraw while busy; the core asks again when the window is ready
        paintTimer_->stop();
        if (!busyCursor_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            busyCursor_ = true;
        }
    }
    EnableOtherWindows(!busy);
    EnableCommands(!busy && lockedByOthers_ == 0 && !released_);
    if (!busy) {
        if (!released_) ApplyEnabling();
        if (busyCursor_) {
            QApplication::restoreOverrideCursor();
            busyCursor_ = false;
        }
    }
}

void FAnlage::EnableCommands(bool enabled)
{
    // Each menu's entries go through its group: a disabled group disables
    // them (their shortcuts too), and enabled again it gives every entry back
    // its own state ("Bodenbild" stays off without a usable colour bitmap).
    // The docking mode keeps its menus off whatever the busy state does.
    for (auto it = groups_.cbegin(); it != groups_.cend(); ++it) {
        if (it.key() == mnuHelp_) continue;
        const bool on = enabled && !DisabledForDock(it.key());
        it.value()->setEnabled(on);
        if (it.key() != popAnl_) it.key()->menuAction()->setEnabled(on);
    }
    toolbar_->setEnabled(enabled);
}

void FAnlage::EnableOtherWindows(bool enabled)
{
    if (!enabled) {
        FMain* main = MainWindow();
        if (!main) return;
        for (IAnlageWindow* window : main->Anlagen()) {
            QWidget* widget = window->Widget();
            if (!widget || widget == this) continue;
            if (std::any_of(lockedOthers_.begin(), lockedOthers_.end(),
                            [widget](const QPointer<QWidget>& w) { return w == widget; }))
                continue;
            lockedOthers_.emplace_back(widget);
            if (auto* layout = qobject_cast<FAnlage*>(widget))
                layout->LockByOtherWindow(true);
            else if (QWidget* sub = widget->parentWidget(); qobject_cast<QMdiSubWindow*>(sub))
                sub->setEnabled(false);
            else
                widget->setEnabled(false);
        }
        return;
    }
    // exactly those that were locked, whatever opened or closed meanwhile
    const std::vector<QPointer<QWidget>> locked = std::move(lockedOthers_);
    lockedOthers_.clear();
    for (const QPointer<QWidget>& widget : locked) {
        if (!widget) continue;
        if (auto* layout = qobject_cast<FAnlage*>(widget.data()))
            layout->LockByOtherWindow(false);
        else if (QWidget* sub = widget->parentWidget(); qobject_cast<QMdiSubWindow*>(sub))
            sub->setEnabled(true);
        else
            widget->setEnabled(true);
    }
}

void FAnlage::LockByOtherWindow(bool locked)
{
    lockedByOthers_ = std::max(0, lockedByOthers_ + (locked ? 1 : -1));
    const bool free = lockedByOthers_ == 0;
    // a disabled child window takes no click, so it cannot be activated
    if (QMdiSubWindow* sub = SubWindow())
        sub->setEnabled(free);
    else
        setEnabled(free);
    EnableCommands(free && !core_.Busy() && !released_);
}

bool FAnlage::QueryClose() { return core_.QueryClose() == CloseAnswer::Close; }

void FAnlage::Close()
{
    // the question has been answered (or there is none): close without asking
    closeApproved_ = true;
    if (QMdiSubWindow* sub = SubWindow())
        sub->close();
    else
        close();
    closeApproved_ = false;
}

void FAnlage::closeEvent(QCloseEvent* event)
{
    if (released_) {
        event->accept();
        return;
    }
    // Busy: the reading or the release runs the event loop on the tree, so
    // it must stay; refused without a question. A window whose opening
    // failed closes without the question.
    CloseAnswer answer = CloseAnswer::Close;
    if (core_.Busy())
        answer = CloseAnswer::Refuse;
    else if (!closeApproved_)
        answer = core_.QueryClose();
    if (answer != CloseAnswer::Close) {
        event->ignore();
        return;
    }
    // A dialog of this window that is still open (the program ends while it
    // shows) closes first, while the layout it works on still exists.
    for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (dialog->isVisible()) dialog->reject();
    // the docking dialog belongs to the main window: it must not reach a
    // window that is gone
    EndDocking();
    core_.Unload();
    event->accept();
}

void FAnlage::Releasing()
{
    // the main window forgets this window before its tree is torn down
    released_ = true;
    if (FMain* main = MainWindow()) main->RemoveAnlage(this);
}

}  // namespace tavrik
