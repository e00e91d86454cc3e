#include "layoutcore/TrainNames.h"

#include "scenery/Traffic.h"

namespace tavrik {

namespace {
// Calls visit(train) for every train in search order until it answers false.
template <typename Visit>
void ForEachTrain(IFormAnlage& form, Visit visit)
{
    for (const NodePtr& pool : form.Fuhrparks()) {
        if (!pool) continue;
        CIterZugverband it(pool->SubNodes());
        while (it.HasNext())
            if (!visit(*it.GetNext())) return;
    }
}
}  // namespace

std::string ZugverbandName(IFormAnlage& form, std::int32_t zugId)
{
    std::string name;
    ForEachTrain(form, [&](const CNodeZugverband& zug) {
        if (zug.ZugId() != zugId) return true;
        name = zug.ZugName();
        return false;
    });
    return name;
}

std::unordered_map<std::int32_t, std::string> ZugverbandNames(IFormAnlage& form)
{
    std::unordered_map<std::int32_t, std::string> names;
    ForEachTrain(form, [&](const CNodeZugverband& zug) {
        names.try_emplace(zug.ZugId(), zug.ZugName());
        return true;
    });
    return names;
}

}  // namespace tavrik
