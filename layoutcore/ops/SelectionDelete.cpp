/*
 * Deletes the selection through CEraser and keeps the collector register, the tracks' signal data
 * and the selection in step with it. DeleteSelection first asks whether tracks may go and only
 * then marks the layout changed. It then erases tracks, immovables and goods, collecting the key
 * ids of deleted signal entries so that GleiseAdjustSignalData can clear them from the remaining
 * tracks. The collector helpers gather collector ids from immovables, erase those collectors from
 * their parents and clear them from tracks. The train helpers tell in advance which trains a track
 * deletion takes along.
 */
#include "layoutcore/ops/SelectionDelete.h"

#include "core/Messages.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/EraserProcs.h"
#include "scenery/ForAll.h"
#include "scenery/Immobilie.h"
#include "scenery/Traffic.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"
#include "track/TrackProcs.h"

#include <unordered_map>
#include <unordered_set>

namespace tavrik {

bool DeleteSelection(CLayoutDocument& doc, IEditHost& host)
{
    CSelection& selection = doc.Selection();
    if (selection.Count() == 0) return true;
    CEraser eraser;
    eraser.Init(doc);
    try {
        // This is the only check that can refuse, and it runs before MarkLayoutChanged, so a
        // refusal leaves the changed mark untouched.
        if (selection.CountGleise() > 0 && !eraser.CanDeleteTracks()) return false;
    } catch (const std::exception& e) {
        // nothing has changed yet
        ReportError("FAnlage.DeleteSelection", e);
        return false;
    }

    host.MarkLayoutChanged();
    CArrayOfLong keyIds;
    keyIds.Size(200, 200);
    bool ok = true;
    // Each step runs even after an earlier failure: putting `&& ok` after the call keeps it from
    // being short-circuited.
    if (selection.CountGleise() > 0) ok = eraser.DeleteSelectedTracks(keyIds) && ok;
    if (selection.CountImmos() > 0) ok = eraser.DeleteSelectedImmos() && ok;
    if (selection.CountGoods() > 0) ok = eraser.DeleteSelectedGoods() && ok;
    // after a failure the selection may hold objects that are still in the
    // tree: taking them out of the track index would lose them
    if (ok) selection.RemoveDeleteables();
    // Runs whatever ok says, so that targets left behind by the objects that did go are cleared.
    ok = eraser.CleanUpKontaktZiele() && ok;
    if (keyIds.Count() > 0) {
        try {
            // An exception here is reported and makes the result false; the deletions already done
            // stay.
            GleiseAdjustSignalData(doc, keyIds);
        } catch (const std::exception& e) {
            ReportError("FAnlage.DeleteSelection", e);
            ok = false;
        }
    }
    return ok;
}

void RegKollektorsFromImmo(CArrayOfLong& ids, const CNodeImmobilie& immo)
{
    const CArrayOfLong own = immo.GetAllKollektors();
    for (std::int32_t id : own) ids.Add(id);
}

void EraseKollektors(CLayoutDocument& doc, const CArrayOfLong& ids)
{
    // the collectors to go, by the element that holds them: each leaves its
    // own parent, whichever element that is
    std::unordered_map<Node*, std::unordered_set<const Node*>> byParent;
    std::unordered_set<std::int32_t> seen;
    for (std::int32_t id : ids) {
        // A duplicate id is passed over, so each collector is looked up and removed once.
        if (!seen.insert(id).second) continue;
        const std::string key = std::to_string(id);
        const NodePtr* found = doc.Kollektors().Find(key);
        if (!found) continue;
        NodePtr kollektor = *found;
        doc.Kollektors().Remove(key);
        Node* parent = kollektor->Parent();
        // Collectors are grouped by parent so that each parent's list is erased in one pass; one
        // without a parent list is killed on its own.
        if (parent && parent->SubNodes())
            byParent[parent].insert(kollektor.get());
        else
            KillNode(kollektor);
    }
    CEraser eraser;
    eraser.Init(doc);
    for (const auto& [parent, gone] : byParent) {
        CArrayOfLong positions;
        CIterKollektor it(parent->SubNodes());
        while (it.Next())
            if (gone.count(it.Current().get()) != 0) eraser.MarkForErase(it.Current(), positions, it.CurrentIndex());
        if (positions.Count() > 0) eraser.EraseNodes(*parent->SubNodes(), positions);
    }
}

namespace {
// Runs a track visitor over every track of every track system.
void RunOverGleise(const KeyedCollection<NodePtr>& systeme, const std::shared_ptr<IProc>& visitor)
{
    auto gleise = std::make_shared<CProcGleise>();
    // CProcGleise walks the tracks and hands each one to the visitor chained behind it.
    ChainProcs({gleise, visitor});
    ForAll().Gleissysteme(systeme, *gleise);
}
}  // namespace

void ClearGleisKollektors(CLayoutDocument& doc, const CArrayOfLong& ids)
{
    auto visitor = std::make_shared<CProcGleisClearKoll>();
    visitor->Init(ids);
    RunOverGleise(doc.Gleissysteme(), visitor);
}

void GleiseAdjustSignalData(CLayoutDocument& doc, const CArrayOfLong& keyIds)
{
    auto visitor = std::make_shared<CProcGleisSignalData>();
    visitor->Init(keyIds, CProcGleisSignalData::FuncErase);
    RunOverGleise(doc.Gleissysteme(), visitor);
}

bool StandsOnDeletableTrack(const CLayoutDocument& doc, const CNodeZugverband& zug)
{
    if (!zug.HasGleisort()) return false;
    const std::shared_ptr<CNodeGleis> gleis = doc.FindGleis(zug.GleisSystemId(), zug.GleisId());
    // A track that cannot be found counts as not deletable.
    return gleis && gleis->isDeleteable();
}

std::vector<TrainOnTrack> ListTrainsOnTracks(const CLayoutDocument& doc)
{
    std::vector<TrainOnTrack> trains;
    // Without a selected track no train can be taken along, so the pools are not walked.
    if (doc.Selection().CountGleise() <= 0) return trains;
    for (const NodePtr& pool : doc.Fuhrparks()) {
        CIterZugverband it(pool->SubNodes());
        while (it.Next())
            if (StandsOnDeletableTrack(doc, *it.Current()))
                trains.push_back({it.Current()->GleisSystemId(), it.Current()->ZugName()});
    }
    return trains;
}

}  // namespace tavrik
