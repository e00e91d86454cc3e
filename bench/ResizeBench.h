#pragma once
// Shrinking a large layout through the layout window's core: a quarter of its
// width and height cut off on every side, the confirmation answered "Ja".
// Everything in the four strips is deleted (tracks with what depends on them,
// immovables, goods, local weather points), the four landscape bitmaps are
// cut into temporary copies, and every node left is shifted (by nothing here,
// the cuts being alike on opposite sides, so the walk is timed separately).

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrik::bench {

struct ResizeMeasurement {
    double seconds = 0;           // the best ResizeLayout: strips, bitmaps, deletion, new size
    double shiftSeconds = 0;      // the best walk shifting every node by (10, 10) cm
    std::int64_t selected = 0;    // objects in the strips, deleted
    std::int64_t tracksBefore = 0, tracksAfter = 0;
    std::int32_t extXBefore = 0, extYBefore = 0, extX = 0, extY = 0;
};

// Loads the file into a window core once per run (not counted), gives it four
// blank bitmaps of its extent written once into the folder `scratch` (not
// counted; the folder is removed afterwards), and
// times ResizeLayout; the best of `runs`. Nothing when the layout does not
// load or the resize fails.
std::optional<ResizeMeasurement> MeasureShrinkByAQuarter(const std::filesystem::path& file,
                                                         const std::filesystem::path& scratch, int runs);

}  // namespace tavrik::bench
