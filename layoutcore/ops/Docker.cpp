/*
 * Fills a CDocker in two passes over the document. The first keeps the dockable tracks of the
 * selection. The second takes, from the track systems of those tracks, every dockable track. The
 * second pass runs only when the first found something, because the system ids come from
 * mGleiseSel; otherwise the dialog, if there is one, shows kNothingDockable.
 */
#include "layoutcore/ops/Docker.h"

#include "layoutcore/document/LayoutDocument.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <algorithm>

namespace tavrik {

const char* const kNothingDockable = "Keins der ausgewählten Gleise (Strassen, ...) kann angedockt werden.";

std::vector<std::int16_t> CDocker::GleisStilIdsSel() const
{
    std::vector<std::int16_t> ids;
    for (const auto& track : mGleiseSel) {
        // A null entry, or a track without a track system, adds no id.
        const CNodeGleisSys* sys = track ? track->GleisSystem() : nullptr;
        if (!sys) continue;
        // a handful of systems: a linear search is the quickest
        if (std::find(ids.begin(), ids.end(), sys->ID()) == ids.end()) ids.push_back(sys->ID());
    }
    return ids;
}

void CollectDockableSel(CDocker& docker)
{
    if (!docker.Anlage()) return;
    for (const std::shared_ptr<IPaint>& obj : docker.Anlage()->Selection()) {
        auto track = std::dynamic_pointer_cast<CNodeGleis>(obj);
        if (track && track->isDockable()) docker.AddSel(std::move(track));
    }
}

void CollectDockableUnsel(CDocker& docker, const std::vector<std::int16_t>& ids)
{
    if (!docker.Anlage()) return;
    const auto& systems = docker.Anlage()->Gleissysteme();
    if (systems.Count() == 0) return;
    for (std::int16_t id : ids) {
        // Track systems are keyed by the decimal text of their id, so id 3 is looked up as "3".
        const NodePtr* sys = systems.Find(std::to_string(id));
        if (!sys || !*sys) continue;
        CIterGleis it((*sys)->SubNodes());
        while (it.Next()) {
            auto track = it.Current();
            // Selected tracks are walked here as well, so a dockable selected track ends up in
            // both lists.
            if (track->isDockable()) docker.AddUnsel(std::move(track));
        }
    }
}

void PrepareDocking(CDocker& docker)
{
    CollectDockableSel(docker);
    const std::vector<std::int16_t> ids = docker.GleisStilIdsSel();
    if (ids.empty()) {
        if (docker.Dialog()) docker.Dialog()->Fehler(kNothingDockable);
        return;
    }
    CollectDockableUnsel(docker, ids);
}

}  // namespace tavrik
