// The plan geometry of a track: drawing and hit test. The geometry (straight
// or circular arc from the start frame, Kruemmung and Laenge, with the start
// twist) is added here; until then a track draws nothing and is never hit.
#include "track/Gleis.h"

namespace tavrik {

bool CNodeGleis::Paint(IPlanSurface&) { return false; }

bool CNodeGleis::inRect(const CRect&) { return false; }

}  // namespace tavrik
