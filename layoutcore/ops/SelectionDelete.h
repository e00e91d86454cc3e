#pragma once
// Deleting the selection, and the parts of it that other operations share:
// the collectors of deleted immovables, the signal data of tracks, and the
// trains that a deletion takes along. The removal of nodes with their
// dependants is CEraser's; these functions run it over the document and keep
// its registers and the selection in step.

#include "core/GrowableArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

class CLayoutDocument;
class CNodeImmobilie;
class CNodeZugverband;
class IEditHost;

// A train that stands on a selected track: it is deleted with the track, and
// the delete confirmation lists it under its track system.
struct TrainOnTrack {
    std::int16_t gleisSystemId = 0;
    std::string zugName;
    bool operator==(const TrainOnTrack&) const = default;
};

// Deletes the selection with everything that depends on it (CEraser): the
// selected tracks with their trains, waiting trains, timetable rows and
// contacts, the selected immovables with their collectors and the contacts
// that address them, and the selected goods; then the deleted objects
// leave the selection and the track indices, contact targets that no
// contact aims at any more are cleared, and tracks whose signal data named
// a deleted key id hold none. Marks the layout changed (`host`) before the
// first change. Redrawing is the caller's.
// True when done (also for an empty selection, where nothing happens).
// False when the deletion was refused before anything changed (a
// timetable that would have to change cannot be read: a message says so,
// and tree, selection and changed mark stay as they were), or when an
// error came up midway (reported; the selection is then left as it is).
bool DeleteSelection(CLayoutDocument& doc, IEditHost& host);
// Appends to `ids` the collector ids of the immovable: its own when not 0,
// then those of its moving parts.
void RegKollektorsFromImmo(CArrayOfLong& ids, const CNodeImmobilie& immo);
// Deletes the registered collectors of these ids, each from the element
// that holds it, and from Kollektors; an id without a collector is passed
// over. `ids` is not changed.
void EraseKollektors(CLayoutDocument& doc, const CArrayOfLong& ids);
// Every track whose collector (above 0) is in the list keeps none.
void ClearGleisKollektors(CLayoutDocument& doc, const CArrayOfLong& ids);
// Every track whose signal data names one of these key ids holds 0.
void GleiseAdjustSignalData(CLayoutDocument& doc, const CArrayOfLong& keyIds);
// The trains that stand on a selected track, pool by pool in the order of
// Fuhrparks and each pool's trains in child order: exactly the trains that
// DeleteSelection deletes with their tracks. A train without a position,
// or on a track system the layout does not have, stands on none.
std::vector<TrainOnTrack> ListTrainsOnTracks(const CLayoutDocument& doc);
// Whether the train stands on a track that a deletion takes (a selected one).
bool StandsOnDeletableTrack(const CLayoutDocument& doc, const CNodeZugverband& zug);

}  // namespace tavrik
