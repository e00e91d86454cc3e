/*
 * Turns selected track-side objects of the building collections into ordinary immovables of
 * collection 4. CollectGleisObjekte offers their models for ticking, and CanDetachTrackObjects
 * checks that collection 4 exists. DetachTrackObjects works from the ticked list: it restyles the
 * tracks of each object's moving parts through SetBewegGleisStil and DefaultGleisStil, takes the
 * object out of its collection and appends it to collection 4. Only after all objects are moved
 * does it remove the gathered collectors from the layout.
 */
#include "layoutcore/ops/TrackObjectRelease.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "layoutcore/ops/SelectionDelete.h"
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
    // Only building collections qualify, and collections 4 and 5 are excluded by id.
    const auto* sammlung = dynamic_cast<const CNodeImmoSammlung*>(&collection);
    return sammlung && sammlung->ID() != kImmobilien && sammlung->ID() != kLandschaft;
}

}  // namespace

void CollectGleisObjekte(const CLayoutDocument& doc, CGleisObjekte& objects)
{
    for (const NodePtr& collection : doc.ImmoSammlungen()) {
        if (!OffersGleisObjekte(*collection)) continue;
        CIterImmo it(collection->SubNodes());
        while (it.Next()) {
            const auto& immo = it.Current();
            // Each selected track-side object adds its model; objects with moving track are added
            // unticked.
            if (immo->Selected() && immo->isGleisObjekt()) objects.Add(immo->GsbName(), !immo->hasBewegtesGleis());
        }
    }
}

bool CanDetachTrackObjects(const CLayoutDocument& doc)
{
    // Collections are keyed by their id as text.
    if (doc.ImmoSammlungen().Find(std::to_string(kImmobilien))) return true;
    MsgError(FormatMsg(kNoTarget));
    return false;
}

bool DetachTrackObjects(CLayoutDocument& doc, IEditHost& host, const CGleisObjekte& objects)
{
    // Without collection 4 the objects would leave their collection and land
    // nowhere: refused before anything changes.
    if (!CanDetachTrackObjects(doc)) return false;
    // The collection was found just above, so the dereference has a node.
    const NodePtr target = *doc.ImmoSammlungen().Find(std::to_string(kImmobilien));

    // Collector ids of every released object, gathered here and erased together after the walk.
    CArrayOfLong kollektorIds;
    std::vector<NodePtr> released;
    for (const NodePtr& collection : doc.ImmoSammlungen()) {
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
            SetBewegGleisStil(doc, *immo, CNodeGleis::kStilBewegGleis);
            SetBewegGleisStil(doc, *immo, -1);
            RegKollektorsFromImmo(kollektorIds, *immo);
            // The slot is emptied, not removed, so the iterator's indexes stay valid; Compact
            // drops the empty slots after the walk.
            children.SetItem(it.CurrentIndex(), nullptr);
            doc.Selection().DecrObjektCount();
            if (!changed) {
                changed = true;
                // changed is reset for each collection, so the host is told once for every
                // collection that gave up an object.
                host.MarkLayoutChanged();
            }
            released.push_back(immo);
        }
        if (changed) {
            children.Compact();
            children.Freeze();
        }
    }
    if (!released.empty()) {
        // Collection 4 may not have a child array yet.
        if (!target->SubNodes()) target->SetSubNodes(std::make_shared<CArrayOfNodes>());
        CArrayOfNodes& into = *target->SubNodes();
        for (const NodePtr& node : released) {
            auto& immo = node_cast<CNodeImmobilie>(*node);
            into.Add(node);
            // Objects are appended in release order and from here on are ordinary immovables of
            // collection 4, without collectors.
            immo.SetisGleisObjekt(false);
            immo.SetParent(target.get());
            immo.ClearKollektors();
        }
        into.Freeze();
    }
    // Runs once after the loop: first the collector elements leave the layout, then every track's
    // link to them is cleared.
    EraseKollektors(doc, kollektorIds);
    ClearGleisKollektors(doc, kollektorIds);
    return true;
}

void SetBewegGleisStil(CLayoutDocument& doc, const CNodeImmobilie& immo, std::int16_t stilOld,
                       std::optional<std::int16_t> stilNew)
{
    CArrayOfLong ids;
    // Only the collectors of the moving parts are considered.
    immo.AddBewegKollektors(ids);
    for (const std::int32_t id : ids) {
        const NodePtr* k = doc.Kollektors().Find(std::to_string(id));
        const auto* kollektor = k ? dynamic_cast<const CNodeKollektor*>(k->get()) : nullptr;
        // Ids without a collector node are passed over.
        if (!kollektor) continue;
        for (const CKollektorGleis& pair : kollektor->Gleise()) {
            const auto gleis = doc.FindGleis(pair.SystemId(), pair.GleisId());
            if (!gleis || gleis->Stil() != stilOld) continue;
            // Comparing the optional with a value is true only when one is set and equal.
            if (stilNew == CNodeGleis::kStilBewegGleis) {
                gleis->MarkBewegGleis();
            } else if (stilNew) {
                gleis->SetStil(*stilNew);
            } else {
                // the style is written from now on
                gleis->AddAttrStil();
                gleis->SetStil(DefaultGleisStil(pair.SystemId()));
            }
        }
    }
}

std::int16_t DefaultGleisStil(std::int16_t systemId)
{
    // Example: system 2 gives 35 and system 7 gives 17; with the startup flag set, every system
    // gets 17.
    if (Startup().gbNoGleisstile) return 17;
    switch (systemId) {
    case 1: return 34;
    case 2: return 35;
    case 3: return 36;
    default: return 17;
    }
}

}  // namespace tavrik
