/*
 * Opens the move or rotate dialog for the length of one call. A scoped holder creates the dialog,
 * points the window's reference at it and deletes it again on leaving. Connections with the dialog
 * as their context forward its signals to the core. The rotate path draws the centre on the plan
 * before the dialog exists, and hides the marker only after the holder has deleted the dialog.
 */
#include "editing/SelTransformDialogs.h"

#include "editing/FSelMove.h"
#include "editing/FSelRotate.h"
#include "layoutcore/FormAnlageCore.h"

namespace tavrik {

namespace {

// The dialog, owned here (the pointer follows it should its owner take it
// down first), and the window's reference to it for as long as it is open.
template <typename D>
class OpenDialog {
public:
    OpenDialog(QWidget* owner, QPointer<D>& form) : dialog_(new D(owner)), form_(form) { form_ = dialog_; }
    ~OpenDialog()
    {
        // The window's reference is nulled before the delete. data() is null when the owner
        // already destroyed the dialog, and deleting null does nothing.
        form_ = nullptr;
        delete dialog_.data();
    }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
    D* operator->() const { return dialog_.data(); }
    D* get() const { return dialog_.data(); }
    explicit operator bool() const { return !dialog_.isNull(); }

    void Show(const ShowModal<D>& show)
    {
        if (show)
            show(*dialog_);
        else
            dialog_->exec();
    }

private:
    QPointer<D> dialog_;
    QPointer<D>& form_;
};

}  // namespace

void ShowMoveDialog(QWidget* owner, FormAnlageCore& core, QPointer<FSelMove>& form, const ShowModal<FSelMove>& show)
{
    OpenDialog<FSelMove> dialog(owner, form);
    // The dialog is the connection's context, so the forwarding ends when the dialog is deleted.
    QObject::connect(dialog.get(), &FSelMove::Move, dialog.get(),
                     [&core](double dx, double dy, double dz) { core.MoveSelectionAndRedraw(dx, dy, dz); });
    dialog->Init(core.Selection().BoundingBox(PlanOffset{}));
    dialog.Show(show);
}

void ShowRotateDialog(QWidget* owner, FormAnlageCore& core, QPointer<FSelRotate>& form,
                      const ShowModal<FSelRotate>& show)
{
    core.Painter().DrawRotCenter();
    {
        // This block ends, deleting the dialog, before the marker is hidden below.
        OpenDialog<FSelRotate> dialog(owner, form);
        FSelRotate* d = dialog.get();
        QObject::connect(d, &FSelRotate::Rotate, d, [&core](double angle) { core.RotateSelectionAndRedraw(angle); });
        QObject::connect(d, &FSelRotate::RotCenter, d,
                         [&core](double x, double y) { core.MoveRotCenter(x, y); });
        QObject::connect(d, &FSelRotate::Unload, d, [&core] { core.EndRotation(); });
        d->Init(core.Tools().RotCenterX(), core.Tools().RotCenterY());
        dialog.Show(show);
        // a dialog that was never closed (a test's showing) still unloads
        if (dialog) d->done(QDialog::Accepted);
    }
    core.Painter().HideRotMarker();
}

}  // namespace tavrik
