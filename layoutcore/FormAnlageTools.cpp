// What the plan tools ask of the window (IPlanToolsHost) and moving the
// selection; the tools themselves live in tools/.
#include "layoutcore/FormAnlageCore.h"

namespace tavrik {

void FormAnlageCore::ToolChanged()
{
    if (view_) view_->ToolChanged();
}

void FormAnlageCore::ShowWaitCursor(bool on)
{
    if (view_) view_->WaitCursor(on);
}

void FormAnlageCore::MoveSelection(double dx, double dy, double dz)
{
    Changed(true);
    Selection().Move(dx, dy, dz);
    Selection().CutSelection();
}

}  // namespace tavrik
