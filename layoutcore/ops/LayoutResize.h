#pragma once
// The parts of growing and shrinking a layout that need no window: the edge
// changes and the request of the grow dialog, the questions the size change
// asks, the shift of every positioned node, and the local weather points in
// the strips that a shrink cuts off. The size change itself (preview,
// selection of the strips, bitmaps, view) is the window core's.

#include "core/Geometry.h"
#include "core/GrowableArray.h"
#include "model/RgbImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrik {

class CLayoutDocument;
class IEditHost;
class Node;

// Changes of the four edges in whole cm, in the order west, north, east,
// south: positive grows the layout on that side, negative cuts that much off.
using EdgeChanges = std::array<std::int32_t, 4>;
inline constexpr std::size_t kEdgeWest = 0, kEdgeNorth = 1, kEdgeEast = 2, kEdgeSouth = 3;

// What the grow dialog hands over after OK: the edge changes (snapped to the
// raster), the height (cm) and colour of new terrain.
struct GrowRequest {
    EdgeChanges edges{};
    std::int32_t heightCm = 0;
    PackedColor colour = 0;
    bool operator==(const GrowRequest&) const = default;
};

// Shifts every positioned node below `node` (depth first, in child
// order) by (dx, dy) cm: kept frame elements, tracks, collectors,
// immovables, goods, cameras and local weather points. Only positions
// change; objects without a known position stay as they are.
void MovePosAll(const Node& node, double dx, double dy);
// How many tracks, collectors, immovables, goods and cameras below
// `node` have no known position (a shift cannot move them).
std::int64_t CountUnmovable(const Node& node);
// Adds to `indices` the positions among the weather element's children
// of the local weather points inside `rect` (edges included) that are
// not listed yet (`listed` tells, by position). Other children are passed over.
void CollectWeatherPoints(const CLayoutDocument& doc, const CRect& rect, CArrayOfLong& indices,
                          std::vector<bool>& listed);
// Removes the listed weather children and marks the layout changed
// (`host`); nothing for an empty list.
void EraseWeatherPoints(CLayoutDocument& doc, IEditHost& host, const CArrayOfLong& indices);

}  // namespace tavrik
