#pragma once
// The signal and contact deletion tools on a large selection: every track of
// the layout selected, then every signal name deleted at once, then every
// contact group, each preceded by the count the tool's dialog makes when it
// opens. This is what "select all, delete all signals / contacts" costs.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tavrik::bench {

struct SignalDeleteMeasurement {
    double countSignals = 0, deleteSignals = 0, countContacts = 0, deleteContacts = 0;  // seconds, best of the runs
    std::int64_t tracks = 0;
    std::int64_t names = 0, signalEntries = 0;  // counted before the deletion
    std::int64_t groups = 0, contacts = 0;      // counted after the signals went
    std::int64_t signalsLeft = 0, contactsLeft = 0;  // counted afterwards (0 when everything went)
};

// Loads the file into a window core once per run (not counted), selects every
// track, and times each step; the best of `runs` per step. Nothing when the
// layout does not load or a deletion fails.
std::optional<SignalDeleteMeasurement> MeasureDeleteAllSignalsAndContacts(const std::filesystem::path& file, int runs);

}  // namespace tavrik::bench
