#include "layoutcore/view/PlanExport.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/HelperFileNames.h"
#include "core/Services.h"
#include "core/StringUtil.h"
#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/LayoutFiles.h"
#include "layoutcore/view/PlanPainter.h"
#include "model/RgbImage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace tavrik {

namespace fs = std::filesystem;

namespace {

// About this much picture per band (4 bytes a pixel on the Qt surface).
constexpr std::int64_t kBandBytes = 64LL << 20;
// Each band is drawn with this many rows more above and below than it
// gives: where a surface cuts a wide line or a filled shape, the pixels next
// to the cut may come out a little differently; those rows are never used.
// A multiple of 8, so that hatch patterns stay in step.
constexpr std::int32_t kBandMargin = 16;

std::int64_t RoundAway(double v)
{
    const double r = std::round(v);
    if (!std::isfinite(r) || r < 0 || r > static_cast<double>(kPlanSizeCap)) return 0;
    return static_cast<std::int64_t>(r);
}

// A path as far as it exists resolved (links, "..", the current folder).
fs::path Resolved(const fs::path& p)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) return p.lexically_normal();
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    // One of them is not there (yet): compare the names. A bitmap's name is
    // found in its folder regardless of case, so a file of the same name in
    // another case would become the layout's bitmap.
    const fs::path ra = Resolved(a), rb = Resolved(b);
    if (ra == rb) return true;
    return ra.parent_path() == rb.parent_path() && EqualsNoCase(ra.filename().string(), rb.filename().string());
}

}  // namespace

LayoutFiles FilesOfLayout(const CLayoutFiles& layout)
{
    LayoutFiles files;
    files.emplace_back(layout.Path());
    for (BitmapKind kind : kBitmapKinds)
        for (const std::string* name : {&layout.Bitmaps().LoadedName(kind), &layout.Bitmaps().CurrentName(kind)})
            if (!name->empty()) files.push_back(layout.Bitmaps().PathOf(*name));
    return files;
}

std::string PlanTargetRefusal(const fs::path& target, const std::vector<LayoutFiles>& layouts)
{
    for (const LayoutFiles& files : layouts)
        for (const fs::path& file : files)
            if (!file.empty() && SameFile(target, file))
                return FormatMsg("Die Datei%n%1%ngehört zur geöffneten Anlage%n%2%mDer Plan kann nicht unter "
                                 "diesem Namen gespeichert werden. Bitte wählen Sie einen anderen Namen.",
                                 {target.string(), files.front().string()});
    return {};
}

std::string PlanBmpSizeText(std::int64_t width, std::int64_t height)
{
    width = std::clamp<std::int64_t>(width, 0, kPlanSizeCap);
    height = std::clamp<std::int64_t>(height, 0, kPlanSizeCap);
    // at most about 3·10^9 × 10^9: far inside 64 bits
    const std::int64_t bytes = BmpFileBytes(width, height);
    if (bytes > std::numeric_limits<std::int32_t>::max()) return "1 GooGol ;-)";
    struct Unit {
        const char* name;
        int decimals;
    };
    static constexpr Unit kUnits[] = {{"Bytes", 0}, {"KB", 1}, {"MB", 2}, {"GB", 2}};
    double size = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (size >= 1024 && unit + 1 < std::size(kUnits)) {
        size /= 1024;
        ++unit;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, kUnits[unit].decimals);
    std::string number(buf, res.ptr);
    if (const std::size_t dot = number.find('.'); dot != std::string::npos) {
        std::string sep = SepDecimal();
        if (sep.empty() || sep == " ") sep = ".";
        number.replace(dot, 1, sep);
    }
    return "ca. " + number + " " + kUnits[unit].name;
}

std::int64_t PlanSizeValue(const std::string& text)
{
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > kPlanSizeCap) return kPlanSizeCap;
    }
    return value;
}

std::int64_t PlanHeightForWidth(std::int64_t width, double ratio)
{
    if (!std::isfinite(ratio) || !(ratio > 0)) return 0;
    return RoundAway(static_cast<double>(width) / ratio);
}

std::int64_t PlanWidthForHeight(std::int64_t height, double ratio)
{
    if (!std::isfinite(ratio) || !(ratio > 0)) return 0;
    return RoundAway(static_cast<double>(height) * ratio);
}

std::int32_t CPlanExport::BandRows(std::int32_t width, std::int32_t height)
{
    const std::int64_t w = std::max<std::int32_t>(width, 1);
    std::int64_t rows = kBandBytes / (4 * w);
    rows = std::max<std::int64_t>(rows / 8 * 8, 8);
    const std::int64_t whole = (std::max<std::int32_t>(height, 1) + 7) / 8 * 8;
    return static_cast<std::int32_t>(std::min(rows, whole));
}

CPlanExport::CPlanExport(PlanExportSource source, std::int32_t width, std::int32_t height, std::int32_t bandRows)
    : source_(std::move(source)), width_(width), height_(height), rows_(bandRows > 0 ? bandRows : BandRows(width, height))
{
}

void CPlanExport::MakeBand(const PlanBandFactory& factory)
{
    if (width_ < 1 || height_ < 1 || width_ > kPlanExportMax || height_ > kPlanExportMax)
        throw TavrikError(err::InvalidCall);
    band_ = factory(width_, std::min(rows_, height_) + 2 * kBandMargin);
    if (!band_.surface || !band_.readRow) throw TavrikError(err::OutOfMemory);
    bandFirst_ = -1;
}

void CPlanExport::DrawBand(std::int32_t first)
{
    IPlanSurface* plan = source_.painter.Picture();
    IPlanSurface& band = *band_.surface;
    // the window's user scale over the whole picture, this band's rows of it
    band.SetBand(height_, first - kBandMargin);
    if (!band.SetScale(plan->Scale())) throw TavrikError(err::InvalidCall);
    band.SetPen(plan->Pen());
    source_.painter.DrawAll(&band);
    bandFirst_ = first;
}

void CPlanExport::Write(const fs::path& file, const std::vector<LayoutFiles>& otherLayouts)
{
    if (!source_.painter.Picture()) throw TavrikError(err::InvalidCall);
    if (!HasBand()) throw TavrikError(err::InvalidCall);
    std::vector<LayoutFiles> layouts = otherLayouts;
    layouts.push_back(FilesOfLayout(source_.files));
    if (std::string refusal = PlanTargetRefusal(file, layouts); !refusal.empty())
        throw TavrikError(err::PermissionDenied, refusal);

    FileOps& ops = source_.files.Bitmaps().Ops();
    const std::int32_t rows = band_.surface->PixelHeight() - 2 * kBandMargin;
    auto fail = [&](std::string_view what, const std::string& reason) {
        throw TavrikError(err::PathFileAccess, FormatMsg(what, {file.string(), reason}));
    };
    bool made = false;
    fs::path staged;
    try {
        {
            // created exclusively under a name nobody else is using, written
            // and forced to the disk through its own handle
            std::unique_ptr<OwnFile> out;
            staged = CreateSibling(ops, file, kStagedTag, out);
            made = true;
            if (!out || !*out) fail("Die Datei %1 kann nicht angelegt werden.", {});
            const bool written = WriteBmp24(*out, width_, height_, [&](std::int32_t y, std::uint8_t* bgr) {
                if (bandFirst_ < 0 || y < bandFirst_ || y >= bandFirst_ + rows) DrawBand(y / rows * rows);
                band_.readRow(y - bandFirst_ + kBandMargin, bgr);
            });
            if (!written) fail("Die Datei %1 kann nicht geschrieben werden.", {});
            std::error_code ec = ops.Sync(*out);
            if (!ec) ec = out->Close();
            if (ec) fail("Die Datei %1 kann nicht geschrieben werden (%2).", CauseText(ec));
        }
        if (std::error_code ec = ops.Rename(staged, file)) fail("Die Datei %1 kann nicht ersetzt werden (%2).", CauseText(ec));
    } catch (...) {
        if (made) ops.Remove(staged);  // whatever part of it was written
        if (source_.redraw) source_.redraw();
        throw;
    }
    if (source_.redraw) source_.redraw();
}

}  // namespace tavrik
