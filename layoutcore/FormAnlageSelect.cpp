// Selecting on the plan: the selection passes over a rectangle (tracks,
// immovables, goods, then the collector groups), selecting everything, the
// tool switch, moving the selection, the rubber band, and the plan's popup
// commands with the rotation-centre marker.
#include "layoutcore/FormAnlageCore.h"

#include "model/Iter.h"
#include "model/Options.h"
#include "model/PlanSurface.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"

#include <string>

namespace tavrik {

namespace {

// Grey for the rubber band box, which DrawRubberBand draws with XorPen and a transparent fill, so
// only its outline shows.
constexpr PackedColor kRubberBandColor = PackRgb(128, 128, 128);
// KollektorMarks stores one of these two strings per collector id; IsKollektorMarked and
// ApplyKollektorMarks compare only against kMarkedTrue, so anything else counts as not selected.
constexpr std::string_view kMarkedTrue = "True";
constexpr std::string_view kMarkedFalse = "False";
// "Alles auswählen" and "Umkehren" span the whole plane.
constexpr double kEverywhere = 3e38;

// Objects whose place is not known cannot be hit by a click or a band
// (inRect answers False for them too; this keeps the rule in one readable place).
bool PositionUnknown(const IPaint& obj) { return !obj.HasPosition(); }

// An object is hit only when it takes part in the given mode (Consider), has a known position, and
// its own inRect accepts the band.
bool Hit(IPaint& obj, std::int16_t mode, const CRect& band)
{
    return obj.Consider(mode) && !PositionUnknown(obj) && obj.inRect(band);
}

// With TrackHit::PlanPoint a track is tested like any other object; with any other rule, touching
// the band is enough (TouchesRect).
bool Hit(CNodeGleis& track, std::int16_t mode, const CRect& band, TrackHit rule)
{
    if (rule == TrackHit::PlanPoint) return Hit(track, mode, band);
    return track.Consider(mode) && !PositionUnknown(track) && track.TouchesRect(band);
}

// The track-side collections 4 ("Immobilien") and 5 ("Landschaftselemente")
// carry no track.
bool CarriesTrack(std::int16_t collectionId) { return collectionId != 4 && collectionId != 5; }

// Drops the collector marks when the pass ends, also by an exception.
class MarksScope {
public:
    // emplace replaces any dictionary left over, so each pass starts with no marks.
    explicit MarksScope(std::optional<CDictionary>& marks) : marks_(marks) { marks_.emplace(); }
    // After the pass there is no dictionary, so MarkKollektor does nothing and IsKollektorMarked
    // answers false.
    ~MarksScope() { marks_.reset(); }
    MarksScope(const MarksScope&) = delete;
    MarksScope& operator=(const MarksScope&) = delete;

private:
    std::optional<CDictionary>& marks_;
};

}  // namespace

// --- the selection passes -------------------------------------------------------------------

void FormAnlageCore::SelectInRect(std::int16_t shift, std::int16_t mode, TrackHit trackHit)
{
    // No band means nothing to select; each pass below checks this again.
    if (!RubberBand) return;
    {
        // The order matters: the track pass records collector marks that SelectImmosInRect then
        // reads, SpreadKollektorMarks extends each building's decision to all its collectors, and
        // ApplyKollektorMarks sets every marked group's tracks and buildings; goods carry no
        // collector.
        const MarksScope marks(KollektorMarks);
        SelectGleiseInRect(shift, mode, trackHit);
        SelectImmosInRect(shift, mode);
        SelectGoodsInRect(shift, mode);
        SpreadKollektorMarks();
        ApplyKollektorMarks();
    }
}

void FormAnlageCore::SelectGleiseInRect(std::int16_t shift, std::int16_t mode, TrackHit trackHit)
{
    if (!RubberBand) return;
    const CRect band = *RubberBand;
    // With Ctrl each hit flips its selection; without Ctrl a hit is selected. Only shift == 0
    // drops objects outside the band, so with Ctrl (shift = kCtrlKey) the rest of the selection is
    // kept.
    const bool toggle = (shift & kCtrlKey) != 0;
    for (const NodePtr& node : Gleissysteme()) {
        auto* system = dynamic_cast<CNodeGleisSys*>(node.get());
        // Nodes that are not track systems are skipped; mode 1 reaches hidden systems too, and
        // every other mode skips systems that are not visible.
        if (!system || (mode != 1 && !system->Visible())) continue;
        for (const std::shared_ptr<CNodeGleis>& track : system->Gleise()) {
            if (Hit(*track, mode, band, trackHit)) {
                const bool selected = toggle ? !track->Selected() : true;
                Selection().SetSelection(track, selected);
                // Collector 0 means the track belongs to no group; otherwise the group gets this
                // track's decision unless an earlier object already decided it.
                if (track->Kollektor() != 0) MarkKollektor(track->Kollektor(), selected);
            } else if (shift == 0) {
                Selection().Remove(track);
            }
        }
    }
}

void FormAnlageCore::SelectImmosInRect(std::int16_t shift, std::int16_t mode)
{
    if (!RubberBand) return;
    const CRect band = *RubberBand;
    const bool toggle = (shift & kCtrlKey) != 0;
    const COptions& options = Options();
    for (const NodePtr& node : ImmoSammlungen()) {
        const auto* collection = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        if (!collection || (mode != 1 && !options.ImmoVisible(collection->ID()))) continue;
        CIterIPaint it(node->SubNodes());
        while (it.Next()) {
            const std::shared_ptr<IPaint>& obj = it.Current();
            const auto* immo = dynamic_cast<const CNodeImmobilie*>(obj.get());
            // Read before the hit test because it is needed in both branches; an object that is no
            // immovable has collector 0.
            const std::int32_t kollektor = immo ? immo->FirstKollektor() : 0;
            if (Hit(*obj, mode, band)) {
                const bool selected = toggle ? !obj->Selected() : true;
                Selection().SetSelection(obj, selected);
                if (kollektor != 0) MarkKollektor(kollektor, selected);
            } else if (shift == 0) {
                // This branch only runs with shift 0, where every mark made in this pass is True,
                // so a building whose group track was hit ends up selected.
                Selection().Remove(obj);
                // a track of its group was hit: the building goes with it
                if (kollektor != 0 && IsKollektorMarked(kollektor)) Selection().SetSelection(obj, true);
            }
        }
    }
}

void FormAnlageCore::SelectGoodsInRect(std::int16_t shift, std::int16_t mode)
{
    if (!RubberBand) return;
    // Goods have a visibility switch of their own; mode 1 selects them even when hidden.
    if (mode != 1 && !Options().GoodsVisible()) return;
    const CRect band = *RubberBand;
    const bool toggle = (shift & kCtrlKey) != 0;
    CIterIPaint it(LadeGueter());
    while (it.Next()) {
        const std::shared_ptr<IPaint>& obj = it.Current();
        if (Hit(*obj, mode, band))
            Selection().SetSelection(obj, toggle ? !obj->Selected() : true);
        else if (shift == 0)
            Selection().Remove(obj);
    }
}

// --- collector groups ---------------------------------------------------------------------------

void FormAnlageCore::MarkKollektor(std::int32_t kollektorId, bool selected)
{
    // the first decision of a pass wins
    if (!KollektorMarks || KollektorMarks->Exists(kollektorId)) return;
    KollektorMarks->Add(kollektorId, selected ? kMarkedTrue : kMarkedFalse);
}

bool FormAnlageCore::IsKollektorMarked(std::int32_t kollektorId) const
{
    // False whenever no pass is running, since then the dictionary is absent.
    return KollektorMarks && KollektorMarks->Item(kollektorId) == kMarkedTrue;
}

void FormAnlageCore::SpreadKollektorMarks()
{
    // Nothing was marked, so there is nothing to spread.
    if (!KollektorMarks || KollektorMarks->Count() == 0) return;
    for (const NodePtr& node : ImmoSammlungen()) {
        const auto* collection = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        if (!collection || !CarriesTrack(collection->ID())) continue;
        NodeIter<CNodeImmobilie> it(node->SubNodes());
        while (it.Next()) {
            // Example: a building with collectors [7, 9] and marks {9: True}. 7 is unmarked and is
            // passed over; 9 decides True; MarkKollektor then adds 7 as True and leaves 9 as it
            // is.
            const CArrayOfLong ids = it.Current()->GetAllKollektors();
            for (std::int32_t i = 0; i < ids.Count(); ++i) {
                if (!KollektorMarks->Exists(ids.Item(i))) continue;
                // the building's other collectors follow the first one decided
                const bool selected = IsKollektorMarked(ids.Item(i));
                for (std::int32_t j = 0; j < ids.Count(); ++j) MarkKollektor(ids.Item(j), selected);
                break;
            }
        }
    }
}

void FormAnlageCore::ApplyKollektorMarks()
{
    if (!KollektorMarks || KollektorMarks->Count() == 0) return;
    // which immovable carries which collector, once for the whole pass: a
    // search per mark would make "Alles auswählen" quadratic
    auto& carriers = kollektorImmos_.emplace();
    for (const NodePtr& node : ImmoSammlungen()) {
        const auto* collection = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        if (!collection || !CarriesTrack(collection->ID())) continue;
        NodeIter<CNodeImmobilie> it(node->SubNodes());
        while (it.Next()) {
            const CArrayOfLong ids = it.Current()->GetAllKollektors();
            // try_emplace keeps the first immovable found for a collector; later carriers of the
            // same id do not replace it.
            for (std::int32_t i = 0; i < ids.Count(); ++i) carriers.try_emplace(ids.Item(i), it.Current());
        }
    }
    struct Mark {
        std::int32_t id;
        bool selected;
    };
    std::vector<Mark> marks;
    marks.reserve(static_cast<std::size_t>(KollektorMarks->Count()));
    // The decisions are copied into plain pairs before any selection changes; the dictionary is
    // cleared only once all of them are applied.
    for (const CDictionary::Entry e : KollektorMarks->Entries()) marks.push_back({e.key, e.value == kMarkedTrue});
    for (const Mark& m : marks) {
        // a collector the layout does not hold is passed over
        const NodePtr* node = Kollektors().Find(std::to_string(m.id));
        const auto* kollektor = node ? dynamic_cast<const CNodeKollektor*>(node->get()) : nullptr;
        if (!kollektor) continue;
        // Every track of the group gets the decision, even tracks that lie outside the band.
        for (const CKollektorGleis& g : kollektor->Gleise()) SetGleisSelection(g.SystemId(), g.GleisId(), m.selected);
        SetKollektorImmoSelection(m.id, m.selected);
    }
    // The table lives only for this pass; outside it, SetKollektorImmoSelection searches the
    // collections itself.
    kollektorImmos_.reset();
    KollektorMarks->Clear();
}

void FormAnlageCore::SetGleisSelection(std::int16_t systemId, std::int32_t gleisId, bool selected)
{
    // a pair naming a system or a track that does not exist is passed over
    if (std::shared_ptr<CNodeGleis> track = FindGleis(systemId, gleisId)) Selection().SetSelection(track, selected);
}

void FormAnlageCore::SetKollektorImmoSelection(std::int32_t kollektorId, bool selected)
{
    // The table exists only while ApplyKollektorMarks runs; a collector it does not list selects
    // nothing.
    if (kollektorImmos_) {
        const auto it = kollektorImmos_->find(kollektorId);
        if (it != kollektorImmos_->end()) Selection().SetSelection(it->second, selected);
        return;
    }
    // The fallback scan selects only the first immovable that carries the collector, then stops.
    for (const NodePtr& node : ImmoSammlungen()) {
        const auto* collection = dynamic_cast<const CNodeImmoSammlung*>(node.get());
        if (!collection || !CarriesTrack(collection->ID())) continue;
        NodeIter<CNodeImmobilie> it(node->SubNodes());
        while (it.Next()) {
            if (it.Current()->GetAllKollektors().Find(kollektorId) == CArrayOfLong::NoIndex) continue;
            Selection().SetSelection(it.Current(), selected);
            return;
        }
    }
}

void FormAnlageCore::SelectEverything(std::int16_t shift)
{
    // The Restore object below turns the wait cursor off on every way out, an exception included.
    if (view_) view_->WaitCursor(true);
    struct Restore {
        IAnlageView* view;
        ~Restore()
        {
            if (view) view->WaitCursor(false);
        }
    } restore{view_};
    // With 3e38 on each side the band covers the whole plane, so every object with a known
    // position lies inside it.
    RubberBand = CRect{-kEverywhere, kEverywhere, kEverywhere, -kEverywhere};
    try {
        // Mode 2 is not mode 1, so hidden track systems, hidden collections and hidden goods are
        // skipped.
        SelectInRect(shift, 2);
    } catch (...) {
        // The band is cleared before the rethrow so a failed pass leaves no band behind.
        RubberBand.reset();
        throw;
    }
    RubberBand.reset();
    // The whole plan is redrawn once, after the selection has settled.
    DrawAll();
}

// --- tools, moving, the rubber band --------------------------------------------------------------

void FormAnlageCore::UseSelectTool()
{
    Tool = MouseTool::Select;
    NotifyToolChanged();
}

void FormAnlageCore::UseMoveTool()
{
    Tool = MouseTool::Move;
    NotifyToolChanged();
}

void FormAnlageCore::NotifyToolChanged()
{
    if (view_) view_->ToolChanged();
}

void FormAnlageCore::MoveSelection(double dx, double dy, double dz)
{
    // The layout is marked changed before the selection moves.
    Changed(true);
    Selection().Move(dx, dy, dz);
    Selection().CutSelection();
}

void FormAnlageCore::DrawRubberBand()
{
    if (!PlanSurface()) return;
    // With no band active, any band still on the plan is hidden.
    if (!RubberBand) {
        Marks().Hide(CPlanMarks::Kind::RubberBand, *PlanSurface());
    } else {
        const CRect b = *RubberBand;
        Marks().Show(CPlanMarks::Kind::RubberBand, *PlanSurface(), [b](IPlanSurface& pic) {
            pic.SetDrawMode(DrawMode::XorPen);
            pic.SetDrawWidth(1);
            pic.SetDrawStyle(LineStyle::Solid);
            pic.SetFillStyle(FillStyle::Transparent);
            pic.SetForeColor(kRubberBandColor);
            pic.Box(b.Left, b.Top, b.Right, b.Bottom);
        });
    }
    // Called after both branches, so the plan is finished whether the band was shown or hidden.
    PictureDrawn();
}

// --- the popup menu and the rotation-centre marker ----------------------------------------------

PopupEnabling FormAnlageCore::PopupEntries() const
{
    PopupEnabling e;
    // Centring is offered only above zoom 1, although PopupCenter itself acts at any zoom above 0.
    e.center = viewport_.Zoom() > 1;
    e.zoomIn = viewport_.Zooms().canZoomIn;
    e.zoomOut = viewport_.Zooms().canZoomOut;
    e.rotHide = painter_.RotMarker().visible;
    return e;
}

void FormAnlageCore::PopupCenter()
{
    // PopupX and PopupY become the view's centre; at zoom 0 the view is left as it is.
    if (viewport_.Zoom() > 0) viewport_.SetView(viewport_.Zoom(), PopupX, PopupY);
}

void FormAnlageCore::PopupZoomIn()
{
    viewport_.ZoomIn();
    // The zoom changes first, so the centring uses the new zoom level.
    PopupCenter();
}

void FormAnlageCore::PopupZoomOut()
{
    viewport_.ZoomOut();
    PopupCenter();
}

void FormAnlageCore::PopupRotSet() { mouse_.Marker().BeginPlacement(); }

void FormAnlageCore::PopupRotShow()
{
    ShowRotMarkerAt(RotCenterX, RotCenterY, true);
    // The view scrolls only when the marker would otherwise lie outside it, and only above zoom 0.
    if (viewport_.Zoom() > 0 && !viewport_.InView(RotCenterX, RotCenterY)) viewport_.SetView(viewport_.Zoom(), RotCenterX, RotCenterY);
}

void FormAnlageCore::PopupRotHide() { HideRotMarker(); }

// Asks the viewport whether the point (x, y) lies in the visible part of the plan.
bool FormAnlageCore::InView(double x, double y) const { return viewport_.InView(x, y); }


}  // namespace tavrik
