/*
 * Times copying every track of a layout into a selection group, and writing that group's file, and
 * keeps the fastest run. Each run loads a fresh window core through CoreBenchScope and adds every
 * track of every track system to the selection. CCopyMgr::Copy and CreateXmlDoc are then timed
 * separately. The file's size is read before the file is removed.
 */
#include "bench/CopyBench.h"

#include "bench/CoreBenchScope.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/ops/CopyMgr.h"
#include "layoutcore/FormAnlageCore.h"
#include "track/Gleis.h"

#include <chrono>
#include <string>

namespace tavrik::bench {

std::optional<CopyMeasurement> MeasureCopyEveryTrack(const std::filesystem::path& file, int runs)
{
    CoreBenchScope scope;
    // The same path serves every run; each run's group file replaces the last one and is removed
    // straight after it is measured.
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "tavrik-bench-gruppe.zlx";

    CopyMeasurement best;
    best.copySeconds = 1e300;
    for (int run = 0; run < runs; ++run) {
        FormAnlageCore core;
        if (!scope.Load(core, file)) return std::nullopt;
        CopyMeasurement m;
        for (const NodePtr& sys : core.Gleissysteme()) {
            CIterGleis it(sys->SubNodes());
            while (it.Next()) {
                core.Selection().Add(it.Current());
                ++m.tracks;
            }
        }
        CCopyMgr mgr;
        // A fixed clock makes every run write the same text, whatever the time of day.
        mgr.SetClock([] { return std::string("01.01.2026 00:00:00"); });
        const auto start = std::chrono::steady_clock::now();
        mgr.Copy(core, core.AnlageDoc());
        const auto copied = std::chrono::steady_clock::now();
        if (!mgr.CreateXmlDoc(out)) return std::nullopt;
        const auto written = std::chrono::steady_clock::now();
        m.copySeconds = std::chrono::duration<double>(copied - start).count();
        m.writeSeconds = std::chrono::duration<double>(written - copied).count();
        std::error_code ec;
        m.bytes = static_cast<std::int64_t>(std::filesystem::file_size(out, ec));
        std::filesystem::remove(out, ec);
        // Only the copy time picks the winner, so writeSeconds and bytes belong to the run with
        // the fastest copy, not to the fastest write.
        if (m.copySeconds < best.copySeconds) best = m;
        // dropping the group and the layout is not counted
    }
    return best;
}

}  // namespace tavrik::bench
