#pragma once
// What the layout window's saving commands do around the core: the file
// dialogs, the check that no window holds the chosen file, the recently-used
// list, and the plan export with its dialog. The work itself is the core's
// (FormAnlageCore::SaveAnlage / SaveAnlageAs, CPlanExport).

#include "layoutcore/view/PlanExport.h"

#include <functional>

class QWidget;

namespace tavrik {

class FormAnlageCore;

// "Anlage speichern unter...": asks for the new file (starting in the
// layout's folder), refuses a file that a layout window holds (this one
// included), lets pending paints run once without user input, saves, and
// on success puts the path at the top of the recently-used list and renews
// every window's entries. True when the layout was saved.
bool SaveLayoutAs(FormAnlageCore& core);

// "Plan speichern als Bitmap...": the size dialog, then the file name, then
// the picture is written. A file of an open layout (the layout file or one
// of its landscape bitmaps, of any window) is refused with a message; a
// failed write shows the error report.
void ExportPlanAsBitmap(QWidget* owner, FormAnlageCore& core);
// The same with `run` in place of the dialog's modal loop (tests press its
// buttons there).
class FPlanSave;
void ExportPlanAsBitmap(QWidget* owner, FormAnlageCore& core, const std::function<void(FPlanSave&)>& run);

// The band surfaces of the export: Qt pictures.
PlanBand MakeQtPlanBand(std::int32_t width, std::int32_t rows);

}  // namespace tavrik
