#pragma once
// IEditHost: what the editing operations need of the window that shows the
// layout they change. The operations work on the document (tree, registers,
// selection); the changed mark and the plan are the window's, so they reach
// them only through this interface. The window core implements it.

namespace tavrik {

class IEditHost {
public:
    virtual ~IEditHost() = default;
    // The layout has changed: the window sets its changed mark.
    virtual void MarkLayoutChanged() = 0;
    // The plan must be drawn anew (the window may put the request off while busy).
    virtual void RequestPlanRedraw() = 0;
    // Whether the plan shows signal markers.
    virtual bool SignalMarkersShown() const = 0;
};

}  // namespace tavrik
