/*
 * Turns element names into new nodes through a process-wide table of creators keyed by exact name,
 * falling back to CNodeUnknown. A second cache, indexed by the element-name pool position, stores
 * the creator found for each position. It is emptied whenever the pools or the registrations
 * change, which both sides signal through a generation counter.
 */
#include "model/ElementFactory.h"

#include "core/StringPack.h"
#include "core/StringUtil.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tavrik {

namespace {
struct Registry {
    std::unordered_map<std::string, NodeCreator, StringHash, std::equal_to<>> table;
    std::uint64_t generation = 1;  // changes with every registration
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The creator of each element-name position, looked up by name once. Valid for
// one set of pools and one state of the registry.
struct CreatorCache {
    // The generations the cached entries were filled for. A pools value of 0 stands for "no pools
    // exist".
    std::uint64_t pools = 0, registry = 0;
    std::vector<const NodeCreator*> creators;
    // Separates "looked up, no creator" (null in creators) from "not looked up yet".
    std::vector<bool> known;
};

CreatorCache& TheCache()
{
    static CreatorCache cache;
    return cache;
}

const NodeCreator* Lookup(std::string_view elementName)
{
    auto& table = TheRegistry().table;
    auto it = table.find(elementName);
    // The returned pointer into the table is kept by the cache. Every Register and Reset bumps the
    // generation, so the cache is dropped before such a pointer could be used again.
    return it == table.end() ? nullptr : &it->second;
}

NodePtr Create(const NodeCreator* creator, std::string_view parentName)
{
    if (creator)
        if (NodePtr node = (*creator)(parentName)) return node;
    return std::make_shared<CNodeUnknown>();
}
}  // namespace

void ElementFactory::Register(std::string_view elementName, NodeCreator creator)
{
    Registry& r = TheRegistry();
    r.table[std::string(elementName)] = std::move(creator);
    ++r.generation;
}

void ElementFactory::Reset()
{
    Registry& r = TheRegistry();
    r.table.clear();
    ++r.generation;
}

NodePtr ElementFactory::CreateNode(std::string_view elementName, std::string_view parentName)
{
    return Create(Lookup(elementName), parentName);
}

NodePtr ElementFactory::CreateNode(std::int32_t nameIndex, std::string_view elementName, std::string_view parentName)
{
    CreatorCache& cache = TheCache();
    const std::uint64_t pools = PoolsExist() ? CurrentPools().Generation : 0;
    // Any change of pools or registrations empties the cache, so every position is looked up
    // afresh.
    if (cache.pools != pools || cache.registry != TheRegistry().generation) {
        cache.creators.clear();
        cache.known.clear();
        cache.pools = pools;
        cache.registry = TheRegistry().generation;
    }
    // Positions of 0 and below bypass the cache and look the name up every time.
    if (nameIndex <= 0) return Create(Lookup(elementName), parentName);
    const auto i = static_cast<std::size_t>(nameIndex);
    // The cache grows to cover the index. Index 40 in a cache of 10 entries makes 41 entries, and
    // the new ones are marked unknown.
    if (i >= cache.known.size()) {
        cache.known.resize(i + 1, false);
        cache.creators.resize(i + 1, nullptr);
    }
    if (!cache.known[i]) {
        cache.creators[i] = Lookup(elementName);
        cache.known[i] = true;
    }
    return Create(cache.creators[i], parentName);
}

}  // namespace tavrik
