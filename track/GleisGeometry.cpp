// The plan geometry of a track: point lists along straight tracks and arcs,
// and the figures drawn along them.
#include "track/GleisGeometry.h"

#include "core/NumberText.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tavrik {

namespace {

constexpr double kMinArcAngle = 0.01;       // |L × k| below this: points on the straight line
constexpr double kMinSegment = 1e-9;        // cm; shorter segments have no direction of their own
constexpr double kMinPlanLength = 1e-9;     // a vector whose plan part is shorter is vertical

void StraightPoints(const GleisShape& s, CPoints& points)
{
    const std::int32_t n = points.Count();
    const double laenge = std::isfinite(s.laenge) ? s.laenge : 0.0;
    const float x0 = ToSingle(s.x), y0 = ToSingle(s.y);
    const float dx = ToSingle(s.dirX * laenge / (n - 1)), dy = ToSingle(s.dirY * laenge / (n - 1));
    for (std::int32_t i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        points.SetPoint(i, ToSingle(static_cast<double>(x0) + fi * dx), ToSingle(static_cast<double>(y0) + fi * dy));
    }
}

// The unit vector from the start towards the side of the centre (for k > 0),
// in the plan. Only its direction counts: the centre must lie |r| from the
// start whatever the length of the stored normal (the twist tilts it out of
// the plan, and files hold normals that are not unit vectors), so it is
// normalised every time. A twist beyond 90° turns the track over and the
// normal with it (the division by cos φ of the plain formula), unless the
// stored normal is not tilted although a twist is given (|Nor.x / cos φ| > 1).
// A vertical normal has no plan direction: the start direction turned to the
// left stands in. False when the frame gives no plan direction at all.
bool PlanNormal(const GleisShape& s, double& nx, double& ny) noexcept
{
    const double plan = std::hypot(s.norX, s.norY);
    if (std::isfinite(plan) && plan > kMinPlanLength) {
        const double c = std::cos(s.verdrehung);
        const double sign = c < 0 && std::abs(s.norX / c) <= 1.0 ? -1.0 : 1.0;
        nx = sign * s.norX / plan;
        ny = sign * s.norY / plan;
        return true;
    }
    const double dir = std::hypot(s.dirX, s.dirY);
    if (std::isfinite(dir) && dir > kMinPlanLength) {
        nx = -s.dirY / dir;
        ny = s.dirX / dir;
        return true;
    }
    return false;
}

// The points of an arc. Its centre lies |r| from the start towards the normal
// for k > 0 and away from it for k < 0. Point 0 is the start, point n − 1 the
// end: the angle about the centre runs from the start's angle over L × k,
// growing when the track turns to the left (counter-clockwise) and falling
// when it turns to the right. Both the start angle and the sense of turning
// come from where the centre lies, so a normal to the right of the direction
// draws as correctly as one to the left.
bool ArcPoints(const GleisShape& s, CPoints& points)
{
    double nx = 0, ny = 0;
    if (!PlanNormal(s, nx, ny)) return false;
    const std::int32_t n = points.Count();
    const double k = s.kruemmung;
    const double r = 1.0 / k;
    const double x0 = s.x, y0 = s.y;
    const double cx = x0 + nx * r, cy = y0 + ny * r;
    if (!std::isfinite(cx) || !std::isfinite(cy)) return false;

    // the angle of the start seen from the centre, in (0, 2π]
    double a = std::atan2(y0 - cy, x0 - cx);
    if (a <= 0) a += kTwoPi;

    // the curvature as seen with the centre on the left: k when the normal
    // points to the left of the direction
    const double side = s.dirX * ny - s.dirY * nx;
    const double kLeft = side < 0 ? -k : k;

    double e = s.laenge * kLeft + a;
    if (e < 0)
        e += kTwoPi;
    else if (e > kTwoPi)
        e -= kTwoPi;
    const bool clockwise = kLeft < 0;
    if (clockwise) std::swap(a, e);  // filled from the end backwards
    if (e < a) e += kTwoPi;

    const double radius = std::abs(r);
    const float delta = ToSingle((e - a) / (n - 1));
    for (std::int32_t i = 0; i < n; ++i) {
        const float theta = ToSingle(static_cast<double>(static_cast<float>(i) * delta) + a);
        const std::int32_t at = clockwise ? n - 1 - i : i;
        points.SetPoint(at, ToSingle(cx + radius * std::cos(theta)), ToSingle(cy + radius * std::sin(theta)));
    }
    return true;
}

}  // namespace

float ToSingle(double v) noexcept
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (!(v == v)) return 0.0f;
    if (v > kMax) return std::numeric_limits<float>::max();
    if (v < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

std::int32_t GleisPointCount(double count) noexcept
{
    if (!(count >= 2)) return 2;
    if (count >= kMaxGleisPoints) return kMaxGleisPoints;
    return static_cast<std::int32_t>(RoundHalfEven(count));
}

bool IsArcShape(const GleisShape& s) noexcept
{
    const double angle = s.laenge * s.kruemmung;
    return std::abs(angle) >= kMinArcAngle && std::isfinite(angle);
}

void GetGleisPoints(const GleisShape& shape, std::int32_t count, CPoints& points)
{
    points.SetCount(GleisPointCount(count));
    if (IsArcShape(shape) && ArcPoints(shape, points)) return;
    StraightPoints(shape, points);
}

std::int32_t GleisPointCountWithin(const GleisShape& shape, double deviation) noexcept
{
    if (!IsArcShape(shape)) return 2;
    if (!(deviation > 0)) return kMaxGleisPoints;
    // a chord c of a circle of radius r stands off it by about c² / (8 r)
    const double radius = 1.0 / std::abs(shape.kruemmung);
    const double chord = std::sqrt(8.0 * deviation * radius);
    // a track that comes round on itself may sweep up to a turn more
    const double turn = kTwoPi * radius;
    const double arc = std::abs(shape.laenge) + (std::abs(shape.laenge) >= turn ? turn : 0.0);
    return GleisPointCount(std::ceil(arc / chord) + 1);
}

bool SegmentTouchesRect(const CRect& rect, double ax, double ay, double bx, double by) noexcept
{
    for (const double v : {ax, ay, bx, by, rect.Left, rect.Right, rect.Top, rect.Bottom})
        if (!std::isfinite(v)) return false;
    // the part of the segment a + t (b − a), 0 ≤ t ≤ 1, inside each edge in turn
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - rect.Left, rect.Right - ax, ay - rect.Bottom, rect.Top - ay};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;  // parallel to the edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

// --- figures along a point list ------------------------------------------------

GleisPolyline::GleisPolyline(const CPoints& points, double laenge, PlanPoint fallbackDir) noexcept
    : xs_(points.Xs()), ys_(points.Ys()), fallback_(fallbackDir)
{
    const std::int32_t n = Count();
    seg_ = n > 1 ? laenge / (n - 1) : 0.0;
    degenerate_ = n < 2 || !std::isfinite(seg_) || std::abs(seg_) < kMinSegment;
}

GleisStation GleisPolyline::Station(std::int32_t j, double t) const noexcept
{
    GleisStation st;
    if (xs_.empty()) return st;
    const auto at = static_cast<std::size_t>(j);
    if (degenerate_) {
        st.ux = fallback_.x;
        st.uy = fallback_.y;
    } else {
        st.ux = (static_cast<double>(xs_[at + 1]) - xs_[at]) / seg_;
        st.uy = (static_cast<double>(ys_[at + 1]) - ys_[at]) / seg_;
    }
    st.x = xs_[at] + st.ux * t;
    st.y = ys_[at] + st.uy * t;
    return st;
}

GleisStation GleisPolyline::At(double d) const noexcept
{
    if (!std::isfinite(d)) d = 0;
    const std::int32_t last = Count() - 2;
    std::int32_t j = 0;
    if (!degenerate_) {
        const double v = d / seg_ - 0.5;
        if (v >= last)
            j = last;
        else if (v > 0)
            j = static_cast<std::int32_t>(RoundHalfEven(v));
    }
    return Station(j < 0 ? 0 : j, d - j * (degenerate_ ? 0.0 : seg_));
}

GleisStation GleisPolyline::End() const noexcept
{
    const std::int32_t n = Count();
    if (n < 2) return Start();
    GleisStation st = Station(n - 2, 0.0);
    st.x = xs_.back();
    st.y = ys_.back();
    return st;
}

std::array<PlanPoint, 3> StartArrowPoints(const GleisPolyline& line, double m) noexcept
{
    const GleisStation tip = line.At(m);
    const GleisStation base = line.Start();
    const double h = ToSingle(m / 2);
    return {{{ToSingle(tip.x), ToSingle(tip.y)},
             {ToSingle(base.x + h * base.uy), ToSingle(base.y - h * base.ux)},
             {ToSingle(base.x - h * base.uy), ToSingle(base.y + h * base.ux)}}};
}

std::array<PlanPoint, 2> EndBarPoints(const GleisPolyline& line, double m) noexcept
{
    const GleisStation end = line.End();
    const double h = ToSingle(m / 2);
    return {{{ToSingle(end.x + h * end.uy), ToSingle(end.y - h * end.ux)},
             {ToSingle(end.x - h * end.uy), ToSingle(end.y + h * end.ux)}}};
}

PlanPoint SignalMarkerPos(const GleisPolyline& line, double position, bool right, double r) noexcept
{
    const GleisStation at = line.At(position);
    const double s = ToSingle(right ? r : -r);
    return {ToSingle(at.x + s * at.uy), ToSingle(at.y - s * at.ux)};
}

}  // namespace tavrik
