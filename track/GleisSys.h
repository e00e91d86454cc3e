#pragma once
// "Gleissystem": one of the up to four track systems of a layout (1 railway,
// 2 tram, 3 roads and paths, 4 water and air). It keeps its tracks as
// ordinary children and indexes them by id (Gleise), and keeps its
// connections ("Gleisverbindung") as records: each element as read, with all
// its attributes, in file order, written back in its place. The tracks' ends
// (Verbindung/Anschluss) are the index of the connections that the editing
// operations read: each end names the first connection that joins it (the
// simulator joins one end of a road more than once). While loading the system
// registers with its layout window under its id.
//
// A connection that cannot be linked into two tracks' ends (an end name that
// is none of the four, a track id not above 0, a track the system does not
// hold, an attribute missing) is kept as read and written back unchanged, with
// a note in the load log. Operations that remove tracks or cut connections go
// through the records (RemoveConnectionsOf, CutSelection), so that no
// connection names a track that is gone.
//
// Problems in the file are load-log errors (the layout is then not opened
// for editing): a second track with an id already used in the system stays a
// child but is not indexed; a second track system with an id already
// registered is not registered.

#include "model/Iter.h"
#include "model/Node.h"
#include "track/Frames.h"
#include "track/Gleise.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // Only tracks with a known position count: one without moves with no
    // selection, and its connections are never cut.
    void CutSelection(std::int32_t trackId);
    // Drops every connection that names the track (it is being deleted); the
    // ends of its neighbours are linked anew from the connections that stay.
    void RemoveConnectionsOf(std::int32_t trackId);
    // The connections that will be written, in file order.
    std::vector<std::shared_ptr<const CNodeGleisverbindung>> Connections() const;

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
    struct Record {
        std::shared_ptr<CNodeGleisverbindung> node;  // null once removed
        KeptPlace place;
        bool linked = false;  // names two tracks' ends of this system
    };
    // One side of a connection: a track and its end.
    struct End {
        std::int32_t track;
        std::int16_t end;
    };
    void AddConnection(NodePtr& child);
    void DropRecord(std::size_t index, std::vector<End>& touched);
    // Links the end anew from the first linked record that joins it, when
    // it named a connection that is gone.
    void Relink(const End& e);
    bool WriteUnrecordedConnections(XmlOut& element) const;
    bool Records(const End& a, const End& b) const;

    KeptOrder kept_;
    CAbsorbedFrame frame_;
    std::int16_t id_ = 0;
    CGleise gleise_;
    std::vector<Record> records_;
    // record indices by the track ids they name
    std::unordered_multimap<std::int32_t, std::size_t> byTrack_;
};

using CIterGleisSys = NodeIter<CNodeGleisSys>;

}  // namespace tavrik
