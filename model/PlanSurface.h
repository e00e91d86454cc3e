#pragma once
// The drawing surface of the plan: the one interface through which the plan,
// its temporary marks and the exported picture are drawn. The layout window
// gives it a user scale in centimetres with y to the north; the drawable
// objects draw on it with the pen that the window has set.
//
// Units, once for all members:
//  - positions and lengths called "user" are in the user scale (for the plan:
//    centimetres, x east, y north);
//  - "pixels" are pixels of the surface, x to the right and y down; line
//    widths are always pixels, at every scale;
//  - colours are packed RGB (red + 256 × green + 65536 × blue, see RgbImage.h).
//
// The scale, the pen, the current point and the unit conversions live here;
// an implementation only renders primitives (in user coordinates) and
// measures text (in pixels).

#include "model/RgbImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrik {

enum class LineStyle : std::int16_t {
    Solid = 0,
    Dotted = 2,    // drawn solid when the width is above 1 pixel
    Invisible = 5  // no outline: lines draw nothing, boxes and circles only their fill
};

enum class DrawMode : std::int16_t {
    Copy,       // the pen's colour replaces the pixel
    XorPen,     // pixel := pixel XOR colour; drawing the same thing twice restores the picture
    NotXorPen   // pixel := NOT (pixel XOR colour); also its own inverse, and visible with black
};

enum class FillStyle : std::int16_t {
    Solid = 0,
    Transparent = 1,
    UpwardDiagonal = 4,   // hatched "/"
    DownwardDiagonal = 5  // hatched "\"
};

// Everything that decides how a primitive looks. A caller that changes several
// properties can keep the whole pen and put it back.
struct PlanPen {
    PackedColor color = 0;                     // lines, outlines, points, text
    std::int32_t width = 1;                    // pixels, at least 1
    LineStyle style = LineStyle::Solid;
    DrawMode mode = DrawMode::Copy;
    FillStyle fill = FillStyle::Transparent;   // of Box and Circle
    PackedColor fillColor = 0;
    bool operator==(const PlanPen&) const = default;
};

// Left and top edge, width and height of the visible area in user units. The
// plan uses a negative height: top is the north edge, top + height the south.
struct PlanScale {
    double left = 0, top = 0, width = 1, height = 1;
    bool operator==(const PlanScale&) const = default;
};

class IPlanSurface {
public:
    static constexpr std::int32_t kTwipsPerPixel = 15;  // twips: 1/1440 inch, at 96 dots per inch

    virtual ~IPlanSurface() = default;
    IPlanSurface(const IPlanSurface&) = delete;
    IPlanSurface& operator=(const IPlanSurface&) = delete;

    // --- size and scale ---------------------------------------------------
    std::int32_t PixelWidth() const noexcept { return pixelWidth_; }
    std::int32_t PixelHeight() const noexcept { return pixelHeight_; }

    // Pixel (0, 0)'s top-left corner is (left, top); the surface's right and
    // bottom edges are left + width and top + height. Refused (False, the old
    // scale kept) for a zero or non-finite value, or while the surface has no
    // pixels. A new surface has the pixel scale (0, 0, PixelWidth, PixelHeight).
    bool SetScale(const PlanScale& scale);
    bool SetScale(double left, double top, double width, double height) { return SetScale({left, top, width, height}); }
    const PlanScale& Scale() const noexcept { return scale_; }
    double ScaleLeft() const noexcept { return scale_.left; }
    double ScaleTop() const noexcept { return scale_.top; }
    double ScaleWidth() const noexcept { return scale_.width; }
    double ScaleHeight() const noexcept { return scale_.height; }

    // One horizontal band of a taller picture: the scale then spans a picture
    // of `frameHeight` rows, of which this surface holds the rows from
    // `originY` on. Positions convert as on the whole picture, moved up by
    // originY, so that a picture drawn band by band is the same, pixel for
    // pixel, as one drawn at once. SetBand(0, 0) makes it a whole picture
    // again (the default).
    void SetBand(std::int32_t frameHeight, std::int32_t originY)
    {
        frameHeight_ = frameHeight > 0 ? frameHeight : 0;
        bandOriginY_ = frameHeight_ > 0 ? originY : 0;
        BandChanged();
    }
    // The height of the whole picture that the scale spans (PixelHeight
    // unless the surface is a band), and the band's first row in it.
    std::int32_t FrameHeight() const noexcept { return frameHeight_ > 0 ? frameHeight_ : pixelHeight_; }
    std::int32_t BandOriginY() const noexcept { return bandOriginY_; }

    // Lengths. A positive pixel length gives a user length of the sign of the
    // scale's width (x) or height (y): negative along y on the plan.
    double PixelsToUnitsX(double pixels) const noexcept;
    double PixelsToUnitsY(double pixels) const noexcept;
    double UnitsToPixelsX(double units) const noexcept;  // signed likewise
    double UnitsToPixelsY(double units) const noexcept;

    // Positions: user coordinate <-> pixel coordinate (not rounded).
    double ToPixelX(double x) const noexcept;
    double ToPixelY(double y) const noexcept;
    double FromPixelX(double px) const noexcept;
    double FromPixelY(double py) const noexcept;

    // --- pen ------------------------------------------------------------------
    const PlanPen& Pen() const noexcept { return pen_; }
    void SetPen(const PlanPen& pen) noexcept;
    PackedColor ForeColor() const noexcept { return pen_.color; }
    void SetForeColor(PackedColor c) noexcept { pen_.color = c; }
    std::int32_t DrawWidth() const noexcept { return pen_.width; }
    void SetDrawWidth(std::int32_t pixels) noexcept { pen_.width = pixels < 1 ? 1 : pixels; }
    LineStyle DrawStyle() const noexcept { return pen_.style; }
    void SetDrawStyle(LineStyle s) noexcept { pen_.style = s; }
    DrawMode GetDrawMode() const noexcept { return pen_.mode; }
    void SetDrawMode(DrawMode m) noexcept { pen_.mode = m; }
    FillStyle GetFillStyle() const noexcept { return pen_.fill; }
    void SetFillStyle(FillStyle f) noexcept { pen_.fill = f; }
    PackedColor FillColor() const noexcept { return pen_.fillColor; }
    void SetFillColor(PackedColor c) noexcept { pen_.fillColor = c; }

    // The background colour. Setting it, even to the colour it has, clears
    // the whole surface in that colour (in copy mode, whatever the pen's).
    PackedColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(PackedColor c);

    // --- current point (user) --------------------------------------------------
    double CurrentX() const noexcept { return currentX_; }
    double CurrentY() const noexcept { return currentY_; }
    void SetCurrentPoint(double x, double y) noexcept { currentX_ = x; currentY_ = y; }

    // --- primitives (user coordinates; colour, width, style, mode from the pen)
    // Each moves the current point to where it ends. A primitive with a
    // non-finite coordinate draws nothing.

    // A line; its last pixel is left unset (so joined lines meet once in the
    // inverting modes). Current point := (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    // A line from the current point to (x, y).
    void LineTo(double x, double y);
    // One connected line through all points (a curve); the sizes must match,
    // fewer than 2 points draw nothing. Current point := the last point.
    void Polyline(std::span<const float> xs, std::span<const float> ys);
    // A box between two opposite corners, both included: the outline in the
    // pen (none with LineStyle::Invisible), the inside filled by the fill
    // style and fill colour. Current point := (x2, y2).
    void Box(double x1, double y1, double x2, double y2);
    // A box filled in the pen's colour, without outline. Current point := (x2, y2).
    void FilledBox(double x1, double y1, double x2, double y2);
    // One dot of the pen's width at (x, y). Current point := (x, y).
    void Point(double x, double y);
    // A circle about (x, y) whose radius is a user length along x; it stays
    // round in pixels whatever the y scale. Outline and fill as Box.
    // Current point := (x, y).
    void Circle(double x, double y, double radius);
    // UTF-8 text with its top-left corner at the current point, in the pen's
    // colour, without background. The current point moves right by the text's
    // width.
    void Print(std::string_view text);
    // The extent of a single-line text in user units. The height follows the
    // sign of the scale's height: negative on the plan, so "y − TextHeight"
    // lies a line above y.
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;

    // Stretches the part (srcLeft, srcTop, srcWidth, srcHeight) of `picture`,
    // in the picture's pixels, rows from the top, over the whole surface,
    // always in copy mode. The part may reach beyond the picture: only the
    // picture itself is drawn, at its place in the stretch. False, drawing
    // nothing, for an empty picture or a part without a positive size.
    bool StretchPicture(const RgbImage& picture, double srcLeft, double srcTop, double srcWidth,
                        double srcHeight);

protected:
    IPlanSurface(std::int32_t pixelWidth, std::int32_t pixelHeight);
    // A new size keeps the pen and the scale values (the caller sets the
    // scale anew); an empty surface keeps the pixel scale.
    void SetPixelSize(std::int32_t pixelWidth, std::int32_t pixelHeight);

    // The surface became a band of another picture, or whole again: an
    // implementation cuts what it draws at the whole picture's edges.
    virtual void BandChanged() {}

    // Rendering hooks, called only with finite coordinates.
    virtual void RenderLine(double x1, double y1, double x2, double y2) = 0;
    virtual void RenderPolyline(std::span<const float> xs, std::span<const float> ys) = 0;
    virtual void RenderBox(double x1, double y1, double x2, double y2, bool filledWithPenColor) = 0;
    virtual void RenderPoint(double x, double y) = 0;
    virtual void RenderCircle(double x, double y, double radius) = 0;
    virtual void RenderText(double x, double y, std::string_view text) = 0;
    // Width and height of the text in pixels.
    virtual double TextPixelWidth(std::string_view text) const = 0;
    virtual double TextPixelHeight(std::string_view text) const = 0;
    virtual void ClearTo(PackedColor c) = 0;
    virtual void RenderPicture(const RgbImage& picture, double srcLeft, double srcTop, double srcWidth,
                             double srcHeight) = 0;

private:
    std::int32_t pixelWidth_ = 0, pixelHeight_ = 0;
    std::int32_t frameHeight_ = 0, bandOriginY_ = 0;
    PlanScale scale_;
    PlanPen pen_;
    PackedColor backColor_ = PackRgb(255, 255, 255);
    double currentX_ = 0, currentY_ = 0;
};

}  // namespace tavrik
