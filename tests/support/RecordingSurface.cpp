/*
 * Records drawing calls instead of drawing them: each Render call, ClearTo and RenderPicture go
 * through Add, which appends a Primitive in call order with the current pen. OfKind, Count and
 * Texts filter the recorded list afterwards, and the stream operators print primitives for failure
 * messages. Text is measured with fixed sizes per character and per line, not with a font.
 */
#include "tests/support/RecordingSurface.h"

#include <algorithm>

namespace tavrik::test {

RecordingSurface::RecordingSurface(std::int32_t pixelWidth, std::int32_t pixelHeight)
    : IPlanSurface(pixelWidth, pixelHeight)
{
}

void RecordingSurface::SetPlanScale(double left, double bottom, double width, double height)
{
    // Plan y grows upward, so the scale starts at the top edge with a negative height: bottom 0
    // and height 100 give top 100 and height -100.
    SetScale(left, bottom + height, width, -height);
}

RecordingSurface::Primitive& RecordingSurface::Add(Kind k, std::vector<Pt> points)
{
    Primitive& p = primitives.emplace_back();
    p.kind = k;
    p.points = std::move(points);
    // The pen is stored with each primitive, so a later pen change leaves earlier records as they
    // were.
    p.pen = Pen();
    // The reference lets a caller fill the kind's own field, such as radius, text or color.
    return p;
}

void RecordingSurface::RenderLine(double x1, double y1, double x2, double y2) { Add(Kind::Line, {{x1, y1}, {x2, y2}}); }

void RecordingSurface::RenderPolyline(std::span<const float> xs, std::span<const float> ys)
{
    std::vector<Pt> pts;
    // The number of points is taken from xs.
    pts.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) pts.push_back({xs[i], ys[i]});
    Add(Kind::Polyline, std::move(pts));
}

void RecordingSurface::RenderBox(double x1, double y1, double x2, double y2, bool filledWithPenColor)
{
    Add(filledWithPenColor ? Kind::FilledBox : Kind::Box, {{x1, y1}, {x2, y2}});
}

void RecordingSurface::RenderPoint(double x, double y) { Add(Kind::Point, {{x, y}}); }

void RecordingSurface::RenderCircle(double x, double y, double radius) { Add(Kind::Circle, {{x, y}}).radius = radius; }

void RecordingSurface::RenderText(double x, double y, std::string_view text)
{
    Add(Kind::Text, {{x, y}}).text = std::string(text);
}

double RecordingSurface::TextPixelWidth(std::string_view text) const
{
    // code points: every byte that does not continue a UTF-8 sequence
    const auto n = std::count_if(text.begin(), text.end(),
                                 [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return kCharWidth * static_cast<double>(n);
}

// Every text, even an empty one, has the same height.
double RecordingSurface::TextPixelHeight(std::string_view) const { return kLineHeight; }

// A clear has no points, only its color.
void RecordingSurface::ClearTo(PackedColor c) { Add(Kind::Clear, {}).color = c; }

void RecordingSurface::RenderPicture(const RgbImage&, double srcLeft, double srcTop, double srcWidth, double srcHeight)
{
    // The image itself is not kept, only the source rectangle, in the order left, top, width,
    // height.
    Primitive& p = Add(Kind::Picture, {});
    p.src[0] = srcLeft;
    p.src[1] = srcTop;
    p.src[2] = srcWidth;
    p.src[3] = srcHeight;
}

std::vector<RecordingSurface::Primitive> RecordingSurface::OfKind(Kind k) const
{
    std::vector<Primitive> out;
    std::copy_if(primitives.begin(), primitives.end(), std::back_inserter(out),
                 [k](const Primitive& p) { return p.kind == k; });
    return out;
}

std::size_t RecordingSurface::Count(Kind k) const
{
    return static_cast<std::size_t>(
        std::count_if(primitives.begin(), primitives.end(), [k](const Primitive& p) { return p.kind == k; }));
}

std::vector<std::string> RecordingSurface::Texts() const
{
    std::vector<std::string> out;
    for (const Primitive& p : primitives)
        if (p.kind == Kind::Text) out.push_back(p.text);
    return out;
}

const char* KindName(RecordingSurface::Kind k)
{
    using K = RecordingSurface::Kind;
    switch (k) {
    case K::Line: return "Line";
    case K::Polyline: return "Polyline";
    case K::Box: return "Box";
    case K::FilledBox: return "FilledBox";
    case K::Point: return "Point";
    case K::Circle: return "Circle";
    case K::Text: return "Text";
    case K::Clear: return "Clear";
    case K::Picture: return "Picture";
    }
    // Reached only for a value outside the named kinds.
    return "?";
}

std::ostream& operator<<(std::ostream& os, RecordingSurface::Kind k) { return os << KindName(k); }

std::ostream& operator<<(std::ostream& os, const RecordingSurface::Pt& p) { return os << '(' << p.x << ", " << p.y << ')'; }

std::ostream& operator<<(std::ostream& os, const RecordingSurface::Primitive& p)
{
    // The radius is printed only for circles and the text only for texts. Style, mode and fill are
    // printed as integers.
    os << p.kind;
    for (const auto& pt : p.points) os << ' ' << pt;
    if (p.kind == RecordingSurface::Kind::Circle) os << " r=" << p.radius;
    if (p.kind == RecordingSurface::Kind::Text) os << " \"" << p.text << '"';
    os << " color=" << p.pen.color << " width=" << p.pen.width << " style=" << static_cast<int>(p.pen.style)
       << " mode=" << static_cast<int>(p.pen.mode) << " fill=" << static_cast<int>(p.pen.fill)
       << " fillColor=" << p.pen.fillColor;
    return os;
}

}  // namespace tavrik::test
