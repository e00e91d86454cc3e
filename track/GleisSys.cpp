/*
 * Loads, edits and writes one track system. Each track child is indexed by id in gleise_. Each
 * connection element becomes a record kept in file order, and byTrack_ maps track ids to record
 * indices. While loading, the track ends hold the first linked connection that joins them.
 * Removing a track or cutting the selection drops records and then relinks the ends they touched
 * from the records that remain. Writing puts the frame and the live records back in their file
 * places, then appends the joints that only the track ends hold.
 */
#include "track/GleisSys.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/ObjectTexte.h"
#include "model/Options.h"
#include "track/Gleis.h"
#include "track/Gleisverbindung.h"
#include "model/XmlDom.h"
#include "model/XmlIO.h"

namespace tavrik {

namespace {
// Attribute key of the system id; reading parses it and writing answers it.
constexpr std::string_view kGleissystemID = "GleissystemID";

// Whether a move or turn of the selection put the two tracks apart: one
// moved with it and the other stayed. A track without a known position never
// moves, so none of its joints is ever cut.
bool MovedApart(const CNodeGleis& a, const CNodeGleis& b)
{
    return a.HasPosition() && b.HasPosition() && a.Selected() != b.Selected();
}
}  // namespace

bool CNodeGleisSys::Visible() const { return Options().TrackVisible(id_); }

std::string CNodeGleisSys::DisplayName() const { return ObjectTexte().GleisSystem(id_); }

// --- connections ----------------------------------------------------------------

std::vector<std::shared_ptr<const CNodeGleisverbindung>> CNodeGleisSys::Connections() const
{
    // Dropped records keep a null node, so only the connections still to be written are listed.
    std::vector<std::shared_ptr<const CNodeGleisverbindung>> list;
    for (const Record& r : records_)
        if (r.node) list.push_back(r.node);
    return list;
}

void CNodeGleisSys::AddConnection(NodePtr& child)
{
    // The caller's pointer is emptied, and the record takes the child's place in the kept order.
    auto connection = std::static_pointer_cast<CNodeGleisverbindung>(child);
    child.reset();
    Record record{connection, kept_.Take(*this), false};
    // An empty reason means both ends can be linked, and only then are the tracks' ends set.
    const std::string why = connection->WhyNotLinkable(gleise_);
    if (why.empty()) {
        record.linked = true;
        const End a{connection->Gleis1(), connection->Anschluss1()};
        const End b{connection->Gleis2(), connection->Anschluss2()};
        // each end names the first connection that joins it
        auto first = gleise_.Item(a.track), second = gleise_.Item(b.track);
        // Only an end still at 0 takes the joint. If records 0 and 3 both join track 5 end 2, that
        // end names record 0's partner, and record 3 stays a record only.
        if (first->Verbindung(a.end) == 0) {
            first->SetVerbindung(a.end, b.track);
            first->SetAnschluss(a.end, b.end);
        }
        if (second->Verbindung(b.end) == 0) {
            second->SetVerbindung(b.end, a.track);
            second->SetAnschluss(b.end, a.end);
        }
    } else {
        LogHint(FormatMsg("Im Gleissystem %1 (%2) lässt sich die Gleisverbindung %3 keinem Gleisende zuordnen (%4); "
                          "sie bleibt unverändert erhalten.",
                          {id_, DisplayName(), connection->AttributesText(), why}));
    }
    // This is the index the record gets once pushed. Unlinked records are indexed too, under each
    // id attribute present, so removing a track drops them as well.
    const std::size_t index = records_.size();
    const bool has1 = connection->HasAttribute("GleisID1"), has2 = connection->HasAttribute("GleisID2");
    if (has1) byTrack_.emplace(connection->Gleis1(), index);
    // A connection from a track to itself is indexed once, so a lookup of that id yields it once.
    if (has2 && !(has1 && connection->Gleis2() == connection->Gleis1())) byTrack_.emplace(connection->Gleis2(), index);
    records_.push_back(std::move(record));
}

void CNodeGleisSys::DropRecord(std::size_t index, std::vector<End>& touched)
{
    Record& r = records_[index];
    // A record already dropped is left alone.
    if (!r.node) return;
    const CNodeGleisverbindung& c = *r.node;
    // Only linked records can have set the tracks' ends, so only their two ends are collected for
    // relinking.
    if (r.linked) {
        touched.push_back({c.Gleis1(), c.Anschluss1()});
        touched.push_back({c.Gleis2(), c.Anschluss2()});
    }
    // When both ids are equal, the second pass finds nothing left to erase.
    for (std::int32_t id : {c.Gleis1(), c.Gleis2()}) {
        auto [it, last] = byTrack_.equal_range(id);
        while (it != last) it = it->second == index ? byTrack_.erase(it) : std::next(it);
    }
    // The record stays in records_ with a null node, so the indices held in byTrack_ stay valid.
    r.node->Clear();
    r.node.reset();
}

bool CNodeGleisSys::Records(const End& a, const End& b) const
{
    // Finds a live linked record joining exactly these two ends, in either order, among the
    // records indexed under a's track.
    auto [it, last] = byTrack_.equal_range(a.track);
    for (; it != last; ++it) {
        const Record& r = records_[it->second];
        if (!r.node || !r.linked) continue;
        const CNodeGleisverbindung& c = *r.node;
        const End one{c.Gleis1(), c.Anschluss1()}, two{c.Gleis2(), c.Anschluss2()};
        auto same = [](const End& x, const End& y) { return x.track == y.track && x.end == y.end; };
        if ((same(one, a) && same(two, b)) || (same(one, b) && same(two, a))) return true;
    }
    return false;
}

void CNodeGleisSys::Relink(const End& e)
{
    auto track = gleise_.Item(e.track);
    if (!track) return;
    const End current{track->Verbindung(e.end), track->Anschluss(e.end)};
    // An empty end, or one whose joint a live record still holds, is kept as it is.
    if (current.track == 0 || Records(e, current)) return;
    // the first connection in file order that joins this end
    std::size_t best = records_.size();
    End partner{0, 0};
    auto [it, last] = byTrack_.equal_range(e.track);
    for (; it != last; ++it) {
        const Record& r = records_[it->second];
        if (!r.node || !r.linked || it->second >= best) continue;
        const CNodeGleisverbindung& c = *r.node;
        if (c.Gleis1() == e.track && c.Anschluss1() == e.end) {
            best = it->second;
            partner = {c.Gleis2(), c.Anschluss2()};
        } else if (c.Gleis2() == e.track && c.Anschluss2() == e.end) {
            best = it->second;
            partner = {c.Gleis1(), c.Anschluss1()};
        }
    }
    track->SetVerbindung(e.end, partner.track);
    track->SetAnschluss(e.end, partner.end);
}

void CNodeGleisSys::RemoveConnectionsOf(std::int32_t trackId)
{
    // The indices are copied first, because DropRecord erases entries from the range being walked.
    std::vector<std::size_t> drop;
    auto [it, last] = byTrack_.equal_range(trackId);
    for (; it != last; ++it) drop.push_back(it->second);
    std::vector<End> touched;
    // All records are dropped before any end is relinked, so Relink never picks a record that is
    // about to go.
    for (std::size_t index : drop) DropRecord(index, touched);
    for (const End& e : touched) Relink(e);
}

void CNodeGleisSys::CutSelection(std::int32_t trackId)
{
    auto track = gleise_.Item(trackId);
    if (!track || !track->HasPosition()) return;
    // every recorded connection between this track and one on the other side
    std::vector<std::size_t> drop;
    auto [it, last] = byTrack_.equal_range(trackId);
    for (; it != last; ++it) {
        const Record& r = records_[it->second];
        if (!r.node) continue;
        // A connection of the track to itself is skipped, since both of its sides move together.
        const std::int32_t other = r.node->Gleis1() == trackId ? r.node->Gleis2() : r.node->Gleis1();
        if (other == trackId) continue;
        auto neighbour = gleise_.Item(other);
        // A neighbour missing from the index does not count as moved apart, so the connection
        // stays.
        if (neighbour && MovedApart(*track, *neighbour)) drop.push_back(it->second);
    }
    std::vector<End> touched;
    for (std::size_t index : drop) DropRecord(index, touched);
    for (const End& e : touched) Relink(e);

    // and a joint that only the ends hold (one the program made)
    for (int end = 1; end <= CNodeGleis::kEnds; ++end) {
        std::int32_t neighbourId = track->Verbindung(end);
        if (neighbourId <= 0) continue;
        auto neighbour = gleise_.Item(neighbourId);
        if (!neighbour || !MovedApart(*track, *neighbour)) continue;
        // The other end is read before this end is cleared.
        std::int16_t otherEnd = track->Anschluss(end);
        track->SetVerbindung(end, 0);
        track->SetAnschluss(end, 0);
        // The neighbour's end is cleared only when it names this track back; one naming another
        // track stays.
        if (neighbour->Verbindung(otherEnd) == track->ID()) {
            neighbour->SetVerbindung(otherEnd, 0);
            neighbour->SetAnschluss(otherEnd, 0);
        }
    }
}

// --- reading -------------------------------------------------------------------

AttrResult CNodeGleisSys::CheckAttribute(std::string_view key, std::string_view value)
{
    // Every other attribute is kept as read.
    if (key != kGleissystemID) return AttrResult::Keep();
    id_ = ToInt16(value);
    if (IFormAnlage* form = FormAnlage()) form->Notify(DisplayName());
    return AttrResult::Regenerate();
}

bool CNodeGleisSys::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    // Registration waits until the children are parsed, under the decimal id as key; a second
    // system with the same id is logged and not registered.
    bool ok = Node::ParseSubnodes(reader, element);
    if (!ok) return ok;
    if (IFormAnlage* form = FormAnlage()) {
        std::string key = DecimalText(id_);
        if (form->Gleissysteme().Exists(key))
            LogError(FormatMsg("Das Gleissystem %1 (%2) kommt in der Anlage mehrfach vor.", {id_, DisplayName()}));
        else
            form->Gleissysteme().Add(shared_from_this(), key);
    }
    return ok;
}

bool CNodeGleisSys::AddChild(NodePtr& child)
{
    if (child->IsNamed("Dreibein")) {
        // A frame that Absorb refuses falls through to the generic child handling below.
        if (frame_.Absorb(child, kept_.Take(*this))) return true;
    } else if (auto track = std::dynamic_pointer_cast<CNodeGleis>(child)) {
        // The track stays a child even when its id is already indexed; only the indexing fails.
        AppendChild(child);
        if (!gleise_.Add(track))
            LogError(FormatMsg("Die Gleis-ID %1 kommt im Gleissystem %2 (%3) mehrfach vor.",
                               {track->ID(), id_, DisplayName()}));
        return true;
    } else if (std::dynamic_pointer_cast<CNodeGleisverbindung>(child)) {
        AddConnection(child);
        return true;
    }
    return Node::AddChild(child);
}

bool CNodeGleisSys::CheckNode()
{
    bool ok = Node::CheckNode();
    if (CAnlage* doc = Anlage()) doc->FoundChapter("Gleissystem", id_);
    return ok;
}

// --- writing ---------------------------------------------------------------------

XmlValue CNodeGleisSys::XmlAttr(std::string_view key)
{
    // Only the id is answered here; other keys get an empty value.
    if (key == kGleissystemID) return std::int64_t{id_};
    return std::monostate{};
}

bool CNodeGleisSys::XmlChildren(XmlOut& element)
{
    std::vector<KeptWrite> kept;
    kept.reserve(records_.size() + 1);
    // The frame's writer comes first, then each live record with its kept place, all interleaved
    // with the children by file order.
    kept.push_back(frame_.Writer());
    for (const Record& r : records_)
        if (r.node)
            kept.push_back(KeptNode(r.place, *r.node));
    // Joints held only by track ends come after all kept content.
    return WriteInFileOrder(element, SubNodes(), kept) && WriteUnrecordedConnections(element);
}

bool CNodeGleisSys::WriteUnrecordedConnections(XmlOut& element) const
{
    static const std::string kName = "Gleisverbindung", kGleis1 = "GleisID1", kEnd1 = "Anschluss1",
                             kGleis2 = "GleisID2", kEnd2 = "Anschluss2";
    for (const auto& track : gleise_) {
        const std::int32_t id = track->ID();
        for (std::int16_t end = 1; end <= CNodeGleis::kEnds; ++end) {
            const std::int32_t other = track->Verbindung(end);
            const std::int16_t otherEnd = track->Anschluss(end);
            // each connection once, from the track with the smaller id; a
            // connection of a track to itself from its smaller end. The two
            // sides need not mirror each other (a road's end joined twice):
            // a joint that the other side's end does not name is written
            // from this side.
            if (other == 0) continue;
            // When track 3 end 1 and track 8 end 2 name each other, track 3 writes the joint and
            // track 8 skips it. If track 3's end names something else, track 8 writes it.
            if (other < id || (other == id && otherEnd < end)) {
                const auto back = gleise_.Item(other);
                // A partner that is not in the index is not written.
                if (!back || (back->Verbindung(otherEnd) == id && back->Anschluss(otherEnd) == end)) continue;
            }
            // A joint that a live linked record holds is already written by that record.
            if (Records({id, end}, {other, otherEnd})) continue;
            std::string_view otherEndName = CNodeGleisverbindung::AnschlussText(otherEnd);
            // an end code the simulator does not know must not reach the file
            if (otherEndName.empty()) return false;
            XmlOut e = element.AppendElement(kName);
            e.AppendAttribute(kGleis1, DecimalText(id));
            e.AppendAttribute(kEnd1, CNodeGleisverbindung::AnschlussText(end));
            e.AppendAttribute(kGleis2, DecimalText(other));
            e.AppendAttribute(kEnd2, otherEndName);
        }
    }
    return true;
}

void CNodeGleisSys::Clear()
{
    if (IFormAnlage* form = FormAnlage()) form->Notify(DisplayName());
    gleise_.Clear();
    // Each record's node is cleared before the records and their index are emptied.
    for (Record& r : records_)
        if (r.node) r.node->Clear();
    records_.clear();
    byTrack_.clear();
    frame_.Clear();
    Node::Clear();
}

// --- copying -----------------------------------------------------------------------

NodePtr CNodeGleisSys::Clone() const { return CloneOf(*this); }

void CNodeGleisSys::Copy(const Node& source)
{
    // Only attributes, id and frame are taken over; tracks, records and index stay as they are.
    const auto* src = &SourceAs<CNodeGleisSys>(source);
    CopyFrom(*src);
    id_ = src->id_;
    frame_.CopyFrom(src->frame_);
}

}  // namespace tavrik
