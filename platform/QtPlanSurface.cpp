#include "platform/QtPlanSurface.h"

#include "core/Errors.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace tavrik {

namespace {

// Pixel coordinates beyond this are clipped in floating point before they are
// rounded, so that a track reaching far beyond the view at a large zoom never
// overflows the rasteriser's fixed-point range.
constexpr double kFar = 1e6;

int Round(double v) { return static_cast<int>(std::floor(std::clamp(v, -4 * kFar, 4 * kFar) + 0.5)); }

bool IsFar(double x, double y) { return std::abs(x) > kFar || std::abs(y) > kFar; }

// The parts of a shape that DrawShape asks its painter for.
constexpr int kFillPart = 1, kOutlinePart = 2;
// Dotted outlines are drawn on a layer of at most this many pixels.
constexpr qint64 kMaxDotLayer = qint64{4} << 20;

// Packed RGB is red in the low byte; QColor takes the channels one by one.
QColor ToQColor(PackedColor c, bool complement = false)
{
    if (complement) c = ~c & 0xFFFFFF;
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// Liang-Barsky: cuts the segment to the rectangle; False when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax,
                 double ymax)
{
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, x1 - xmin) || !edge(dx, xmax - x1) || !edge(-dy, y1 - ymin) || !edge(dy, ymax - y1))
        return false;
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

Qt::BrushStyle BrushStyleOf(FillStyle f)
{
    switch (f) {
    case FillStyle::Solid: return Qt::SolidPattern;
    case FillStyle::UpwardDiagonal: return Qt::BDiagPattern;
    case FillStyle::DownwardDiagonal: return Qt::FDiagPattern;
    case FillStyle::Transparent: break;
    }
    return Qt::NoBrush;
}

void Unsmoothed(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QFont SurfaceFont()
{
    QFont f;
    f.setPixelSize(11);
    // Inverted text must cover each pixel fully or not at all, so that
    // drawing it twice restores the picture.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

}  // namespace

QtPlanSurface::QtPlanSurface(std::int32_t width, std::int32_t height)
    : IPlanSurface(width, height), image_(MakeImage(width, height)), font_(SurfaceFont())
{
    if (!image_.isNull()) image_.fill(ToQColor(BackColor()));
}

QtPlanSurface::~QtPlanSurface() { EndPainting(); }

QImage QtPlanSurface::MakeImage(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0) throw TavrikError(err::InvalidCall);
    if (width == 0 || height == 0) return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw TavrikError(err::OutOfMemory);
    return image;
}

void QtPlanSurface::Resize(std::int32_t width, std::int32_t height)
{
    QImage image = MakeImage(width, height);
    EndPainting();
    image_ = std::move(image);
    if (!image_.isNull()) image_.fill(ToQColor(BackColor()));
    SetPixelSize(width, height);
}

const QImage& QtPlanSurface::Image() const
{
    EndPainting();
    return image_;
}

QPainter& QtPlanSurface::Painter()
{
    if (!painter_) {
        painter_.emplace(&image_);
        Unsmoothed(*painter_);
        painter_->setFont(font_);
        // A band is cut where the whole picture ends, as the picture itself is.
        if (FrameHeight() != PixelHeight() || BandOriginY() != 0)
            painter_->setClipRect(QRect(0, -BandOriginY(), PixelWidth(), FrameHeight()));
    }
    return *painter_;
}

void QtPlanSurface::BandChanged() { EndPainting(); }

void QtPlanSurface::EndPainting() const
{
    if (painter_) painter_.reset();  // ends the painter
}

void QtPlanSurface::UseMode(QPainter& p) const
{
    switch (Pen().mode) {
    case DrawMode::Copy: p.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case DrawMode::XorPen: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case DrawMode::NotXorPen: p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    }
}

QPen QtPlanSurface::StrokePen(const QColor& c) const
{
    const int w = DrawWidth();
    QPen pen(c);
    pen.setCosmetic(true);  // pixels at any scale
    pen.setWidth(w);
    // Dotted lines wider than one pixel are drawn solid (selected objects of
    // the dotted categories stand out as solid wide lines).
    pen.setStyle(DrawStyle() == LineStyle::Dotted && w == 1 ? Qt::DotLine : Qt::SolidLine);
    // A flat one-pixel line leaves its last pixel unset, so the segments of a
    // path meet once; wide lines get round ends.
    pen.setCapStyle(w == 1 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(w == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    return pen;
}

template <class Paint>
void QtPlanSurface::DrawShape(const QRect& bounds, Paint&& paint)
{
    const QRect r = bounds.intersected(image_.rect());
    if (r.isEmpty()) return;
    if (Pen().mode == DrawMode::Copy && DrawStyle() == LineStyle::Dotted && DrawWidth() == 1) {
        // Qt starts the dots of an outline anew where the device clips it, so
        // the dots would depend on where the picture ends. Drawn on a layer
        // cut only at the whole picture's edges, they are the same on a band
        // of a picture (the plan export) as on the picture itself.
        QPainter& p = Painter();
        UseMode(p);
        paint(p, false, kFillPart);
        const QRect frame(0, -BandOriginY(), PixelWidth(), FrameHeight());
        const QRect part = bounds.intersected(frame);
        if (part.isEmpty()) return;
        if (static_cast<qint64>(part.width()) * part.height() > kMaxDotLayer) {
            // a giant outline: drawn directly rather than on a layer this large
            paint(p, false, kOutlinePart);
            return;
        }
        QImage layer(part.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull()) return;
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            Unsmoothed(lp);
            lp.translate(-part.topLeft());
            paint(lp, false, kOutlinePart);
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(part.topLeft(), layer);
        return;
    }
    if (Pen().mode == DrawMode::Copy) {
        QPainter& p = Painter();
        UseMode(p);
        paint(p, false, kFillPart | kOutlinePart);
        return;
    }
    QImage layer(r.size(), QImage::Format_RGB32);
    if (layer.isNull()) return;
    layer.fill(Qt::black);  // XOR with black changes nothing
    {
        QPainter lp(&layer);
        Unsmoothed(lp);
        lp.translate(-r.topLeft());
        // NOT (pixel XOR c) is pixel XOR (NOT c): the layer carries the complement.
        paint(lp, Pen().mode == DrawMode::NotXorPen, kFillPart | kOutlinePart);
    }
    QPainter& p = Painter();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(r.topLeft(), layer);
}

void QtPlanSurface::StrokeSegment(double ax, double ay, double bx, double by)
{
    if (IsFar(ax, ay) || IsFar(bx, by)) {
        const double m = DrawWidth() + 4.0;
        if (!ClipSegment(ax, ay, bx, by, -m, -m, PixelWidth() + m, PixelHeight() + m)) return;
    }
    const QPoint p1(Round(ax), Round(ay)), p2(Round(bx), Round(by));
    if (p1 == p2) return;
    QPainter& p = Painter();
    UseMode(p);
    p.setPen(StrokePen(ToQColor(ForeColor())));
    p.drawLine(p1, p2);
}

void QtPlanSurface::RenderLine(double x1, double y1, double x2, double y2)
{
    if (image_.isNull() || DrawStyle() == LineStyle::Invisible) return;
    StrokeSegment(ToPixelX(x1), ToPixelY(y1), ToPixelX(x2), ToPixelY(y2));
}

void QtPlanSurface::RenderPolyline(std::span<const float> xs, std::span<const float> ys)
{
    if (image_.isNull() || DrawStyle() == LineStyle::Invisible) return;
    bool far = false;
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(xs.size()));
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double px = ToPixelX(xs[i]), py = ToPixelY(ys[i]);
        far = far || IsFar(px, py);
        poly.append(QPoint(Round(px), Round(py)));
    }
    if (far) {
        // Only at extreme zooms: segment by segment, each cut to the surface.
        for (std::size_t i = 1; i < xs.size(); ++i)
            StrokeSegment(ToPixelX(xs[i - 1]), ToPixelY(ys[i - 1]), ToPixelX(xs[i]), ToPixelY(ys[i]));
        return;
    }
    QPainter& p = Painter();
    UseMode(p);
    p.setPen(StrokePen(ToQColor(ForeColor())));
    p.drawPolyline(poly);
}

void QtPlanSurface::RenderBox(double x1, double y1, double x2, double y2, bool filledWithPenColor)
{
    if (image_.isNull()) return;
    const double m = DrawWidth() + 4.0;
    auto px = [&](double x) { return Round(std::clamp(ToPixelX(x), -m, PixelWidth() + m)); };
    auto py = [&](double y) { return Round(std::clamp(ToPixelY(y), -m, PixelHeight() + m)); };
    const int ax = px(x1), bx = px(x2), ay = py(y1), by = py(y2);
    const QRect box(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));

    if (filledWithPenColor) {
        if (!box.intersects(image_.rect())) return;
        QPainter& p = Painter();
        UseMode(p);
        p.fillRect(box, ToQColor(ForeColor()));
        return;
    }
    const bool outline = DrawStyle() != LineStyle::Invisible;
    const Qt::BrushStyle fill = BrushStyleOf(GetFillStyle());
    if (!outline && fill == Qt::NoBrush) return;
    const int w = DrawWidth();
    DrawShape(box.adjusted(-w, -w, w, w), [&](QPainter& p, bool complement, int parts) {
        if (fill != Qt::NoBrush && (parts & kFillPart))
            p.fillRect(box, QBrush(ToQColor(FillColor(), complement), fill));
        if (outline && (parts & kOutlinePart)) {
            p.setPen(StrokePen(ToQColor(ForeColor(), complement)));
            p.setBrush(Qt::NoBrush);
            // a one-pixel outline of QRect(x, y, w, h) covers x to x + w
            p.drawRect(QRect(box.topLeft(), QSize(box.width() - 1, box.height() - 1)));
        }
    });
}

void QtPlanSurface::RenderPoint(double x, double y)
{
    if (image_.isNull()) return;
    const double px = ToPixelX(x), py = ToPixelY(y);
    if (IsFar(px, py)) return;
    QPainter& p = Painter();
    UseMode(p);
    QPen pen = StrokePen(ToQColor(ForeColor()));
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.drawPoint(QPoint(Round(px), Round(py)));
}

void QtPlanSurface::RenderCircle(double x, double y, double radius)
{
    if (image_.isNull()) return;
    const double cx = ToPixelX(x), cy = ToPixelY(y), r = std::abs(UnitsToPixelsX(radius));
    const int w = DrawWidth();
    // a circle far away, or too large to be anything but off the surface here
    if (r > kFar || cx + r < -w || cx - r > PixelWidth() + w || cy + r < -w || cy - r > PixelHeight() + w) return;
    const bool outline = DrawStyle() != LineStyle::Invisible;
    const Qt::BrushStyle fill = BrushStyleOf(GetFillStyle());
    if (!outline && fill == Qt::NoBrush) return;
    const QPointF centre(Round(cx), Round(cy));
    const int reach = static_cast<int>(std::ceil(r)) + w + 2;
    const QRect bounds(Round(cx) - reach, Round(cy) - reach, 2 * reach + 1, 2 * reach + 1);
    DrawShape(bounds, [&](QPainter& p, bool complement, int parts) {
        const bool stroke = outline && (parts & kOutlinePart);
        const bool brush = fill != Qt::NoBrush && (parts & kFillPart);
        if (!stroke && !brush) return;
        if (stroke)
            p.setPen(StrokePen(ToQColor(ForeColor(), complement)));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(brush ? QBrush(ToQColor(FillColor(), complement), fill) : QBrush());
        p.drawEllipse(centre, r, r);
    });
}

void QtPlanSurface::RenderText(double x, double y, std::string_view text)
{
    if (image_.isNull() || text.empty()) return;
    const double px = ToPixelX(x), py = ToPixelY(y);
    if (IsFar(px, py)) return;
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics fm(font_);
    QPainter& p = Painter();
    UseMode(p);
    p.setPen(ToQColor(ForeColor()));
    p.setFont(font_);
    // in pixels, where the text reads the right way round; top-left at the point
    p.drawText(QPoint(Round(px), Round(py) + fm.ascent()), s);
}

double QtPlanSurface::TextPixelWidth(std::string_view text) const
{
    return QFontMetrics(font_).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double QtPlanSurface::TextPixelHeight(std::string_view) const { return QFontMetrics(font_).height(); }

void QtPlanSurface::ClearTo(PackedColor c)
{
    if (image_.isNull()) return;
    QPainter& p = Painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image_.rect(), ToQColor(c));
}

void QtPlanSurface::RenderPicture(const RgbImage& picture, double srcLeft, double srcTop, double srcWidth,
                                  double srcHeight)
{
    if (image_.isNull()) return;
    // Only the part of the stretch that the picture covers is drawn.
    const double cl = std::max(srcLeft, 0.0), ct = std::max(srcTop, 0.0);
    const double cr = std::min(srcLeft + srcWidth, static_cast<double>(picture.Width()));
    const double cb = std::min(srcTop + srcHeight, static_cast<double>(picture.Height()));
    if (!(cl < cr) || !(ct < cb)) return;
    // the stretch spans the whole picture; a band shows its rows from BandOriginY on
    const double sx = PixelWidth() / srcWidth, sy = FrameHeight() / srcHeight;
    const QRectF target((cl - srcLeft) * sx, (ct - srcTop) * sy - BandOriginY(), (cr - cl) * sx, (cb - ct) * sy);
    const QRectF source(cl, ct, cr - cl, cb - ct);
    // the picture's rows, wrapped without a copy
    const QImage wrapped(picture.Bits(), picture.Width(), picture.Height(),
                         static_cast<qsizetype>(picture.Stride()), QImage::Format_RGB888);
    QPainter& p = Painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(target, wrapped, source);
}

}  // namespace tavrik
