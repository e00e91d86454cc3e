/*
 * Times deleting every second track through the window core's DeleteSelection on a freshly loaded
 * layout per run. It counts trains over all vehicle pools before and after, so the report shows
 * how many trains the deletion took with it. Only the deletion itself is timed.
 */
#include "bench/DeleteBench.h"

#include "bench/CoreBenchScope.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/Traffic.h"
#include "track/Gleis.h"

#include <chrono>

namespace tavrik::bench {

namespace {

// Sums the trains of every vehicle pool, each pool's children walked with CIterZugverband.
std::int64_t CountTrains(const FormAnlageCore& core)
{
    std::int64_t n = 0;
    for (const NodePtr& pool : core.Fuhrparks()) {
        CIterZugverband it(pool->SubNodes());
        while (it.Next()) ++n;
    }
    return n;
}

}  // namespace

std::optional<DeleteMeasurement> MeasureDeleteEverySecondTrack(const std::filesystem::path& file, int runs)
{
    CoreBenchScope scope;

    DeleteMeasurement best;
    best.seconds = 1e300;
    for (int run = 0; run < runs; ++run) {
        FormAnlageCore core;
        if (!scope.Load(core, file)) return std::nullopt;
        DeleteMeasurement m;
        for (const NodePtr& sys : core.Gleissysteme()) {
            CIterGleis it(sys->SubNodes());
            for (std::int64_t i = 0; it.Next(); ++i) {
                ++m.tracks;
                // i restarts at 0 in each system, so the first, third, fifth… track of each system
                // is taken: of 5 tracks, 3 are deleted.
                if (i % 2 != 0) continue;
                core.Selection().Add(it.Current());
                ++m.deleted;
            }
        }
        m.trainsBefore = CountTrains(core);
        const auto start = std::chrono::steady_clock::now();
        // One failed deletion drops the whole measurement, even after successful runs.
        if (!DeleteSelection(core, core.EditHost())) return std::nullopt;
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.trainsAfter = CountTrains(core);
        // The fastest run wins whole, so the counts reported come from that same run.
        if (m.seconds < best.seconds) best = m;
        // tearing the layout down is not counted
    }
    return best;
}

}  // namespace tavrik::bench
