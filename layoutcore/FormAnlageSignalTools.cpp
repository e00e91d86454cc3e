// The layout window's side of the signal and contact deletion tools: counting
// over the selected tracks, and the deletions through the deletion engine.
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/FormAnlageCore.h"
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

void FormAnlageCore::CountSignals(CStringPack& names, CEntryCounter& signalCount)
{
    CProcSignalCount count(names, signalCount);
    RunOverSelectedTracks(Selection(), std::make_shared<CProcMeldungen>(), count);
    if (WithSignals()) RequestRedraw();
}

bool FormAnlageCore::DeleteSignals(const std::vector<std::string>& names)
{
    if (Selection().CountGleise() == 0) return true;
    CEraser eraser;
    eraser.Init(*this);
    // a timetable that must change but cannot be read refuses before anything
    // changes, the changed mark included
    if (!eraser.CanDeleteSignals(names)) return false;
    Changed(true);
    CArrayOfLong keyIds;
    keyIds.Size(200, 200);
    const bool done = eraser.DeleteSelectedSignals(names, keyIds);
    // also after a failure midway: the entries that did go must not stay
    // named in the signal data of tracks
    if (keyIds.Count() > 0) GleiseAdjustSignalData(keyIds);
    return done;
}

void FormAnlageCore::CountContacts(CEntryCounter& contactCount) const
{
    CProcKontaktCount count(contactCount);
    RunOverSelectedTracks(Selection(), std::make_shared<CProcKontakte>(), count);
}

std::int64_t FormAnlageCore::DeleteContacts(const CArrayOfLong& gruppen)
{
    if (Selection().CountGleise() == 0) return 0;
    CEraser eraser;
    eraser.Init(*this);
    Changed(true);
    return eraser.EraseKontaktGruppen(gruppen);
}

}  // namespace tavrik
