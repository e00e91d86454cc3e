// tavrik-bench FILE [--save-to OUT] [--runs N]
//
// Measures one layout file: reading and parsing it with pugixml alone and
// writing that DOM back (the baselines), Tavrik's load (read, decode, parse,
// build the tree, the checks after loading) and save (write the tree, encode,
// write the file), the opening that the user runs (the layout window's core:
// reading, repairs and checks, the bitmaps, the view), the peak resident
// memory of a load and of that opening, each taken in a child process of its
// own so that the baselines do not count, and the tools run through the
// layout window's core. With --save-to the layout opened by the window's core
// is saved by the window's save: over FILE when OUT is FILE ("Speichern"),
// else under OUT with its bitmaps beside it ("Speichern unter"), once.
// The last line is
//   load_ratio=L save_ratio=S memory_ratio=M
// Times are the best of N runs (default 3); tearing down the DOM or the tree
// afterwards is not counted.
#include "bench/BenchElements.h"
#include "bench/CopyBench.h"
#include "bench/CoreBenchScope.h"
#include "bench/DeleteBench.h"
#include "bench/ResizeBench.h"
#include "bench/SelectBench.h"
#include "bench/LayoutSession.h"
#include "bench/SignalDeleteBench.h"
#include "bench/ToolsBench.h"
#include "core/Encoding.h"
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "model/Options.h"
#include "model/PlanSurface.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/GleisPaint.h"

#include <pugixml.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tavrik;
using Clock = std::chrono::steady_clock;

namespace {

// the options of Tavrik's own parse
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_pi | pugi::parse_comments |
                                   pugi::parse_declaration | pugi::parse_doctype | pugi::parse_fragment |
                                   pugi::parse_embed_pcdata;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The best of `runs` calls; each answers the seconds it measured itself (so
// that tearing down what it built does not count), or nothing on a failure.
std::optional<double> Best(int runs, const std::function<std::optional<double>()>& run)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        std::optional<double> seconds = run();
        if (!seconds) return std::nullopt;
        best = std::min(best, *seconds);
    }
    return best;
}

// The seconds that `step` took, or nothing when it failed.
template <typename Step>
std::optional<double> Timed(Step step)
{
    auto start = Clock::now();
    if (!step()) return std::nullopt;
    return Seconds(Clock::now() - start);
}

bool ReadBytes(const fs::path& file, std::string& bytes)
{
    std::error_code ec;
    return ReadFileBytes(file, bytes, ec);
}

bool WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The layout opened as the layout window opens it (FormAnlageCore::Init),
// its load log collected; False when it did not open.
bool OpenInCore(FormAnlageCore& core, const fs::path& file, CollectingLoadLog& log)
{
    return core.Init(fs::absolute(file).lexically_normal().string(), log) && !log.HasError();
}

// The children: one load, or one opening, nothing else; the parent reads
// their peak memory. They leave without tearing the tree down (the system
// takes the memory back).
[[noreturn]] void LoadOnly(const fs::path& file)
{
    bench::RegisterAllElementsForBench();
    auto* session = new bench::LayoutSession;
    _exit(session->LoadFile(file) ? 0 : 1);
}

[[noreturn]] void OpenOnly(const fs::path& file)
{
    bench::RegisterAllElementsForBench();
    [[maybe_unused]] auto* scope = new bench::CoreBenchScope;
    auto* core = new FormAnlageCore;
    auto* log = new CollectingLoadLog;
    _exit(OpenInCore(*core, file, *log) ? 0 : 1);
}

// Peak resident memory of a load ("--load-only") or an opening
// ("--open-only") in a fresh process, in bytes.
std::optional<long long> PeakMemoryOf(const char* mode, const fs::path& file)
{
    std::string self = fs::read_symlink("/proc/self/exe").string();
    pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        execl(self.c_str(), self.c_str(), mode, file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return static_cast<long long>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

// A drawing surface that only counts what it is given: the time of a draw is
// the model's own (geometry, visibility, point lists), not a rasteriser's.
class CountingSurface final : public IPlanSurface {
public:
    CountingSurface(std::int32_t w, std::int32_t h) : IPlanSurface(w, h) {}
    long long primitives = 0, points = 0;

protected:
    void RenderLine(double, double, double, double) override { ++primitives, points += 2; }
    void RenderPolyline(std::span<const float> xs, std::span<const float>) override
    {
        ++primitives;
        points += static_cast<long long>(xs.size());
    }
    void RenderBox(double, double, double, double, bool) override { ++primitives; }
    void RenderPoint(double, double) override { ++primitives; }
    void RenderCircle(double, double, double) override { ++primitives; }
    void RenderText(double, double, std::string_view) override { ++primitives; }
    double TextPixelWidth(std::string_view text) const override { return 6.0 * static_cast<double>(text.size()); }
    double TextPixelHeight(std::string_view) const override { return 10.0; }
    void ClearTo(PackedColor) override {}
    void RenderPicture(const RgbImage&, double, double, double, double) override {}
};

struct DrawResult {
    double seconds = 0;
    std::int32_t tracks = 0;
    // tracks whose position the program cannot read: never drawn
    std::int32_t passedOver = 0;
    long long primitives = 0, points = 0;
};

// Every track of the layout drawn onto a 1920 x 1080 plan, the whole layout
// in view (zoom 1) or a tenth of it around the centre (zoom 10).
std::optional<DrawResult> DrawTracks(bench::LayoutSession& session, int runs, double zoom)
{
    IFormAnlage& form = session.Form();
    if (!(form.Dichte() > 0)) return std::nullopt;
    const double width = form.extX() / form.Dichte(), height = form.extY() / form.Dichte();
    const double cx = form.PosX() + width / 2, cy = form.PosY() + height / 2;
    // keep the plan's aspect: the larger extent fills the surface
    double viewW = std::max(width, height * 1920.0 / 1080.0) / zoom;
    double viewH = viewW * 1080.0 / 1920.0;
    DrawResult result;
    auto best = Best(runs, [&] {
        CountingSurface pic(1920, 1080);
        pic.SetScale(cx - viewW / 2, cy + viewH / 2, viewW, -viewH);
        return Timed([&] {
            result.tracks = PaintAllGleisSysteme(form, pic);
            result.primitives = pic.primitives;
            result.points = pic.points;
            return true;
        });
    });
    if (!best) return std::nullopt;
    result.seconds = *best;
    for (std::int16_t id = 1; id <= COptions::TrackStyleCount(); ++id) {
        if (!Options().TrackVisible(id)) continue;
        const NodePtr* node = form.Gleissysteme().Find(std::to_string(id));
        if (const auto* system = node ? dynamic_cast<const CNodeGleisSys*>(node->get()) : nullptr)
            for (const std::shared_ptr<CNodeGleis>& track : system->Gleise())
                if (!track->HasPosition()) ++result.passedOver;
    }
    return result;
}

void Row(const char* what, double seconds, std::optional<double> base)
{
    std::printf("%-34s %9.3f s", what, seconds);
    if (base) std::printf("   %6.2f x", seconds / *base);
    std::printf("\n");
}

int Usage()
{
    std::cerr << "Aufruf: tavrik-bench DATEI [--save-to AUSGABE] [--runs N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--load-only") LoadOnly(args[1]);
    if (args.size() == 2 && args[0] == "--open-only") OpenOnly(args[1]);

    std::optional<fs::path> file, saveTo;
    int runs = 3;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--save-to" && i + 1 < args.size()) {
            saveTo = args[++i];
        } else if (args[i] == "--runs" && i + 1 < args.size()) {
            const std::string& n = args[++i];
            if (std::from_chars(n.data(), n.data() + n.size(), runs).ec != std::errc() || runs < 1) return Usage();
        } else if (!file && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            return Usage();
        }
    }
    if (!file) return Usage();
    std::error_code ec;
    const auto fileSize = fs::file_size(*file, ec);
    if (ec) {
        std::cerr << "Die Datei " << file->string() << " kann nicht gelesen werden.\n";
        return 1;
    }
    bench::RegisterAllElementsForBench();

    // The peak memory first, while this process is still small: a child
    // inherits its parent's resident pages until it runs the new program,
    // and the kernel counts them in the child's peak.
    const std::optional<long long> peak = PeakMemoryOf("--load-only", *file);
    const std::optional<long long> peakOpen = PeakMemoryOf("--open-only", *file);

    // Tavrik's load and opening once, so that a layout that does not load
    // stops everything with its load log
    {
        bench::LayoutSession session;
        if (!session.LoadFile(*file)) {
            std::cerr << "Die Anlage lädt nicht:\n";
            for (const auto& line : session.Problems()) std::cerr << line << '\n';
            return 1;
        }
        bench::CoreBenchScope scope;
        FormAnlageCore core;
        CollectingLoadLog log;
        if (!OpenInCore(core, *file, log)) {
            std::cerr << "Die Anlage lässt sich nicht öffnen:\n";
            for (const auto& entry : log.Entries()) std::cerr << entry.msg << '\n';
            for (const auto& line : scope.quiet.lines) std::cerr << line << '\n';
            return 1;
        }
    }
    if (!peak || !peakOpen) {
        std::cerr << "Die Messung des Speichers ist fehlgeschlagen.\n";
        return 1;
    }

    // the baselines and the model's own save write here; --save-to is the window's
    const fs::path scratch = fs::temp_directory_path() / ("tavrik-bench-" + std::to_string(getpid()) + ".anl3");

    // baselines: pugixml alone
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    auto parse = Best(runs, [&] {
        std::string bytes;
        pugi::xml_document dom;
        return Timed([&] {
            if (!ReadBytes(*file, bytes)) return false;
            pugi::xml_parse_result r = dom.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
            encoding = r.encoding;
            return static_cast<bool>(r);
        });
    });
    if (!parse) {
        std::cerr << "pugixml kann die Datei nicht lesen.\n";
        return 1;
    }
    std::optional<double> write;
    {
        std::string bytes;
        ReadBytes(*file, bytes);
        pugi::xml_document dom;
        dom.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
        write = Best(runs, [&] {
            StringWriter out;
            return Timed([&] {
                dom.save(out, "", pugi::format_raw | pugi::format_no_declaration, encoding);
                return WriteBytes(scratch, out.out);
            });
        });
    }

    // Tavrik
    auto load = Best(runs, [&] {
        bench::LayoutSession session;
        return Timed([&] { return session.LoadFile(*file); });
    });
    std::optional<double> save;
    std::optional<DrawResult> drawWhole, drawZoomed;
    {
        bench::LayoutSession session;
        if (!session.LoadFile(*file)) return 1;
        drawWhole = DrawTracks(session, runs, 1.0);
        drawZoomed = DrawTracks(session, runs, 10.0);
        save = Best(runs, [&] { return Timed([&] { return session.SaveFile(scratch); }); });
        if (!save) {
            std::cerr << "Die Anlage lässt sich nicht speichern:\n";
            for (const auto& line : session.Problems()) std::cerr << line << '\n';
            return 1;
        }
    }
    fs::remove(scratch, ec);

    // the opening the user runs, and the window's save of what it opened
    auto open = Best(runs, [&] {
        bench::CoreBenchScope scope;
        FormAnlageCore core;
        CollectingLoadLog log;
        return Timed([&] { return OpenInCore(core, *file, log); });
    });
    std::optional<double> saveWindow;
    if (saveTo) {
        bench::CoreBenchScope scope;
        FormAnlageCore core;
        CollectingLoadLog log;
        if (!OpenInCore(core, *file, log)) return 1;
        std::error_code same;
        const bool over = fs::equivalent(*file, *saveTo, same);
        saveWindow = Timed([&] {
            return over ? core.SaveAnlage() : core.SaveAnlageAs(fs::absolute(*saveTo).lexically_normal().string());
        });
        if (!saveWindow) {
            std::cerr << "Die Anlage lässt sich nicht speichern:\n";
            for (const auto& line : scope.quiet.lines) std::cerr << line << '\n';
            return 1;
        }
    }

    const double mb = static_cast<double>(fileSize) / (1024.0 * 1024.0);
    std::printf("file %s: %.1f MB\n", file->string().c_str(), mb);
    Row("pugixml read + parse", *parse, std::nullopt);
    Row("pugixml write", *write, std::nullopt);
    Row("Tavrik load", *load, parse);
    Row("Tavrik save", *save, write);
    Row("Tavrik open (window core)", *open, parse);
    if (saveWindow) Row("Tavrik save (window, --save-to)", *saveWindow, write);
    for (auto [name, draw] : {std::pair{"Tavrik draw tracks, zoom 1", drawWhole}, std::pair{"Tavrik draw tracks, zoom 10", drawZoomed}})
        if (draw)
            std::printf("%-34s %9.3f s   (1920x1080, %d tracks drawn, %d without position passed over, %lld "
                        "primitives, %lld points)\n",
                        name, draw->seconds, draw->tracks, draw->passedOver, draw->primitives, draw->points);
    if (auto del = bench::MeasureDeleteEverySecondTrack(*file, runs))
        std::printf("%-34s %9.3f s   (%lld of %lld tracks, trains %lld -> %lld)\n", "Tavrik delete every second track",
                    del->seconds, static_cast<long long>(del->deleted), static_cast<long long>(del->tracks),
                    static_cast<long long>(del->trainsBefore), static_cast<long long>(del->trainsAfter));
    if (auto sel = bench::MeasureSelectEverything(*file, runs)) {
        std::printf("%-34s %9.3f s   (%lld objects, with the redraw)\n", "Tavrik select everything", sel->selectAllSeconds,
                    static_cast<long long>(sel->selected));
        std::printf("%-34s %9.3f s   (all selected before, with the redraw)\n", "Tavrik invert the selection",
                    sel->invertSeconds);
    }
    if (auto sig = bench::MeasureDeleteAllSignalsAndContacts(*file, runs)) {
        std::printf("%-34s %9.3f s   (%lld names, %lld entries on %lld selected tracks; count %.3f s)\n",
                    "Tavrik delete every signal name", sig->deleteSignals, static_cast<long long>(sig->names),
                    static_cast<long long>(sig->signalEntries), static_cast<long long>(sig->tracks), sig->countSignals);
        std::printf("%-34s %9.3f s   (%lld groups, %lld contacts; count %.3f s; left: %lld signals, %lld contacts)\n",
                    "Tavrik delete every contact group", sig->deleteContacts, static_cast<long long>(sig->groups),
                    static_cast<long long>(sig->contacts), sig->countContacts, static_cast<long long>(sig->signalsLeft),
                    static_cast<long long>(sig->contactsLeft));
    }
    for (const std::int16_t order : {std::int16_t{1}, std::int16_t{2}})
        if (auto renum = bench::MeasureKeyIdRenum(*file, order, runs))
            std::printf("%-34s %9.3f s   (%lld key ids)\n",
                        order == 1 ? "Tavrik renumber, signals first" : "Tavrik renumber, switches first",
                        renum->seconds, static_cast<long long>(renum->keyIds));
    if (auto rel = bench::MeasureReleaseTrackObjects(*file, runs))
        std::printf("%-34s %9.3f s   (%lld of %lld immovables)\n", "Tavrik release every track object",
                    rel->seconds, static_cast<long long>(rel->released), static_cast<long long>(rel->immos));
    if (auto copy = bench::MeasureCopyEveryTrack(*file, runs))
        std::printf("%-34s %9.3f s   (%lld tracks; writing the group file %.3f s, %.1f MB)\n",
                    "Tavrik copy every track to a group", copy->copySeconds, static_cast<long long>(copy->tracks),
                    copy->writeSeconds, static_cast<double>(copy->bytes) / (1024.0 * 1024.0));
    if (auto shrink = bench::MeasureShrinkByAQuarter(
            *file, fs::temp_directory_path() / ("tavrik-bench-shrink-" + std::to_string(getpid())), runs))
        std::printf("%-34s %9.3f s   (%lld objects cut off, tracks %lld -> %lld, %dx%d -> %dx%d raster points; "
                    "shifting every node %.3f s)\n",
                    "Tavrik shrink a quarter each side", shrink->seconds, static_cast<long long>(shrink->selected),
                    static_cast<long long>(shrink->tracksBefore), static_cast<long long>(shrink->tracksAfter),
                    shrink->extXBefore, shrink->extYBefore, shrink->extX, shrink->extY, shrink->shiftSeconds);
    const double memoryRatio = static_cast<double>(*peak) / static_cast<double>(fileSize);
    std::printf("%-34s %9.1f MB   %6.2f x\n", "Tavrik load, peak resident memory", static_cast<double>(*peak) / (1024.0 * 1024.0),
                memoryRatio);
    std::printf("%-34s %9.1f MB   %6.2f x\n", "Tavrik open, peak resident memory",
                static_cast<double>(*peakOpen) / (1024.0 * 1024.0),
                static_cast<double>(*peakOpen) / static_cast<double>(fileSize));
    std::printf("load_ratio=%.2f save_ratio=%.2f memory_ratio=%.2f\n", *load / *parse, *save / *write, memoryRatio);
    return 0;
}
