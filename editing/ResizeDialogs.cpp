#include "editing/ResizeDialogs.h"

#include "app/FMain.h"
#include "core/Settings.h"
#include "editing/DeleteConfirmation.h"
#include "editing/FResize.h"

namespace tavrik {

ResizeDialogs::ResizeDialogs(QWidget* owner) : owner_(owner) {}

ResizeDialogs::~ResizeDialogs() = default;

std::optional<ResizeRequest> ResizeDialogs::AskResize(FormAnlageCore& core)
{
    const FMain* main = MainWindow();
    form_ = std::make_unique<FResize>(owner_, main ? main->windowTitle().toStdString() : std::string());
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
