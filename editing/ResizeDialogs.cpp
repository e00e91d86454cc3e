#include "editing/ResizeDialogs.h"

#include "core/Messages.h"
#include "core/Settings.h"
#include "editing/DeleteConfirmation.h"
#include "editing/FResize.h"

namespace tavrik {

ResizeDialogs::ResizeDialogs(QWidget* owner) : owner_(owner) {}

ResizeDialogs::~ResizeDialogs() = default;

std::optional<ResizeRequest> ResizeDialogs::AskResize(FormAnlageCore& core)
{
    // the program's name, not the main window's caption: while a layout window
    // is maximised, Qt shows its caption in the main window's as well
    form_ = std::make_unique<FResize>(owner_, std::string(kProgramTitle));
    FResize& dialog = *form_;
    dialog.Init(core.Filename(), core.Dichte(), core.extX(), core.extY(), core.Selection().Count() > 0,
                [&core](EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly) {
                    core.ShowShrinkingArea(shown, changes, clearOnly);
                },
                Startup().glHoeheMin, Startup().glHoeheMax);
    if (showResize)
        showResize(dialog);
    else
        dialog.exec();
    return dialog.Request();
}

void ResizeDialogs::CloseResizeDialog(FormAnlageCore& /*core*/) { form_.reset(); }

bool ResizeDialogs::ConfirmShrink(FormAnlageCore& core)
{
    DeleteDialogOptions options;
    options.confirmOnly = true;
    options.show = showDelete;
    return ShowDeleteDialog(core, owner_, options);
}

}  // namespace tavrik
