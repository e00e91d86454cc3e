#pragma once
// The dialogs of the size change for a layout window: the grow dialog FGrow
// with the preview on the window's plan, and the delete confirmation in its
// asking-only form for the objects in the strips that a shrink cuts off. The
// window hands them to its core:
//
//   GrowDialogs dialogs(this);
//   core_.GrowLayout(dialogs);
//
// The grow dialog stays loaded after OK, its strips on the plan, while the
// core asks the confirmation; CloseGrow (or the end of this object) unloads
// it, which erases the strips.

#include "layoutcore/FormAnlageCore.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tavrik {

class FGrow;
class FSelDelete;

class GrowDialogs final : public IGrowDialogs {
public:
    explicit GrowDialogs(QWidget* owner);
    ~GrowDialogs() override;
    GrowDialogs(const GrowDialogs&) = delete;
    GrowDialogs& operator=(const GrowDialogs&) = delete;

    // The modal showings; exec() when empty (tests click through them).
    std::function<void(FGrow&)> showGrow;
    std::function<void(FSelDelete&)> showDelete;

    std::optional<GrowRequest> AskGrow(FormAnlageCore& core) override;
    bool ConfirmShrink(FormAnlageCore& core) override;
    void CloseGrow(FormAnlageCore& core) override;

private:
    QWidget* owner_;
    std::unique_ptr<FGrow> grow_;
};

}  // namespace tavrik
