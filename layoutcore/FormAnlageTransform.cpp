// Moving and rotating the selection by exact amounts: the operations and the
// handlers of the move and rotate dialogs' events.
#include "layoutcore/FormAnlageCore.h"

namespace tavrik {

void FormAnlageCore::RotateSelection(double angle)
{
    Changed(true);
    selection_.Rotate(angle, RotCenterX, RotCenterY);
    selection_.CutSelection();
}

void FormAnlageCore::FormSelMove_Move(double dx, double dy, double dz)
{
    MoveSelection(dx, dy, dz);
    RequestRedraw();
}

void FormAnlageCore::FormSelRotate_Rotate(double angle)
{
    RotateSelection(angle);
    RequestRedraw();
    // the redraw wiped the cross: the centre is shown anew
    DrawRotCenter();
}

void FormAnlageCore::FormSelRotate_RotCenter(double x, double y)
{
    // erasing, never drawing: toggling a cross that is not shown would leave
    // one behind at the old centre
    HideRotCross();
    SetRotCenter(x, y);
    DrawRotCenter();
}

void FormAnlageCore::FormSelRotate_Unload() { RequestRedraw(); }

}  // namespace tavrik
