#pragma once
// picPlan: the plan's picture on the screen. It owns the Qt surface that the
// window's core draws the plan on (the core holds it through
// FormAnlageCore::SetPlanSurface) and, when Qt asks it to paint, only copies
// that picture: the plan is never drawn from a paint event, so uncovering or
// moving a window costs a copy, not a drawing of a 100 MB layout.

#include "platform/QtPlanSurface.h"

#include <QWidget>

namespace tavrik {

class PlanCanvas final : public QWidget {
public:
    explicit PlanCanvas(QWidget* parent = nullptr);

    QtPlanSurface& Surface() noexcept { return surface_; }
    const QtPlanSurface& Surface() const noexcept { return surface_; }

    // Moves the widget to `geometry` (in its parent) and gives the picture
    // that size; a picture of a new size starts blank until it is drawn.
    void Place(const QRect& geometry);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QtPlanSurface surface_{1, 1};
};

}  // namespace tavrik
