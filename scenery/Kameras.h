#pragma once
// Cameras: "Kammerasammlung" with one "Kammera" per camera.
//
// The collection's children array holds its cameras only, and it is the very
// array that the layout window keeps as its camera list (IFormAnlage::Kameras):
// the camera dialog reorders, renames and raises cameras through it, and the
// file is written from it in its order. A camera's number, by which camera
// contacts refer to it, is its 1-based position in that array.
//
// Any other child of the collection is kept aside with its place: the number
// of cameras that stood before it in the file. It is written back before the
// camera that now holds that number (after the last camera when there are no
// longer that many), so it neither shifts camera numbers nor reaches the
// camera dialog.

#include "track/Frames.h"

#include "model/Iter.h"
#include "model/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

class CNodeKameras final : public Node {
public:
    // The "cnt" value as read; "cnt" is written as the number of cameras.
    std::int32_t CountAsRead() const noexcept { return countAsRead_; }
    // A child that is not a camera, and the number of cameras before it.
    struct OtherChild {
        std::int32_t camerasBefore;
        NodePtr node;
    };

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool AddChild(NodePtr& child) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

private:
    std::int32_t countAsRead_ = 0;
    std::vector<OtherChild> others_;
};

// "Kammera": one camera with its name and frame; the frame's z is the
// camera's height in centimetres.
class CNodeKamera final : public Node {
public:
    const std::string& CamName() const noexcept { return camName_; }
    // The new name is written on the next save, also when the file had no
    // "name" attribute.
    void SetCamName(std::string name);

    // The frame; four zero vectors when the file had none.
    const C3Bein& DreiBein() const noexcept { return frame_.DreiBein(); }
    // The frame for changing (heights in the camera dialog): from now on it is
    // written, also when the file had none.
    C3Bein& ChangeableDreiBein() noexcept { return frame_.ChangeableDreiBein(); }
    // Whether the camera's position is known: its file gave it a frame.
    bool HasPosition() const noexcept { return frame_.HasPosition(); }
    // Moves the position by (dx, dy, 0) when the layout grows or shrinks; a
    // camera without a known position stays as it is (no frame is made up).
    void MovePos(double dx, double dy) override { frame_.MovePos(dx, dy); }
    bool PositionUnknown() const noexcept override { return !HasPosition(); }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool AddChild(NodePtr& child) override;
    XmlValue XmlAttr(std::string_view key) override;
    bool XmlChildren(XmlOut& element) override;
    void Clear() override;

private:
    std::string camName_;
    KeptOrder kept_;
    CAbsorbedFrame frame_;
};

using CIterKamera = NodeIter<CNodeKamera>;

}  // namespace tavrik
