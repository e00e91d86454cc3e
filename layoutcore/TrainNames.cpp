#include "layoutcore/TrainNames.h"

#include "scenery/Traffic.h"

namespace tavrik {

std::unordered_map<std::int32_t, std::string> ZugverbandNames(IFormAnlage& form)
{
    std::unordered_map<std::int32_t, std::string> names;
    for (const NodePtr& pool : form.Fuhrparks()) {
        if (!pool) continue;
        CIterZugverband it(pool->SubNodes());
        // the first train with an id names it
        while (it.HasNext()) names.try_emplace(it.GetNext()->ZugId(), it.GetNext()->ZugName());
    }
    return names;
}

}  // namespace tavrik
