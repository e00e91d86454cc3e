#pragma once
// The layout window's "Verschieben..." and "Rotieren..." without the window:
// each opens its dialog modally over `owner` and carries its events out
// through the window's core while it is open. `form` is the window's
// reference to the open dialog (FormSelMove, FormSelRotate): set before the
// dialog is loaded, so that the events raised by Init already arrive, and
// null again once it has closed.
//
//   void FAnlage::ShowMoveDialog() { tavrik::ShowMoveDialog(this, core_, FormSelMove); }

#include <QPointer>

#include <functional>

class QWidget;

namespace tavrik {

class FormAnlageCore;
class FSelMove;
class FSelRotate;

// The modal showing; exec() when empty (tests click through the dialog).
template <typename D>
using ShowModal = std::function<void(D&)>;

// The move dialog with the selection's extent; each move goes to
// MoveSelectionAndRedraw of the core (the selection moved, the plan drawn anew).
void ShowMoveDialog(QWidget* owner, FormAnlageCore& core, QPointer<FSelMove>& form,
                    const ShowModal<FSelMove>& show = {});

// The rotation centre shown on the plan, then the rotate dialog with it;
// rotations and changes of the centre go to the core while it is open
// (RotateSelectionAndRedraw, MoveRotCenter; its unloading to EndRotation). When it has closed, the plan is drawn anew
// and the centre's marker hidden.
void ShowRotateDialog(QWidget* owner, FormAnlageCore& core, QPointer<FSelRotate>& form,
                      const ShowModal<FSelRotate>& show = {});

}  // namespace tavrik
