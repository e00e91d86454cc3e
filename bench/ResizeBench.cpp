/*
 * Times a shrink of a loaded layout by a quarter of its size on every side, keeping the run with
 * the fastest resize. Each run loads a fresh core and points its bitmap store at four blank
 * pictures in the scratch folder. Those pictures are written on the first run only. Each run then
 * drives ResizeLayout through a canned dialog object and separately times a walk that shifts every
 * node. The bitmap store is initialised before the resize and terminated after the shift in every
 * run, and the scratch folder is removed once the runs end.
 */
#include "bench/ResizeBench.h"

#include "bench/CoreBenchScope.h"
#include "bench/LayoutSession.h"
#include "core/StringPack.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/LayoutResize.h"
#include "model/RgbImage.h"
#include "track/Gleis.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace tavrik::bench {

namespace {

// Answers the dialog with the request and the confirmation with "Ja".
class Answers final : public IResizeDialogs {
public:
    explicit Answers(ResizeRequest request) : request_(request) {}
    // The same request is returned every time the dialog asks, so ResizeLayout never sees a
    // cancel.
    std::optional<ResizeRequest> AskResize(FormAnlageCore&) override { return request_; }
    bool ConfirmShrink(FormAnlageCore& core) override
    {
        // The count is taken when confirmation is asked, which is when the objects in the strips
        // are selected. It stays 0 if ResizeLayout never asks.
        selected = core.Selection().Count();
        return true;
    }
    std::int64_t selected = 0;

private:
    ResizeRequest request_;
};

// Counts the steps of the track iterator over the sub-nodes of each of the core's track systems.
std::int64_t CountTracks(const FormAnlageCore& core)
{
    std::int64_t n = 0;
    for (const NodePtr& sys : core.Gleissysteme()) {
        CIterGleis it(sys->SubNodes());
        while (it.Next()) {
            it.Current();
            ++n;
        }
    }
    return n;
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::optional<ResizeMeasurement> MeasureShrinkByAQuarter(const std::filesystem::path& file,
                                                         const std::filesystem::path& scratch, int runs)
{
    CoreBenchScope scope;

    const std::filesystem::path& folder = scratch;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool bitmapsWritten = false;
    ResizeMeasurement best;
    // Both start at 1e300 so the first run replaces best. best is replaced whole by the run with
    // the fastest resize, so its shiftSeconds is that run's shift and not the fastest shift.
    best.seconds = best.shiftSeconds = 1e300;
    for (int run = 0; run < runs; ++run) {
        FormAnlageCore core;
        if (!scope.Load(core, file)) return std::nullopt;
        const std::optional<LayoutSize> size = LayoutSizeCm(core.extX(), core.extY(), core.Dichte());
        if (!size) return std::nullopt;
        // The bitmaps are written with the first run's extent and reused by later runs.
        if (!bitmapsWritten) {
            try {
                for (const char* kind : {"F", "H", "T", "B"}) {
                    std::ofstream out(folder / (std::string("g") + kind + ".bmp"), std::ios::binary | std::ios::trunc);
                    const bool written =
                        WriteBmp24(out, core.extX(), core.extY(), [w = core.extX()](std::int32_t, std::uint8_t* bgr) {
                            // Every byte of each row gets the same value, so the pictures are
                            // blank.
                            std::memset(bgr, 0x40, 3 * static_cast<std::size_t>(w));
                        });
                    out.close();
                    // A failed write or a bad stream ends the whole measurement with nothing.
                    if (!written || !out) return std::nullopt;
                }
            } catch (const std::exception&) {
                return std::nullopt;
            }
            bitmapsWritten = true;
        }
        core.Files().Bitmaps().Init(folder, {"\\gF.bmp", "\\gH.bmp", "\\gT.bmp", "\\gB.bmp"});

        ResizeMeasurement m;
        m.tracksBefore = CountTracks(core);
        m.extXBefore = core.extX();
        m.extYBefore = core.extY();
        // Integer division truncates toward zero. A width of 401 cm and a height of 300 cm give w
        // = -100 and h = -75, with the same value on opposite sides.
        const std::int32_t w = -size->widthCm / 4, h = -size->heightCm / 4;
        Answers answers(ResizeRequest{{w, h, w, h}, 0, PackRgb(0, 128, 0)});
        auto start = std::chrono::steady_clock::now();
        if (!core.ResizeLayout(answers)) return std::nullopt;
        m.seconds = Since(start);
        m.selected = answers.selected;
        m.tracksAfter = CountTracks(core);
        m.extX = core.extX();
        m.extY = core.extY();
        start = std::chrono::steady_clock::now();
        // Shifts every node under the root by (10, 10), timed apart from the resize.
        MovePosAll(*core.AnlageDoc()->RootNode(), 10, 10);
        m.shiftSeconds = Since(start);
        core.Files().Bitmaps().Terminate();
        if (m.seconds < best.seconds) best = m;
        // tearing the layout down is not counted
    }
    // The error_code form means a failed removal is ignored rather than thrown.
    std::filesystem::remove_all(folder, ec);
    return best;
}

}  // namespace tavrik::bench
