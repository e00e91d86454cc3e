#pragma once
// The plan of a layout window saved as a BMP file, at a size the user
// chooses (up to 16383 × 16383 pixels), showing exactly the plan rectangle
// that the window shows, stretched to that size.
//
// The picture is never held whole: a 16383 × 16383 picture would need a
// gigabyte, and on a system that promises memory it does not have the
// program (with every unsaved layout) could be ended later. Instead the plan
// is drawn in horizontal bands of a few hundred rows onto one band surface,
// each band with the window's user scale spread over the whole height
// (IPlanSurface::SetBand), and the rows stream into the file bottom-up. The
// result equals one picture drawn at once, pixel for pixel.
//
// The band surface comes from the caller (the window makes a Qt surface), so
// that this stays free of Qt; so do the sizes and texts of the export dialog.

#include "model/PlanSurface.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrik {

class CLayoutFiles;
class CPlanPainter;

// The largest width and height of an exported plan.
inline constexpr std::int32_t kPlanExportMax = 16383;

// "ca. 54 Bytes", "ca. 1,5 KB", "ca. 767,95 MB": the size of an uncompressed
// 24-bit BMP of width × height pixels, in the user's number format (units
// Bytes "0", KB "0.0", MB and GB "0.00", each step 1024). Negative sizes
// count as 0. A file larger than 2^31 − 1 bytes reads "1 GooGol ;-)".
std::string PlanBmpSizeText(std::int64_t width, std::int64_t height);

// A number typed into a size box: its leading digits ("" and "x" are 0),
// at most kPlanSizeCap (more digits only mean "too large").
inline constexpr std::int64_t kPlanSizeCap = 999'999'999;
std::int64_t PlanSizeValue(const std::string& text);

// The other side of the picture for a width (height = width / ratio) or a
// height (width = height × ratio), rounded half away from zero; 0 when the
// ratio is no finite positive number or the result is out of range.
std::int64_t PlanHeightForWidth(std::int64_t width, double ratio);
std::int64_t PlanWidthForHeight(std::int64_t height, double ratio);

// The files of one open layout that an export must never replace: the
// layout file first, then the landscape bitmaps it names (as loaded and as
// grown but not yet saved).
using LayoutFiles = std::vector<std::filesystem::path>;
LayoutFiles FilesOfLayout(const CLayoutFiles& files);
// "" when the plan may be written to `target`; else the message refusing it
// because it is one of the files of `layouts` (the same file also through a
// link or another spelling; bitmap names are found regardless of case).
std::string PlanTargetRefusal(const std::filesystem::path& target, const std::vector<LayoutFiles>& layouts);

// The surface of one band and the way to read its pixels back.
struct PlanBand {
    std::unique_ptr<IPlanSurface> surface;
    // Fills the 3 × width bytes (blue, green, red) of the band's row y.
    std::function<void(std::int32_t y, std::uint8_t* bgr)> readRow;
};
// Makes a band surface of width × rows pixels; throws TavrikError
// OutOfMemory when the picture cannot be had.
using PlanBandFactory = std::function<PlanBand(std::int32_t width, std::int32_t rows)>;

// The window an export draws from: its painter (with the window's picture,
// whose user scale the bands take), its files (never a target; their file
// operations write the picture), and its redraw request, made afterwards.
struct PlanExportSource {
    CPlanPainter& painter;
    CLayoutFiles& files;
    std::function<void()> redraw;
};

class CPlanExport {
public:
    // The rows of one band for a picture of that size: about 64 MB of
    // picture, a multiple of 8 (the hatch patterns repeat every 8 pixels),
    // never more than the picture's height rounded up to 8.
    static std::int32_t BandRows(std::int32_t width, std::int32_t height);

    // An export of the window's plan at width × height pixels (1…16383
    // each), in bands of `bandRows` rows (0: BandRows).
    CPlanExport(PlanExportSource source, std::int32_t width, std::int32_t height, std::int32_t bandRows = 0);

    // Makes the band surface now, so that a size the memory cannot hold is
    // refused while the dialog is open. Throws TavrikError (OutOfMemory).
    void MakeBand(const PlanBandFactory& factory);
    bool HasBand() const noexcept { return band_.surface != nullptr; }

    // Draws the plan band by band and writes it to `file`: staged beside it
    // through the window's file operations, forced to the disk and renamed
    // into place, so that an existing file stays as it was on failure.
    // Refuses, before anything is written, a file of this window's layout
    // or of `otherLayouts` (PlanTargetRefusal). Throws TavrikError when the
    // file is refused or cannot be written or the window has no plan. The
    // window's plan is drawn anew after drawing (the bands changed what the
    // objects know of being on the plan).
    void Write(const std::filesystem::path& file, const std::vector<LayoutFiles>& otherLayouts = {});

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    std::int32_t Rows() const noexcept { return rows_; }

private:
    void DrawBand(std::int32_t first);

    PlanExportSource source_;
    std::int32_t width_, height_, rows_;
    PlanBand band_;
    std::int32_t bandFirst_ = -1;
};

}  // namespace tavrik
