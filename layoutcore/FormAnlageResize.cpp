// Resizing the layout, the window's side: the dialog, the refusals' messages,
// the delete confirmation between working the resize out and carrying it out
// (ops/LayoutResize.h), the preview of the strips a shrink cuts off while the
// dialog is open, and the view after the size changed.
#include "layoutcore/FormAnlageCore.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "model/PlanSurface.h"

#include <optional>
#include <string_view>
#include <utility>

namespace tavrik {

namespace {

// RGB(0, 255, 255), inverted onto the plan
constexpr PackedColor kShrinkColor = PackRgb(0, 255, 255);

constexpr std::string_view kTooSmall = "Sie wollen die Anlage zu sehr verkleinern!%mBitte korrigieren Sie Ihre Eingabe.";
constexpr std::string_view kTooLarge =
    "Die neue Größe der Anlage ist zu groß.%mDie Größe der Anlage wird nicht geändert.";
constexpr std::string_view kUnplaced =
    "%1 Objekt(e) ohne Position können nicht mitverschoben werden.%mDie Größe der Anlage wird nicht geändert.";

void ShowRefusal(const PlannedResize& plan)
{
    switch (plan.refusal) {
    case ResizeRefusal::TooSmall: MsgError(FormatMsg(kTooSmall)); break;
    case ResizeRefusal::TooLarge: MsgError(FormatMsg(kTooLarge)); break;
    case ResizeRefusal::Unplaced: MsgError(FormatMsg(kUnplaced, {plan.unplaced})); break;
    case ResizeRefusal::None:
    case ResizeRefusal::NoLandscape: break;
    }
}

// The resize dialog stays loaded, its strips on the plan, until the resize
// no longer needs them; it is closed once, on every way out.
class ResizeDialogScope {
public:
    ResizeDialogScope(IResizeDialogs& dialogs, FormAnlageCore& core) : dialogs_(dialogs), core_(core) {}
    ~ResizeDialogScope()
    {
        // leaving by an exception: that error is the one to report
        try {
            Close();
        } catch (...) {
            NoteDroppedError("ResizeDialogScope::Close");
        }
    }
    ResizeDialogScope(const ResizeDialogScope&) = delete;
    ResizeDialogScope& operator=(const ResizeDialogScope&) = delete;

    void Close()
    {
        if (std::exchange(open_, false)) dialogs_.CloseResizeDialog(core_);
    }

private:
    IResizeDialogs& dialogs_;
    FormAnlageCore& core_;
    bool open_ = true;
};

void DrawStrips(IPlanSurface& pic, const CRect& layout, const EdgeChanges& changes)
{
    auto cut = [&](std::size_t side) { return changes[side] < 0 ? static_cast<double>(changes[side]) : 0.0; };
    const double dW = cut(kEdgeWest), dN = cut(kEdgeNorth), dE = cut(kEdgeEast), dS = cut(kEdgeSouth);
    const double xW = layout.Left, xE = layout.Right, yN = layout.Top, yS = layout.Bottom;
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

bool FormAnlageCore::ResizeLayout(IResizeDialogs& dialogs)
{
    if (!AnlageDoc() || Busy()) return false;
    const std::optional<ResizeRequest> request = dialogs.AskResize(*this);
    ResizeDialogScope dialog(dialogs, *this);
    if (!request) return false;

    const PlannedResize plan = PlanResize(*this, *request);
    if (plan.Refused()) {
        ShowRefusal(plan);
        return false;
    }
    if (plan.DeletesObjects()) {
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

    if (!ApplyResize(*this, files_.Bitmaps(), EditHost(), plan)) {
        // the strips' objects stay selected
        if (!plan.strips.empty()) viewport_.Repaint();
        return false;
    }
    viewport_.SetLayoutSize(plan.size);
    viewport_.UpdateZoomList();
    if (viewport_.Zoom() > 0) {
        viewport_.Arrange();
        viewport_.Repaint();
    }
    return true;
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
    const std::optional<CRect> layout = LayoutRect(*this);
    if (!layout) return;
    const EdgeChanges changes = shrinkPreview_;
    painter_.Marks().Show(CPlanMarks::Kind::ShrinkPreview, *PlanSurface(), [layout = *layout, changes](IPlanSurface& pic) {
        pic.SetDrawStyle(LineStyle::Invisible);  // the boxes get no outline
        pic.SetDrawMode(DrawMode::XorPen);
        pic.SetForeColor(kShrinkColor);
        pic.SetFillColor(kShrinkColor);
        pic.SetDrawWidth(1);
        DrawStrips(pic, layout, changes);
    });
}

}  // namespace tavrik
