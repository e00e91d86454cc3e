#include "model/ElementFactory.h"

#include "core/StringUtil.h"

#include <string>
#include <unordered_map>

namespace tavrik {

namespace {
std::unordered_map<std::string, NodeCreator, StringHash, std::equal_to<>>& Table()
{
    static std::unordered_map<std::string, NodeCreator, StringHash, std::equal_to<>> table;
    return table;
}
}  // namespace

void ElementFactory::Register(std::string_view elementName, NodeCreator creator)
{
    Table()[std::string(elementName)] = std::move(creator);
}

void ElementFactory::Reset() { Table().clear(); }

NodePtr ElementFactory::CreateNode(std::string_view elementName, std::string_view parentName)
{
    auto& table = Table();
    auto it = table.find(elementName);
    if (it != table.end()) {
        if (NodePtr node = it->second(parentName)) return node;
    }
    return std::make_shared<CNodeUnknown>();
}

}  // namespace tavrik
