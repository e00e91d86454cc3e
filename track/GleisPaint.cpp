// A track on the plan: drawing with end marks and signal markers, the hit
// test, the end point and the id label.
#include "track/GleisPaint.h"

#include "core/FormatMsg.h"
#include "core/Numbers.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/Iter.h"
#include "model/PlanSurface.h"
#include "model/PrintLabel.h"
#include "track/Gleis.h"
#include "track/GleisGeometry.h"
#include "track/GleisSys.h"
#include "model/Options.h"
#include "track/Meldung.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tavrik {

namespace {

constexpr double kCurveSegmentPixels = 5;
constexpr double kMarkPixels = 7;
constexpr double kMarkerRadiusPixels = 3;
constexpr double kHitSpacing = 120;  // cm between the points of the hit test
// A click's line follows an arc to this part of the rectangle's smaller side
// (a tenth of a pixel for the 4-pixel rectangle of a click), so that it
// neither reaches nor misses by more than the drawn line does.
constexpr double kLineDeviation = 1.0 / 40;
constexpr PackedColor kMarkerFill = PackRgb(255, 255, 0);

// Point lists of the drawing path come from a per-thread pool, so that drawing
// a large layout allocates nothing once the buffers have grown to the longest
// curve. Each user takes its own buffer, so nested use is safe.
class ScratchPoints {
public:
    ScratchPoints()
    {
        auto& pool = Pool();
        if (pool.empty()) {
            buffer_ = std::make_unique<CPoints>();
        } else {
            buffer_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~ScratchPoints()
    {
        try {
            Pool().push_back(std::move(buffer_));
        } catch (...) {
            // no room to keep it: the buffer is simply released
        }
    }
    ScratchPoints(const ScratchPoints&) = delete;
    ScratchPoints& operator=(const ScratchPoints&) = delete;

    CPoints& operator*() const noexcept { return *buffer_; }
    CPoints* operator->() const noexcept { return buffer_.get(); }

private:
    static std::vector<std::unique_ptr<CPoints>>& Pool()
    {
        thread_local std::vector<std::unique_ptr<CPoints>> pool;
        return pool;
    }
    std::unique_ptr<CPoints> buffer_;
};

// The unit start direction in the plan; east for a frame without one.
PlanPoint StartDirection(const GleisShape& s)
{
    const double len = std::hypot(s.dirX, s.dirY);
    if (!std::isfinite(len) || len < 1e-9) return {1, 0};
    return {static_cast<float>(s.dirX / len), static_cast<float>(s.dirY / len)};
}

// Only the start point is tested, against the visible area widened on every
// side by the track's length, which every point of the track lies within.
// Bounds are rounded to single precision; the edges count as inside.
bool NearView(const PlanScale& view, double x, double y, double laenge)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(laenge)) return false;
    const double west = std::min(view.left, view.left + view.width);
    const double east = std::max(view.left, view.left + view.width);
    const double south = std::min(view.top, view.top + view.height);
    const double north = std::max(view.top, view.top + view.height);
    const float px = ToSingle(x), py = ToSingle(y);
    return ToSingle(west - laenge) <= px && px <= ToSingle(east + laenge) && py <= ToSingle(north + laenge) &&
           ToSingle(south - laenge) <= py;
}

std::string KeyIdText(std::int32_t keyId)
{
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, keyId);
    std::string digits(buf, res.ptr);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

std::string SignalLabel(const CNodeMeldung& entry)
{
    if (entry.KeyId() > 0) return FormatMsg("%1 [%2]", {entry.SignalName(), KeyIdText(entry.KeyId())});
    return entry.SignalName();
}

void Line(IPlanSurface& pic, PlanPoint a, PlanPoint b) { pic.Line(a.x, a.y, b.x, b.y); }

// Drawing of one track; the track decided that it is to be drawn.
class GleisPainter {
public:
    GleisPainter(const CNodeGleis& track, const GleisShape& shape, IPlanSurface& pic)
        : track_(track), pic_(pic), form_(track.FormAnlage()), shape_(shape)
    {
    }

    void Draw()
    {
        if (IsZero(shape_.kruemmung))
            DrawStraight();
        else
            DrawCurve();
    }

private:
    // One line; end marks and markers from the list of its two ends.
    void DrawStraight()
    {
        const float x0 = ToSingle(shape_.x), y0 = ToSingle(shape_.y);
        const float dx = ToSingle(shape_.dirX * shape_.laenge), dy = ToSingle(shape_.dirY * shape_.laenge);
        pic_.Line(x0, y0, ToSingle(static_cast<double>(x0) + dx), ToSingle(static_cast<double>(y0) + dy));
        ScratchPoints points;
        GetGleisPoints(shape_, 2, *points);
        DrawDecorations(*points);
    }

    // One polyline with about one segment per 5 pixels of track, so that the
    // number of points follows the zoom.
    void DrawCurve()
    {
        const double step = std::abs(pic_.PixelsToUnitsX(kCurveSegmentPixels));
        const std::int32_t count = step > 0 ? GleisPointCount(shape_.laenge / step + 1) : 2;
        ScratchPoints points;
        GetGleisPoints(shape_, count, *points);
        pic_.Polyline(points->Xs(), points->Ys());
        const GleisPolyline line(*points, shape_.laenge, StartDirection(shape_));
        DrawEndMarks(line);
        // the polyline leaves its last pixel unset
        pic_.Point(points->Xs().back(), points->Ys().back());
        if (form_ && form_->WithSignals()) DrawSignals(line);
    }

    void DrawDecorations(const CPoints& points)
    {
        const GleisPolyline line(points, shape_.laenge, StartDirection(shape_));
        DrawEndMarks(line);
        if (form_ && form_->WithSignals()) DrawSignals(line);
    }

    // Marks as big as 7 pixels, or the track when it is shorter. A track
    // without length gets them at full size along its start direction.
    double MarkSize() const
    {
        const double mark = std::abs(pic_.PixelsToUnitsX(kMarkPixels));
        const double m = ToSingle(MinDbl(shape_.laenge, mark));
        return m > 0 ? m : ToSingle(mark);
    }

    // Every marked track shows an arrow at its start pointing along it; the
    // bar closes its far end where no neighbour's arrow marks it: a free end
    // 2, a joint of two far ends at the track with the larger id, and, when
    // only the selected tracks are marked, a joint to an unselected track. A
    // buffer stop (kind 1) draws its bar at double width, marks or not.
    void DrawEndMarks(const GleisPolyline& line)
    {
        const double m = MarkSize();
        const COptions& options = Options();
        const bool marks = options.TrackMarks() || (options.GleisId() && track_.Selected());
        const bool bufferStop = track_.IsKind(1);
        bool bar = bufferStop;
        if (marks) {
            const auto arrow = StartArrowPoints(line, m);
            Line(pic_, arrow[0], arrow[1]);
            Line(pic_, arrow[1], arrow[2]);
            Line(pic_, arrow[2], arrow[0]);

            const std::int32_t id = track_.ID();
            if (!bar && track_.Anschluss(2) != 1 && track_.Anschluss(3) != 1 && track_.Anschluss(4) != 1 &&
                track_.Verbindung(2) < id && track_.Verbindung(3) < id && track_.Verbindung(4) < id)
                bar = true;
            if (!bar && !options.TrackMarks() && track_.Verbindung(2) > 0) {
                if (const CNodeGleisSys* sys = track_.GleisSystem()) {
                    if (const auto next = sys->Gleis(track_.Verbindung(2))) bar = !next->Selected();
                }
            }
        }
        if (!bar) return;
        const auto ends = EndBarPoints(line, m);
        const std::int32_t width = pic_.DrawWidth();
        if (bufferStop) pic_.SetDrawWidth(std::min(width, std::numeric_limits<std::int32_t>::max() / 2) * 2);
        Line(pic_, ends[0], ends[1]);
        if (bufferStop) pic_.SetDrawWidth(width);
    }

    // A yellow circle of 3 pixels touching the track at each signal entry,
    // with the entry's name (and key id) above it when names are shown.
    void DrawSignals(const GleisPolyline& line)
    {
        const NodeArrayPtr& children = track_.SubNodes();
        if (!children) return;
        const FillStyle fill = pic_.GetFillStyle();
        const PackedColor fillColor = pic_.FillColor();
        pic_.SetFillStyle(FillStyle::Solid);
        pic_.SetFillColor(kMarkerFill);
        const double r = pic_.PixelsToUnitsX(kMarkerRadiusPixels);
        const bool names = form_->WithNames();
        CIterMeldung it(children);
        while (it.Next()) {
            const CNodeMeldung& entry = *it.Current();
            const PlanPoint c = SignalMarkerPos(line, entry.Position(), entry.ParaOrAnti() == 1, r);
            pic_.Circle(c.x, c.y, r);
            if (names) PrintLabel(pic_, SignalLabel(entry), c.x, ToSingle(c.y + r));
        }
        pic_.SetFillStyle(fill);
        pic_.SetFillColor(fillColor);
    }

    const CNodeGleis& track_;
    IPlanSurface& pic_;
    const IFormAnlage* form_;
    const GleisShape& shape_;
};

}  // namespace

GleisShape CNodeGleis::PlanShape(PlanOffset offset) const
{
    const C3Bein& frame = DreiBein();
    GleisShape s;
    s.x = frame.Pos().X + offset.dx;
    s.y = frame.Pos().Y + offset.dy;
    s.dirX = frame.Dir().X;
    s.dirY = frame.Dir().Y;
    s.norX = frame.Nor().X;
    s.norY = frame.Nor().Y;
    s.kruemmung = Kruemmung();
    s.laenge = Laenge();
    s.verdrehung = AnfFuehrVerdrehung();
    return s;
}

bool CNodeGleis::PaintShifted(IPlanSurface& pic, PlanOffset offset)
{
    if (!HasPosition()) {
        // drawn at the origin it would be a made-up place; its height is
        // unknown as well, so no selection pass over shown objects takes it
        SetInHeightRange(false);
        SetOnPlan(false);
        return true;
    }
    CAnlage* doc = Anlage();
    const bool inHeight = !doc || doc->HoehenFilter().inRange(ToSingle(DreiBein().Pos().Z));
    bool onPlan = false;
    if (inHeight) {
        const GleisShape shape = PlanShape(offset);
        if (NearView(pic.Scale(), shape.x, shape.y, shape.laenge)) {
            onPlan = true;
            GleisPainter(*this, shape, pic).Draw();
        }
    }
    SetInHeightRange(inHeight);
    SetOnPlan(onPlan);
    return true;
}

namespace {

// The quick test of both hit tests: whether the track's start lies within
// its length of the rectangle, which every point of it then may. Both hit
// tests are on the stored position.
bool MayReach(const CNodeGleis& track, const CRect& rect)
{
    if (!track.HasPosition()) return false;
    const CVector& pos = track.DreiBein().Pos();
    const double laenge = track.Laenge();
    if (!std::isfinite(pos.X) || !std::isfinite(pos.Y) || !std::isfinite(laenge)) return false;
    const float x = ToSingle(pos.X), y = ToSingle(pos.Y);
    return ToSingle(rect.Left - laenge) <= x && x <= ToSingle(rect.Right + laenge) && y <= ToSingle(rect.Top + laenge) &&
           ToSingle(rect.Bottom - laenge) <= y;
}

}  // namespace

bool CNodeGleis::inRect(const CRect& rect)
{
    if (!MayReach(*this, rect)) return false;
    ScratchPoints points;
    GetGleisPoints(PlanShape(PlanOffset{}), GleisPointCount(std::trunc(Laenge() / kHitSpacing) + 1), *points);
    const auto& xs = points->Xs();
    const auto& ys = points->Ys();
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (rect.Contains(xs[i], ys[i])) return true;
    return false;
}

bool CNodeGleis::TouchesRect(const CRect& rect) const
{
    if (!MayReach(*this, rect)) return false;
    const GleisShape shape = PlanShape(PlanOffset{});
    const double side = std::min(std::abs(rect.Right - rect.Left), std::abs(rect.Top - rect.Bottom));
    ScratchPoints points;
    GetGleisPoints(shape, GleisPointCountWithin(shape, side * kLineDeviation), *points);
    const auto& xs = points->Xs();
    const auto& ys = points->Ys();
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (SegmentTouchesRect(rect, xs[i - 1], ys[i - 1], xs[i], ys[i])) return true;
    return false;
}

CVector CNodeGleis::Endpunkt(PlanOffset drag) const
{
    // always the last point: point 0 is the start for either sense of a curve
    ScratchPoints points;
    GetGleisPoints(PlanShape(DragShift(drag)), 2, *points);
    const C3Bein& frame = DreiBein();
    CVector end;
    end.X = points->Xs().back();
    end.Y = points->Ys().back();
    // a length that is not finite gives no slope, as it gives no plan points
    const double laenge = std::isfinite(Laenge()) ? Laenge() : 0.0;
    end.Z = frame.Pos().Z + frame.Dir().Z * laenge;
    return end;
}

void CNodeGleis::PrintId(IPlanSurface& pic) const
{
    // the label would stand at the origin
    if (!HasPosition()) return;
    // the id between two blanks
    char buf[16] = {' '};
    auto res = std::to_chars(buf + 1, buf + sizeof buf - 1, ID());
    *res.ptr++ = ' ';
    const std::string text(buf, res.ptr);
    ScratchPoints points;
    GetGleisPoints(PlanShape(PlanOffset{}), 3, *points);
    const double w = pic.TextWidth(text), h = pic.TextHeight(text);
    const double x = points->X(1) - w / 2, y = points->Y(1) - h / 2;
    pic.Box(x, y, x + w, y + h);
    pic.SetCurrentPoint(x, y);
    pic.Print(text);
}

// --- whole track systems ---------------------------------------------------------

std::int32_t PaintGleisSystem(CNodeGleisSys& system, IPlanSurface& pic)
{
    std::int32_t drawn = 0;
    CIterIPaint it(system.SubNodes());
    while (it.Next()) {
        IPaint& obj = *it.Current();
        obj.SetActive(true);
        pic.SetDrawWidth(obj.Selected() ? 3 : 1);
        obj.Paint(pic);
        if (obj.HasPosition()) ++drawn;
    }
    pic.SetDrawWidth(1);
    return drawn;
}

std::int32_t PaintAllGleisSysteme(IFormAnlage& form, IPlanSurface& pic)
{
    std::int32_t drawn = 0;
    const PackedColor color = pic.ForeColor();
    for (std::int16_t id = 1; id <= 4; ++id) {
        if (!Options().TrackVisible(id)) continue;
        const NodePtr* node = form.Gleissysteme().Find(std::to_string(id));
        auto* system = node ? dynamic_cast<CNodeGleisSys*>(node->get()) : nullptr;
        if (!system) continue;
        pic.SetForeColor(Options().TrackColor(id));
        drawn += PaintGleisSystem(*system, pic);
    }
    pic.SetForeColor(color);
    return drawn;
}

}  // namespace tavrik
