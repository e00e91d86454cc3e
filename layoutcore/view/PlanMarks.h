#pragma once
// The record of the temporary marks on the plan picture: the rotation cross,
// the rubber band, the drag preview and the shrink preview. Marks
// are drawn with an inverting pen, so drawing a mark a second time removes
// it — but only when it is still on the picture exactly as it was drawn. A
// full redraw wipes every mark, and a mark whose place has changed since it
// was drawn must be erased where it was. So the window keeps, for each kind,
// how the mark on the picture was drawn; erasing draws exactly that again,
// and a redraw empties the record. A redraw between drawing and erasing
// (the resize timer, a change of the view options) then leaves no ghost.

#include <array>
#include <cstddef>
#include <functional>

namespace tavrik {

class IPlanSurface;

class CPlanMarks {
public:
    enum class Kind : std::size_t { RotCross, RubberBand, DragPreview, ShrinkPreview, Count_ };

    // Draws one mark: sets the pen it needs (an inverting mode) and draws.
    // The record puts the whole pen back afterwards.
    using Painter = std::function<void(IPlanSurface&)>;

    // Whether a mark of this kind is on the picture.
    bool IsOn(Kind kind) const noexcept { return static_cast<bool>(marks_[Index(kind)]); }
    // Erases the mark of this kind that is on the picture (if any), then
    // draws the new one and records it.
    void Show(Kind kind, IPlanSurface& pic, Painter painter);
    // Erases the recorded mark by drawing it again as it was drawn; nothing
    // when no mark of this kind is on the picture.
    void Hide(Kind kind, IPlanSurface& pic);
    // The picture was drawn anew or replaced: no mark is on it any more.
    void Forget() noexcept;

private:
    static constexpr std::size_t Index(Kind kind) noexcept { return static_cast<std::size_t>(kind); }
    static void Draw(const Painter& painter, IPlanSurface& pic);

    std::array<Painter, static_cast<std::size_t>(Kind::Count_)> marks_;
};

}  // namespace tavrik
