#pragma once
// The thin views of the XML that the node hooks see: the DOM being read, and
// the document being written. Only the XML reading and writing code touches
// pugixml; nodes hold their own data and never keep a handle beyond the hook
// call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace tavrik {

class XmlStreamWriter;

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

// An element of the document being written. The document is written as a
// stream, in document order: an element's attributes come before its text and
// children, and an element is finished when something is appended to one of
// its ancestors (or the document ends). Appending an attribute after content,
// or to an element that is already finished, is a programming error and fails
// the save (std::logic_error).
class XmlOut {
public:
    // A new child element at the end of this element's children.
    XmlOut AppendElement(std::string_view name);
    // Removes a child that failed to write, with everything below it. Only
    // the child appended last can be removed.
    void RemoveChild(XmlOut child);
    // Appends an attribute; the order of calls is the order in the file.
    void AppendAttribute(std::string_view name, std::string_view value);
    // Appends a text at the current end of the children.
    void AppendText(std::string_view text);
    // The element's name; valid until the next element is appended.
    std::string_view Name() const;

private:
    friend class XmlStreamWriter;
    XmlOut(XmlStreamWriter* writer, std::size_t depth, std::uint64_t serial)
        : writer_(writer), depth_(depth), serial_(serial) {}
    XmlStreamWriter* writer_;
    std::size_t depth_;     // 0 is the document itself
    std::uint64_t serial_;  // tells a finished element from a later one at the same depth
};

}  // namespace tavrik
