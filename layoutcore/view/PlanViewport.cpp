// The plan view: where the picture sits in its frame, its user scale, the
// view centre kept inside the layout, the scroll bars, the zoom list and the
// repaint cycle. Everything here is arithmetic on plain values; the window's
// widgets only mirror the results (IAnlageView).
//
// Window geometry is in pixels: the picture sits 8 pixels from the frame's
// left edge and 16 below its top edge, and 8 remain free to the right of the
// vertical bar and below the horizontal bar. Plan geometry is in cm.
#include "layoutcore/view/PlanViewport.h"

#include "model/FormAnlage.h"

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

void CPlanViewport::SetUp(const LayoutSize& size)
{
    SetLayoutSize(size);
    zoom_ = 1;
    CentreLayout();
    Resize(frame_);
    FillZoomList();
}

void CPlanViewport::SetLayoutSize(const LayoutSize& size) noexcept
{
    widthCm_ = size.widthCm;
    heightCm_ = size.heightCm;
    aspectRatio_ = static_cast<double>(widthCm_) / heightCm_;
}

void CPlanViewport::CentreLayout() noexcept
{
    centerX_ = widthCm_ / 2.0 + layout_.PosX();
    centerY_ = heightCm_ / 2.0 + layout_.PosY();
}

void CPlanViewport::Resize(const PlanFrameSize& frame)
{
    SetFrame(frame);
    if (zoom_ > 0) {
        Arrange();
        listener_.RestartPaintTimer();
    }
}

void CPlanViewport::Arrange()
{
    const float h = static_cast<float>(frame_.height) - kFrameTop - kFrameBottom - static_cast<float>(frame_.horBarHeight);
    const float w = static_cast<float>(frame_.width) - kFrameLeft - kFrameRight - static_cast<float>(frame_.vertBarWidth);
    const double room = static_cast<double>(w) / h;
    const float f = zoom_ < 1 ? 1.0f : zoom_;
    float pw = 0, ph = 0;
    if (aspectRatio_ > room) {
        pw = w;
        const float full = static_cast<float>(w * f / aspectRatio_);
        ph = full <= h ? full : h;
    } else {
        ph = h;
        const float full = static_cast<float>(h * f * aspectRatio_);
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
    if (resized) listener_.PictureResized();
    listener_.PlanArranged();
}

bool CPlanViewport::Scale()
{
    try {
        if (!plan_ || !(zoom_ > 0) || widthCm_ < 1 || heightCm_ < 1) return false;
        const std::int32_t pw = plan_->PixelWidth(), ph = plan_->PixelHeight();
        if (pw < 1 || ph < 1) return false;
        const double r = static_cast<double>(pw) / ph;
        double fx = 1, fy = 1;
        if (aspectRatio_ > r)
            fy = aspectRatio_ / r;
        else
            fx = r / aspectRatio_;
        const float vw = static_cast<float>(widthCm_ * fx / zoom_);
        const float vh = static_cast<float>(heightCm_ * fy / zoom_);
        // a scale the surface would refuse: nothing is drawn, no message
        if (!std::isfinite(vw) || !std::isfinite(vh) || vw == 0 || vh == 0) return false;
        excessX_ = widthCm_ - static_cast<double>(vw);
        excessY_ = heightCm_ - static_cast<double>(vh);
        ClampCenter(vw / 2.0, -vh / 2.0);
        return plan_->SetScale(centerX_ - vw / 2.0, centerY_ + vh / 2.0, vw, -static_cast<double>(vh));
    } catch (const std::exception& e) {
        ReportError("FAnlage.ScalePlan", e);
        return false;
    }
}

void CPlanViewport::ClampCenter(double hw, double hh)
{
    const double west = layout_.PosX(), south = layout_.PosY();
    const double east = west + widthCm_, north = south + heightCm_;
    if (zoom_ <= 1) {
        // the whole layout is in view: its middle, wherever the layout lies
        centerX_ = widthCm_ / 2.0 + west;
        centerY_ = heightCm_ / 2.0 + south;
    } else {
        // a view wider or taller than the layout keeps its west and north edges
        centerX_ = MinDbl(centerX_, east - hw);
        centerX_ = MaxDbl(centerX_, west + hw);
        centerY_ = MaxDbl(centerY_, south - hh);
        centerY_ = MinDbl(centerY_, north + hh);
    }
    if (static_cast<float>(excessY_) > 0) {
        const double top = centerY_ - hh;  // the view's north edge
        SetVertValue(BarValue(kBarMin + kBarRange * (north - top) / excessY_));
    }
    if (static_cast<float>(excessX_) > 0)
        SetHorValue(BarValue(kBarMin + kBarRange * ((centerX_ + hw - east) / excessX_ + 1)));
}

void CPlanViewport::UpdateScrollBars()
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
    update(PlanScrollBar::Vertical, vertBar_, -plan_->ScaleHeight(), heightCm_);
    update(PlanScrollBar::Horizontal, horBar_, plan_->ScaleWidth(), widthCm_);
    listener_.ScrollBarsChanged();
}

void CPlanViewport::SetVertValue(std::int32_t value) { MoveBar(PlanScrollBar::Vertical, value); }
void CPlanViewport::SetHorValue(std::int32_t value) { MoveBar(PlanScrollBar::Horizontal, value); }

void CPlanViewport::MoveBar(PlanScrollBar bar, std::int32_t value)
{
    const std::int16_t v = BarValue(value);
    ScrollBarState& s = bar == PlanScrollBar::Vertical ? vertBar_ : horBar_;
    if (s.value == v) return;
    scrollByCode_ = true;
    s.value = v;
    listener_.ScrollBarMoved(bar, v);
}

void CPlanViewport::ScrollBarChanged(PlanScrollBar bar, std::int32_t position)
{
    const std::int16_t pos = BarValue(position);
    (bar == PlanScrollBar::Vertical ? vertBar_ : horBar_).value = pos;
    if (scrollByCode_) {
        scrollByCode_ = false;
        return;
    }
    if (!plan_) return;
    if (bar == PlanScrollBar::Horizontal) {
        const double x = plan_->ScaleWidth() / 2 + layout_.PosX() + pos * excessX_ / kBarMax;
        SetView(zoom_, x, centerY_);
    } else {
        // position 0 puts the view's north edge on the layout's north edge
        const double y = (1 - pos / kBarRange) * excessY_ + layout_.PosY() - plan_->ScaleHeight() / 2;
        SetView(zoom_, centerX_, y);
    }
}

void CPlanViewport::SetView(float zoom, double x, double y)
{
    zoom_ = zoom;
    centerX_ = x;
    centerY_ = y;
    if (Scale()) listener_.DrawPlan();
}

void CPlanViewport::SetZoom(float zoom)
{
    if (zoom == zoom_) return;
    // 0 would mean "no view": only factors of the zoom list come here
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    if (zoom <= 1) CentreLayout();
    zoom_ = zoom;
    Arrange();
    Repaint();
}

void CPlanViewport::ZoomIn()
{
    if (zooms_.selected < zooms_.LastIndex()) SelectZoomEntry(zooms_.selected + 1);
}

void CPlanViewport::ZoomOut()
{
    if (zooms_.selected > 0) SelectZoomEntry(zooms_.selected - 1);
}

void CPlanViewport::SelectZoomEntry(std::int32_t index)
{
    if (index < 0 || index > zooms_.LastIndex()) return;
    zooms_.selected = index;
    ZoomFromList();
}

void CPlanViewport::ZoomFromList()
{
    // the entry's own factor: its text is only that factor written out
    if (zooms_.selected >= 0 && zooms_.selected <= zooms_.LastIndex()) SetZoom(zooms_.values[zooms_.selected]);
    UpdateZoomButtons();
}

void CPlanViewport::FillZoomList()
{
    zooms_ = {};
    auto add = [this](float z) {
        zooms_.values.push_back(z);
        zooms_.texts.push_back(ZoomText(z));
    };
    const double lim = RoundHalfEven(std::max(widthCm_, heightCm_) / kCmPerZoomStep);
    add(0.2f);
    add(0.5f);
    float z = 0.5f;
    do {
        z *= 2;
        add(z);
    } while (!(z > lim));
    SelectZoomEntry(2);
}

void CPlanViewport::UpdateZoomList()
{
    if (zooms_.values.empty()) return;
    const double lim = RoundHalfEven(MaxDbl(1, std::max(widthCm_, heightCm_) / kCmPerZoomStep));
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

void CPlanViewport::UpdateZoomButtons()
{
    zooms_.canZoomIn = zooms_.selected < zooms_.LastIndex();
    zooms_.canZoomOut = zooms_.selected >= 1;
    listener_.ZoomListChanged();
}

void CPlanViewport::Redraw()
{
    if (!Scale()) return;
    UpdateScrollBars();
    listener_.DrawPlan();
}

void CPlanViewport::Repaint()
{
    if (zoom_ > 0) Redraw();
}

}  // namespace tavrik
