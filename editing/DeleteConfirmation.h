#pragma once
// The layout window's "Löschen..." without the window: the confirmation for
// the core's selection, and on "Ja" the deletion through the core while the
// dialog is still open. The window calls it with its own redraw:
//
//   DeleteDialogOptions options;
//   options.afterDelete = [this] { DrawAll(); UseSelectTool(); };
//   return tavrik::ShowDeleteDialog(core_, this, options);

#include <functional>

class QWidget;

namespace tavrik {

class FormAnlageCore;
class FSelDelete;

struct DeleteDialogOptions {
    // "Ja" only answers: nothing is deleted (the caller deletes afterwards).
    bool confirmOnly = false;
    // After the deletion, also when it failed: the window redraws its plan
    // and takes the select tool.
    std::function<void()> afterDelete;
    // The modal showing; exec() when empty (tests click through it).
    std::function<void(FSelDelete&)> show;
};

// Shows the confirmation for the selection of `core` over `owner`: the counts,
// the trains on selected tracks and the question. True when the user answered
// "Ja" and the selection was deleted (with confirmOnly: when the user answered
// "Ja"); False after "NEIN !", Esc or the close box, and when the deletion was
// refused or failed.
bool ShowDeleteDialog(FormAnlageCore& core, QWidget* owner, const DeleteDialogOptions& options = {});

}  // namespace tavrik
