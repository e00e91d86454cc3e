#pragma once
// Everything shown on the plan and selectable (tracks, immovables, goods)
// implements IPaint: it draws itself, answers hit tests, moves and rotates, and
// carries four state flags and a key that is unique for the run of the program.

#include "core/Geometry.h"

#include <cstdint>
#include <string>

namespace tavrik {

class IPlanSurface;

// How far the selection is dragged on the plan (cm), while the move tool's
// preview shows it where it would go; nothing while no drag is under way.
struct PlanOffset {
    double dx = 0.0, dy = 0.0;
    bool operator==(const PlanOffset&) const = default;
};

// Which objects a selection pass considers (IPaint::Consider).
enum class ConsiderMode : std::int16_t {
    Shown = 0,          // visible in the current view
    All = 1,            // every object, hidden ones too
    ActiveAnywhere = 2  // active and in the height range, anywhere in the layout
};

// The next number of the process-wide counter of drawable objects (from 0).
std::int32_t NextPaintId() noexcept;

class IPaint {
public:
    IPaint() : id_(NextPaintId()) {}
    IPaint(const IPaint&) : id_(NextPaintId()) {}  // a copy is a new object with a key of its own
    IPaint& operator=(const IPaint&) { return *this; }
    virtual ~IPaint() = default;

    // Draws the object where it lies, in the plan's user scale, and records
    // OnPlan and InHeightRange for the later hit tests. Callers do not use
    // the result.
    bool Paint(IPlanSurface& pic) { return PaintShifted(pic, PlanOffset{}); }
    // The same while the selection is dragged by `drag`: a selected object is
    // drawn, and tested for visibility, where the drag takes it; any other
    // object where it lies.
    bool Paint(IPlanSurface& pic, PlanOffset drag) { return PaintShifted(pic, DragShift(drag)); }
    // The part of the selection's drag that moves this object: all of it
    // when the object is selected, none otherwise.
    PlanOffset DragShift(PlanOffset drag) const noexcept { return Selected() ? drag : PlanOffset{}; }
    virtual bool inRect(const CRect& rect) { return false; }
    // Whether the object knows where it lies: the file gave its frame, or the
    // program set one on purpose. An object without a known position draws
    // nothing, no rectangle hits it, and Move and Rotate leave it (and the
    // file) as it is; every operation that needs no position still reaches
    // it. Objects without a frame of their own answer True.
    virtual bool HasPosition() const { return true; }
    virtual void Move(double dx, double dy, double dz) {}
    virtual void Rotate(double degrees, double rotX, double rotY) {}
    virtual bool isDeleteable() { return false; }

    bool Selected() const noexcept { return flags_ & kSelected; }
    void SetSelected(bool v) noexcept { SetFlag(kSelected, v); }
    bool Active() const noexcept { return flags_ & kActive; }
    void SetActive(bool v) noexcept { SetFlag(kActive, v); }
    bool OnPlan() const noexcept { return flags_ & kOnPlan; }
    void SetOnPlan(bool v) noexcept { SetFlag(kOnPlan, v); }
    bool InHeightRange() const noexcept { return flags_ & kInHeightRange; }
    void SetInHeightRange(bool v) noexcept { SetFlag(kInHeightRange, v); }

    // The id in upper-case hexadecimal digits without leading zeros.
    std::string Key() const;
    std::int32_t PaintId() const noexcept { return id_; }

    // Whether the object takes part in a selection pass:
    //  0 visible in the current view (Active, OnPlan, InHeightRange)
    //  1 always (inRect still answers False without a known position)
    //  2 anywhere in the layout (Active, InHeightRange)
    // Modes 0 and 2 also need a known position.
    //  otherwise never
    bool Consider(std::int16_t mode) const noexcept;
    bool Consider(ConsiderMode mode) const noexcept { return Consider(static_cast<std::int16_t>(mode)); }

private:
    // Draws the object `offset` away from where it lies (see Paint).
    virtual bool PaintShifted(IPlanSurface& pic, PlanOffset offset) { return false; }

    static constexpr std::uint8_t kSelected = 1, kActive = 2, kOnPlan = 4, kInHeightRange = 8;
    void SetFlag(std::uint8_t f, bool v) noexcept { flags_ = v ? (flags_ | f) : (flags_ & ~f); }
    std::uint8_t flags_ = 0;
    std::int32_t id_;
};

}  // namespace tavrik
