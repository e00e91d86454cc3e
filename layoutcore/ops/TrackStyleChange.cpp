/*
 * Runs the style and electrification visitors over the selected tracks, one walk per call, either
 * counting into the caller's counters or changing the tracks that match system and style. Both
 * change functions then mark the layout changed.
 */
#include "layoutcore/ops/TrackStyleChange.h"

#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "scenery/ForAll.h"

namespace tavrik {

void CountTrackStyles(const CLayoutDocument& doc, StilCounters& counters)
{
    CProcGleisStilCount proc(counters);
    ForAll().GleiseSelected(doc.Selection(), proc);
}

void ChangeTrackStyle(CLayoutDocument& doc, IEditHost& host, std::int16_t systemId, std::int16_t stilOld,
                      std::int16_t stilNew)
{
    CProcGleisStilChange proc(systemId, stilOld, stilNew);
    ForAll().GleiseSelected(doc.Selection(), proc);
    // The layout is marked changed whether or not any track matched.
    host.MarkLayoutChanged();
}

void CountElectrification(const CLayoutDocument& doc, StilCounters& counters)
{
    CProcGleisElekCount proc(counters);
    ForAll().GleiseSelected(doc.Selection(), proc);
}

void ChangeElectrification(CLayoutDocument& doc, IEditHost& host, std::int16_t systemId, std::int16_t stil,
                           bool elektro)
{
    CProcGleisElekChange proc(systemId, stil, elektro);
    ForAll().GleiseSelected(doc.Selection(), proc);
    host.MarkLayoutChanged();
}

}  // namespace tavrik
