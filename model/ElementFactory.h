#pragma once
// The element factory: which node class an element of the layout file becomes.
// The element classes register themselves by element name (compared exactly,
// with any namespace prefix); every other element becomes a pass-through node.

#include "model/Node.h"

#include <functional>
#include <string_view>

namespace tavrik {

// Creates the node for an element; `parentName` is the qualified name of the
// element's parent ("" for the document element), for classes that depend on
// where the element stands.
using NodeCreator = std::function<NodePtr(std::string_view parentName)>;

class ElementFactory {
public:
    // Registers (or replaces) the class of an element name.
    static void Register(std::string_view elementName, NodeCreator creator);
    // Forgets every registration (tests).
    static void Reset();
    // A new, empty node of the class registered for the name; CNodeUnknown
    // when there is none or the creator declines (returns null).
    static NodePtr CreateNode(std::string_view elementName, std::string_view parentName);
    // The same for a name already in the element-name pool at `nameIndex`;
    // the class of each name is looked up once per set of pools.
    static NodePtr CreateNode(std::int32_t nameIndex, std::string_view elementName, std::string_view parentName);
};

}  // namespace tavrik
