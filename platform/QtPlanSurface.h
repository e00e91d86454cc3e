#pragma once
// The plan surface over a QImage: the picture of a layout window's plan and
// of the plan export. It keeps what is drawn on it (the image is the picture),
// so it can be shown, repainted from and read row by row (the export) at any
// time.

#include "model/PlanSurface.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <optional>

namespace tavrik {

class QtPlanSurface final : public IPlanSurface {
public:
    // A surface of width × height pixels cleared in white. Throws TavrikError:
    // InvalidCall for a negative size, OutOfMemory when the picture cannot be
    // had (the export dialog tells the user to choose a smaller size).
    QtPlanSurface(std::int32_t width, std::int32_t height);
    ~QtPlanSurface() override;

    // A new picture of that size, cleared in the background colour; the pen
    // and the scale values stay. Throws as the constructor.
    void Resize(std::int32_t width, std::int32_t height);

    // The picture as drawn so far (RGB32). Take copy() to keep a snapshot:
    // later drawing goes into the same pixels.
    const QImage& Image() const;

    // The font of all text on the surface.
    const QFont& Font() const noexcept { return font_; }

protected:
    void BandChanged() override;
    void RenderLine(double x1, double y1, double x2, double y2) override;
    void RenderPolyline(std::span<const float> xs, std::span<const float> ys) override;
    void RenderBox(double x1, double y1, double x2, double y2, bool filledWithPenColor) override;
    void RenderPoint(double x, double y) override;
    void RenderCircle(double x, double y, double radius) override;
    void RenderText(double x, double y, std::string_view text) override;
    double TextPixelWidth(std::string_view text) const override;
    double TextPixelHeight(std::string_view text) const override;
    void ClearTo(PackedColor c) override;
    void RenderPicture(const RgbImage& picture, double srcLeft, double srcTop, double srcWidth,
                       double srcHeight) override;

private:
    QPainter& Painter();
    void EndPainting() const;
    void UseMode(QPainter& p) const;
    QPen StrokePen(const QColor& c) const;
    // One line in pixel coordinates, cut to the surface when it reaches far.
    void StrokeSegment(double ax, double ay, double bx, double by);
    // Draws a shape that may both outline and fill: directly in copy mode; in
    // the inverting modes first onto a black layer and then XORed once, so a
    // pixel that both outline and fill cover is inverted once, as it would be
    // coloured once in copy mode.
    template <class Paint>
    void DrawShape(const QRect& bounds, Paint&& paint);
    static QImage MakeImage(std::int32_t width, std::int32_t height);

    QImage image_;
    QFont font_;
    mutable std::optional<QPainter> painter_;
};

}  // namespace tavrik
