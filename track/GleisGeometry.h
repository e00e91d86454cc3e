#pragma once
// The plan geometry of a track: a straight line or a circular arc, computed
// from the start frame, the curvature, the length and the start twist, as
// lists of equally spaced plan points in single precision; and the small
// figures drawn along such a list (the start arrow, the end bar, signal
// markers). Pure arithmetic on values; CNodeGleis draws with it.
//
// Every point list runs from the start of the track (point 0) to its end
// (point Count − 1); neighbouring points lie L / (Count − 1) apart along the
// track. Coordinates are single precision because that is what the plans
// were drawn with and what the surface takes.

#include "core/Geometry.h"

#include <array>
#include <cstdint>
#include <span>

namespace tavrik {

// What a track's point lists are computed from. Directions are the plan parts
// (x, y) of the frame's vectors; the track's slope plays no part.
struct GleisShape {
    double x = 0, y = 0;        // start point on the plan (with the drag offset)
    double dirX = 0, dirY = 0;  // start direction
    double norX = 0, norY = 0;  // start normal; the twist tilts it out of the plan
    double kruemmung = 0;       // 1/cm; its sign gives the side relative to the normal
    double laenge = 0;          // cm along the track
    double verdrehung = 0;      // twist at the start, radians
};

// Single precision for plan coordinates: a value beyond the range of a float
// stands at its edge (far off every plan) and a value that is no number gives
// 0, so no point of a track is ever infinite or NaN.
float ToSingle(double v) noexcept;

// Point counts are whole numbers of 16 bits, and a list has two points at least.
inline constexpr std::int32_t kMaxGleisPoints = 32767;

// A wanted count rounded (halves to the even neighbour) and limited to
// 2..kMaxGleisPoints; a count that is no number gives 2.
std::int32_t GleisPointCount(double count) noexcept;

// Whether the point lists follow an arc (|L × k| ≥ 0.01); otherwise they lie
// on the straight line along the start direction.
bool IsArcShape(const GleisShape& shape) noexcept;

// `count` points (limited as GleisPointCount does) along the track. Every
// coordinate is finite: a degenerate frame (a vertical normal, a twist of
// 90°) and values out of the single-precision range give sane points.
void GetGleisPoints(const GleisShape& shape, std::int32_t count, CPoints& points);

// How many points a list of the track needs so that its chords stand off
// the drawn line by no more than `deviation` cm: 2 for a straight track (its
// line is the one segment between its ends), more along an arc, limited as
// GleisPointCount does. A deviation of 0 or less asks for the most points.
std::int32_t GleisPointCountWithin(const GleisShape& shape, double deviation) noexcept;

// Whether the segment from (ax, ay) to (bx, by) has a point in the rectangle
// (edges included). A rectangle that is not normalised, or a coordinate that
// is no finite number, touches nothing.
bool SegmentTouchesRect(const CRect& rect, double ax, double ay, double bx, double by) noexcept;

struct PlanPoint {
    float x = 0, y = 0;
    bool operator==(const PlanPoint&) const = default;
};

// A place along a point list and the unit direction of the track there.
struct GleisStation {
    double x = 0, y = 0;
    double ux = 1, uy = 0;
};

// A point list read as the polyline of a track of length `laenge`. Where the
// segment length is 0 (a track of length 0) the direction is `fallback`
// (the start direction), so that marks still stand along the track. It reads
// the list in place: the list must outlive it.
class GleisPolyline {
public:
    GleisPolyline(const CPoints& points, double laenge, PlanPoint fallbackDir) noexcept;

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(xs_.size()); }

    // The point at the distance d from the start, on segment j := d / seg − 0.5
    // rounded to the even neighbour, limited to the segments there are, with
    // that segment's direction.
    GleisStation At(double d) const noexcept;
    // Point 0 with the direction of the first segment.
    GleisStation Start() const noexcept { return Station(0, 0.0); }
    // The last point with the direction of the last segment.
    GleisStation End() const noexcept;

private:
    GleisStation Station(std::int32_t j, double t) const noexcept;

    std::span<const float> xs_, ys_;
    double seg_;
    bool degenerate_;
    PlanPoint fallback_;
};

// The outline of the start arrow of size m: P0 its tip at the distance m
// along the track, P1 and P2 the ends of its base, which stands across the
// track at its start.
std::array<PlanPoint, 3> StartArrowPoints(const GleisPolyline& line, double m) noexcept;
// The bar of length m across the last segment, centred on the track's end.
std::array<PlanPoint, 2> EndBarPoints(const GleisPolyline& line, double m) noexcept;
// The centre of a signal marker of radius r at `position` along the track,
// touching the track: to the right of its direction when `right`, else to the
// left.
PlanPoint SignalMarkerPos(const GleisPolyline& line, double position, bool right, double r) noexcept;

}  // namespace tavrik
