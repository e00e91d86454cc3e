/*
 * Base of every plan surface: it keeps the scale, pen, band and current point, turns pixel lengths
 * into user lengths and back, and checks each primitive before handing it to a rendering hook. Any
 * primitive with a non-finite coordinate skips its hook, but the current point still moves, so a
 * following LineTo or Print starts where the skipped shape would have ended.
 */
#include "model/PlanSurface.h"

#include <cmath>

namespace tavrik {

namespace {

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
bool Finite(double a, double b, double c, double d) { return Finite(a, b) && Finite(c, d); }

// A surface without pixels keeps the default scale (0, 0, 1, 1), so later divisions by the scale's
// width and height never divide by zero; 800 × 600 pixels give (0, 0, 800, 600).
PlanScale PixelScale(std::int32_t w, std::int32_t h)
{
    if (w <= 0 || h <= 0) return {};
    return {0, 0, static_cast<double>(w), static_cast<double>(h)};
}

}  // namespace

// The scale is built from the clamped sizes, which works because the pixel size members are
// declared before scale_.
IPlanSurface::IPlanSurface(std::int32_t pixelWidth, std::int32_t pixelHeight)
    : pixelWidth_(pixelWidth < 0 ? 0 : pixelWidth),
      pixelHeight_(pixelHeight < 0 ? 0 : pixelHeight),
      scale_(PixelScale(pixelWidth_, pixelHeight_))
{
}

void IPlanSurface::SetPixelSize(std::int32_t pixelWidth, std::int32_t pixelHeight)
{
    pixelWidth_ = pixelWidth < 0 ? 0 : pixelWidth;
    pixelHeight_ = pixelHeight < 0 ? 0 : pixelHeight;
}

bool IPlanSurface::SetScale(const PlanScale& s)
{
    // Without pixels there is nothing to map onto, so the old scale stays.
    if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return false;
    if (!Finite(s.left, s.top, s.width, s.height) || s.width == 0 || s.height == 0) return false;
    scale_ = s;
    return true;
}

double IPlanSurface::PixelsToUnitsX(double pixels) const noexcept
{
    // For example, 800 pixels over a scale width of 400 turn 100 pixels into 50 units.
    return pixelWidth_ > 0 ? pixels * scale_.width / pixelWidth_ : 0.0;
}

double IPlanSurface::PixelsToUnitsY(double pixels) const noexcept
{
    // The frame height is used instead of the pixel height, so a band converts lengths exactly as
    // the whole picture does.
    const std::int32_t frame = FrameHeight();
    return frame > 0 ? pixels * scale_.height / frame : 0.0;
}

double IPlanSurface::UnitsToPixelsX(double units) const noexcept { return units * pixelWidth_ / scale_.width; }
double IPlanSurface::UnitsToPixelsY(double units) const noexcept { return units * FrameHeight() / scale_.height; }
double IPlanSurface::ToPixelX(double x) const noexcept { return UnitsToPixelsX(x - scale_.left); }
// For example, with top 0, height -1000 and a frame of 2000 rows, y = -500 lies on row 1000, which
// is row 200 of a band that starts at row 800.
double IPlanSurface::ToPixelY(double y) const noexcept { return UnitsToPixelsY(y - scale_.top) - bandOriginY_; }
double IPlanSurface::FromPixelX(double px) const noexcept { return scale_.left + PixelsToUnitsX(px); }
double IPlanSurface::FromPixelY(double py) const noexcept { return scale_.top + PixelsToUnitsY(py + bandOriginY_); }

void IPlanSurface::SetPen(const PlanPen& pen) noexcept
{
    pen_ = pen;
    if (pen_.width < 1) pen_.width = 1;
}

void IPlanSurface::SetBackColor(PackedColor c)
{
    backColor_ = c;
    ClearTo(c);
}

void IPlanSurface::Line(double x1, double y1, double x2, double y2)
{
    if (Finite(x1, y1, x2, y2)) RenderLine(x1, y1, x2, y2);
    SetCurrentPoint(x2, y2);
}

void IPlanSurface::LineTo(double x, double y) { Line(currentX_, currentY_, x, y); }

void IPlanSurface::Polyline(std::span<const float> xs, std::span<const float> ys)
{
    if (xs.size() != ys.size() || xs.empty()) return;
    // Even a single point moves the current point, and it does so before the finite check.
    SetCurrentPoint(xs.back(), ys.back());
    if (xs.size() < 2) return;
    // One non-finite point drops the whole polyline.
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!Finite(xs[i], ys[i])) return;
    RenderPolyline(xs, ys);
}

void IPlanSurface::Box(double x1, double y1, double x2, double y2)
{
    if (Finite(x1, y1, x2, y2)) RenderBox(x1, y1, x2, y2, false);
    SetCurrentPoint(x2, y2);
}

void IPlanSurface::FilledBox(double x1, double y1, double x2, double y2)
{
    if (Finite(x1, y1, x2, y2)) RenderBox(x1, y1, x2, y2, true);
    SetCurrentPoint(x2, y2);
}

void IPlanSurface::Point(double x, double y)
{
    if (Finite(x, y)) RenderPoint(x, y);
    SetCurrentPoint(x, y);
}

void IPlanSurface::Circle(double x, double y, double radius)
{
    // A negative radius is drawn with its absolute value.
    if (Finite(x, y) && std::isfinite(radius)) RenderCircle(x, y, std::abs(radius));
    SetCurrentPoint(x, y);
}

void IPlanSurface::Print(std::string_view text)
{
    if (Finite(currentX_, currentY_)) RenderText(currentX_, currentY_, text);
    // The current point moves right even when the text was not drawn.
    currentX_ += TextWidth(text);
}

double IPlanSurface::TextWidth(std::string_view text) const { return PixelsToUnitsX(TextPixelWidth(text)); }
double IPlanSurface::TextHeight(std::string_view text) const { return PixelsToUnitsY(TextPixelHeight(text)); }

bool IPlanSurface::StretchPicture(const RgbImage& picture, double srcLeft, double srcTop, double srcWidth,
                                  double srcHeight)
{
    if (picture.Empty() || !Finite(srcLeft, srcTop, srcWidth, srcHeight) || !(srcWidth > 0) || !(srcHeight > 0))
        return false;
    // The answer is True for valid input even when the surface has no pixels to draw on.
    if (pixelWidth_ > 0 && pixelHeight_ > 0) RenderPicture(picture, srcLeft, srcTop, srcWidth, srcHeight);
    return true;
}

}  // namespace tavrik
