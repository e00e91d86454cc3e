#pragma once
// Frames in the layout file: a "Dreibein" element with four "Vektor" children
// named by their text ("Pos", "Dir", "Nor", "Bin"), each with "x", "y", "z".
//
// Track systems, tracks, collectors, immovables, goods and cameras take their
// "Dreibein" over into a frame of their own (CAbsorbedFrame). The element is
// kept with whatever else it carries and written back in its place; an element
// that had no frame in the file is written without one, unless the program
// changed its frame.
//
// The position of an object is known when its frame element gave a "Pos"
// vector and every vector it gave holds finite numbers, or when the program
// set the frame on purpose. A vector with a number that is not finite ("nan",
// "inf", ...) is written back exactly as read. Newer files describe
// some objects with elements this program does not read; such an object has
// no position here. Moving or turning it through Move/Rotate changes nothing
// and gives it no frame: a frame written into it would be a second, made-up
// description of where it lies.

#include "core/Geometry.h"
#include "model/KeptOrder.h"
#include "model/Node.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace tavrik {

// "Vektor": its coordinates. Read attributes stay as they were read (a vector
// that no frame takes over goes back unchanged, and so does one with a number
// that is not finite); anything but x, y, z is a load error.
class CNodeVektor final : public Node {
public:
    bool ParseAttributes(const XmlIn& element) override;
    // Whether every coordinate read is a finite number.
    bool Finite() const noexcept { return finite_; }
    // A copy with the attributes as read and the values; no parent, no document.
    std::shared_ptr<CNodeVektor> Copy() const;
    CVector v;

private:
    bool finite_ = true;
};

// "Dreibein": the frame. Vektor children are copied into the frame and
// dropped; any other child and every attribute stay. The vectors that the file
// had are written back; all four once the program has changed the frame. A
// vector with a number that is not finite is kept and written as read until
// the program changes the frame; the frame then has no known position.
class CNodeDreibein final : public Node {
public:
    C3Bein& DreiBein() noexcept { return frame_; }
    const C3Bein& DreiBein() const noexcept { return frame_; }
    // Moves the frame horizontally (growing or shrinking the layout); a frame
    // without a position stays as it is.
    void MovePos(double dx, double dy) override
    {
        if (!HasPosition()) return;
        frame_.Move(dx, dy, 0);
    }
    // Whether the element gave the position ("Pos") with finite numbers in
    // every vector, or the program set the frame.
    bool HasPosition() const noexcept { return ((written_ & kPos) != 0 && asReadCount_ == 0) || changed_; }
    // The program set the frame: all four vectors are written from its
    // values from now on.
    void MarkChanged() noexcept
    {
        written_ = kAll;
        changed_ = true;
    }
    // A new frame element with this one's attributes, values and vectors
    // kept as read, for a copy of an object whose frame holds numbers that
    // are not finite (they cannot be written from the values); null when
    // the frame holds none or the program changed it.
    std::shared_ptr<CNodeDreibein> CopyKeepingVectorsAsRead() const;

    bool AddChild(NodePtr& child) override;
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

private:
    static constexpr unsigned kPos = 1, kDir = 2, kNor = 4, kBin = 8, kAll = 15;
    static constexpr std::size_t kVectors = 4;
    // Copies one Vektor child into the frame vector of its name; its slot
    // (0 Pos, 1 Dir, 2 Nor, 3 Bin), or nothing for an unknown name.
    std::optional<std::size_t> GrabVector(const Node& child);

    C3Bein frame_;
    unsigned written_ = 0;
    bool changed_ = false;
    // the vectors with a number that is not finite, by slot
    std::array<std::shared_ptr<CNodeVektor>, kVectors> asRead_;
    int asReadCount_ = 0;
};

// Writes a new "Dreibein" (no attributes) with the four vectors of `frame`.
bool WriteDreibein(XmlOut& parent, const C3Bein& frame);
// The four "Vektor" elements in the order Pos, Dir, Nor, Bin.
bool WriteDreibeinVectors(XmlOut& element, const C3Bein& frame);
// One "Vektor" with "x", "y", "z" and the name as text.
bool WriteVektor(XmlOut& parent, const char* name, const CVector& v);

// The frame of an element that takes its "Dreibein" over.
class CAbsorbedFrame {
public:
    // The frame, for reading: four zero vectors when the file had none.
    const C3Bein& DreiBein() const noexcept { return frame_; }
    // The frame, for changing: from now on it is written back even when the
    // file had none.
    C3Bein& ChangeableDreiBein() noexcept
    {
        changed_ = true;
        hasPosition_ = true;
        if (node_) node_->MarkChanged();
        return frame_;
    }
    // Whether the object's position is known: the frame element it took over
    // gave one, or the program set the frame (ChangeableDreiBein, a copy of a
    // frame that had one).
    bool HasPosition() const noexcept { return hasPosition_; }
    // Move and turn the frame of an object whose position is known (the
    // frame's own Move and Rotate). Without a known position nothing changes
    // and no frame is made; the answer is False then.
    bool Move(double dx, double dy, double dz);
    bool Rotate(double degrees, double rotX, double rotY);
    // Shifts only the position, horizontally (growing or shrinking the
    // layout): the frame element keeps the vectors it had, none is added.
    // Without a known position nothing changes; the answer is False then.
    bool MovePos(double dx, double dy);
    // Takes a "Dreibein" child over (the first one; a second stays an ordinary
    // child of its element), remembering its place among the children. True
    // when the child was taken.
    bool Absorb(NodePtr& child, KeptPlace place);
    // Writes the frame element: the one read (with its own attributes and
    // extra children), or a new one when the program set a frame the file did
    // not have, or nothing.
    bool Write(XmlOut& parent) const;
    // The frame element with its place, for WriteInFileOrder.
    KeptWrite Writer() const noexcept
    {
        return {place_, this, [](const void* f, XmlOut& e) { return static_cast<const CAbsorbedFrame*>(f)->Write(e); }};
    }
    // Whether the frame will be written.
    bool Present() const noexcept { return node_ != nullptr || changed_; }
    // Takes over the values (and presence) of another element's frame.
    void CopyFrom(const CAbsorbedFrame& other);
    void Clear();

private:
    std::shared_ptr<CNodeDreibein> node_;
    C3Bein frame_;
    KeptPlace place_;
    bool changed_ = false;
    bool hasPosition_ = false;
};

}  // namespace tavrik
