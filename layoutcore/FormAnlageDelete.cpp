// The window's part of deleting: the whole deletion of the selection, the
// collectors of deleted immovables, the signal data of tracks, and the trains
// that a deletion takes along.
#include "core/Messages.h"
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/EraserProcs.h"
#include "layoutcore/FormAnlageCore.h"
#include "scenery/ForAll.h"
#include "scenery/Immobilie.h"
#include "scenery/Traffic.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"
#include "track/TrackProcs.h"

#include <unordered_map>
#include <unordered_set>

namespace tavrik {

bool FormAnlageCore::DeleteSelection()
{
    CSelection& selection = Selection();
    if (selection.Count() == 0) return true;
    CEraser eraser;
    eraser.Init(*this);
    try {
        if (selection.CountGleise() > 0 && !eraser.CanDeleteTracks()) return false;
    } catch (const std::exception& e) {
        // nothing has changed yet
        ReportError("FAnlage.DeleteSelection", e);
        return false;
    }

    Changed(true);
    CArrayOfLong keyIds;
    keyIds.Size(200, 200);
    bool ok = true;
    if (selection.CountGleise() > 0) ok = eraser.DeleteSelectedTracks(keyIds) && ok;
    if (selection.CountImmos() > 0) ok = eraser.DeleteSelectedImmos() && ok;
    if (selection.CountGoods() > 0) ok = eraser.DeleteSelectedGoods() && ok;
    // after a failure the selection may hold objects that are still in the
    // tree: taking them out of the track index would lose them
    if (ok) selection.RemoveDeleteables();
    ok = eraser.CleanUpKontaktZiele() && ok;
    if (keyIds.Count() > 0) {
        try {
            GleiseAdjustSignalData(keyIds);
        } catch (const std::exception& e) {
            ReportError("FAnlage.DeleteSelection", e);
            ok = false;
        }
    }
    return ok;
}

void FormAnlageCore::RegKollektorsFromImmo(CArrayOfLong& ids, const CNodeImmobilie& immo) const
{
    const CArrayOfLong own = immo.GetAllKollektors();
    for (std::int32_t id : own) ids.Add(id);
}

void FormAnlageCore::EraseKollektors(const CArrayOfLong& ids)
{
    // the collectors to go, by the element that holds them: each leaves its
    // own parent, whichever element that is
    std::unordered_map<Node*, std::unordered_set<const Node*>> byParent;
    std::unordered_set<std::int32_t> seen;
    for (std::int32_t id : ids) {
        if (!seen.insert(id).second) continue;
        const std::string key = std::to_string(id);
        const NodePtr* found = Kollektors().Find(key);
        if (!found) continue;
        NodePtr kollektor = *found;
        Kollektors().Remove(key);
        Node* parent = kollektor->Parent();
        if (parent && parent->SubNodes())
            byParent[parent].insert(kollektor.get());
        else
            KillNode(kollektor);
    }
    CEraser eraser;
    eraser.Init(*this);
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
    ChainProcs({gleise, visitor});
    ForAll().Gleissysteme(systeme, *gleise);
}
}  // namespace

void FormAnlageCore::ClearGleisKollektors(const CArrayOfLong& ids)
{
    auto visitor = std::make_shared<CProcGleisClearKoll>();
    visitor->Init(ids);
    RunOverGleise(Gleissysteme(), visitor);
}

void FormAnlageCore::GleiseAdjustSignalData(const CArrayOfLong& keyIds)
{
    auto visitor = std::make_shared<CProcGleisSignalData>();
    visitor->Init(keyIds, CProcGleisSignalData::FuncErase);
    RunOverGleise(Gleissysteme(), visitor);
}

bool FormAnlageCore::StandsOnDeletableTrack(const CNodeZugverband& zug) const
{
    if (!zug.HasGleisort()) return false;
    const std::shared_ptr<CNodeGleis> gleis = FindGleis(zug.GleisSystemId(), zug.GleisId());
    return gleis && gleis->isDeleteable();
}

std::vector<TrainOnTrack> FormAnlageCore::ListTrainsOnTracks() const
{
    std::vector<TrainOnTrack> trains;
    if (Selection().CountGleise() <= 0) return trains;
    for (const NodePtr& pool : Fuhrparks()) {
        CIterZugverband it(pool->SubNodes());
        while (it.Next())
            if (StandsOnDeletableTrack(*it.Current()))
                trains.push_back({it.Current()->GleisSystemId(), it.Current()->ZugName()});
    }
    return trains;
}

}  // namespace tavrik
