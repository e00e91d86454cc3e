#include "editing/GrowDialogs.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "editing/DeleteConfirmation.h"
#include "editing/FGrow.h"

namespace tavrik {

GrowDialogs::GrowDialogs(QWidget* owner) : owner_(owner) {}

GrowDialogs::~GrowDialogs() = default;

std::optional<GrowRequest> GrowDialogs::AskGrow(FormAnlageCore& core)
{
    // the program's name, not the main window's caption: while a layout window
    // is maximised, Qt shows its caption in the main window's as well
    grow_ = std::make_unique<FGrow>(owner_, std::string(kProgramTitle));
    FGrow& dialog = *grow_;
    dialog.Init(core.Filename(), core.Dichte(), core.extX(), core.extY(), core.Selection().Count() > 0,
                [&core](EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly) {
                    core.ShowShrinkingArea(shown, changes, clearOnly);
                },
                Startup().glHoeheMin, Startup().glHoeheMax);
    if (showGrow)
        showGrow(dialog);
    else
        dialog.exec();
    return dialog.Request();
}

void GrowDialogs::CloseGrow(FormAnlageCore& /*core*/) { grow_.reset(); }

bool GrowDialogs::ConfirmShrink(FormAnlageCore& core)
{
    DeleteDialogOptions options;
    options.confirmOnly = true;
    options.show = showDelete;
    return ShowDeleteDialog(core, owner_, options);
}

}  // namespace tavrik
