// The window's part of releasing track-side objects into ordinary immovables
// of building collection 4: which models the selection offers, and the
// release itself.
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"

#include <vector>

namespace tavrik {

namespace {

// The collection that released objects join, and the landscape elements;
// neither holds track-side objects to release.
constexpr std::int16_t kImmobilien = 4;
constexpr std::int16_t kLandschaft = 5;

constexpr const char* kNoTarget =
    "Die Anlage hat keine Gebäudesammlung 'Immobilien' (ID 4);%ndie Gleisobjekte können nicht gelöst werden.";

bool OffersGleisObjekte(const Node& collection)
{
    const auto* sammlung = dynamic_cast<const CNodeImmoSammlung*>(&collection);
    return sammlung && sammlung->ID() != kImmobilien && sammlung->ID() != kLandschaft;
}

}  // namespace

void FormAnlageCore::CollectGleisObjekte(CGleisObjekte& objects) const
{
    for (const NodePtr& collection : ImmoSammlungen()) {
        if (!OffersGleisObjekte(*collection)) continue;
        CIterImmo it(collection->SubNodes());
        while (it.Next()) {
            const auto& immo = it.Current();
            if (immo->Selected() && immo->isGleisObjekt()) objects.Add(immo->GsbName(), !immo->hasBewegtesGleis());
        }
    }
}

bool FormAnlageCore::CanDetachTrackObjects() const
{
    if (ImmoSammlungen().Find(std::to_string(kImmobilien))) return true;
    MsgError(FormatMsg(kNoTarget));
    return false;
}

bool FormAnlageCore::DetachTrackObjects(const CGleisObjekte& objects)
{
    // Without collection 4 the objects would leave their collection and land
    // nowhere: refused before anything changes.
    if (!CanDetachTrackObjects()) return false;
    const NodePtr target = *ImmoSammlungen().Find(std::to_string(kImmobilien));

    CArrayOfLong kollektorIds;
    std::vector<NodePtr> released;
    for (const NodePtr& collection : ImmoSammlungen()) {
        if (!OffersGleisObjekte(*collection) || !collection->SubNodes()) continue;
        CArrayOfNodes& children = *collection->SubNodes();
        bool changed = false;
        CIterImmo it(collection->SubNodes());
        while (it.Next()) {
            const std::shared_ptr<CNodeImmobilie> immo = it.Current();
            if (!immo->Selected() || !immo->isGleisObjekt() || !objects.ObjectSelected(immo->GsbName())) continue;
            // the moving parts are still there to name their tracks
            // Tracks of its moving parts without a style of their own get their
            // system's default, written as "stil": once released they are
            // ordinary tracks. The opening marks them; a track the opening did
            // not mark (no collector link) has no style at all.
            SetBewegGleisStil(*immo, CNodeGleis::kStilBewegGleis);
            SetBewegGleisStil(*immo, -1);
            RegKollektorsFromImmo(kollektorIds, *immo);
            children.SetItem(it.CurrentIndex(), nullptr);
            Selection().DecrObjektCount();
            if (!changed) {
                changed = true;
                Changed(true);
            }
            released.push_back(immo);
        }
        if (changed) {
            children.Compact();
            children.Freeze();
        }
    }
    if (!released.empty()) {
        if (!target->SubNodes()) target->SetSubNodes(std::make_shared<CArrayOfNodes>());
        CArrayOfNodes& into = *target->SubNodes();
        for (const NodePtr& node : released) {
            auto& immo = node_cast<CNodeImmobilie>(*node);
            into.Add(node);
            immo.SetisGleisObjekt(false);
            immo.SetParent(target.get());
            immo.ClearKollektors();
        }
        into.Freeze();
    }
    EraseKollektors(kollektorIds);
    ClearGleisKollektors(kollektorIds);
    return true;
}

}  // namespace tavrik
