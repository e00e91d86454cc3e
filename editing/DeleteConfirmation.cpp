/*
 * Builds the FSelDelete dialog from the core's selection counts and the trains on selected tracks.
 * The deletion runs from the dialog's Delete signal, while the dialog is still open.
 */
#include "editing/DeleteConfirmation.h"

#include "editing/FSelDelete.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SelectionDelete.h"

namespace tavrik {

bool ShowDeleteDialog(FormAnlageCore& core, QWidget* owner, const DeleteDialogOptions& options)
{
    FSelDelete dialog(owner);
    dialog.SetConfirmOnly(options.confirmOnly);
    bool deleted = false;
    // the dialog's Delete: the deletion, then the window's redraw
    QObject::connect(&dialog, &FSelDelete::Delete, &dialog, [&] {
        deleted = DeleteSelection(core, core.EditHost());
        if (options.afterDelete) options.afterDelete();
    });
    const CSelection& s = core.Selection();
    dialog.Init(core.Filename(), {s.Count(), s.CountGleise(), s.CountImmos(), s.CountGoods()},
                ListTrainsOnTracks(core));
    if (options.show)
        options.show(dialog);
    else
        dialog.exec();
    if (dialog.Cancelled()) return false;
    // Without a Delete signal, deleted stays false, so the answer is false unless confirmOnly is
    // set.
    return options.confirmOnly || deleted;
}

}  // namespace tavrik
