/*
 * Keeps, for each mark kind, the painter that drew the mark on the picture, so drawing it again
 * with its inverting pen erases it; Draw restores the surface's pen even when a painter throws.
 */
#include "layoutcore/view/PlanMarks.h"

#include "model/PlanSurface.h"

#include <utility>

namespace tavrik {

void CPlanMarks::Draw(const Painter& painter, IPlanSurface& pic)
{
    const PlanPen saved = pic.Pen();
    try {
        painter(pic);
    } catch (...) {
        pic.SetPen(saved);
        throw;
    }
    pic.SetPen(saved);
}

void CPlanMarks::Show(Kind kind, IPlanSurface& pic, Painter painter)
{
    Hide(kind, pic);
    if (!painter) return;
    Draw(painter, pic);
    marks_[Index(kind)] = std::move(painter);
}

void CPlanMarks::Hide(Kind kind, IPlanSurface& pic)
{
    // The record is emptied before erasing, so a painter that throws here still leaves the mark
    // counted as gone.
    Painter drawn = std::exchange(marks_[Index(kind)], nullptr);
    if (drawn) Draw(drawn, pic);
}

void CPlanMarks::Forget() noexcept
{
    for (Painter& m : marks_) m = nullptr;
}

}  // namespace tavrik
