/*
 * Times the signal and contact deletion tools over a layout with every track selected. Each run
 * loads a fresh core and selects all tracks. It then counts signal names into a string pool and a
 * counter, deletes those names, counts contact groups and deletes them. Finally it counts both
 * again, untimed, to report what is left. Each of the four times keeps its own minimum across
 * runs, while the count fields are taken from the last run.
 */
#include "bench/SignalDeleteBench.h"

#include "bench/CoreBenchScope.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SignalContactDelete.h"
#include "track/Gleis.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace tavrik::bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

std::optional<SignalDeleteMeasurement> MeasureDeleteAllSignalsAndContacts(const std::filesystem::path& file, int runs)
{
    CoreBenchScope scope;

    SignalDeleteMeasurement best;
    // All four start at 1e300 so the first run sets each one.
    best.countSignals = best.deleteSignals = best.countContacts = best.deleteContacts = 1e300;
    for (int run = 0; run < runs; ++run) {
        FormAnlageCore core;
        if (!scope.Load(core, file)) return std::nullopt;
        SignalDeleteMeasurement m;
        for (const NodePtr& sys : core.Gleissysteme()) {
            CIterGleis it(sys->SubNodes());
            while (it.Next()) {
                // The tools act on the selection, so every track of every system is added.
                core.Selection().Add(it.Current());
                ++m.tracks;
            }
        }

        auto start = Clock::now();
        CStringPack pool;
        CEntryCounter signalCount;
        CountSignals(core, pool, signalCount);
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(pool.Count()));
        // Counter positions run from 1. Each counter key is looked up in the pool to get the
        // signal name passed to DeleteSignals.
        for (std::int32_t pos = 1; pos <= signalCount.Count(); ++pos) names.push_back(pool.GetString(signalCount.Key(pos)));
        m.countSignals = Since(start);
        m.names = static_cast<std::int64_t>(names.size());
        m.signalEntries = CountTotal(signalCount);

        start = Clock::now();
        // A refused deletion ends the measurement with nothing.
        if (!DeleteSignals(core, core.EditHost(), names)) return std::nullopt;
        m.deleteSignals = Since(start);

        start = Clock::now();
        CEntryCounter contactCount;
        CountContacts(core, contactCount);
        CArrayOfLong gruppen;
        // The contact group keys are copied in counter order into the array DeleteContacts takes.
        for (std::int32_t pos = 1; pos <= contactCount.Count(); ++pos) gruppen.Add(contactCount.Key(pos));
        m.countContacts = Since(start);
        m.groups = contactCount.Count();
        m.contacts = CountTotal(contactCount);

        start = Clock::now();
        DeleteContacts(core, core.EditHost(), gruppen);
        m.deleteContacts = Since(start);

        // This recount is not timed and only reports what the deletions left.
        CStringPack after;
        CEntryCounter afterSignals, afterContacts;
        CountSignals(core, after, afterSignals);
        CountContacts(core, afterContacts);
        m.signalsLeft = CountTotal(afterSignals);
        m.contactsLeft = CountTotal(afterContacts);

        // Counts are overwritten on each run, so they hold the last run's figures.
        best.tracks = m.tracks;
        best.names = m.names;
        best.signalEntries = m.signalEntries;
        best.groups = m.groups;
        best.contacts = m.contacts;
        best.signalsLeft = m.signalsLeft;
        best.contactsLeft = m.contactsLeft;
        best.countSignals = std::min(best.countSignals, m.countSignals);
        best.deleteSignals = std::min(best.deleteSignals, m.deleteSignals);
        best.countContacts = std::min(best.countContacts, m.countContacts);
        best.deleteContacts = std::min(best.deleteContacts, m.deleteContacts);
        // tearing the layout down is not counted
    }
    return best;
}

}  // namespace tavrik::bench
