#include "layoutcore/ops/LayoutResize.h"

#include "core/NumberText.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/document/SelectionPass.h"
#include "layoutcore/files/Bitmap.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/LayoutSettings.h"

#include <limits>

namespace tavrik {

namespace {

constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();

bool FitsInt32(double v) noexcept { return v >= kInt32Min && v <= kInt32Max; }

PlannedResize Refused(ResizeRefusal why, std::int64_t unplaced = 0)
{
    PlannedResize plan;
    plan.refusal = why;
    plan.unplaced = unplaced;
    return plan;
}

// The strip that a negative change cuts off one side of the layout.
CRect StripOf(const CRect& layout, std::size_t side, double cut)
{
    CRect strip = layout;
    if (side == kEdgeWest) strip.Right = strip.Left + cut;
    if (side == kEdgeNorth) strip.Bottom = strip.Top - cut;
    if (side == kEdgeEast) strip.Left = strip.Right - cut;
    if (side == kEdgeSouth) strip.Top = strip.Bottom + cut;
    return strip;
}

// Adds to `indices` the positions among the weather element's children
// of the local weather points inside `rect` (edges included) that are
// not listed yet (`listed` tells, by position). Other children have no
// position and are passed over.
void CollectWeatherPoints(const CLayoutDocument& doc, const CRect& rect, CArrayOfLong& indices,
                          std::vector<bool>& listed)
{
    const NodePtr weather = doc.AnlageDoc() ? doc.AnlageDoc()->Weather() : nullptr;
    if (!weather || !weather->SubNodes()) return;
    const CArrayOfNodes& children = *weather->SubNodes();
    if (listed.size() < static_cast<std::size_t>(children.Count()))
        listed.resize(static_cast<std::size_t>(children.Count()));
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        const auto* local = dynamic_cast<const CNodeWeatherLocal*>(children.Item(i).get());
        if (!local || !rect.Contains(local->PosX(), local->PosY())) continue;
        if (listed[static_cast<std::size_t>(i)]) continue;
        listed[static_cast<std::size_t>(i)] = true;
        indices.Add(i);
    }
}

// Selects every object in the strips (all objects count, hidden ones too;
// the first strip replaces the selection, the others add) and lists the
// local weather points in them.
void TakeStrips(CLayoutDocument& doc, PlannedResize& plan)
{
    std::vector<bool> listed;
    std::int16_t shift = 0;
    for (const CRect& strip : plan.strips) {
        CSelectionPass(doc, strip, ConsiderMode::All, shift).Run();
        shift = kShiftKey;
        CollectWeatherPoints(doc, strip, plan.weatherPoints, listed);
    }
    if (!plan.strips.empty()) plan.objects = doc.Selection().Count();
}

// Removes the listed weather children and marks the layout changed; nothing
// for an empty list.
void EraseWeatherPoints(CLayoutDocument& doc, IEditHost& edit, const CArrayOfLong& indices)
{
    if (indices.Count() == 0) return;
    const NodePtr weather = doc.AnlageDoc() ? doc.AnlageDoc()->Weather() : nullptr;
    if (!weather || !weather->SubNodes()) return;
    CEraser eraser;
    eraser.Init(doc);
    eraser.EraseNodes(*weather->SubNodes(), indices);
    edit.MarkLayoutChanged();
}

}  // namespace

std::optional<CRect> LayoutRect(const CLayoutDocument& doc)
{
    const std::optional<LayoutSize> size = LayoutSizeCm(doc.extX(), doc.extY(), doc.Dichte());
    if (!size) return std::nullopt;
    const double west = doc.PosX(), south = doc.PosY();
    return CRect{west, south + size->heightCm, west + size->widthCm, south};
}

PlannedResize PlanResize(CLayoutDocument& doc, const ResizeRequest& request)
{
    const CAnlage* anlage = doc.AnlageDoc();
    if (!anlage || !anlage->RootNode()) return Refused(ResizeRefusal::NoLandscape);
    const std::optional<CRect> layout = LayoutRect(doc);
    if (!layout) return Refused(ResizeRefusal::NoLandscape);
    const double w = request.edges[kEdgeWest], n = request.edges[kEdgeNorth];
    const double e = request.edges[kEdgeEast], s = request.edges[kEdgeSouth];

    const double rasterW = RoundHalfEven(w * doc.Dichte()), rasterN = RoundHalfEven(n * doc.Dichte());
    const double rasterE = RoundHalfEven(e * doc.Dichte()), rasterS = RoundHalfEven(s * doc.Dichte());
    // The bitmaps grow by exactly these raster points, and the extent must
    // stay their size. (For changes snapped to the raster this is the size in
    // cm that the dialog showed.)
    const double newExtX = static_cast<double>(doc.extX()) + rasterW + rasterE;
    const double newExtY = static_cast<double>(doc.extY()) + rasterN + rasterS;
    const double newPosX = RoundHalfEven(doc.PosX() - (e + w) / 2);
    const double newPosY = RoundHalfEven(doc.PosY() - (s + n) / 2);
    if (!(newExtX >= 1 && newExtY >= 1)) return Refused(ResizeRefusal::TooSmall);
    if (!FitsInt32(newExtX) || !FitsInt32(newExtY) || !FitsInt32(rasterW) || !FitsInt32(rasterN) ||
        !FitsInt32(rasterE) || !FitsInt32(rasterS) || !FitsInt32(newPosX) || !FitsInt32(newPosY))
        return Refused(ResizeRefusal::TooLarge);
    const std::optional<LayoutSize> newSize =
        LayoutSizeCm(static_cast<std::int32_t>(newExtX), static_cast<std::int32_t>(newExtY), doc.Dichte());
    // below a whole cm the plan cannot be scaled
    if (!newSize) return Refused(ResizeRefusal::TooSmall);

    // A node keeps its distance from the old west and south edges plus W and
    // S, so the layout stays centred on the origin.
    const double dx = (w - e) / 2, dy = (s - n) / 2;
    if (dx != 0 || dy != 0) {
        // a made-up frame at (dx, dy) would put such an object somewhere
        // else, leaving it would misplace it against the rest
        const std::int64_t unplaced = CountUnmovable(*anlage->RootNode());
        if (unplaced > 0) return Refused(ResizeRefusal::Unplaced, unplaced);
    }

    PlannedResize plan;
    plan.raster = {static_cast<std::int32_t>(rasterW), static_cast<std::int32_t>(rasterN),
                   static_cast<std::int32_t>(rasterE), static_cast<std::int32_t>(rasterS)};
    plan.heightCm = request.heightCm;
    plan.colour = request.colour;
    plan.extX = static_cast<std::int32_t>(newExtX);
    plan.extY = static_cast<std::int32_t>(newExtY);
    plan.posX = static_cast<std::int32_t>(newPosX);
    plan.posY = static_cast<std::int32_t>(newPosY);
    plan.size = *newSize;
    plan.dx = dx;
    plan.dy = dy;
    for (std::size_t side : {kEdgeWest, kEdgeNorth, kEdgeEast, kEdgeSouth}) {
        const std::int32_t change = request.edges[side];
        if (change < 0) plan.strips.push_back(StripOf(*layout, side, -static_cast<double>(change)));
    }
    TakeStrips(doc, plan);
    return plan;
}

bool ApplyResize(CLayoutDocument& doc, CBitmap& bitmaps, IEditHost& edit, const PlannedResize& plan)
{
    const CAnlage* anlage = doc.AnlageDoc();
    if (plan.Refused() || !anlage || !anlage->RootNode()) return false;
    // --- bitmaps, then the deletion: either can still refuse ---
    if (!bitmaps.Grow(plan.raster[kEdgeWest], plan.raster[kEdgeNorth], plan.raster[kEdgeEast],
                      plan.raster[kEdgeSouth], plan.heightCm, plan.colour, BitmapSize{doc.extX(), doc.extY()}))
        return false;
    if (plan.DeletesObjects() && !DeleteSelection(doc, edit)) {
        bitmaps.UndoGrow();
        return false;
    }
    EraseWeatherPoints(doc, edit, plan.weatherPoints);
    bitmaps.AcceptGrow();

    // --- the new size ---
    edit.MarkLayoutChanged();
    doc.SetPosX(plan.posX);
    doc.SetPosY(plan.posY);
    doc.SetextX(plan.extX);
    doc.SetextY(plan.extY);
    MovePosAll(*anlage->RootNode(), plan.dx, plan.dy);
    return true;
}

void MovePosAll(Node& node, double dx, double dy)
{
    if (dx == 0 && dy == 0) return;  // nothing moves, nothing is written anew
    const NodeArrayPtr& children = node.SubNodes();
    if (!children) return;
    for (std::int32_t i = 0; i < children->Count(); ++i) {
        const NodePtr& child = children->Item(i);
        if (!child) continue;
        child->MovePos(dx, dy);
        MovePosAll(*child, dx, dy);
    }
}

std::int64_t CountUnmovable(const Node& node)
{
    const NodeArrayPtr& children = node.SubNodes();
    if (!children) return 0;
    std::int64_t count = 0;
    for (std::int32_t i = 0; i < children->Count(); ++i) {
        const NodePtr& child = children->Item(i);
        if (!child) continue;
        if (child->PositionUnknown()) ++count;
        count += CountUnmovable(*child);
    }
    return count;
}

}  // namespace tavrik
