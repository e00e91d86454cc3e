/*
 * Runs one selection pass over a plan rectangle: tracks, then immovables, then goods are
 * hit-tested and selected, toggled or deselected according to the held keys. Each hit on a member
 * of a collector group records a mark for that collector. A building's other collectors then take
 * the same mark, and finally each marked group's tracks and carrying immovable are set to it. The
 * marks and the carrier map are shared state that lives only within one Run. SpreadKollektorMarks
 * must come before ApplyKollektorMarks, which consumes the marks.
 */
#include "layoutcore/document/SelectionPass.h"

#include "layoutcore/document/LayoutDocument.h"
#include "model/Iter.h"
#include "model/Options.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"

#include <string>

namespace tavrik {

namespace {

// Objects whose place is not known cannot be hit by a click or a band
// (inRect answers False for them too; this keeps the rule in one readable place).
bool PositionUnknown(const IPaint& obj) { return !obj.HasPosition(); }

// Consider is asked first, so an object outside the mode is never tested for position or
// rectangle.
bool Hit(IPaint& obj, ConsiderMode mode, const CRect& band)
{
    return obj.Consider(mode) && !PositionUnknown(obj) && obj.inRect(band);
}

// With Line, the drawn line is tested through TouchesRect instead of the plan points that inRect
// uses.
bool Hit(CNodeGleis& track, ConsiderMode mode, const CRect& band, TrackHit rule)
{
    if (rule == TrackHit::PlanPoint) return Hit(track, mode, band);
    return track.Consider(mode) && !PositionUnknown(track) && track.TouchesRect(band);
}

// The track-side collections 4 ("Immobilien") and 5 ("Landschaftselemente")
// carry no track.
bool CarriesTrack(std::int16_t collectionId) { return collectionId != 4 && collectionId != 5; }

// Calls `visit` for every immovable of the track-carrying collections, in the
// collections' and their children's order, until it answers false.
template <typename Visit>
void ForEachTrackCarrier(CLayoutDocument& doc, Visit visit)
{
    for (const NodePtr& node : doc.ImmoSammlungen()) {
        const auto* collection = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        // Entries that are not collections, and the collections 4 and 5, are skipped.
        if (!collection || !CarriesTrack(collection->ID())) continue;
        NodeIter<CNodeImmobilie> it(node->SubNodes());
        // Once visit answers false, every remaining collection is skipped as well, not only the
        // rest of this one.
        while (it.Next())
            if (!visit(it.Current())) return;
    }
}

}  // namespace

CSelectionPass::CSelectionPass(CLayoutDocument& doc, const CRect& rect, ConsiderMode mode, std::int16_t shift,
                               TrackHit trackHit)
    : doc_(doc), rect_(rect), mode_(mode), shift_(shift), trackHit_(trackHit)
{
}

void CSelectionPass::Run()
{
    SelectGleise();
    SelectImmos();
    SelectGoods();
    SpreadKollektorMarks();
    ApplyKollektorMarks();
}

void CSelectionPass::SelectGleise()
{
    // Ctrl is read as a bit, so Ctrl with Shift still toggles: with shift 3, a hit on a selected
    // track deselects it and marks its collector false.
    const bool toggle = (shift_ & kCtrlKey) != 0;
    for (const NodePtr& node : doc_.Gleissysteme()) {
        auto* system = dynamic_cast<CNodeGleisSys*>(node.get());
        // The tracks of a hidden system are neither hit nor removed, so a selection made earlier
        // survives a pass in another mode.
        if (!system || (mode_ != ConsiderMode::All && !system->Visible())) continue;
        for (const std::shared_ptr<CNodeGleis>& track : system->Gleise()) {
            if (Hit(*track, mode_, rect_, trackHit_)) {
                const bool selected = toggle ? !track->Selected() : true;
                doc_.Selection().SetSelection(track, selected);
                // The collector gets the state just given to the track, unless an earlier decision
                // in this pass already marked it.
                if (track->Kollektor() != 0) MarkKollektor(track->Kollektor(), selected);
            } else if (shift_ == 0) {
                // Only a plain pass (shift 0) drops misses; Shift, Alt or Ctrl leave them as they
                // were.
                doc_.Selection().Remove(track);
            }
        }
    }
}

void CSelectionPass::SelectImmos()
{
    const bool toggle = (shift_ & kCtrlKey) != 0;
    const COptions& options = Options();
    for (const NodePtr& node : doc_.ImmoSammlungen()) {
        const auto* collection = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        if (!collection || (mode_ != ConsiderMode::All && !options.ImmoVisible(collection->ID()))) continue;
        CIterIPaint it(node->SubNodes());
        while (it.Next()) {
            const std::shared_ptr<IPaint>& obj = it.Current();
            const auto* immo = dynamic_cast<const CNodeImmobilie*>(obj.get());
            // The collector is looked up before the hit test because both branches need it.
            const std::int32_t kollektor = immo ? immo->FirstKollektor() : 0;
            if (Hit(*obj, mode_, rect_)) {
                const bool selected = toggle ? !obj->Selected() : true;
                doc_.Selection().SetSelection(obj, selected);
                if (kollektor != 0) MarkKollektor(kollektor, selected);
            } else if (shift_ == 0) {
                // Tracks ran first, so a building missed by the rectangle whose group had a track
                // selected is taken back in right away.
                doc_.Selection().Remove(obj);
                // a track of its group was hit: the building goes with it
                if (kollektor != 0 && IsKollektorMarked(kollektor)) doc_.Selection().SetSelection(obj, true);
            }
        }
    }
}

void CSelectionPass::SelectGoods()
{
    // Goods belong to no collector group, so they leave no marks.
    if (mode_ != ConsiderMode::All && !Options().GoodsVisible()) return;
    const bool toggle = (shift_ & kCtrlKey) != 0;
    CIterIPaint it(doc_.LadeGueter());
    while (it.Next()) {
        const std::shared_ptr<IPaint>& obj = it.Current();
        if (Hit(*obj, mode_, rect_))
            doc_.Selection().SetSelection(obj, toggle ? !obj->Selected() : true);
        else if (shift_ == 0)
            doc_.Selection().Remove(obj);
    }
}

// --- collector groups ---------------------------------------------------------------------------

void CSelectionPass::MarkKollektor(std::int32_t kollektorId, bool selected)
{
    // the first decision of a pass wins
    if (markIndex_.try_emplace(kollektorId, marks_.size()).second) marks_.push_back({kollektorId, selected});
}

bool CSelectionPass::IsKollektorMarked(std::int32_t kollektorId) const
{
    const auto it = markIndex_.find(kollektorId);
    // A collector marked for deselection answers false, the same as one with no mark.
    return it != markIndex_.end() && marks_[it->second].selected;
}

void CSelectionPass::SpreadKollektorMarks()
{
    if (marks_.empty()) return;
    ForEachTrackCarrier(doc_, [this](const std::shared_ptr<CNodeImmobilie>& immo) {
        const CArrayOfLong ids = immo->GetAllKollektors();
        for (std::int32_t i = 0; i < ids.Count(); ++i) {
            // Only the building's first collector that has a mark decides. MarkKollektor never
            // overwrites, so with ids {7, 9} and 7 marked false, 9 keeps its own mark.
            if (!markIndex_.contains(ids.Item(i))) continue;
            // the building's other collectors follow the first one decided
            const bool selected = IsKollektorMarked(ids.Item(i));
            for (std::int32_t j = 0; j < ids.Count(); ++j) MarkKollektor(ids.Item(j), selected);
            break;
        }
        return true;
    });
}

void CSelectionPass::ApplyKollektorMarks()
{
    if (marks_.empty()) return;
    // which immovable carries which collector, once for the whole pass: a
    // search per mark would make "Alles auswählen" quadratic
    auto& carriers = carriers_.emplace();
    // try_emplace keeps the first carrier in collection order, which is the same immovable the
    // fallback search at the end would find.
    ForEachTrackCarrier(doc_, [&carriers](const std::shared_ptr<CNodeImmobilie>& immo) {
        const CArrayOfLong ids = immo->GetAllKollektors();
        for (std::int32_t i = 0; i < ids.Count(); ++i) carriers.try_emplace(ids.Item(i), immo);
        return true;
    });
    // The marks are taken out before they are applied, so the pass ends without marks.
    const std::vector<Mark> marks = std::move(marks_);
    marks_.clear();
    markIndex_.clear();
    for (const Mark& m : marks) {
        // a collector the layout does not hold is passed over
        const NodePtr* node = doc_.Kollektors().Find(std::to_string(m.kollektorId));
        const auto* kollektor = node ? dynamic_cast<const CNodeKollektor*>(node->get()) : nullptr;
        if (!kollektor) continue;
        // Each track of the collector takes the mark; pairs that name no existing track are passed
        // over.
        for (const CKollektorGleis& g : kollektor->Gleise()) SetGleisSelection(g.SystemId(), g.GleisId(), m.selected);
        SetKollektorImmoSelection(m.kollektorId, m.selected);
    }
    // Once the map is reset, SetKollektorImmoSelection returns to a search per call.
    carriers_.reset();
}

void CSelectionPass::SetGleisSelection(std::int16_t systemId, std::int32_t gleisId, bool selected)
{
    // a pair naming a system or a track that does not exist is passed over
    if (std::shared_ptr<CNodeGleis> track = doc_.FindGleis(systemId, gleisId))
        doc_.Selection().SetSelection(track, selected);
}

void CSelectionPass::SetKollektorImmoSelection(std::int32_t kollektorId, bool selected)
{
    // The map exists only during ApplyKollektorMarks; a call made at any other time searches the
    // collections instead.
    if (carriers_) {
        const auto it = carriers_->find(kollektorId);
        if (it != carriers_->end()) doc_.Selection().SetSelection(it->second, selected);
        return;
    }
    ForEachTrackCarrier(doc_, [&](const std::shared_ptr<CNodeImmobilie>& immo) {
        // Returning true goes on searching; the first immovable that carries the collector is set,
        // and the search stops there.
        if (immo->GetAllKollektors().Find(kollektorId) == CArrayOfLong::NoIndex) return true;
        doc_.Selection().SetSelection(immo, selected);
        return false;
    });
}

}  // namespace tavrik
