// Drawing the plan: the layers of DrawAll, the view switches, the rotation
// centre with its marker and cross, and the coordinate display. Everything
// draws on an IPlanSurface that already carries the plan's user scale.
#include "layoutcore/view/PlanPainter.h"

#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/view/PlanViewport.h"

#include "core/Messages.h"
#include "core/Numbers.h"
#include "model/Iter.h"
#include "model/Options.h"
#include "model/PlanSurface.h"
#include "model/Proc.h"
#include "scenery/ForAll.h"
#include "track/Gleis.h"
#include "track/GleisPaint.h"
#include "track/GleisSys.h"

#include <cmath>
#include <exception>
#include <string>

namespace tavrik {

namespace {

constexpr PackedColor kOutsideColor = PackRgb(210, 200, 220);
constexpr PackedColor kRotCrossColor = PackRgb(128, 128, 128);
constexpr PackedColor kIdBoxColor = PackRgb(255, 255, 255);
// Names are offered while 6 m of plan span at least 80 twips on the picture.
constexpr double kNamesSpanCm = 600;
constexpr double kNamesMinTwips = 80;

// Prints the id of each selected track it is given.
class CProcGleisId final : public IProc {
public:
    explicit CProcGleisId(IPlanSurface& pic) : pic_(pic) {}
    bool Start() override { return true; }
    bool Finish() override { return true; }
    bool Process(const NodePtr& node, std::int32_t) override
    {
        node_cast<CNodeGleis>(node)->PrintId(pic_);
        return true;
    }

private:
    IPlanSurface& pic_;
};

// Every drawable child, made active, the selected ones with width 3.
void PaintEach(const NodeArrayPtr& children, IPlanSurface& pic)
{
    CIterIPaint it(children);
    while (it.Next()) {
        IPaint& obj = *it.Current();
        obj.SetActive(true);
        pic.SetDrawWidth(obj.Selected() ? 3 : 1);
        obj.Paint(pic);
    }
}

// Foreground colour, width and line style as a layer leaves them: width 1,
// the colour it found, solid lines.
void EndLayer(IPlanSurface& pic, PackedColor fore)
{
    pic.SetDrawWidth(1);
    pic.SetForeColor(fore);
    pic.SetDrawStyle(LineStyle::Solid);
}

}  // namespace

void CPlanPainter::DrawAll(IPlanSurface* surface)
{
    IPlanSurface* target = surface ? surface : viewport_.Surface();
    if (!target) return;
    IPlanSurface& pic = *target;
    const WaitCursorScope wait(host_);  // also when a layer throws
    UpdateNamesSwitch();
    DrawBG(pic);
    if (viewport_.Zoom() < 1) DrawOutside(pic);
    const COptions& options = Options();
    for (std::int16_t id = 1; id <= COptions::TrackStyleCount(); ++id) {
        if (options.TrackVisible(id))
            DrawGleissystem(pic, id);
        else
            HideGleissystem(id);
    }
    for (std::int16_t id = 1; id <= COptions::ImmoStyleCount(); ++id) {
        if (options.ImmoVisible(id))
            DrawImmoSammlung(pic, id);
        else
            HideImmoSammlung(id);
    }
    if (options.GoodsVisible())
        DrawGoods(pic);
    else
        HideGoods();
    if (options.GleisId() && doc_.Selection().CountGleise() > 0) DrawGleisIds(pic);
    PlaceRotMarker(host_.RotationCenterX(), host_.RotationCenterY());
    if (&pic == viewport_.Surface()) {
        // the background wiped every mark; a drag under way shows its own again
        marks_.Forget();
        host_.ReshowMarks();
        host_.PictureChanged();
    }
}

IPlanSurface* CPlanPainter::Picture() const noexcept { return viewport_.Surface(); }

void CPlanPainter::UpdateNamesSwitch()
{
    if (!viewport_.Surface()) return;
    const double twips = std::abs(viewport_.Surface()->UnitsToPixelsX(kNamesSpanCm)) * IPlanSurface::kTwipsPerPixel;
    const bool offered = twips >= kNamesMinTwips;
    const ViewSwitchState before = Switches();
    if (offered) {
        namesOffered_ = true;
    } else if (namesOffered_) {
        // zoomed out too far: the labels go off before anything is drawn
        namesOffered_ = false;
        withNames_ = false;
    }
    if (Switches() != before) host_.SwitchesChanged();
}

void CPlanPainter::DrawBG(IPlanSurface& pic)
{
    try {
        pic.SetBackColor(Options().BgColor());
        if (!withWorld_) return;
        const RgbImage* picture = host_.GroundImage();
        if (!picture) return;
        const double bw = picture->Width(), bh = picture->Height();
        const PlanScale s = pic.Scale();
        // the picture's top row lies at the layout's north edge, its left column at the west edge
        const double north = static_cast<double>(doc_.PosY()) + viewport_.HeightCm();
        try {
            // a part the surface cannot stretch leaves the ground image out, without a message
            pic.StretchPicture(*picture, (s.left - doc_.PosX()) / viewport_.WidthCm() * bw, (north - s.top) / viewport_.HeightCm() * bh,
                               s.width / viewport_.WidthCm() * bw, -s.height / viewport_.HeightCm() * bh);
        } catch (const std::exception& e) {
            ReportError("FAnlage.DrawBG", e);
        }
    } catch (const std::exception& e) {
        ReportError("FAnlage.DrawBG", e);
    }
}

void CPlanPainter::DrawOutside(IPlanSurface& pic)
{
    const PlanScale s = pic.Scale();
    const double left = s.left, top = s.top, right = s.left + s.width, bottom = s.top + s.height;
    const double west = doc_.PosX(), south = doc_.PosY();
    const double east = west + viewport_.WidthCm(), north = south + viewport_.HeightCm();
    const PackedColor fore = pic.ForeColor(), fill = pic.FillColor();
    const FillStyle fillStyle = pic.GetFillStyle();
    pic.SetForeColor(kOutsideColor);
    pic.SetFillColor(kOutsideColor);
    pic.SetFillStyle(FillStyle::Solid);
    pic.Box(left, top, right, north);    // north of the layout, the view's full width
    pic.Box(left, north, west, south);   // west
    pic.Box(east, north, right, south);  // east
    pic.Box(left, south, right, bottom); // south, the view's full width
    // the layout's border in the surface's own colour
    pic.SetForeColor(fore);
    pic.SetFillStyle(FillStyle::Transparent);
    pic.Box(west, south, east, north);
    pic.SetFillStyle(fillStyle);
    pic.SetFillColor(fill);
}

void CPlanPainter::DrawGleissystem(IPlanSurface& pic, std::int16_t id)
{
    const PackedColor fore = pic.ForeColor();
    pic.SetForeColor(Options().TrackColor(id));
    const NodePtr* node = doc_.Gleissysteme().Find(std::to_string(id));
    if (auto* system = node ? dynamic_cast<CNodeGleisSys*>(node->get()) : nullptr) PaintGleisSystem(*system, pic);
    pic.SetDrawWidth(1);
    pic.SetForeColor(fore);
}

void CPlanPainter::HideGleissystem(std::int16_t id)
{
    const NodePtr* node = doc_.Gleissysteme().Find(std::to_string(id));
    auto* system = node ? dynamic_cast<CNodeGleisSys*>(node->get()) : nullptr;
    if (!system) return;
    for (const std::shared_ptr<CNodeGleis>& track : system->Gleise()) {
        track->SetActive(false);
        doc_.Selection().Remove(track);
    }
}

void CPlanPainter::DrawImmoSammlung(IPlanSurface& pic, std::int16_t id)
{
    const PackedColor fore = pic.ForeColor();
    bool started = false;
    try {
        const NodePtr* node = doc_.ImmoSammlungen().Find(std::to_string(id));
        if (!node || !*node) return;
        const NodeArrayPtr& children = (*node)->SubNodes();
        if (!children || children->Count() == 0) return;
        started = true;
        pic.SetForeColor(Options().ImmoColor(id));
        // the track-side objects dotted; "Immobilien" and "Landschaftselemente" solid
        pic.SetDrawStyle(id == 4 || id == 5 ? LineStyle::Solid : LineStyle::Dotted);
        PaintEach(children, pic);
        EndLayer(pic, fore);
    } catch (const std::exception& e) {
        // the layer ends; the next layer must not inherit its pen
        if (started) EndLayer(pic, fore);
        ReportError("FAnlage.DrawImmoSammlung", e);
    }
}

void CPlanPainter::HideImmoSammlung(std::int16_t id)
{
    try {
        const NodePtr* node = doc_.ImmoSammlungen().Find(std::to_string(id));
        if (!node || !*node) return;
        CIterIPaint it((*node)->SubNodes());
        while (it.Next()) {
            it.Current()->SetActive(false);
            doc_.Selection().Remove(it.Current());
        }
    } catch (const std::exception& e) {
        ReportError("FAnlage.HideImmoSammlung", e);
    }
}

void CPlanPainter::DrawGoods(IPlanSurface& pic)
{
    const PackedColor fore = pic.ForeColor();
    bool started = false;
    try {
        if (!doc_.LadeGueter()) return;
        started = true;
        pic.SetForeColor(Options().GoodsColor());
        PaintEach(doc_.LadeGueter(), pic);
        EndLayer(pic, fore);
    } catch (const std::exception& e) {
        if (started) EndLayer(pic, fore);
        ReportError("FAnlage.DrawGoods", e);
    }
}

void CPlanPainter::HideGoods()
{
    try {
        CIterIPaint it(doc_.LadeGueter());
        while (it.Next()) {
            it.Current()->SetActive(false);
            doc_.Selection().Remove(it.Current());
        }
    } catch (const std::exception& e) {
        ReportError("FAnlage.HideGoods", e);
    }
}

void CPlanPainter::DrawGleisIds(IPlanSurface& pic)
{
    const FillStyle fillStyle = pic.GetFillStyle();
    const PackedColor fill = pic.FillColor();
    pic.SetFillStyle(FillStyle::Solid);
    pic.SetFillColor(kIdBoxColor);
    CProcGleisId proc(pic);
    ForAll().GleiseSelected(doc_.Selection(), proc);
    pic.SetFillStyle(fillStyle);
    pic.SetFillColor(fill);
}

// --- the view switches -----------------------------------------------------------

ViewSwitchState CPlanPainter::Switches() const
{
    ViewSwitchState s;
    s.world = withWorld_;
    s.worldEnabled = host_.GroundImageUsable();
    s.names = withNames_;
    s.namesOffered = namesOffered_;
    s.signalMarkers = withSignals_;
    return s;
}

void CPlanPainter::ToggleWorld()
{
    withWorld_ = !withWorld_;
    if (!withWorld_) host_.DropGroundImage();
    host_.SwitchesChanged();
    DrawAll();
}

void CPlanPainter::ToggleNames()
{
    withNames_ = !withNames_;
    host_.SwitchesChanged();
    DrawAll();
}

void CPlanPainter::ToggleSignals()
{
    withSignals_ = !withSignals_;
    host_.SwitchesChanged();
    DrawAll();
}

// --- rotation centre ----------------------------------------------------------------

void CPlanPainter::PlaceRotMarker(double x, double y)
{
    rotMarker_.x = x;
    rotMarker_.y = y;
    // told also when the point is the same: the picture's scale may have changed
    host_.RotMarkerChanged();
}

void CPlanPainter::DrawRotCenter()
{
    rotMarker_.visible = true;
    PlaceRotMarker(host_.RotationCenterX(), host_.RotationCenterY());
    ShowRotCross();
}

void CPlanPainter::ShowRotCross()
{
    if (!viewport_.Surface()) return;
    // a cross that is on the picture (perhaps at another centre) is erased where it is
    const double x = host_.RotationCenterX(), y = host_.RotationCenterY();
    const double west = doc_.PosX(), south = doc_.PosY(), width = viewport_.WidthCm(), height = viewport_.HeightCm();
    marks_.Show(CPlanMarks::Kind::RotCross, *viewport_.Surface(), [=](IPlanSurface& pic) {
        pic.SetDrawStyle(LineStyle::Dotted);
        pic.SetDrawMode(DrawMode::XorPen);
        pic.SetDrawWidth(1);
        pic.SetForeColor(kRotCrossColor);
        pic.Line(x, south, x, south + height);  // north across the layout
        pic.Line(west, y, west + width, y);     // east across the layout
    });
    host_.PictureChanged();
}

void CPlanPainter::DrawRotCross()
{
    if (marks_.IsOn(CPlanMarks::Kind::RotCross))
        HideRotCross();
    else
        ShowRotCross();
}

void CPlanPainter::HideRotCross()
{
    if (!viewport_.Surface() || !marks_.IsOn(CPlanMarks::Kind::RotCross)) return;
    marks_.Hide(CPlanMarks::Kind::RotCross, *viewport_.Surface());
    host_.PictureChanged();
}

void CPlanPainter::ShowRotMarkerAt(double x, double y, bool visible)
{
    rotMarker_.x = x;
    rotMarker_.y = y;
    rotMarker_.visible = visible;
    host_.RotMarkerChanged();
}

void CPlanPainter::HideRotMarker()
{
    if (!rotMarker_.visible) return;
    rotMarker_.visible = false;
    host_.RotMarkerChanged();
}

// --- coordinate display -------------------------------------------------------------

void CPlanPainter::ShowCoord(float x, float y)
{
    coordText_ = "X: " + FormatStandard(x / 100.0f, " m") + ", Y: " + FormatStandard(y / 100.0f, " m");
    host_.CoordChanged();
}

void CPlanPainter::ClearCoord()
{
    coordText_.clear();
    host_.CoordChanged();
}

}  // namespace tavrik
