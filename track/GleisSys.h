#pragma once
// "Gleissystem": one of the up to four track systems of a layout (1 railway,
// 2 tram, 3 roads and paths, 4 water and air). It keeps its tracks as
// ordinary children and indexes them by id (Gleise), takes the connection
// elements ("Gleisverbindung") over into the tracks' ends while the file is
// read, and writes them anew after all its other children; its frame comes
// first. While loading it registers with its layout window under its id.
//
// Problems in the file are load-log errors (the layout is then not opened
// for editing): a second track with an id already used in the system stays a
// child but is not indexed; a connection that names a track the index does
// not hold, or that meets an end already joined elsewhere, is not linked; a
// second track system with an id already registered is not registered.

#include "model/Iter.h"
#include "model/Node.h"
#include "track/Frames.h"
#include "track/Gleise.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavrik {

class CNodeGleis;
class CNodeGleisverbindung;

class CNodeGleisSys final : public Node, public ICopy {
public:
    // The frame; four zero vectors when the file had none.
    const C3Bein& DreiBein() const noexcept { return frame_.DreiBein(); }
    // The frame for changing; from now on it is written.
    C3Bein& ChangeableDreiBein() noexcept { return frame_.ChangeableDreiBein(); }
    // The category, attribute "GleissystemID".
    std::int16_t ID() const noexcept { return id_; }
    // The track of that id, or null.
    std::shared_ptr<CNodeGleis> Gleis(std::int32_t trackId) const { return gleise_.Item(trackId); }
    CGleise& Gleise() noexcept { return gleise_; }
    const CGleise& Gleise() const noexcept { return gleise_; }
    // Whether the view options show this category.
    bool Visible() const;
    // The display name of the category ("Gleise Eisenbahn" ...).
    std::string DisplayName() const;

    // After the selection was moved or rotated: cuts the connections of that
    // track whose other track is on the other side of the selection border.
    void CutSelection(std::int32_t trackId);

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool AddChild(NodePtr& child) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;
    bool XmlChildren(XmlOut& element) override;
    // Tears the system down: the index goes first, so that the tracks do not
    // disconnect each other one by one.
    void Clear() override;

    // Attributes, id and frame; no children, an empty index.
    NodePtr Clone() const override;
    void Copy(const Node& source) override;

private:
    void LinkConnection(const CNodeGleisverbindung& connection);
    bool WriteConnections(XmlOut& element) const;

    CAbsorbedFrame frame_;
    std::int16_t id_ = 0;
    CGleise gleise_;
};

using CIterGleisSys = NodeIter<CNodeGleisSys>;

}  // namespace tavrik
