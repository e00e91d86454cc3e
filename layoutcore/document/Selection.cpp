#include "layoutcore/document/Selection.h"

#include "model/Options.h"
#include "model/PlanSurface.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <vector>

namespace tavrik {

std::shared_ptr<IPaint> AsPaint(const NodePtr& node) { return std::dynamic_pointer_cast<IPaint>(node); }

namespace {

// The building collections that hold track-side objects; their immovables are
// drawn dotted so that they stand apart from the tracks they carry.
bool IsTrackObjectCollection(std::int16_t id) noexcept { return id == 1 || id == 2 || id == 3 || id == 6; }

}  // namespace

CSelection::~CSelection()
{
    // whoever listened may be gone already
    emptinessHook_ = nullptr;
    Clear();
}

void CSelection::TellEmptiness(bool wasEmpty) const
{
    if (wasEmpty != list_.empty() && emptinessHook_) emptinessHook_(list_.empty());
}

CSelection::Entry CSelection::Classify(const std::shared_ptr<IPaint>& obj)
{
    IPaint* p = obj.get();
    if (auto* track = dynamic_cast<CNodeGleis*>(p)) return {obj, track, Kind::Track};
    if (auto* immo = dynamic_cast<CNodeImmobilie*>(p)) return {obj, immo, Kind::Immovable};
    if (auto* good = dynamic_cast<CNodeGood*>(p)) return {obj, good, Kind::Good};
    return {obj, dynamic_cast<Node*>(p), Kind::Other};
}

void CSelection::Clear()
{
    const bool wasEmpty = list_.empty();
    // last to first, as the entries would be removed by position
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) it->obj->SetSelected(false);
    list_.clear();
    index_.clear();
    tracks_ = immos_ = goods_ = gleisObjekte_ = 0;
    TellEmptiness(wasEmpty);
}

void CSelection::Add(const std::shared_ptr<IPaint>& obj)
{
    if (!obj || obj->Selected()) return;
    obj->SetSelected(true);
    // a flag cleared behind the selection's back must not give a second entry
    if (index_.count(obj->PaintId())) return;
    Entry e = Classify(obj);
    switch (e.kind) {
    case Kind::Track: ++tracks_; break;
    case Kind::Immovable:
        ++immos_;
        if (static_cast<CNodeImmobilie*>(e.node)->isGleisObjekt()) ++gleisObjekte_;
        break;
    case Kind::Good: ++goods_; break;
    case Kind::Other: break;
    }
    const bool wasEmpty = list_.empty();
    auto it = list_.insert(list_.end(), std::move(e));
    index_.emplace(obj->PaintId(), it);
    TellEmptiness(wasEmpty);
}

void CSelection::Uncount(const Entry& e)
{
    switch (e.kind) {
    case Kind::Track: --tracks_; break;
    case Kind::Immovable:
        --immos_;
        if (static_cast<CNodeImmobilie*>(e.node)->isGleisObjekt()) --gleisObjekte_;
        break;
    case Kind::Good: --goods_; break;
    case Kind::Other: break;
    }
}

void CSelection::Remove(const std::shared_ptr<IPaint>& obj)
{
    if (!obj || !obj->Selected()) return;
    obj->SetSelected(false);
    // only an object that is counted here is uncounted (a flag set behind the
    // selection's back leaves the counts alone)
    auto found = index_.find(obj->PaintId());
    if (found == index_.end()) return;
    Uncount(*found->second);
    list_.erase(found->second);
    index_.erase(found);
    TellEmptiness(false);
}

void CSelection::SetSelection(const std::shared_ptr<IPaint>& obj, bool selected)
{
    if (!obj || obj->Selected() == selected) return;
    if (selected)
        Add(obj);
    else
        Remove(obj);
}

void CSelection::Move(double dx, double dy, double dz)
{
    for (const Entry& e : list_) e.obj->Move(dx, dy, dz);
}

void CSelection::Rotate(double degrees, double rotX, double rotY)
{
    for (const Entry& e : list_) e.obj->Rotate(degrees, rotX, rotY);
}

void CSelection::CutSelection()
{
    for (const Entry& e : list_) {
        // a track without a known position did not move: it keeps every joint
        if (e.kind != Kind::Track || !e.obj->HasPosition()) continue;
        auto* track = static_cast<CNodeGleis*>(e.node);
        if (CNodeGleisSys* sys = track->GleisSystem()) sys->CutSelection(track->ID());
    }
}

void CSelection::RemoveDeleteables()
{
    // Every entry is looked at and every deleteable one leaves, whatever the
    // track index answers: a pass that stopped half-way would leave counts
    // lowered for entries still listed.
    const bool wasEmpty = list_.empty();
    for (auto it = list_.begin(); it != list_.end();) {
        if (!it->obj->isDeleteable()) {
            ++it;
            continue;
        }
        Uncount(*it);
        if (it->kind == Kind::Track) {
            auto* track = static_cast<CNodeGleis*>(it->node);
            if (CNodeGleisSys* sys = track->GleisSystem()) sys->Gleise().Remove(track->ID());
        }
        index_.erase(it->obj->PaintId());
        it = list_.erase(it);
    }
    TellEmptiness(wasEmpty);
}

CBox CSelection::BoundingBox(PlanOffset drag) const
{
    CBox box;
    auto addShifted = [&](const C3Bein& frame) {
        const CVector& pos = frame.Pos();
        box.Add(static_cast<float>(pos.X + drag.dx), static_cast<float>(pos.Y + drag.dy), static_cast<float>(pos.Z));
    };
    for (const Entry& e : list_) {
        // an object without a known position has no place in the box
        if (!e.obj->HasPosition()) continue;
        switch (e.kind) {
        case Kind::Track: {
            auto* track = static_cast<CNodeGleis*>(e.node);
            const CVector end = track->Endpunkt(drag);
            box.Add(static_cast<float>(end.X), static_cast<float>(end.Y), static_cast<float>(end.Z));
            addShifted(track->DreiBein());
            break;
        }
        case Kind::Immovable:
        case Kind::Good: addShifted(static_cast<CPlacedObject*>(e.node)->DreiBein()); break;
        case Kind::Other: break;
        }
    }
    return box;
}

void CSelection::Paint(IPlanSurface& pic, PlanOffset drag) const
{
    const PackedColor savedColor = pic.ForeColor();
    const std::int32_t savedWidth = pic.DrawWidth();
    pic.SetDrawWidth(3);
    const COptions& options = Options();
    for (const Entry& e : list_) {
        switch (e.kind) {
        case Kind::Track: {
            const CNodeGleisSys* sys = static_cast<CNodeGleis*>(e.node)->GleisSystem();
            pic.SetForeColor(options.TrackColor(sys ? sys->ID() : std::int16_t{0}));
            pic.SetDrawStyle(LineStyle::Solid);
            break;
        }
        case Kind::Immovable: {
            const auto* coll = dynamic_cast<const CNodeImmoSammlung*>(e.node->Parent());
            const std::int16_t id = coll ? coll->ID() : std::int16_t{0};
            pic.SetForeColor(options.ImmoColor(id));
            pic.SetDrawStyle(IsTrackObjectCollection(id) ? LineStyle::Dotted : LineStyle::Solid);
            break;
        }
        case Kind::Good:
            pic.SetForeColor(options.GoodsColor());
            pic.SetDrawStyle(LineStyle::Solid);
            break;
        case Kind::Other: break;
        }
        e.obj->Paint(pic, drag);
    }
    pic.SetDrawWidth(savedWidth);
    pic.SetForeColor(savedColor);
    pic.SetDrawStyle(LineStyle::Solid);
}

}  // namespace tavrik
