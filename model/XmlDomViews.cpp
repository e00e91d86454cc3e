/*
 * Read-only views over pugixml DOM elements and attributes: each view holds the raw internal
 * pointer and rebuilds a pugi handle on every call, so returned string_views point into the DOM's
 * own storage and stay valid only while that DOM lives.
 */
#include "model/XmlDom.h"

#include <pugixml.hpp>

namespace tavrik {

// --- DOM views -----------------------------------------------------------------

std::string_view XmlAttrIn::Name() const { return pugi::xml_attribute(a_).name(); }
std::string_view XmlAttrIn::Value() const { return pugi::xml_attribute(a_).value(); }
// After the last attribute this wraps pugixml's empty attribute, whose internal object is null.
XmlAttrIn XmlAttrIn::Next() const { return XmlAttrIn(pugi::xml_attribute(a_).next_attribute().internal_object()); }

std::string_view XmlIn::Name() const { return pugi::xml_node(n_).name(); }
std::string_view XmlIn::ParentName() const
{
    pugi::xml_node p = pugi::xml_node(n_).parent();
    // A top-level element's parent is the document node, not an element, so it yields an empty
    // name.
    return p.type() == pugi::node_element ? std::string_view(p.name()) : std::string_view();
}
std::size_t XmlIn::AttributeCount() const
{
    std::size_t n = 0;
    // Walks the attribute list each call, so the cost grows with the number of attributes.
    for (pugi::xml_attribute a = pugi::xml_node(n_).first_attribute(); a; a = a.next_attribute()) ++n;
    return n;
}
XmlAttrIn XmlIn::FirstAttribute() const { return XmlAttrIn(pugi::xml_node(n_).first_attribute().internal_object()); }
bool XmlIn::HasChildNodes() const { return pugi::xml_node(n_).first_child(); }

}  // namespace tavrik
