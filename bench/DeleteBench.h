#pragma once
// Deleting a large selection through the layout window's core: every second
// track of every track system, with what depends on them (trains, waiting
// trains, timetable rows and entries, contacts, contact targets, signal data).
// This is the size of deletion that cutting a strip off a layout brings.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrik::bench {

struct DeleteMeasurement {
    double seconds = 0;            // the best DeleteSelection
    std::int64_t tracks = 0;       // tracks of the layout
    std::int64_t deleted = 0;      // tracks selected and deleted
    std::int64_t trainsBefore = 0, trainsAfter = 0;
};

// Loads the file into a window core once per run (not counted), selects every
// second track in the order of the track systems and their children, and
// times DeleteSelection; the best of `runs`. Nothing when the layout does not
// load or the deletion fails.
std::optional<DeleteMeasurement> MeasureDeleteEverySecondTrack(const std::filesystem::path& file, int runs);

}  // namespace tavrik::bench
