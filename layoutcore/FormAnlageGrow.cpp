// Growing and shrinking the layout, the window's side: the dialog, the
// selection of the strips a shrink cuts off, the preview of the strips while
// the dialog is open, and the view after the size changed. The size change
// itself is ResizeLayout (ops/LayoutResize.h).
#include "layoutcore/FormAnlageCore.h"

#include "model/PlanSurface.h"
#include "scenery/LayoutSettings.h"

#include <optional>

namespace tavrik {

namespace {

// RGB(0, 255, 255), inverted onto the plan
constexpr PackedColor kShrinkColor = PackRgb(0, 255, 255);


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
    // the window's side of the size change: the strips' pass and preview,
    // the dialogs, the view
    class Host final : public IResizeHost {
    public:
        Host(FormAnlageCore& core, IGrowDialogs& dialogs) : core_(core), dialogs_(dialogs) {}
        std::int32_t SelectShrinkStrips(const EdgeChanges& changes, CArrayOfLong& weatherPoints) override
        {
            return core_.SelectShrinkStrips(changes, weatherPoints);
        }
        void RepaintPlan() override { core_.viewport_.Repaint(); }
        bool ConfirmShrink() override { return dialogs_.ConfirmShrink(core_); }
        void CloseGrow() override { dialogs_.CloseGrow(core_); }
        void LayoutSizeChanged(const LayoutSize& size) override
        {
            core_.viewport_.SetLayoutSize(size);
            core_.viewport_.UpdateZoomList();
        }
        void LayoutMoved() override
        {
            if (core_.viewport_.Zoom() > 0) {
                core_.viewport_.Arrange();
                core_.viewport_.Repaint();
            }
        }

    private:
        FormAnlageCore& core_;
        IGrowDialogs& dialogs_;
    } host(*this, dialogs);
    return ResizeLayout(*this, files_.Bitmaps(), EditHost(), host, request);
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
