#pragma once
// The dialogs of the size change for a layout window: the grow dialog FGrow
// with the preview on the window's plan, and the delete confirmation in its
// asking-only form for the objects in the strips that a shrink cuts off. The
// window hands them to its core:
//
//   GrowDialogs dialogs(this);
//   core_.GrowLayout(dialogs);

#include "layoutcore/FormAnlageCore.h"

#include <functional>
#include <string>

class QWidget;

namespace tavrik {

class FGrow;
class FSelDelete;

class GrowDialogs final : public IGrowDialogs {
public:
    explicit GrowDialogs(QWidget* owner) : owner_(owner) {}

    // The modal showings; exec() when empty (tests click through them).
    std::function<void(FGrow&)> showGrow;
    std::function<void(FSelDelete&)> showDelete;

    std::optional<GrowRequest> AskGrow(FormAnlageCore& core) override;
    bool ConfirmShrink(FormAnlageCore& core) override;

private:
    QWidget* owner_;
};

}  // namespace tavrik
