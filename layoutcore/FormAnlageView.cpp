// The plan view: where the picture sits in its frame, its user scale, the
// view centre kept inside the layout, the scroll bars, the zoom list and the
// repaint cycle. Everything here is arithmetic on plain values; the window's
// widgets only mirror the results (IAnlageView).
//
// Window geometry is in pixels: the picture sits 8 pixels from the frame's
// left edge and 16 below its top edge, and 8 remain free to the right of the
// vertical bar and below the horizontal bar. Plan geometry is in cm.
#include "layoutcore/FormAnlageCore.h"

#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/Services.h"
#include "core/StringUtil.h"
#include "model/PlanSurface.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace tavrik {

namespace {

constexpr float kFrameLeft = 8;    // picture's left edge in the frame
constexpr float kFrameTop = 16;    // picture's top edge in the frame
constexpr float kFrameRight = 8;   // free to the right of the vertical bar
constexpr float kFrameBottom = 8;  // free below the horizontal bar
// Each zoom step covers this much more of the layout's longer side (cm).
constexpr double kCmPerZoomStep = 5000;
// A bar is hidden when the view covers its axis within this tolerance.
constexpr double kBarTolerance = 1.005;

constexpr std::int16_t kBarMin = ScrollBarState::kMin;
constexpr std::int16_t kBarMax = ScrollBarState::kMax;
constexpr double kBarRange = kBarMax - kBarMin;

// A bar position from any computed value: rounded (a half to the even
// neighbour) and kept inside the bar's range; a value that is no number
// leaves the bar at its start.
std::int16_t BarValue(double v)
{
    v = RoundHalfEven(v);
    if (!(v > kBarMin)) return kBarMin;
    if (v > kBarMax) return kBarMax;
    return static_cast<std::int16_t>(v);
}

// The text of a zoom factor in the user's number format: the single-precision
// value written with the digits it holds ("0,2", not "0,200000002980232").
std::string ZoomText(float zoom)
{
    std::string text = FormatDouble(zoom, 7);
    const std::string sep = SepDecimal();
    if (sep != "." && sep != " ") ReplaceAll(text, ".", sep);
    return text;
}

}  // namespace

bool FormAnlageCore::SetUpView()
{
    // no density, a negative one, or an extent that rounds to nothing: no view
    const auto size = LayoutSizeCm(extX(), extY(), Dichte());
    if (!size) return false;
    WidthCm = size->widthCm;
    HeightCm = size->heightCm;
    Zoom = 1;
    AspectRatio = static_cast<double>(WidthCm) / HeightCm;
    CenterX = WidthCm / 2.0 + PosX();
    CenterY = HeightCm / 2.0 + PosY();
    ResizePlan(frame_);
    FillZoomList();
    return true;
}

void FormAnlageCore::ResizePlan(const PlanFrameSize& frame)
{
    SetPlanFrame(frame);
    if (Zoom > 0) {
        ArrangePlan();
        if (view_) view_->RestartPaintTimer();
    }
}

void FormAnlageCore::ArrangePlan()
{
    const float h = static_cast<float>(frame_.height) - kFrameTop - kFrameBottom - static_cast<float>(frame_.horBarHeight);
    const float w = static_cast<float>(frame_.width) - kFrameLeft - kFrameRight - static_cast<float>(frame_.vertBarWidth);
    const double room = static_cast<double>(w) / h;
    const float f = Zoom < 1 ? 1.0f : Zoom;
    float pw = 0, ph = 0;
    if (AspectRatio > room) {
        pw = w;
        const float full = static_cast<float>(w * f / AspectRatio);
        ph = full <= h ? full : h;
    } else {
        ph = h;
        const float full = static_cast<float>(h * f * AspectRatio);
        pw = full <= w ? full : w;
    }
    // a minimised or tiny window: the plan keeps its arrangement
    if (!(pw >= 1 && ph >= 1)) return;

    PlanPlacement p;
    p.shown = true;
    const auto width = static_cast<std::int32_t>(std::lround(pw));
    const auto height = static_cast<std::int32_t>(std::lround(ph));
    const auto left = static_cast<std::int32_t>(kFrameLeft), top = static_cast<std::int32_t>(kFrameTop);
    p.picture = {left, top, width, height};
    p.vertBar = {left + width, top, frame_.vertBarWidth, height};
    p.horBar = {left, top + height, width, frame_.horBarHeight};
    const bool resized = p.picture.width != placement_.picture.width || p.picture.height != placement_.picture.height;
    placement_ = p;
    // a picture of a new size starts blank: no mark is on it any more
    if (resized) marks_.Forget();
    if (view_) view_->PlanArranged();
}

bool FormAnlageCore::ScalePlan()
{
    try {
        if (!plan_ || !(Zoom > 0) || WidthCm < 1 || HeightCm < 1) return false;
        const std::int32_t pw = plan_->PixelWidth(), ph = plan_->PixelHeight();
        if (pw < 1 || ph < 1) return false;
        const double r = static_cast<double>(pw) / ph;
        double fx = 1, fy = 1;
        if (AspectRatio > r)
            fy = AspectRatio / r;
        else
            fx = r / AspectRatio;
        const float vw = static_cast<float>(WidthCm * fx / Zoom);
        const float vh = static_cast<float>(HeightCm * fy / Zoom);
        // a scale the surface would refuse: nothing is drawn, no message
        if (!std::isfinite(vw) || !std::isfinite(vh) || vw == 0 || vh == 0) return false;
        ExcessX = WidthCm - static_cast<double>(vw);
        ExcessY = HeightCm - static_cast<double>(vh);
        ClampCenter(vw / 2.0, -vh / 2.0);
        return plan_->SetScale(CenterX - vw / 2.0, CenterY + vh / 2.0, vw, -static_cast<double>(vh));
    } catch (const std::exception& e) {
        ReportError("FAnlage.ScalePlan", e);
        return false;
    }
}

void FormAnlageCore::ClampCenter(double hw, double hh)
{
    const double west = PosX(), south = PosY();
    const double east = west + WidthCm, north = south + HeightCm;
    if (Zoom <= 1) {
        // the whole layout is in view: its middle, wherever the layout lies
        CenterX = WidthCm / 2.0 + west;
        CenterY = HeightCm / 2.0 + south;
    } else {
        // a view wider or taller than the layout keeps its west and north edges
        CenterX = MinDbl(CenterX, east - hw);
        CenterX = MaxDbl(CenterX, west + hw);
        CenterY = MaxDbl(CenterY, south - hh);
        CenterY = MinDbl(CenterY, north + hh);
    }
    if (static_cast<float>(ExcessY) > 0) {
        const double top = CenterY - hh;  // the view's north edge
        SetVertValue(BarValue(kBarMin + kBarRange * (north - top) / ExcessY));
    }
    if (static_cast<float>(ExcessX) > 0)
        SetHorValue(BarValue(kBarMin + kBarRange * ((CenterX + hw - east) / ExcessX + 1)));
}

void FormAnlageCore::UpdateScrollBars()
{
    if (!plan_) return;
    auto update = [this](PlanScrollBar bar, ScrollBarState& s, double v, double full) {
        s.visible = v * kBarTolerance < full;
        if (s.visible) {
            const double large = MaxDbl(4, RoundHalfEven(kBarMax * v / full));
            s.largeStep = BarValue(large);
            s.smallStep = std::max<std::int16_t>(1, BarValue(s.largeStep / 4.0));
        } else {
            MoveBar(bar, BarValue(kBarRange / 2));
        }
    };
    update(PlanScrollBar::Vertical, vertBar_, -plan_->ScaleHeight(), HeightCm);
    update(PlanScrollBar::Horizontal, horBar_, plan_->ScaleWidth(), WidthCm);
    if (view_) view_->ScrollBarsChanged();
}

void FormAnlageCore::SetVertValue(std::int32_t value) { MoveBar(PlanScrollBar::Vertical, value); }
void FormAnlageCore::SetHorValue(std::int32_t value) { MoveBar(PlanScrollBar::Horizontal, value); }

void FormAnlageCore::MoveBar(PlanScrollBar bar, std::int32_t value)
{
    const std::int16_t v = BarValue(value);
    ScrollBarState& s = bar == PlanScrollBar::Vertical ? vertBar_ : horBar_;
    if (s.value == v) return;
    ScrollByCode = true;
    s.value = v;
    if (view_) view_->ScrollBarMoved(bar, v);
}

void FormAnlageCore::ScrollBarChanged(PlanScrollBar bar, std::int32_t position)
{
    const std::int16_t pos = BarValue(position);
    (bar == PlanScrollBar::Vertical ? vertBar_ : horBar_).value = pos;
    if (ScrollByCode) {
        ScrollByCode = false;
        return;
    }
    if (!plan_) return;
    if (bar == PlanScrollBar::Horizontal) {
        const double x = plan_->ScaleWidth() / 2 + PosX() + pos * ExcessX / kBarMax;
        SetView(Zoom, x, CenterY);
    } else {
        // position 0 puts the view's north edge on the layout's north edge
        const double y = (1 - pos / kBarRange) * ExcessY + PosY() - plan_->ScaleHeight() / 2;
        SetView(Zoom, CenterX, y);
    }
}

void FormAnlageCore::SetView(float zoom, double x, double y)
{
    Zoom = zoom;
    CenterX = x;
    CenterY = y;
    if (ScalePlan()) DrawAll();
}

void FormAnlageCore::SetZoom(float zoom)
{
    if (zoom == Zoom) return;
    // 0 would mean "no view": only factors of the zoom list come here
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    if (zoom <= 1) {
        CenterX = WidthCm / 2.0 + PosX();
        CenterY = HeightCm / 2.0 + PosY();
    }
    Zoom = zoom;
    ArrangePlan();
    Repaint();
}

void FormAnlageCore::ZoomIn()
{
    if (zooms_.selected < zooms_.LastIndex()) SelectZoomEntry(zooms_.selected + 1);
}

void FormAnlageCore::ZoomOut()
{
    if (zooms_.selected > 0) SelectZoomEntry(zooms_.selected - 1);
}

void FormAnlageCore::SelectZoomEntry(std::int32_t index)
{
    if (index < 0 || index > zooms_.LastIndex()) return;
    zooms_.selected = index;
    ZoomFromList();
}

void FormAnlageCore::ZoomFromList()
{
    // the entry's own factor: its text is only that factor written out
    if (zooms_.selected >= 0 && zooms_.selected <= zooms_.LastIndex()) SetZoom(zooms_.values[zooms_.selected]);
    UpdateZoomButtons();
}

void FormAnlageCore::FillZoomList()
{
    zooms_ = {};
    auto add = [this](float z) {
        zooms_.values.push_back(z);
        zooms_.texts.push_back(ZoomText(z));
    };
    const double lim = RoundHalfEven(std::max(WidthCm, HeightCm) / kCmPerZoomStep);
    add(0.2f);
    add(0.5f);
    float z = 0.5f;
    do {
        z *= 2;
        add(z);
    } while (!(z > lim));
    SelectZoomEntry(2);
}

void FormAnlageCore::UpdateZoomList()
{
    if (zooms_.values.empty()) return;
    const double lim = RoundHalfEven(MaxDbl(1, std::max(WidthCm, HeightCm) / kCmPerZoomStep));
    float last = zooms_.values.back();
    while (lim > last) {
        last *= 2;
        zooms_.values.push_back(last);
        zooms_.texts.push_back(ZoomText(last));
    }
    // the list keeps at least 0.2, 0.5 and 1 (2 × lim is at least 2)
    while (2 * lim < last && zooms_.values.size() > 1) {
        zooms_.values.pop_back();
        zooms_.texts.pop_back();
        last = zooms_.values.back();
    }
    if (zooms_.selected > zooms_.LastIndex())
        SelectZoomEntry(zooms_.LastIndex());
    UpdateZoomButtons();
}

void FormAnlageCore::UpdateZoomButtons()
{
    zooms_.canZoomIn = zooms_.selected < zooms_.LastIndex();
    zooms_.canZoomOut = zooms_.selected >= 1;
    if (view_) view_->ZoomListChanged();
}

void FormAnlageCore::Redraw()
{
    if (!ScalePlan()) return;
    UpdateScrollBars();
    DrawAll();
}

void FormAnlageCore::Repaint()
{
    if (Zoom > 0) Redraw();
}

}  // namespace tavrik
