/*
 * Times "select everything" and its inverse on a loaded layout whose plan surface discards all
 * drawing. The core gets the null surface before loading, then a viewport frame and one full draw.
 * SelectEverything(0) is timed from an empty selection. SelectEverything(2) is timed after mode 0
 * has refilled the selection untimed.
 */
#include "bench/SelectBench.h"

#include "bench/CoreBenchScope.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/PlanSurface.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <string_view>

namespace tavrik::bench {

namespace {

// A picture of 1920 x 1080 pixels that keeps scale and pen and renders nothing.
class NullSurface final : public IPlanSurface {
public:
    NullSurface() : IPlanSurface(1920, 1080) {}

protected:
    void RenderLine(double, double, double, double) override {}
    void RenderPolyline(std::span<const float>, std::span<const float>) override {}
    void RenderBox(double, double, double, double, bool) override {}
    void RenderPoint(double, double) override {}
    void RenderCircle(double, double, double) override {}
    void RenderText(double, double, std::string_view) override {}
    // Text is measured as 6 pixels per character and 12 pixels high, so code that sizes labels
    // gets fixed figures without a font.
    double TextPixelWidth(std::string_view text) const override { return 6.0 * static_cast<double>(text.size()); }
    double TextPixelHeight(std::string_view) const override { return 12; }
    void ClearTo(PackedColor) override {}
    void RenderPicture(const RgbImage&, double, double, double, double) override {}
};

// Calls work `runs` times and returns the shortest duration in seconds, or 1e300 when runs is 0.
template <class F>
double Best(int runs, F&& work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

std::optional<SelectMeasurement> MeasureSelectEverything(const std::filesystem::path& file, int runs)
{
    CoreBenchScope scope;

    FormAnlageCore core;
    NullSurface picture;
    core.SetPlanSurface(&picture);
    if (!scope.Load(core, file)) return std::nullopt;
    core.Viewport().SetFrame({1920 + 16, 1080 + 16, 16, 16});
    // A layout that gives no view, or a zero scale, yields nothing.
    if (!core.SetUpView() || !core.Viewport().Scale()) return std::nullopt;
    core.DrawAll();
    SelectMeasurement m;
    m.selectAllSeconds = Best(runs, [&] {
        // Clearing first makes every run select from an empty selection.
        core.Selection().Clear();
        core.Tools().SelectEverything(0);
    });
    // Read after the last select-all run.
    m.selected = core.Selection().Count();
    m.invertSeconds = 1e300;
    for (int r = 0; r < runs; ++r) {
        core.Tools().SelectEverything(0);  // each run inverts a full selection (not counted)
        const auto t0 = std::chrono::steady_clock::now();
        core.Tools().SelectEverything(2);
        m.invertSeconds =
            std::min(m.invertSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // picture is destroyed before core (reverse order of declaration), so the core is detached
    // from it first.
    core.SetPlanSurface(nullptr);
    return m;
}

}  // namespace tavrik::bench
