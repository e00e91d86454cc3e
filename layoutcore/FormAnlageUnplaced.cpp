// Objects whose position this program cannot read. Newer files describe the
// geometry of some objects (the tracks above all) with elements the program
// does not know, and give them no frame. Such an object is kept and written
// back unchanged, but it is never drawn, hit by a click or a band, or moved
// (a collector group brings its tracks into the selection all the same, and
// they stay where they are), and an immovable whose collector group holds
// such a track is not moved either; after reading, the load log says how
// many of each kind there are.
#include "layoutcore/FormAnlageCore.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "model/Iter.h"
#include "model/ObjectTexte.h"
#include "scenery/Kameras.h"
#include "scenery/PlacedObject.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Gleise.h"
#include "track/Kollektor.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace tavrik {

namespace {

// "<count> <kind> hat/haben keine Lage, ... Solche <kinds> <what happens>"
constexpr std::string_view kNote = "%1 keine Lage, die Tavrik lesen kann. Solche %2 %3";
constexpr std::string_view kNotShown =
    "werden nicht gezeichnet und nicht verschoben, bleiben aber unverändert erhalten.";

// "1 Gleis hat" / "5 Gleise haben"; after an adverbial the verb comes first:
// "hat 1 Gleis" / "haben 5 Gleise".
std::string Counted(std::int64_t n, std::string_view one, std::string_view many, bool verbFirst = false)
{
    if (verbFirst) return FormatMsg(n == 1 ? "hat %1 %2" : "haben %1 %2", {n, n == 1 ? one : many});
    return FormatMsg(n == 1 ? "%1 %2 hat" : "%1 %2 haben", {n, n == 1 ? one : many});
}

template <class T>
std::int64_t CountWithoutPosition(const NodeArrayPtr& nodes)
{
    std::int64_t n = 0;
    if (!nodes) return 0;
    for (const NodePtr& node : *nodes)
        if (const auto* obj = dynamic_cast<const T*>(node.get()); obj && !obj->HasPosition()) ++n;
    return n;
}

}  // namespace

void FormAnlageCore::NoteObjectsWithoutPosition()
{
    // the tracks without a position that a collector names: they stay where
    // they are when the collector's immovable moves
    std::unordered_set<const CNodeGleis*> carried;
    std::int64_t kollektors = 0;
    for (const NodePtr& node : Kollektors()) {
        const auto* k = dynamic_cast<const CNodeKollektor*>(node.get());
        if (!k) continue;
        if (!k->HasPosition()) ++kollektors;
        for (const CKollektorGleis& pair : k->Gleise()) {
            const NodePtr* sysNode = Gleissysteme().Find(std::to_string(pair.SystemId()));
            const auto* sys = sysNode ? dynamic_cast<const CNodeGleisSys*>(sysNode->get()) : nullptr;
            if (!sys || !sys->Gleise().Exists(pair.GleisId())) continue;
            const std::shared_ptr<CNodeGleis> track = sys->Gleise().Item(pair.GleisId());
            if (track && !track->HasPosition()) carried.insert(track.get());
        }
    }

    for (const NodePtr& node : Gleissysteme()) {
        const auto* sys = dynamic_cast<const CNodeGleisSys*>(node.get());
        if (!sys) continue;
        std::int64_t tracks = 0, inCollector = 0;
        for (const std::shared_ptr<CNodeGleis>& track : sys->Gleise()) {
            if (track->HasPosition()) continue;
            ++tracks;
            if (carried.count(track.get())) ++inCollector;
        }
        if (tracks == 0) continue;
        std::string note = FormatMsg("Im Gleissystem %1 (%2) ", {static_cast<int>(sys->ID()),
                                                                  ObjectTexte().GleisSystem(sys->ID())}) +
                           FormatMsg(kNote, {Counted(tracks, "Gleis", "Gleise", true), "Gleise", kNotShown});
        // such a track ties its immovable down: the move would tear the group apart
        if (inCollector == 1)
            note += " 1 davon gehört zu einem Gleisobjekt, das sich deshalb nicht verschieben oder drehen lässt.";
        else if (inCollector > 1)
            note += FormatMsg(" %1 davon gehören zu Gleisobjekten, die sich deshalb nicht verschieben oder drehen "
                              "lassen.",
                              {inCollector});
        LogHint(note);
    }

    if (kollektors > 0)
        LogHint(FormatMsg(kNote, {Counted(kollektors, "Kollektor", "Kollektoren"), "Kollektoren",
                                  "werden mit ihren Objekten nicht verschoben, bleiben aber unverändert erhalten."}));

    std::int64_t immos = 0;
    for (const NodePtr& node : ImmoSammlungen())
        if (node) immos += CountWithoutPosition<CPlacedObject>(node->SubNodes());
    if (immos > 0)
        LogHint(FormatMsg(kNote, {Counted(immos, "Immobilie", "Immobilien"), "Immobilien", kNotShown}));

    if (const std::int64_t goods = CountWithoutPosition<CPlacedObject>(LadeGueter()); goods > 0)
        LogHint(FormatMsg(kNote, {Counted(goods, "Ladegut", "Ladegüter"), "Ladegüter", kNotShown}));

    if (const std::int64_t cameras = CountWithoutPosition<CNodeKamera>(Kameras()); cameras > 0)
        LogHint(FormatMsg(kNote, {Counted(cameras, "Kamera", "Kameras"), "Kameras",
                                  "werden nicht verschoben, ihre Höhe lässt sich nicht ändern; sie bleiben aber "
                                  "unverändert erhalten."}));
}

}  // namespace tavrik
