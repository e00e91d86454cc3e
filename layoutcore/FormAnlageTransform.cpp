// Moving and rotating the selection by exact amounts: the operations, the
// checks made before the selection moves at all, and the handlers of the move
// and rotate dialogs' events.
#include "layoutcore/FormAnlageCore.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "layoutcore/document/Selection.h"
#include "model/Iter.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace tavrik {

namespace {

constexpr std::string_view kTornMove =
    "%1 ausgewählte(s) Objekt(e) gehören mit %2 Objekt(en) ohne Position zusammen, die nicht mitverschoben werden "
    "können.%mDie Auswahl wird nicht verschoben.";
constexpr std::string_view kTornRotate =
    "%1 ausgewählte(s) Objekt(e) gehören mit %2 Objekt(en) ohne Position zusammen, die nicht mitgedreht werden "
    "können.%mDie Auswahl wird nicht gedreht.";
constexpr std::string_view kUnplacedStay =
    "Die Anlage enthält %1 Objekt(e) ohne eine Lage, die Tavrik lesen kann. Sie bleiben beim Verschieben und Drehen "
    "liegen, wo sie sind, und behalten ihre Gleisverbindungen.%mMöchten Sie die Auswahl trotzdem verschieben oder "
    "drehen?";

// The collector groups that a move of the selection would tear apart: the
// selected objects with a known position that would move, and the tracks of
// their groups without one, which stay behind. A group is an immovable, the
// collectors it and its moving parts name, and those collectors' tracks; a
// collector moves with its immovable.
struct TornGroups {
    std::unordered_set<const Node*> moving;
    std::unordered_set<const Node*> staying;
};

TornGroups FindTornGroups(FormAnlageCore& core)
{
    TornGroups torn;
    std::vector<const Node*> moving, staying;
    for (const NodePtr& collection : core.ImmoSammlungen()) {
        if (!collection) continue;
        NodeIter<CNodeImmobilie> it(collection->SubNodes());
        while (it.Next()) {
            const std::shared_ptr<CNodeImmobilie>& immo = it.Current();
            const CArrayOfLong ids = immo->GetAllKollektors();
            if (ids.Count() == 0) continue;
            moving.clear();
            staying.clear();
            if (immo->Selected() && immo->HasPosition()) moving.push_back(immo.get());
            for (std::int32_t i = 0; i < ids.Count(); ++i) {
                const NodePtr* found = core.Kollektors().Find(DecimalText(ids.Item(i)));
                const auto* kollektor = found ? dynamic_cast<const CNodeKollektor*>(found->get()) : nullptr;
                if (!kollektor) continue;
                for (const CKollektorGleis& pair : kollektor->Gleise()) {
                    const auto track = core.FindGleis(pair.SystemId(), pair.GleisId());
                    if (!track) continue;
                    if (!track->HasPosition())
                        staying.push_back(track.get());
                    else if (track->Selected())
                        moving.push_back(track.get());
                }
            }
            if (moving.empty() || staying.empty()) continue;
            torn.moving.insert(moving.begin(), moving.end());
            torn.staying.insert(staying.begin(), staying.end());
        }
    }
    return torn;
}

// The tracks, immovables and goods without a known position: what a
// selection could hold but never moves. (A collector without a frame has no
// place that its immovable could leave behind, and cameras are never
// selected.)
std::int64_t CountUnplacedDrawables(FormAnlageCore& core)
{
    std::int64_t n = 0;
    auto count = [&n](const NodeArrayPtr& nodes) {
        if (!nodes) return;
        for (const NodePtr& node : *nodes)
            if (const auto obj = AsPaint(node); obj && !obj->HasPosition()) ++n;
    };
    for (const NodePtr& sys : core.Gleissysteme())
        if (sys) count(sys->SubNodes());
    for (const NodePtr& collection : core.ImmoSammlungen())
        if (collection) count(collection->SubNodes());
    count(core.LadeGueter());
    return n;
}

}  // namespace

bool FormAnlageCore::MayTransformSelection(SelectionTransform kind)
{
    const CAnlage* doc = AnlageDoc();
    if (!doc || !doc->RootNode() || Selection().Count() == 0) return true;
    const TornGroups torn = FindTornGroups(*this);
    if (!torn.moving.empty()) {
        MsgError(FormatMsg(kind == SelectionTransform::Move ? kTornMove : kTornRotate,
                           {static_cast<std::int64_t>(torn.moving.size()),
                            static_cast<std::int64_t>(torn.staying.size())}));
        return false;
    }
    if (unplacedStayConfirmed_) return true;
    const std::int64_t unplaced = CountUnplacedDrawables(*this);
    if (unplaced == 0) return true;
    unplacedStayConfirmed_ = AskYesNo(FormatMsg(kUnplacedStay, {unplaced}));
    return unplacedStayConfirmed_;
}

void FormAnlageCore::RotateSelection(double angle)
{
    Changed(true);
    Selection().Rotate(angle, tools_.RotCenterX(), tools_.RotCenterY());
    Selection().CutSelection();
}

void FormAnlageCore::MoveSelectionAndRedraw(double dx, double dy, double dz)
{
    if (!MayTransformSelection(SelectionTransform::Move)) return;
    MoveSelection(dx, dy, dz);
    RequestRedraw();
}

void FormAnlageCore::RotateSelectionAndRedraw(double angle)
{
    if (!MayTransformSelection(SelectionTransform::Rotate)) return;
    RotateSelection(angle);
    RequestRedraw();
    // the redraw wiped the cross: the centre is shown anew
    DrawRotCenter();
}

void FormAnlageCore::MoveRotCenter(double x, double y)
{
    // erasing, never drawing: toggling a cross that is not shown would leave
    // one behind at the old centre
    HideRotCross();
    SetRotCenter(x, y);
    DrawRotCenter();
}

void FormAnlageCore::EndRotation() { RequestRedraw(); }

}  // namespace tavrik
