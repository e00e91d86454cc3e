#pragma once
// Resizing a layout: each side grows by an amount or has a strip of it cut
// off, the landscape bitmaps with it. Two steps, so that the window asks its
// questions in between and never from the middle of a change:
//
//   PlanResize   works out what the new size comes to — the extent, the
//                shift that keeps the layout centred, the strips cut off
//                with their objects and local weather points — and whether
//                it is refused. Tree, extent and bitmaps stay as they are;
//                the objects in the strips become the selection (the
//                deletion takes it, and the user is asked with them shown).
//   ApplyResize  carries a plan out, all or nothing.
//
// The window core (FormAnlageResize.cpp) runs the dialog, PlanResize, the
// delete confirmation over the plan that shows the strips, ApplyResize, and
// then gives its view the new size.

#include "core/Geometry.h"
#include "core/GrowableArray.h"
#include "layoutcore/document/LayoutSize.h"
#include "model/RgbImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrik {

class CBitmap;
class CLayoutDocument;
class IEditHost;
class Node;

// Changes of the four edges in whole cm, in the order west, north, east,
// south: positive grows the layout on that side, negative cuts that much off.
using EdgeChanges = std::array<std::int32_t, 4>;
inline constexpr std::size_t kEdgeWest = 0, kEdgeNorth = 1, kEdgeEast = 2, kEdgeSouth = 3;

// What the resize dialog hands over after OK: the edge changes (snapped to
// the raster), the height (cm) and colour of new terrain.
struct ResizeRequest {
    EdgeChanges edges{};
    std::int32_t heightCm = 0;
    PackedColor colour = 0;
    bool operator==(const ResizeRequest&) const = default;
};

// Why PlanResize refuses; the window says so (NoLandscape: nothing to say,
// there is nothing to resize).
enum class ResizeRefusal : std::uint8_t {
    None,
    NoLandscape,  // no layout, or landscape values that give no size
    TooSmall,     // a side would be left without a whole cm or raster point
    TooLarge,     // the extent, a change or the new place beyond 32 bits
    Unplaced,     // a shift would meet objects without a known position
};

// What a resize comes to, worked out before anything changes.
struct PlannedResize {
    ResizeRefusal refusal = ResizeRefusal::None;
    std::int64_t unplaced = 0;  // Unplaced: how many objects cannot be shifted

    // raster points each side grows by (negative: cut off), west, north, east, south
    std::array<std::int32_t, 4> raster{};
    std::int32_t heightCm = 0;  // of new terrain
    PackedColor colour = 0;
    // the new landscape values and the size in cm they give
    std::int32_t extX = 0, extY = 0, posX = 0, posY = 0;
    LayoutSize size;
    // every positioned node moves by this much (cm), so the layout stays centred
    double dx = 0, dy = 0;
    // the strips cut off, and what lies in them: the objects are the
    // selection (the deletion takes it), the local weather points are the
    // positions among the weather element's children, each once
    std::vector<CRect> strips;
    std::int64_t objects = 0;
    CArrayOfLong weatherPoints;

    bool Refused() const noexcept { return refusal != ResizeRefusal::None; }
    // Whether the strips hold objects, whose deletion the user confirms first.
    bool DeletesObjects() const noexcept { return objects > 0; }
};

// The layout's rectangle on the plan (cm, y north): west PosX, south PosY,
// the size from the extent; none when the extent gives no size. The strips
// and their preview are cut from it.
std::optional<CRect> LayoutRect(const CLayoutDocument& doc);

// Works out `request` for the layout. Changes nothing in the tree, the
// extent or the bitmaps. Unless refused, the objects in the strips replace
// the selection (every object counts, hidden ones too): the deletion takes
// the selection, and the user is asked with them shown selected. A refusal
// leaves the selection as it was.
PlannedResize PlanResize(CLayoutDocument& doc, const ResizeRequest& request);

// Carries out a plan that PlanResize made and that was not refused, with the
// selection still the strips' objects: `bitmaps` grow into temporary copies
// (until the layout is saved), the strips' objects with everything that
// depends on them and their local weather points are deleted, the landscape
// values take the new extent and every positioned node is shifted; the
// layout is marked changed (`edit`). True when done. False when the bitmaps
// cannot grow or the deletion refuses or fails (either says why): tree,
// bitmaps and extent then stay as they were, and no temporary copy is left.
// The view is the caller's.
bool ApplyResize(CLayoutDocument& doc, CBitmap& bitmaps, IEditHost& edit, const PlannedResize& plan);

// Shifts every positioned node below `node` (depth first, in child
// order) by (dx, dy) cm: kept frame elements, tracks, collectors,
// immovables, goods, cameras and local weather points. Only positions
// change; objects without a known position stay as they are.
void MovePosAll(Node& node, double dx, double dy);
// How many nodes below `node` have no known position (tracks,
// collectors, immovables, goods and cameras without one, local weather
// points without finite coordinates): a shift cannot move them.
std::int64_t CountUnmovable(const Node& node);

}  // namespace tavrik
