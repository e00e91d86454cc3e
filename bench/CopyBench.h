#pragma once
// Copying a large selection into a selection group and writing the group
// file: every track of every track system, with its signal entries and
// contacts, renumbered.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrik::bench {

struct CopyMeasurement {
    double copySeconds = 0;   // the best Copy
    double writeSeconds = 0;  // writing that group's file
    std::int64_t tracks = 0;  // tracks selected and copied
    std::int64_t bytes = 0;   // size of the group file
};

// Loads the file into a window core once per run (not counted), selects every
// track and times the group copy and the writing of its file (into the
// system's temporary folder, removed afterwards); the best of `runs`.
// Nothing when the layout does not load or the file cannot be written.
std::optional<CopyMeasurement> MeasureCopyEveryTrack(const std::filesystem::path& file, int runs);

}  // namespace tavrik::bench
