#include "layoutcore/ops/LayoutResize.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "layoutcore/document/LayoutSize.h"
#include "layoutcore/files/Bitmap.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/Eraser.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/LayoutSettings.h"

#include <limits>
#include <string_view>
#include <utility>

namespace tavrik {

namespace {

constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::string_view kTooSmall = "Sie wollen die Anlage zu sehr verkleinern!%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kTooLarge =
    "Die neue Größe der Anlage ist zu groß.%mDie Größe der Anlage wird nicht geändert.";
constexpr std::string_view kUnplaced =
    "%1 Objekt(e) ohne Position können nicht mitverschoben werden.%mDie Größe der Anlage wird nicht geändert.";

bool FitsInt32(double v) noexcept { return v >= kInt32Min && v <= kInt32Max; }

// The grow dialog stays loaded, its strips on the plan, until the size change
// no longer needs them; it is closed once, on every way out.
class GrowDialogScope {
public:
    explicit GrowDialogScope(IResizeHost& host) : host_(host) {}
    ~GrowDialogScope()
    {
        // leaving by an exception: that error is the one to report
        try {
            Close();
        } catch (...) {
            NoteDroppedError("GrowDialogScope::Close");
        }
    }
    GrowDialogScope(const GrowDialogScope&) = delete;
    GrowDialogScope& operator=(const GrowDialogScope&) = delete;

    void Close()
    {
        if (std::exchange(open_, false)) host_.CloseGrow();
    }

private:
    IResizeHost& host_;
    bool open_ = true;
};

}  // namespace

bool ResizeLayout(CLayoutDocument& doc, CBitmap& bitmaps, IEditHost& edit, IResizeHost& host,
                  const GrowRequest& request)
{
    GrowDialogScope dialog(host);
    const CAnlage* anlage = doc.AnlageDoc();
    if (!anlage || !anlage->RootNode()) return false;
    if (!LayoutSizeCm(doc.extX(), doc.extY(), doc.Dichte())) return false;  // no landscape: nothing to grow
    const double w = request.edges[kEdgeWest], n = request.edges[kEdgeNorth];
    const double e = request.edges[kEdgeEast], s = request.edges[kEdgeSouth];

    // --- what the new size comes to, checked before anything changes ---
    const double rasterW = RoundHalfEven(w * doc.Dichte()), rasterN = RoundHalfEven(n * doc.Dichte());
    const double rasterE = RoundHalfEven(e * doc.Dichte()), rasterS = RoundHalfEven(s * doc.Dichte());
    // The bitmaps grow by exactly these raster points, and the extent must
    // stay their size. (For changes snapped to the raster this is the size in
    // cm that the dialog showed.)
    const double newExtX = static_cast<double>(doc.extX()) + rasterW + rasterE;
    const double newExtY = static_cast<double>(doc.extY()) + rasterN + rasterS;
    const double newPosX = RoundHalfEven(doc.PosX() - (e + w) / 2);
    const double newPosY = RoundHalfEven(doc.PosY() - (s + n) / 2);
    if (!(newExtX >= 1 && newExtY >= 1)) {
        MsgError(FormatMsg(kTooSmall));
        return false;
    }
    if (!FitsInt32(newExtX) || !FitsInt32(newExtY) || !FitsInt32(rasterW) || !FitsInt32(rasterN) ||
        !FitsInt32(rasterE) || !FitsInt32(rasterS) || !FitsInt32(newPosX) || !FitsInt32(newPosY)) {
        MsgError(FormatMsg(kTooLarge));
        return false;
    }
    const std::optional<LayoutSize> newSize =
        LayoutSizeCm(static_cast<std::int32_t>(newExtX), static_cast<std::int32_t>(newExtY), doc.Dichte());
    if (!newSize) {
        // below a whole cm the plan cannot be scaled
        MsgError(FormatMsg(kTooSmall));
        return false;
    }

    // A node keeps its distance from the old west and south edges plus W and
    // S, so the layout stays centred on the origin.
    const double dx = (w - e) / 2, dy = (s - n) / 2;
    if (dx != 0 || dy != 0) {
        // a made-up frame at (dx, dy) would put such an object somewhere
        // else, leaving it would misplace it against the rest
        const std::int64_t unplaced = CountUnmovable(*anlage->RootNode());
        if (unplaced > 0) {
            MsgError(FormatMsg(kUnplaced, {unplaced}));
            return false;
        }
    }

    // --- the strips, confirmed ---
    CArrayOfLong weatherPoints;
    const std::int32_t strips = host.SelectShrinkStrips(request.edges, weatherPoints);
    const bool deleteObjects = strips > 0 && doc.Selection().Count() > 0;
    if (deleteObjects) {
        // the question is asked over the plan that shows what it is about:
        // the strips (still previewed) and their objects drawn as selected
        host.RepaintPlan();
        const bool confirmed = host.ConfirmShrink();
        dialog.Close();
        if (!confirmed) {
            // the strips' objects stay selected, as the dialog warned
            host.RepaintPlan();
            return false;
        }
    }
    dialog.Close();

    // --- bitmaps, then the deletion: either can still refuse ---
    if (!bitmaps.Grow(static_cast<std::int32_t>(rasterW), static_cast<std::int32_t>(rasterN),
                      static_cast<std::int32_t>(rasterE), static_cast<std::int32_t>(rasterS), request.heightCm,
                      request.colour)) {
        if (strips > 0) host.RepaintPlan();
        return false;
    }
    if (deleteObjects && !DeleteSelection(doc, edit)) {
        bitmaps.UndoGrow();
        host.RepaintPlan();
        return false;
    }
    EraseWeatherPoints(doc, edit, weatherPoints);
    bitmaps.AcceptGrow();

    // --- the new size ---
    edit.MarkLayoutChanged();
    doc.SetPosX(static_cast<std::int32_t>(newPosX));
    doc.SetPosY(static_cast<std::int32_t>(newPosY));
    doc.SetextX(static_cast<std::int32_t>(newExtX));
    doc.SetextY(static_cast<std::int32_t>(newExtY));
    host.LayoutSizeChanged(*newSize);
    MovePosAll(*anlage->RootNode(), dx, dy);
    host.LayoutMoved();
    return true;
}

void MovePosAll(const Node& node, double dx, double dy)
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

void CollectWeatherPoints(const CLayoutDocument& doc, const CRect& rect, CArrayOfLong& indices,
                          std::vector<bool>& listed)
{
    const NodePtr weather = doc.AnlageDoc() ? doc.AnlageDoc()->Weather() : nullptr;
    if (!weather || !weather->SubNodes()) return;
    const CArrayOfNodes& children = *weather->SubNodes();
    if (listed.size() < static_cast<std::size_t>(children.Count()))
        listed.resize(static_cast<std::size_t>(children.Count()));
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        // a child of another kind has no position: it stays
        const auto* local = dynamic_cast<const CNodeWeatherLocal*>(children.Item(i).get());
        if (!local || !rect.Contains(local->PosX(), local->PosY())) continue;
        if (listed[static_cast<std::size_t>(i)]) continue;
        listed[static_cast<std::size_t>(i)] = true;
        indices.Add(i);
    }
}

void EraseWeatherPoints(CLayoutDocument& doc, IEditHost& host, const CArrayOfLong& indices)
{
    if (indices.Count() == 0) return;
    const NodePtr weather = doc.AnlageDoc() ? doc.AnlageDoc()->Weather() : nullptr;
    if (!weather || !weather->SubNodes()) return;
    CEraser eraser;
    eraser.Init(doc);
    eraser.EraseNodes(*weather->SubNodes(), indices);
    host.MarkLayoutChanged();
}

}  // namespace tavrik
