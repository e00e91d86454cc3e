#pragma once
// The thin views of the XML DOM that the node hooks see. Only the XML reading
// and writing code touches pugixml; nodes hold their own data and never keep a
// DOM handle beyond the hook call.

#include <cstddef>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace tavrik {

// One attribute of an element being read.
class XmlAttrIn {
public:
    explicit XmlAttrIn(pugi::xml_attribute_struct* a) : a_(a) {}
    explicit operator bool() const noexcept { return a_ != nullptr; }
    std::string_view Name() const;   // the qualified name, as written in the file
    std::string_view Value() const;  // decoded text
    XmlAttrIn Next() const;

private:
    pugi::xml_attribute_struct* a_;
};

// An element of the document being read.
class XmlIn {
public:
    explicit XmlIn(pugi::xml_node_struct* n) : n_(n) {}
    std::string_view Name() const;         // the qualified name
    std::string_view ParentName() const;   // "" for the document element
    std::size_t AttributeCount() const;
    XmlAttrIn FirstAttribute() const;
    bool HasChildNodes() const;
    pugi::xml_node_struct* Handle() const noexcept { return n_; }

private:
    pugi::xml_node_struct* n_;
};

// An element of the document being written.
class XmlOut {
public:
    explicit XmlOut(pugi::xml_node_struct* n) : n_(n) {}
    // A new child element at the end of this element's children.
    XmlOut AppendElement(const std::string& name);
    // Removes a child that failed to write, with everything below it.
    void RemoveChild(XmlOut child);
    // Appends an attribute; the order of calls is the order in the file.
    void AppendAttribute(const std::string& name, std::string_view value);
    // Appends a text node at the current end of the children.
    void AppendText(std::string_view text);
    std::string_view Name() const;
    pugi::xml_node_struct* Handle() const noexcept { return n_; }

private:
    pugi::xml_node_struct* n_;
};

}  // namespace tavrik
