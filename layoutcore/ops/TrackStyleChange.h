#pragma once
// The track-style and electrification tools' work on the selected tracks.
// The tool dialogs count when they open and raise one change per action;
// these carry the work out. Counting changes nothing; each change marks the
// layout changed (`host`), also when no track matched. The plan is not
// redrawn: neither styles nor electrification are drawn.

#include "layoutcore/ops/GleisStilProcs.h"

#include <cstdint>

namespace tavrik {

class CLayoutDocument;
class IEditHost;

void CountTrackStyles(const CLayoutDocument& doc, StilCounters& counters);
void ChangeTrackStyle(CLayoutDocument& doc, IEditHost& host, std::int16_t systemId, std::int16_t stilOld,
                      std::int16_t stilNew);
void CountElectrification(const CLayoutDocument& doc, StilCounters& counters);
void ChangeElectrification(CLayoutDocument& doc, IEditHost& host, std::int16_t systemId, std::int16_t stil,
                           bool elektro);

}  // namespace tavrik
