#include "layoutcore/ops/TrainNames.h"

#include "scenery/Traffic.h"

namespace tavrik {

std::unordered_map<std::int32_t, std::string> ZugverbandNames(IFormAnlage& form)
{
    std::unordered_map<std::int32_t, std::string> names;
    for (const NodePtr& pool : form.Fuhrparks()) {
        if (!pool) continue;
        CIterZugverband it(pool->SubNodes());
        // the first train with an id names it
        while (it.Next()) names.try_emplace(it.Current()->ZugId(), it.Current()->ZugName());
    }
    return names;
}

}  // namespace tavrik
