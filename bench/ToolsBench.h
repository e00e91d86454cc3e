#pragma once
// Layout tools over a whole large layout through the layout window's core:
// renumbering every key id of signals and switches (both orders), and
// releasing every track-side object into ordinary immovables.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrik::bench {

struct RenumMeasurement {
    double seconds = 0;        // the best RenumberKeyIds
    std::int64_t keyIds = 0;   // distinct key ids renumbered
};

// Loads the file into a window core once per run (not counted) and times the
// renumbering in that order (1 signals first, 2 switches first); the best of
// `runs`. Nothing when the layout does not load or the renumbering refuses.
std::optional<RenumMeasurement> MeasureKeyIdRenum(const std::filesystem::path& file, std::int16_t order, int runs);

struct ReleaseMeasurement {
    double seconds = 0;          // the best collection of the models and release
    std::int64_t immos = 0;      // immovables selected (all of them)
    std::int64_t released = 0;   // track-side objects released
};

// Selects every immovable, ticks every model offered and times the
// collection of the models and the release; the best of `runs`.
std::optional<ReleaseMeasurement> MeasureReleaseTrackObjects(const std::filesystem::path& file, int runs);

}  // namespace tavrik::bench
