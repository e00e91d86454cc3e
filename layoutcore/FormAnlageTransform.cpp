// Moving and rotating the selection by exact amounts: the operation and the
// handlers of the move and rotate dialogs' events. The check made before the
// selection moves at all is CTransformCheck's.
#include "layoutcore/FormAnlageCore.h"

#include "layoutcore/document/Selection.h"

namespace tavrik {

void FormAnlageCore::RotateSelection(double angle)
{
    Changed(true);
    Selection().Rotate(angle, tools_.RotCenterX(), tools_.RotCenterY());
    Selection().CutSelection();
}

void FormAnlageCore::MoveSelectionAndRedraw(double dx, double dy, double dz)
{
    if (!MayTransformSelection(SelectionTransform::Move)) return;
    MoveSelection(dx, dy, dz);
    RequestRedraw();
}

void FormAnlageCore::RotateSelectionAndRedraw(double angle)
{
    if (!MayTransformSelection(SelectionTransform::Rotate)) return;
    RotateSelection(angle);
    RequestRedraw();
    // the redraw wiped the cross: the centre is shown anew
    painter_.DrawRotCenter();
}

void FormAnlageCore::MoveRotCenter(double x, double y)
{
    // erasing, never drawing: toggling a cross that is not shown would leave
    // one behind at the old centre
    painter_.HideRotCross();
    SetRotCenter(x, y);
    painter_.DrawRotCenter();
}

void FormAnlageCore::EndRotation() { RequestRedraw(); }

}  // namespace tavrik
