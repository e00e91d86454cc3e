/*
 * Reads the process-wide options afresh on each call and hands the track drawing its end-mark
 * flags and each system's colour and visibility.
 */
#include "track/GleisViewOptions.h"

#include "model/Options.h"

namespace tavrik {

GleisViewOptions CurrentGleisViewOptions()
{
    const COptions& o = Options();
    return {o.TrackMarks(), o.GleisId()};
}

std::int32_t GleisSystemColor(std::int16_t system) { return Options().TrackColor(system); }

bool GleisSystemVisible(std::int16_t system) { return Options().TrackVisible(system); }

}  // namespace tavrik
