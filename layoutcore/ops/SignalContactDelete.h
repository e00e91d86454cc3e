#pragma once
// The signal and contact deletion tools' work on the selected tracks: the
// tool dialogs count when they open and after every deletion, and ask for
// each deletion through these functions.

#include "core/GrowableArray.h"
#include "layoutcore/ops/SignalKontaktProcs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

class CLayoutDocument;
class IEditHost;

// Counts the signal entries of the selected tracks by name into the
// (empty) pool and counter. Counting changes nothing: no redraw.
void CountSignals(const CLayoutDocument& doc, CStringPack& names, CEntryCounter& signalCount);
// Deletes the signal entries of these names (exact text; "" is the
// unnamed signal) from the selected tracks, with the contacts that switch
// them, their timetable entries and the signal data of tracks naming
// their key ids. Nothing happens without a selected track. A timetable
// that would have to change but cannot be read refuses the deletion with a
// message before anything changes, the changed mark included; otherwise
// the layout counts as changed, also when no entry matched, and while
// signal markers are shown the plan is drawn anew, so that the deleted
// signals leave it. False after a refusal or an error report.
bool DeleteSignals(CLayoutDocument& doc, IEditHost& host, const std::vector<std::string>& names);
// Counts the contacts of the selected tracks by contact group into the
// (empty) counter. Contacts are not drawn: no redraw.
void CountContacts(const CLayoutDocument& doc, CEntryCounter& contactCount);
// Deletes the contacts of these groups from the selected tracks; the
// layout counts as changed, also when none matched. Nothing happens
// without a selected track. Answers how many contacts went.
std::int64_t DeleteContacts(CLayoutDocument& doc, IEditHost& host, const CArrayOfLong& gruppen);

}  // namespace tavrik
