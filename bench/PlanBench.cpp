// tavrik-planbench FILE [--runs N] [--size WxH] [--export WxH]: the time of
// one full drawing of the plan (DrawAll) of a layout window onto its Qt
// picture, offscreen; with --export also the time and the memory of one plan
// export of that size at zoom 1 (written to a temporary file and deleted).
//
// The layout is read into a layout window's core, whose picture is the Qt
// surface the window shows (1920 × 1080 pixels unless --size says otherwise).
// For zoom 1 (the whole layout in view) and zoom 8 (the middle), the plan is
// drawn N times; the best and the median time are printed, then one line
// `plan_ms_zoom1=B model_ms_zoom1=M plan_ms_zoom8=B model_ms_zoom8=M` with
// the best times. To tell the model's
// work from Qt's rendering, the same drawing is also timed on a surface of
// the same size and scale that renders nothing ("model only").
#include "bench/BenchElements.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/view/PlanExport.h"
#include "model/Options.h"
#include "platform/QtPlanSurface.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <QGuiApplication>
#include <QImage>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

using namespace tavrik;

namespace {

// The window's side of the plan: a picture of a fixed size (the benchmark
// measures drawing, not the arrangement) and bars that answer at once.
class BenchView final : public IAnlageView {
public:
    BenchView(FormAnlageCore& core, int width, int height) : core_(core), picture(width, height)
    {
        core_.SetView(this);
        core_.SetPlanSurface(&picture);
    }
    ~BenchView() override
    {
        core_.SetPlanSurface(nullptr);
        core_.SetView(nullptr);
    }
    BenchView(const BenchView&) = delete;
    BenchView& operator=(const BenchView&) = delete;

    void ScrollBarMoved(PlanScrollBar bar, std::int16_t value) override { core_.Viewport().ScrollBarChanged(bar, value); }

private:
    FormAnlageCore& core_;

public:
    QtPlanSurface picture;
};

// A surface that keeps the scale and the pen but renders nothing.
class NullSurface final : public IPlanSurface {
public:
    NullSurface(std::int32_t width, std::int32_t height) : IPlanSurface(width, height) {}

protected:
    void RenderLine(double, double, double, double) override {}
    void RenderPolyline(std::span<const float>, std::span<const float>) override {}
    void RenderBox(double, double, double, double, bool) override {}
    void RenderPoint(double, double) override {}
    void RenderCircle(double, double, double) override {}
    void RenderText(double, double, std::string_view) override {}
    double TextPixelWidth(std::string_view text) const override { return 6.0 * static_cast<double>(text.size()); }
    double TextPixelHeight(std::string_view) const override { return 12; }
    void ClearTo(PackedColor) override {}
    void RenderPicture(const RgbImage&, double, double, double, double) override {}
};

// The best and the median of N timed calls, in ms.
template <class F>
std::pair<double, double> Time(int runs, F&& draw)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        draw();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

int Usage()
{
    std::fprintf(stderr, "usage: tavrik-planbench FILE [--runs N] [--size WxH] [--export WxH]\n");
    return 2;
}

// Peak resident set of this process so far, in MB.
double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One export of the plan as the window makes it: Qt bands streamed into a BMP.
void TimeExport(FormAnlageCore& core, int width, int height)
{
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("tavrik-planbench-" + std::to_string(::getpid()) + ".bmp");
    const double before = PeakMb();
    const auto t0 = std::chrono::steady_clock::now();
    CPlanExport exporter(core.ExportSource(), width, height);
    exporter.MakeBand([](std::int32_t w, std::int32_t rows) {
        auto surface = std::make_unique<QtPlanSurface>(w, rows);
        QtPlanSurface* qt = surface.get();
        PlanBand band;
        band.surface = std::move(surface);
        band.readRow = [qt](std::int32_t y, std::uint8_t* bgr) {
            const QImage& image = qt->Image();
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                bgr[3 * x] = static_cast<std::uint8_t>(qBlue(row[x]));
                bgr[3 * x + 1] = static_cast<std::uint8_t>(qGreen(row[x]));
                bgr[3 * x + 2] = static_cast<std::uint8_t>(qRed(row[x]));
            }
        };
        return band;
    });
    exporter.Write(out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double after = PeakMb();
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(out, ec);
    std::filesystem::remove(out, ec);
    std::printf("export %d x %d in bands of %d rows: %.2f s, file %.1f MB, peak memory %.0f MB before, %.0f MB "
                "after (+%.0f MB)\n",
                width, height, exporter.Rows(), seconds, static_cast<double>(bytes) / 1048576.0, before, after,
                after - before);
    std::printf("export_s=%.2f export_peak_increase_mb=%.0f\n", seconds, after - before);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    const char* file = argv[1];
    int runs = 5, width = 1920, height = 1080, exportWidth = 0, exportHeight = 0;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        else if (!std::strcmp(argv[i], "--export") && i + 1 < argc &&
                 std::sscanf(argv[++i], "%dx%d", &exportWidth, &exportHeight) == 2)
            continue;
        else
            return Usage();
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    char name[] = "tavrik-planbench";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    try {
        bench::CollectingServices quiet;
        ScopedServices scope(&quiet, nullptr, nullptr, nullptr, &quiet);
        const bool ownPools = !PoolsExist();
        if (ownPools) CreatePools();
        bench::RegisterAllElementsForBench();
        int result = 0;
        {
            FormAnlageCore core;
            BenchView view(core, width, height);
            core.SetFilename(file);
            const auto load0 = std::chrono::steady_clock::now();
            const ReadResult read = core.ReadLayoutFile(file);
            const double loadS = std::chrono::duration<double>(std::chrono::steady_clock::now() - load0).count();
            if (!read.ok || quiet.hasError || !core.SetUpView()) {
                std::fprintf(stderr, "%s: the layout does not open\n", file);
                for (const std::string& line : quiet.lines) std::fprintf(stderr, "%s\n", line.c_str());
                result = 1;
            } else {
                std::printf("file %s, loaded in %.3f s, %d x %d cm, picture %d x %d\n", file, loadS, core.Viewport().WidthCm(),
                            core.Viewport().HeightCm(), width, height);
                std::string summary;
                for (float zoom : {1.0f, 8.0f}) {
                    core.Viewport().SetZoom(zoom);
                    if (!core.Viewport().Scale()) {
                        std::fprintf(stderr, "zoom %g: no scale\n", zoom);
                        result = 1;
                        break;
                    }
                    const auto [best, median] = Time(runs, [&] { core.DrawAll(); });
                    NullSurface null(width, height);
                    null.SetScale(view.picture.Scale());
                    const auto [modelBest, modelMedian] = Time(runs, [&] { core.DrawAll(&null); });
                    std::printf("DrawAll at zoom %g: best %.1f ms, median %.1f ms; model only: best %.1f ms, "
                                "median %.1f ms (%d runs)\n",
                                zoom, best, median, modelBest, modelMedian, runs);
                    char item[96];
                    std::snprintf(item, sizeof item, "%splan_ms_zoom%d=%.1f model_ms_zoom%d=%.1f",
                                  summary.empty() ? "" : " ", static_cast<int>(zoom), best, static_cast<int>(zoom),
                                  modelBest);
                    summary += item;
                }
                if (result == 0 && exportWidth > 0 && exportHeight > 0) {
                    core.Viewport().SetZoom(1.0f);
                    core.Viewport().Scale();
                    TimeExport(core, exportWidth, exportHeight);
                }
                if (result == 0) {
                    // one step of a drag in the move tool at zoom 1: the selection
                    // drawn twice, inverting (erased where it was, drawn anew)
                    core.Viewport().SetZoom(1.0f);
                    core.Viewport().Scale();
                    core.DrawAll();
                    std::int32_t limit = 1000;
                    for (const NodePtr& node : core.Gleissysteme())
                        if (auto* system = dynamic_cast<CNodeGleisSys*>(node.get()))
                            for (const std::shared_ptr<CNodeGleis>& track : system->Gleise())
                                if (limit-- > 0) core.Selection().Add(track);
                    for (const bool everything : {false, true}) {
                        if (everything) core.Tools().SelectEverything(0);
                        core.Tools().UseMoveTool();
                        const IPlanSurface& pic = view.picture;
                        const double x = pic.FromPixelX(width / 2.0), y = pic.FromPixelY(height / 2.0);
                        core.Mouse().Press({x, y, kLeftButton, 0, true});
                        int step = 0;
                        const auto [best, median] = Time(runs * 4, [&] {
                            ++step;
                            core.Mouse().Move({x + pic.PixelsToUnitsX(5 + step % 20), y, kLeftButton, 0, true});
                        });
                        core.Mouse().Release({x, y, kLeftButton, 0, true});
                        std::printf("drag step with %d objects selected: best %.2f ms, median %.2f ms (%d steps)\n",
                                    core.Selection().Count(), best, median, runs * 4);
                        char item[64];
                        std::snprintf(item, sizeof item, " drag_ms_%s=%.2f", everything ? "all" : "1000", best);
                        summary += item;
                    }
                    std::printf("%s\n", summary.c_str());
                }
            }
            core.SetView(nullptr);
            core.ReleaseAll();
        }
        if (ownPools) ReleasePools();
        return result;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrik-planbench: %s\n", e.what());
        return 1;
    }
}
