/*
 * Two tools timed over a freshly loaded layout in each run, keeping the fastest run. The
 * renumbering bench first collects the signal and switch key ids into a throwaway list, untimed,
 * to count them, then times RenumberKeyIds in the given order. The release bench selects every
 * immovable, then times collecting the models, ticking each one and detaching them.
 */
#include "bench/ToolsBench.h"

#include "bench/CoreBenchScope.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "layoutcore/ops/KeyIdProcs.h"
#include "layoutcore/ops/KeyIdRenumber.h"
#include "layoutcore/ops/TrackObjectRelease.h"
#include "scenery/Immobilie.h"

#include <chrono>

namespace tavrik::bench {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::optional<RenumMeasurement> MeasureKeyIdRenum(const std::filesystem::path& file, std::int16_t order, int runs)
{
    CoreBenchScope scope;
    RenumMeasurement best;
    best.seconds = 1e300;
    for (int run = 0; run < runs; ++run) {
        FormAnlageCore core;
        if (!scope.Load(core, file)) return std::nullopt;
        RenumMeasurement m;
        {
            CKeyIdList list;
            // Collect passes for signals and switches run on a list that ends with this block.
            // Their returned counts are summed before any timing starts.
            m.keyIds = RenumSignale(core, list, KeyIdPass::Collect) + RenumWeichen(core, list, KeyIdPass::Collect);
        }
        const auto start = std::chrono::steady_clock::now();
        // A refused renumbering yields nothing for the whole measurement.
        if (!RenumberKeyIds(core, core.EditHost(), order)) return std::nullopt;
        m.seconds = SecondsSince(start);
        if (m.seconds < best.seconds) best = m;
    }
    return best;
}

std::optional<ReleaseMeasurement> MeasureReleaseTrackObjects(const std::filesystem::path& file, int runs)
{
    CoreBenchScope scope;
    ReleaseMeasurement best;
    best.seconds = 1e300;
    for (int run = 0; run < runs; ++run) {
        FormAnlageCore core;
        if (!scope.Load(core, file)) return std::nullopt;
        ReleaseMeasurement m;
        for (const NodePtr& collection : core.ImmoSammlungen()) {
            CIterImmo it(collection->SubNodes());
            while (it.Next()) {
                core.Selection().Add(it.Current());
                ++m.immos;
            }
        }
        // Track objects in the selection before the release. For example, 120 before and 0 after
        // gives released = 120.
        const std::int64_t before = core.Selection().CountGleisObjekte();
        const auto start = std::chrono::steady_clock::now();
        CGleisObjekte objects;
        CollectGleisObjekte(core, objects);
        // Items are numbered from 1, and each one is ticked so that every model offered is
        // released.
        for (std::int32_t i = 1; i <= objects.Count(); ++i) objects.SetSelected(i, true);
        if (!DetachTrackObjects(core, core.EditHost(), objects)) return std::nullopt;
        m.seconds = SecondsSince(start);
        m.released = before - core.Selection().CountGleisObjekte();
        if (m.seconds < best.seconds) best = m;
    }
    return best;
}

}  // namespace tavrik::bench
