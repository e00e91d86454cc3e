#pragma once
// What immovables ("Immobile") and goods ("Good") have in common: a model
// file ("gsbname", interned in FilePack) and a position frame ("Dreibein"),
// and on the plan a mark at the frame position that can be selected, moved,
// rotated and deleted.
//
// The frame is taken over from the file but the element is kept with what it
// carries (CAbsorbedFrame) and written back in its place; an object read
// without a frame is written without one. Such an object has no known
// position: it is kept, but never drawn, hit, moved or turned (a frame made
// up for it would put it at the origin).
//
// Drawing: the layout window has set the user scale (cm, y north), the pen of
// the object's category and the object Active. The object is drawn when its
// height passes the document's height filter and its (dragged) position lies
// within the visible area widened by the object's margin, edges included;
// positions and bounds are compared in single precision, as they go to the
// surface. The name label stands at the stored position: it does not follow a
// drag.

#include "core/Geometry.h"
#include "model/Node.h"
#include "model/Paint.h"
#include "track/Frames.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

// The label of a model path: the file name after the last backslash (the
// whole text when it has none) without its extension; "" for an empty path.
std::string ModelLabel(std::string_view path);

class CPlacedObject : public Node, public IPaint {
public:
    // The frame; four zero vectors when the file had none.
    const C3Bein& DreiBein() const noexcept { return frame_.DreiBein(); }
    // The frame for changing: from now on it is written, also when the file
    // had none.
    C3Bein& ChangeableDreiBein() noexcept { return frame_.ChangeableDreiBein(); }
    // Whether the frame will be written.
    bool HasDreiBein() const noexcept { return frame_.Present(); }
    // Whether the object's position is known (see IPaint::HasPosition).
    bool HasPosition() const noexcept override { return frame_.HasPosition(); }
    // Moves the position by (dx, dy, 0) when the layout grows or shrinks;
    // an object without a known position stays as it is.
    void MovePos(double dx, double dy) override { frame_.MovePos(dx, dy); }
    bool PositionUnknown() const noexcept override { return !HasPosition(); }

    // FilePack position of the model path; 0 without one.
    std::int32_t GsbNameId() const noexcept { return gsbNameId_; }
    std::string GsbName() const;

    // --- IPaint ------------------------------------------------------------------
    // The stored position (without the drag offset), edges included; never
    // without a known position.
    bool inRect(const CRect& rect) override;
    // Nothing changes without a known position.
    void Move(double dx, double dy, double dz) override { frame_.Move(dx, dy, dz); }
    void Rotate(double degrees, double rotX, double rotY) override { frame_.Rotate(degrees, rotX, rotY); }
    bool isDeleteable() override { return Selected(); }

    // --- node ----------------------------------------------------------------------
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool AddChild(NodePtr& child) override;
    XmlValue XmlAttr(std::string_view key) override;
    // The frame and the other children, in the order of the file.
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

protected:
    explicit CPlacedObject(float margin) : margin_(margin) {}
    // The mark at the (dragged) position, in the surface's current pen.
    virtual void DrawMark(IPlanSurface& pic, float x, float y) = 0;
    // The frame with its place, for WriteInFileOrder.
    KeptWrite FrameWriter() const noexcept { return frame_.Writer(); }
    // Model path and frame of another object.
    void CopyPlaced(const CPlacedObject& source);

private:
    // Draws the mark (IPaint::Paint), shifted, and the name, where the object
    // lies. Always True; records OnPlan and InHeightRange (both False, and
    // nothing drawn, without a known position).
    bool PaintShifted(IPlanSurface& pic, PlanOffset offset) override;
    void PrintName(IPlanSurface& pic) const;

    float margin_;
    std::int32_t gsbNameId_ = 0;
    CAbsorbedFrame frame_;

protected:
    KeptOrder kept_;
};

}  // namespace tavrik
