// Growing and shrinking the layout: the strips a shrink cuts off, the
// landscape bitmaps, the landscape values and the shift of every positioned
// node, and the preview of the strips while the dialog is open.
#include "layoutcore/FormAnlageCore.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "model/PlanSurface.h"
#include "scenery/LayoutSettings.h"

#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace tavrik {

namespace {

constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
// RGB(0, 255, 255), inverted onto the plan
constexpr PackedColor kShrinkColor = PackRgb(0, 255, 255);

constexpr std::string_view kTooSmall = "Sie wollen die Anlage zu sehr verkleinern!%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kTooLarge =
    "Die neue Größe der Anlage ist zu groß.%mDie Größe der Anlage wird nicht geändert.";
constexpr std::string_view kUnplaced =
    "%1 Objekt(e) ohne Position können nicht mitverschoben werden.%mDie Größe der Anlage wird nicht geändert.";

bool FitsInt32(double v) noexcept { return v >= kInt32Min && v <= kInt32Max; }

// The edges of the layout rectangle (cm), as a mark keeps them: erasing a
// mark draws it where it was, whatever changed since.
struct LayoutEdges {
    double west = 0, east = 0, north = 0, south = 0;
};

// West PosX, south PosY, and the size from the extent; none without one.
std::optional<LayoutEdges> EdgesOf(const FormAnlageCore& core)
{
    const std::optional<LayoutSize> size = LayoutSizeCm(core.extX(), core.extY(), core.Dichte());
    if (!size) return std::nullopt;
    const double west = core.PosX(), south = core.PosY();
    return LayoutEdges{west, west + size->widthCm, south + size->heightCm, south};
}

void DrawStrips(IPlanSurface& pic, const LayoutEdges& edges, const EdgeChanges& changes)
{
    auto cut = [&](std::size_t side) { return changes[side] < 0 ? static_cast<double>(changes[side]) : 0.0; };
    const double dW = cut(kEdgeWest), dN = cut(kEdgeNorth), dE = cut(kEdgeEast), dS = cut(kEdgeSouth);
    const double xW = edges.west, xE = edges.east, yN = edges.north, yS = edges.south;
    // inner edges of what remains
    const double x1 = xW - dW, x2 = xE + dE, y1 = yN + dN, y2 = yS - dS;
    // The west and east strips run the whole height, the north and south ones
    // only between them: hatching drawn twice would cancel itself out.
    if (dW < 0) {
        pic.SetFillStyle(FillStyle::UpwardDiagonal);
        pic.Box(xW, yN, x1, yS);
    }
    if (dE < 0) {
        pic.SetFillStyle(FillStyle::DownwardDiagonal);
        pic.Box(x2, yN, xE, yS);
    }
    if (dN < 0) {
        pic.SetFillStyle(FillStyle::UpwardDiagonal);
        pic.Box(x1, yN, x2, y1);
    }
    if (dS < 0) {
        pic.SetFillStyle(FillStyle::DownwardDiagonal);
        pic.Box(x1, y2, x2, yS);
    }
    const LineStyle style = pic.DrawStyle();
    pic.SetDrawStyle(LineStyle::Solid);
    if (dW < 0) pic.Line(x1, y1, x1, y2);
    if (dE < 0) pic.Line(x2, y1, x2, y2);
    if (dN < 0) pic.Line(x1, y1, x2, y1);
    if (dS < 0) pic.Line(x1, y2, x2, y2);
    pic.SetDrawStyle(style);
}

bool AnyCut(const EdgeChanges& changes) noexcept
{
    for (std::int32_t c : changes)
        if (c < 0) return true;
    return false;
}

// The grow dialog stays loaded, its strips on the plan, until the size change
// no longer needs them; it is closed once, on every way out.
class GrowDialogScope {
public:
    GrowDialogScope(IGrowDialogs& dialogs, FormAnlageCore& core) : dialogs_(dialogs), core_(core) {}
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
        if (std::exchange(open_, false)) dialogs_.CloseGrow(core_);
    }

private:
    IGrowDialogs& dialogs_;
    FormAnlageCore& core_;
    bool open_ = true;
};

}  // namespace

bool FormAnlageCore::GrowLayout(IGrowDialogs& dialogs)
{
    if (!AnlageDoc() || Busy()) return false;
    const std::optional<GrowRequest> request = dialogs.AskGrow(*this);
    if (!request) {
        dialogs.CloseGrow(*this);
        return false;
    }
    return ApplyGrow(*request, dialogs);
}

bool FormAnlageCore::ApplyGrow(const GrowRequest& request, IGrowDialogs& dialogs)
{
    GrowDialogScope dialog(dialogs, *this);
    const CAnlage* doc = AnlageDoc();
    if (!doc || !doc->RootNode()) return false;
    if (!LayoutSizeCm(extX(), extY(), Dichte())) return false;  // no landscape: nothing to grow
    const double w = request.edges[kEdgeWest], n = request.edges[kEdgeNorth];
    const double e = request.edges[kEdgeEast], s = request.edges[kEdgeSouth];

    // --- what the new size comes to, checked before anything changes ---
    const double rasterW = RoundHalfEven(w * Dichte()), rasterN = RoundHalfEven(n * Dichte());
    const double rasterE = RoundHalfEven(e * Dichte()), rasterS = RoundHalfEven(s * Dichte());
    // The bitmaps grow by exactly these raster points, and the extent must
    // stay their size. (For changes snapped to the raster this is the size in
    // cm that the dialog showed.)
    const double newExtX = static_cast<double>(extX()) + rasterW + rasterE;
    const double newExtY = static_cast<double>(extY()) + rasterN + rasterS;
    const double newPosX = RoundHalfEven(PosX() - (e + w) / 2);
    const double newPosY = RoundHalfEven(PosY() - (s + n) / 2);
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
        LayoutSizeCm(static_cast<std::int32_t>(newExtX), static_cast<std::int32_t>(newExtY), Dichte());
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
        const std::int64_t unplaced = CountUnmovable(*doc->RootNode());
        if (unplaced > 0) {
            MsgError(FormatMsg(kUnplaced, {unplaced}));
            return false;
        }
    }

    // --- the strips, confirmed ---
    CArrayOfLong weatherPoints;
    const std::int32_t strips = SelectShrinkStrips(request.edges, weatherPoints);
    const bool deleteObjects = strips > 0 && Selection().Count() > 0;
    if (deleteObjects) {
        // the question is asked over the plan that shows what it is about:
        // the strips (still previewed) and their objects drawn as selected
        viewport_.Repaint();
        const bool confirmed = dialogs.ConfirmShrink(*this);
        dialog.Close();
        if (!confirmed) {
            // the strips' objects stay selected, as the dialog warned
            viewport_.Repaint();
            return false;
        }
    }
    dialog.Close();

    // --- bitmaps, then the deletion: either can still refuse ---
    if (!files_.Bitmaps().Grow(static_cast<std::int32_t>(rasterW), static_cast<std::int32_t>(rasterN),
                      static_cast<std::int32_t>(rasterE), static_cast<std::int32_t>(rasterS), request.heightCm,
                      request.colour)) {
        if (strips > 0) viewport_.Repaint();
        return false;
    }
    if (deleteObjects && !DeleteSelection(*this, EditHost())) {
        files_.Bitmaps().UndoGrow();
        viewport_.Repaint();
        return false;
    }
    EraseWeatherPoints(*this, EditHost(), weatherPoints);
    files_.Bitmaps().AcceptGrow();

    // --- the new size ---
    Changed(true);
    SetPosX(static_cast<std::int32_t>(newPosX));
    SetPosY(static_cast<std::int32_t>(newPosY));
    SetextX(static_cast<std::int32_t>(newExtX));
    SetextY(static_cast<std::int32_t>(newExtY));
    viewport_.SetLayoutSize(*newSize);
    viewport_.UpdateZoomList();
    MovePosAll(*doc->RootNode(), dx, dy);
    if (viewport_.Zoom() > 0) {
        viewport_.Arrange();
        viewport_.Repaint();
    }
    return true;
}

std::int32_t FormAnlageCore::SelectShrinkStrips(const EdgeChanges& changes, CArrayOfLong& weatherPoints)
{
    const NodePtr weather = AnlageDoc() ? AnlageDoc()->Weather() : nullptr;
    std::vector<bool> listed(weather && weather->SubNodes() ? static_cast<std::size_t>(weather->SubNodes()->Count()) : 0);
    std::int16_t shift = 0;
    std::int32_t strips = 0;
    const std::optional<LayoutEdges> edges = EdgesOf(*this);
    if (!edges) return 0;
    for (std::size_t side : {kEdgeWest, kEdgeNorth, kEdgeEast, kEdgeSouth}) {
        if (changes[side] >= 0) continue;
        const double cut = -static_cast<double>(changes[side]);
        CRect strip{edges->west, edges->north, edges->east, edges->south};
        if (side == kEdgeWest) strip.Right = strip.Left + cut;
        if (side == kEdgeNorth) strip.Bottom = strip.Top - cut;
        if (side == kEdgeEast) strip.Left = strip.Right - cut;
        if (side == kEdgeSouth) strip.Top = strip.Bottom + cut;
        // every object counts, also hidden ones and those outside the height
        // filter; the first strip replaces the selection, the others add
        tools_.SelectInRect(strip, ConsiderMode::All, shift);
        shift = kShiftKey;
        ++strips;
        CollectWeatherPoints(*this, strip, weatherPoints, listed);
    }
    return strips;
}

void FormAnlageCore::ShowShrinkingArea(EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly)
{
    if (PlanSurface()) painter_.Marks().Hide(CPlanMarks::Kind::ShrinkPreview, *PlanSurface());
    shrinkPreview_ = EdgeChanges{};
    if (!clearOnly) {
        shrinkPreview_ = changes;
        shown = changes;
        ReshowShrinkPreview();
    }
    PictureDrawn();
}

void FormAnlageCore::ReshowShrinkPreview()
{
    if (!PlanSurface() || !AnyCut(shrinkPreview_)) return;
    const std::optional<LayoutEdges> edges = EdgesOf(*this);
    if (!edges) return;
    const EdgeChanges changes = shrinkPreview_;
    painter_.Marks().Show(CPlanMarks::Kind::ShrinkPreview, *PlanSurface(), [edges = *edges, changes](IPlanSurface& pic) {
        pic.SetDrawStyle(LineStyle::Invisible);  // the boxes get no outline
        pic.SetDrawMode(DrawMode::XorPen);
        pic.SetForeColor(kShrinkColor);
        pic.SetFillColor(kShrinkColor);
        pic.SetDrawWidth(1);
        DrawStrips(pic, edges, changes);
    });
}

void FormAnlageCore::DrawShrinkStrips(IPlanSurface& pic, const EdgeChanges& changes) const
{
    if (const std::optional<LayoutEdges> edges = EdgesOf(*this)) DrawStrips(pic, *edges, changes);
}

}  // namespace tavrik
