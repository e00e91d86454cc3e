#pragma once
// The dialogs of the resize for a layout window: the resize dialog FResize
// with the preview on the window's plan, and the delete confirmation in its
// asking-only form for the objects in the strips that a shrink cuts off. The
// window hands them to its core:
//
//   ResizeDialogs dialogs(this);
//   core_.ResizeLayout(dialogs);
//
// The resize dialog stays loaded after OK, its strips on the plan, while the
// core asks the confirmation; CloseResizeDialog (or the end of this object)
// unloads it, which erases the strips.

#include "layoutcore/FormAnlageCore.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tavrik {

class FResize;
class FSelDelete;

class ResizeDialogs final : public IResizeDialogs {
public:
    explicit ResizeDialogs(QWidget* owner);
    ~ResizeDialogs() override;
    ResizeDialogs(const ResizeDialogs&) = delete;
    ResizeDialogs& operator=(const ResizeDialogs&) = delete;

    // The modal showings; exec() when empty (tests click through them).
    std::function<void(FResize&)> showResize;
    std::function<void(FSelDelete&)> showDelete;

    std::optional<ResizeRequest> AskResize(FormAnlageCore& core) override;
    bool ConfirmShrink(FormAnlageCore& core) override;
    void CloseResizeDialog(FormAnlageCore& core) override;

private:
    QWidget* owner_;
    std::unique_ptr<FResize> form_;
};

}  // namespace tavrik
