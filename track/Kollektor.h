#pragma once
// "Kollektor": ties the tracks of a track-carrying immovable (or of one of
// its moving parts) to that immovable: an id, a frame of its own and a list
// of (track-system id, track id) pairs, read from its "Gleis" children (which
// are not tracks: the factory makes tracks only directly below a
// "Gleissystem"). While loading it registers with its layout window under its
// id; the immovables find it there.
//
// Problems in the file are load-log errors (the layout is then not opened
// for editing): a second collector with an id already registered (one without
// "id" registers under 0), and a pair without a whole-number "gleisID" and
// "gleissystemID" (such a "Gleis" stays an ordinary child and is written back
// as read).

#include "core/Geometry.h"
#include "model/Iter.h"
#include "model/Node.h"
#include "track/Frames.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tavrik {

// One track of a collector.
class CKollektorGleis {
public:
    CKollektorGleis() = default;
    CKollektorGleis(std::int16_t systemId, std::int32_t gleisId) : systemId_(systemId), gleisId_(gleisId) {}
    std::int16_t SystemId() const noexcept { return systemId_; }
    std::int32_t GleisId() const noexcept { return gleisId_; }
    void SetGleisId(std::int32_t v) noexcept { gleisId_ = v; }
    bool operator==(const CKollektorGleis&) const = default;

private:
    std::int16_t systemId_ = 0;
    std::int32_t gleisId_ = 0;
};

class CNodeKollektor final : public Node {
public:
    // Moves the frame horizontally (growing or shrinking the layout). A
    // collector without a known position (its file gave it no frame) stays as
    // it is here and in Move and Rotate: no frame is made up for it.
    void MovePos(double dx, double dy) override { frame_.MovePos(dx, dy); }
    bool HasPosition() const noexcept { return frame_.HasPosition(); }
    bool PositionUnknown() const noexcept override { return !HasPosition(); }
    std::int32_t ID() const noexcept { return id_; }
    // The tracks in read order.
    std::vector<CKollektorGleis>& Gleise() noexcept { return gleise_; }
    const std::vector<CKollektorGleis>& Gleise() const noexcept { return gleise_; }
    // The immovable that carries the collector, set by the layout window
    // after loading; null when none (or it is gone).
    NodePtr Immo() const { return immo_.lock(); }
    void SetImmo(const NodePtr& immo) { immo_ = immo; }
    // With the immovable: only the frame moves; the tracks are moved as
    // selected objects of their own.
    void Move(double dx, double dy, double dz) { frame_.Move(dx, dy, dz); }
    void Rotate(double degrees, double rotX, double rotY) { frame_.Rotate(degrees, rotX, rotY); }
    // The frame; four zero vectors when the file had none.
    const C3Bein& DreiBein() const noexcept { return frame_.DreiBein(); }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool AddChild(NodePtr& child) override;
    bool XmlChildren(XmlOut& element) override;
    // The list of tracks stays.
    void Clear() override;

private:
    bool AbsorbGleis(NodePtr& child);

    std::int32_t id_ = 0;
    KeptOrder kept_;
    CAbsorbedFrame frame_;
    std::vector<CKollektorGleis> gleise_;
    // where the pairs stood in the file, as far as they were read
    std::vector<KeptPlace> gleisPlaces_;
    std::weak_ptr<Node> immo_;
};

using CIterKollektor = NodeIter<CNodeKollektor>;

}  // namespace tavrik
