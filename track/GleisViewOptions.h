#pragma once
// What the track drawing reads of the process-wide view options. Kept in a
// file of its own because the options header and the drawing-surface header
// cannot be included together (both define the colour packing).

#include <cstdint>

namespace tavrik {

struct GleisViewOptions {
    bool trackMarks = false;  // mark the ends of every track
    bool gleisId = false;     // the ids (and so the end marks) of selected tracks are shown
};

GleisViewOptions CurrentGleisViewOptions();

// Colour and visibility of track system 1 to 4 on the plan.
std::int32_t GleisSystemColor(std::int16_t system);
bool GleisSystemVisible(std::int16_t system);

}  // namespace tavrik
