/*
 * Implements immovables, their moving parts and building collections as nodes of the layout tree.
 * A moving part reads and writes only its collector id. The immovable keeps its parts in a
 * separate array and records each part's place in the file, so that writing can put it back. The
 * ids of the object and its parts drive the collector queries, the release of collectors, and the
 * carrying of registered collectors on Move and Rotate through the window's collector registry. A
 * building collection registers in the window once its children are read, and reports its id to
 * the document when checked.
 */
#include "scenery/Immobilie.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/StringPack.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/ObjectTexte.h"
#include "model/PlanSurface.h"
#include "model/XmlIO.h"
#include "track/KeptChild.h"
#include "track/Kollektor.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrik {

namespace {
constexpr std::string_view kKollektorID = "kollektorID";
constexpr float kImmoMargin = 300;  // cm: the radius of the mark
}  // namespace

// --- moving part -----------------------------------------------------------------------

AttrResult CNodeBewegTeil::CheckAttribute(std::string_view key, std::string_view value)
{
    // Only the collector id goes into a field. XmlAttr answers that field for this key and nothing
    // for any other key.
    if (key != kKollektorID) return AttrResult::Keep();
    kollektorId_ = ToInt32(value);
    return AttrResult::Regenerate();
}

XmlValue CNodeBewegTeil::XmlAttr(std::string_view key)
{
    if (key == kKollektorID) return std::int64_t{kollektorId_};
    return std::monostate{};
}

NodePtr CNodeBewegTeil::Clone() const { return CloneOf(*this); }

void CNodeBewegTeil::Copy(const Node& source)
{
    const auto& other = SourceAs<CNodeBewegTeil>(source);
    CopyFrom(other);
    kollektorId_ = other.kollektorId_;
}

// --- immovable ----------------------------------------------------------------------------

CNodeImmobilie::CNodeImmobilie() : CPlacedObject(kImmoMargin), bewegTeile_(std::make_shared<CArrayOfNodes>()) {}

// The own id wins. With own id 7 and parts 0 and 4 the answer is 7; with own id 0 it is 4; with
// nothing set it is 0.
std::int32_t CNodeImmobilie::FirstKollektor() const
{
    if (kollektorId_ != 0) return kollektorId_;
    for (const NodePtr& n : *bewegTeile_)
        if (const auto* part = dynamic_cast<const CNodeBewegTeil*>(n.get()); part && part->KollektorId() != 0)
            return part->KollektorId();
    return 0;
}

bool CNodeImmobilie::hasBewegtesGleis() const
{
    for (const NodePtr& n : *bewegTeile_)
        if (const auto* part = dynamic_cast<const CNodeBewegTeil*>(n.get()); part && part->KollektorId() != 0)
            return true;
    return false;
}

// Own id 7 with parts 4, 0 and 9 gives 7, 4, 9. Repeated ids are kept here, unlike in
// ForEachKollektor.
CArrayOfLong CNodeImmobilie::GetAllKollektors() const
{
    CArrayOfLong ids;
    if (kollektorId_ != 0) ids.Add(kollektorId_);
    AddBewegKollektors(ids);
    return ids;
}

void CNodeImmobilie::AddBewegKollektors(CArrayOfLong& ids) const
{
    for (const NodePtr& n : *bewegTeile_)
        if (const auto* part = dynamic_cast<const CNodeBewegTeil*>(n.get()); part && part->KollektorId() != 0)
            ids.Add(part->KollektorId());
}

void CNodeImmobilie::ClearKollektors()
{
    kollektorId_ = 0;
    // An index of 0 from the name pack means the name was never packed, and then nothing is
    // deleted.
    if (CDictionary* attrs = Attributes())
        if (std::int32_t key = AttrNamePack().GetIndex(kKollektorID)) attrs->Delete(key);
    // The file places are cleared along with the parts, so the two arrays stay matched by index.
    for (NodePtr& part : *bewegTeile_) KillNode(part);
    bewegTeile_->RemoveAll();
    bewegPlaces_.clear();
}

void CNodeImmobilie::ForEachKollektor(const std::function<void(CNodeKollektor&)>& f) const
{
    IFormAnlage* form = FormAnlage();
    // Without a window there is no collector registry, so nothing is visited.
    if (!form) return;
    const KeyedCollection<NodePtr>& kollektors = form->Kollektors();
    // a collector named twice (by the object and a moving part, or by two
    // parts) moves once per operation
    std::vector<std::int32_t> seen;
    auto visit = [&](std::int32_t id) {
        // Ids of 0 or less mean no collector. With own id 5 and parts 5, 0 and 8, the visits are 5
        // and then 8.
        if (id <= 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) return;
        seen.push_back(id);
        // an id that names no registered collector is passed over, so that a
        // move of the selection is never left half done
        const NodePtr* found = kollektors.Find(DecimalText(id));
        if (!found) return;
        // A registry entry that is not a collector is passed over as well.
        if (auto* k = dynamic_cast<CNodeKollektor*>(found->get())) f(*k);
    };
    visit(kollektorId_);
    for (const NodePtr& n : *bewegTeile_)
        if (const auto* part = dynamic_cast<const CNodeBewegTeil*>(n.get())) visit(part->KollektorId());
}

void CNodeImmobilie::Move(double dx, double dy, double dz)
{
    // an object that lies nowhere carries its collectors nowhere either
    if (!HasPosition()) return;
    // The object moves first, then each collector by the same offsets, so every collector keeps
    // its distance from the object.
    CPlacedObject::Move(dx, dy, dz);
    ForEachKollektor([&](CNodeKollektor& k) { k.Move(dx, dy, dz); });
}

void CNodeImmobilie::Rotate(double degrees, double rotX, double rotY)
{
    if (!HasPosition()) return;
    CPlacedObject::Rotate(degrees, rotX, rotY);
    // The collectors turn about the object's centre (rotX, rotY), not about their own positions.
    ForEachKollektor([&](CNodeKollektor& k) { k.Rotate(degrees, rotX, rotY); });
}

void CNodeImmobilie::DrawMark(IPlanSurface& pic, float x, float y)
{
    pic.Point(x, y);
    // For an object at (100, 200) the circle runs from x -200 to 400.
    pic.Circle(x, y, kImmoMargin);
}

bool CNodeImmobilie::ParseAttributes(const XmlIn& element)
{
    // Reset before each read, so that a file without "ImmoIdx" leaves -1 rather than the default
    // 0.
    immoIdx_ = -1;
    return Node::ParseAttributes(element);
}

AttrResult CNodeImmobilie::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key == kKollektorID)
        kollektorId_ = ToInt32(value);
    else if (key == "ImmoIdx")
        immoIdx_ = ToInt32(value);
    else
        return CPlacedObject::CheckAttribute(key, value);
    return AttrResult::Regenerate();
}

bool CNodeImmobilie::AddChild(NodePtr& child)
{
    if (std::dynamic_pointer_cast<CNodeBewegTeil>(child)) {
        // The file place is taken before the part is stored, so that places and parts share an
        // index.
        bewegPlaces_.push_back(kept_.Take(*this));
        bewegTeile_->Add(std::move(child));
        return true;
    }
    CPlacedObject::AddChild(child);
    // Answers true whatever the base did with the child.
    return true;
}

bool CNodeImmobilie::CheckNode()
{
    // Counts as a track object when its own id, or else the first part's id, is at least 1.
    isGleisObjekt_ = FirstKollektor() >= 1;
    bewegTeile_->Freeze();
    return CPlacedObject::CheckNode();
}

XmlValue CNodeImmobilie::XmlAttr(std::string_view key)
{
    if (key == kKollektorID) return std::int64_t{kollektorId_};
    if (key == "ImmoIdx") return std::int64_t{immoIdx_};
    return CPlacedObject::XmlAttr(key);
}

bool CNodeImmobilie::XmlChildren(XmlOut& element)
{
    std::vector<KeptWrite> kept;
    // One slot per part, plus one for the frame writer.
    kept.reserve(static_cast<std::size_t>(bewegTeile_->Count()) + 1);
    std::size_t i = 0;
    for (const NodePtr& part : *bewegTeile_) {
        // a part the program added has no place in the file
        KeptPlace place = i < bewegPlaces_.size() ? bewegPlaces_[i] : KeptPlace{};
        // The counter advances before the empty check, so an emptied slot still uses its place and
        // later parts keep theirs.
        ++i;
        if (!part) continue;
        kept.push_back(KeptNode(place, *part));
    }
    // The frame comes after the parts, which sets their order among items that have no file place.
    kept.push_back(FrameWriter());
    return WriteInFileOrder(element, SubNodes(), kept);
}

void CNodeImmobilie::Clear()
{
    // the parts are taken first, so that a second Clear finds nothing left
    NodeArrayPtr parts = std::exchange(bewegTeile_, std::make_shared<CArrayOfNodes>());
    // The parts are cleared here because they are not among SubNodes.
    for (NodePtr& part : *parts)
        if (part) part->Clear();
    CPlacedObject::Clear();
}

NodePtr CNodeImmobilie::Clone() const { return CloneOf(*this); }

void CNodeImmobilie::Copy(const Node& source)
{
    const auto& other = SourceAs<CNodeImmobilie>(source);
    CopyFrom(other);
    CopyPlaced(other);
    kollektorId_ = other.kollektorId_;
    // A copy is not a contact target: its index is 0 and its track flag starts false.
    immoIdx_ = 0;
    isGleisObjekt_ = false;
    // The copy gets a fresh array, so it never shares parts with the source; with no file places,
    // the clones are written as added parts.
    bewegTeile_ = std::make_shared<CArrayOfNodes>();
    bewegPlaces_.clear();
    for (const NodePtr& n : *other.bewegTeile_) {
        // Empty slots and parts that cannot clone themselves are dropped.
        const auto* part = dynamic_cast<const ICopy*>(n.get());
        if (!part) continue;
        NodePtr clone = part->Clone();
        // Each clone is parented to the copy, not to the source object.
        clone->SetParent(this);
        bewegTeile_->Add(std::move(clone));
    }
}

// --- building collection -------------------------------------------------------------------

void CNodeImmoSammlung::NotifyProgress() const
{
    if (IFormAnlage* form = FormAnlage()) form->Notify(ObjectTexte().Immos(id_));
}

void CNodeImmoSammlung::SetID(std::int16_t v) { SetRegenerated(*this, "GebaudesammlungID", id_, v); }

AttrResult CNodeImmoSammlung::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "GebaudesammlungID") return AttrResult::Keep();
    id_ = ToInt16(value);
    // The status line names the collection as soon as its id is read.
    NotifyProgress();
    return AttrResult::Regenerate();
}

bool CNodeImmoSammlung::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    if (!Node::ParseSubnodes(reader, element)) return false;
    IFormAnlage* form = FormAnlage();
    if (!form) return true;
    // Registered under the id as decimal text, for example "4" for the ordinary immovables.
    std::string key = DecimalText(id_);
    KeyedCollection<NodePtr>& collections = form->ImmoSammlungen();
    if (collections.Exists(key)) {
        // drawing, hiding and deleting work category by category; the layout
        // is not opened with two collections of one id
        LogError(FormatMsg("Die Gebäudesammlung mit der ID %1 ist mehrfach vorhanden.", {id_}));
        return true;
    }
    // Registration happens only after the children have parsed without failure.
    collections.Add(shared_from_this(), key);
    return true;
}

bool CNodeImmoSammlung::CheckNode()
{
    bool ok = Node::CheckNode();
    // The chapter is reported even when the base check fails, and the base's answer is returned.
    if (CAnlage* doc = Anlage()) doc->FoundChapter("Gebaeudesammlung", id_);
    return ok;
}

XmlValue CNodeImmoSammlung::XmlAttr(std::string_view key)
{
    if (key == "GebaudesammlungID") return std::int64_t{id_};
    return std::monostate{};
}

void CNodeImmoSammlung::Clear()
{
    // the note only on the first tear-down, while the document is there
    if (!cleared_ && HasAnlage(*this)) {
        // The flag is set first, so a later Clear sends no second note.
        cleared_ = true;
        NotifyProgress();
    }
    Node::Clear();
}

NodePtr CNodeImmoSammlung::Clone() const { return CloneOf(*this); }

void CNodeImmoSammlung::Copy(const Node& source)
{
    const auto& other = SourceAs<CNodeImmoSammlung>(source);
    CopyFrom(other);
    id_ = other.id_;
}

}  // namespace tavrik
