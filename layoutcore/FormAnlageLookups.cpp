// Look-ups over the elements that registered with the window while loading.
#include "layoutcore/FormAnlageCore.h"

#include "scenery/Traffic.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <string>

namespace tavrik {

std::shared_ptr<CNodeGleis> FormAnlageCore::FindGleis(std::int16_t systemId, std::int32_t gleisId) const
{
    // Collectors and trains may name a track system that the layout does not
    // have: that is a track that does not exist, not a fault.
    const NodePtr* entry = Gleissysteme().Find(std::to_string(systemId));
    if (!entry) return nullptr;
    const auto* sys = dynamic_cast<const CNodeGleisSys*>(entry->get());
    return sys ? sys->Gleis(gleisId) : nullptr;
}

std::string FormAnlageCore::ZugverbandName(std::int32_t zugId) const
{
    for (const NodePtr& pool : Fuhrparks()) {
        CIterZugverband trains(pool->SubNodes());
        while (trains.Next())
            if (trains.Current()->ZugId() == zugId) return trains.Current()->ZugName();
    }
    return "";
}

}  // namespace tavrik
