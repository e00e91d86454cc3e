#pragma once
// Selecting on a large layout through the layout window's core: "Alles
// auswählen" (every active object selected) and "Umkehren" (each toggled), on
// a plan picture that renders nothing, so that the time is the selection
// passes' and the model's part of the redraw that follows each.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrik::bench {

struct SelectMeasurement {
    double selectAllSeconds = 0;  // the best SelectEverything(0)
    double invertSeconds = 0;     // the best SelectEverything(2) after it (deselects all)
    std::int64_t selected = 0;    // objects selected by "Alles auswählen"
};

// Loads the file into a window core once, draws the plan once (which makes
// the objects active) and times both commands; the best of `runs` each.
// Nothing when the layout does not load or gives no view.
std::optional<SelectMeasurement> MeasureSelectEverything(const std::filesystem::path& file, int runs);

}  // namespace tavrik::bench
