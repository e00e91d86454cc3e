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

namespace tavrik {

namespace {
constexpr std::string_view kGleissystemID = "GleissystemID";

// Whether end `end` of `track` is joined to anything but end `otherEnd` of
// track `other`.
bool JoinedElsewhere(const CNodeGleis& track, std::int16_t end, std::int32_t other, std::int16_t otherEnd)
{
    std::int32_t joined = track.Verbindung(end);
    return joined != 0 && (joined != other || track.Anschluss(end) != otherEnd);
}
}  // namespace

bool CNodeGleisSys::Visible() const { return Options().TrackVisible(id_); }

std::string CNodeGleisSys::DisplayName() const { return ObjectTexte().GleisSystem(id_); }

void CNodeGleisSys::CutSelection(std::int32_t trackId)
{
    auto track = gleise_.Item(trackId);
    if (!track) return;
    for (int end = 1; end <= CNodeGleis::kEnds; ++end) {
        std::int32_t neighbourId = track->Verbindung(end);
        if (neighbourId <= 0) continue;
        auto neighbour = gleise_.Item(neighbourId);
        if (!neighbour || neighbour->Selected() == track->Selected()) continue;
        std::int16_t otherEnd = track->Anschluss(end);
        track->SetVerbindung(end, 0);
        track->SetAnschluss(end, 0);
        if (neighbour->Verbindung(otherEnd) == track->ID()) {
            neighbour->SetVerbindung(otherEnd, 0);
            neighbour->SetAnschluss(otherEnd, 0);
        }
    }
}

// --- reading -------------------------------------------------------------------

AttrResult CNodeGleisSys::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != kGleissystemID) return AttrResult::Keep();
    id_ = ToInt16(value);
    if (IFormAnlage* form = FormAnlage()) form->Notify(DisplayName());
    return AttrResult::Regenerate();
}

bool CNodeGleisSys::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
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
        if (frame_.Absorb(child)) return true;
    } else if (auto track = std::dynamic_pointer_cast<CNodeGleis>(child)) {
        AppendChild(child);
        if (!gleise_.Add(track))
            LogError(FormatMsg("Die Gleis-ID %1 kommt im Gleissystem %2 (%3) mehrfach vor.",
                               {track->ID(), id_, DisplayName()}));
        return true;
    } else if (auto connection = std::dynamic_pointer_cast<CNodeGleisverbindung>(child)) {
        LinkConnection(*connection);
        DisposeChild(child);
        return true;
    }
    return Node::AddChild(child);
}

void CNodeGleisSys::LinkConnection(const CNodeGleisverbindung& connection)
{
    // an incomplete connection is reported by its own check
    if (!connection.Complete()) return;
    const std::int32_t a = connection.Gleis1(), b = connection.Gleis2();
    const std::int16_t endA = connection.Anschluss1(), endB = connection.Anschluss2();
    auto first = gleise_.Item(a);
    auto second = gleise_.Item(b);
    if (!first || !second) {
        LogError(FormatMsg("Eine Gleisverbindung nennt das Gleis %1, das es im Gleissystem %2 (%3) nicht gibt.",
                           {first ? b : a, id_, DisplayName()}));
        return;
    }
    if (JoinedElsewhere(*first, endA, b, endB) || JoinedElsewhere(*second, endB, a, endA)) {
        LogError(FormatMsg("Die Gleisverbindung von Gleis %1 (%2) zu Gleis %3 (%4) trifft im Gleissystem %5 (%6) "
                           "auf ein Gleisende, das schon anders verbunden ist.",
                           {a, CNodeGleisverbindung::AnschlussText(endA), b, CNodeGleisverbindung::AnschlussText(endB),
                            id_, DisplayName()}));
        return;
    }
    first->SetVerbindung(endA, b);
    first->SetAnschluss(endA, endB);
    second->SetVerbindung(endB, a);
    second->SetAnschluss(endB, endA);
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
    if (key == kGleissystemID) return std::int64_t{id_};
    return std::monostate{};
}

bool CNodeGleisSys::XmlChildren(XmlOut& element)
{
    return frame_.Write(element) && Node::XmlChildren(element) && WriteConnections(element);
}

bool CNodeGleisSys::WriteConnections(XmlOut& element) const
{
    static const std::string kName = "Gleisverbindung", kGleis1 = "GleisID1", kEnd1 = "Anschluss1",
                             kGleis2 = "GleisID2", kEnd2 = "Anschluss2";
    for (const auto& track : gleise_) {
        const std::int32_t id = track->ID();
        for (std::int16_t end = 1; end <= CNodeGleis::kEnds; ++end) {
            const std::int32_t other = track->Verbindung(end);
            const std::int16_t otherEnd = track->Anschluss(end);
            // each connection once, from the track with the smaller id; a
            // connection of a track to itself from its smaller end
            if (other == 0 || other < id || (other == id && otherEnd < end)) continue;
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
    frame_.Clear();
    Node::Clear();
}

// --- copying -----------------------------------------------------------------------

NodePtr CNodeGleisSys::Clone() const { return CloneOf(*this); }

void CNodeGleisSys::Copy(const Node& source)
{
    const auto* src = &SourceAs<CNodeGleisSys>(source);
    CopyFrom(*src);
    id_ = src->id_;
    frame_.CopyFrom(src->frame_);
}

}  // namespace tavrik
