#pragma once
// Growing and shrinking a layout: the edge changes and the request of the
// grow dialog, the size change itself (ResizeLayout) over the document and
// its bitmaps, the shift of every positioned node, and the local weather
// points in the strips that a shrink cuts off. What it needs of the window
// (the strips' selection and preview, the questions, the view) comes through
// IResizeHost.

#include "core/Geometry.h"
#include "core/GrowableArray.h"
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
struct LayoutSize;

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

// What a size change needs of the window around the document.
class IResizeHost {
public:
    virtual ~IResizeHost() = default;
    // Selects every object in the strips that the negative changes cut off
    // (all objects count, hidden ones too; the first strip replaces the
    // selection) and lists the local weather points in them, each once.
    // Answers how many strips there were.
    virtual std::int32_t SelectShrinkStrips(const EdgeChanges& changes, CArrayOfLong& weatherPoints) = 0;
    // The plan is drawn anew (once a view is set up).
    virtual void RepaintPlan() = 0;
    // The delete confirmation for the selection (the strips' objects),
    // asking only: True for "Ja".
    virtual bool ConfirmShrink() = 0;
    // The grow dialog is unloaded, which erases its preview of the strips.
    virtual void CloseGrow() = 0;
    // The layout has its new extent: the view takes the size and renews its
    // zoom list (before the nodes move)...
    virtual void LayoutSizeChanged(const LayoutSize& size) = 0;
    // ...and once they have moved, arranges the plan and draws it anew.
    virtual void LayoutMoved() = 0;

protected:
    IResizeHost() = default;
    IResizeHost(const IResizeHost&) = default;
    IResizeHost& operator=(const IResizeHost&) = default;
};

// Gives the layout the size `request` asks for, all or nothing. On success
// the landscape values and `bitmaps` take the new extent (the bitmaps as
// temporary copies until the layout is saved), every positioned node moves
// so that the layout stays centred, the objects and local weather points in
// strips cut off are deleted, the layout is marked changed and the view
// follows (IResizeHost::LayoutSizeChanged, LayoutMoved); true.
// Refuses (false) without a layout or landscape, with a message when the new
// size gives no plan or a shift would meet objects without a known
// position, when the user does not confirm deleting the strips' objects,
// and when the bitmaps cannot grow or the deletion fails. A refusal leaves
// tree, bitmaps and extent as they were and no temporary copy behind; only
// the selection may differ: before the question the strips' objects replace
// it, and they stay selected when the user declines.
// The grow dialog is closed (IResizeHost::CloseGrow) exactly once on every
// way out: after the confirmation was answered (so that the question is
// asked with the strips and their selected objects on the plan), before the
// size changes, or when the size change is refused or fails before that.
bool ResizeLayout(CLayoutDocument& doc, CBitmap& bitmaps, IEditHost& edit, IResizeHost& host,
                  const GrowRequest& request);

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
