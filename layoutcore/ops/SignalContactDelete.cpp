#include "layoutcore/ops/SignalContactDelete.h"

#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/ForAll.h"
#include "track/TrackProcs.h"

#include <memory>

namespace tavrik {

namespace {

// Runs `last` behind `adapter` over the selected tracks. The chain holds
// shared references; `last` stays the caller's.
void RunOverSelectedTracks(const CSelection& selection, std::shared_ptr<IProc> adapter, IProc& last)
{
    ChainProcs({adapter, std::shared_ptr<IProc>(std::shared_ptr<IProc>(), &last)});
    ForAll().GleiseSelected(selection, *adapter);
}

}  // namespace

void CountSignals(const CLayoutDocument& doc, CStringPack& names, CEntryCounter& signalCount)
{
    CProcSignalCount count(names, signalCount);
    RunOverSelectedTracks(doc.Selection(), std::make_shared<CProcMeldungen>(), count);
}

bool DeleteSignals(CLayoutDocument& doc, IEditHost& host, const std::vector<std::string>& names)
{
    if (doc.Selection().CountGleise() == 0) return true;
    CEraser eraser;
    eraser.Init(doc);
    // a timetable that must change but cannot be read refuses before anything
    // changes, the changed mark included
    if (!eraser.CanDeleteSignals(names)) return false;
    host.MarkLayoutChanged();
    CArrayOfLong keyIds;
    keyIds.Size(200, 200);
    const bool done = eraser.DeleteSelectedSignals(names, keyIds);
    // also after a failure midway: the entries that did go must not stay
    // named in the signal data of tracks
    if (keyIds.Count() > 0) GleiseAdjustSignalData(doc, keyIds);
    if (host.SignalMarkersShown()) host.RequestPlanRedraw();
    return done;
}

void CountContacts(const CLayoutDocument& doc, CEntryCounter& contactCount)
{
    CProcKontaktCount count(contactCount);
    RunOverSelectedTracks(doc.Selection(), std::make_shared<CProcKontakte>(), count);
}

std::int64_t DeleteContacts(CLayoutDocument& doc, IEditHost& host, const CArrayOfLong& gruppen)
{
    if (doc.Selection().CountGleise() == 0) return 0;
    CEraser eraser;
    eraser.Init(doc);
    host.MarkLayoutChanged();
    return eraser.EraseKontaktGruppen(gruppen);
}

}  // namespace tavrik
