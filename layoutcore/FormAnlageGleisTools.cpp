// The layout window's side of the track-style and electrification tools: the
// visitors run over the selected tracks.
#include "layoutcore/FormAnlageCore.h"
#include "scenery/ForAll.h"

namespace tavrik {

void FormAnlageCore::CountTrackStyles(StilCounters& counters) const
{
    CProcGleisStilCount proc(counters);
    ForAll().GleiseSelected(Selection(), proc);
}

void FormAnlageCore::ChangeTrackStyle(std::int16_t systemId, std::int16_t stilOld, std::int16_t stilNew)
{
    CProcGleisStilChange proc(systemId, stilOld, stilNew);
    ForAll().GleiseSelected(Selection(), proc);
    Changed(true);
}

void FormAnlageCore::CountElectrification(StilCounters& counters) const
{
    CProcGleisElekCount proc(counters);
    ForAll().GleiseSelected(Selection(), proc);
}

void FormAnlageCore::ChangeElectrification(std::int16_t systemId, std::int16_t stil, bool elektro)
{
    CProcGleisElekChange proc(systemId, stil, elektro);
    ForAll().GleiseSelected(Selection(), proc);
    Changed(true);
}

}  // namespace tavrik
