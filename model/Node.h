#pragma once
// The node tree of a layout file: one node per XML element.
//
// Every element class derives from Node, which holds the generic behaviour:
// name, attributes in file order, text, children, parent and document. A class
// overrides only the hooks where its element needs more (taking attributes or
// children over into fields, regenerating them on writing, registering with
// the layout window). Elements that no class understands stay plain Nodes and
// go back into the file exactly as they were read.
//
// Ownership: a node owns its children through a shared children array; Parent
// and Anlage are raw back references. Nodes are shared (std::shared_ptr)
// because other parts of the program keep references of their own: the reading
// descent still checks a child after its parent took it over, the selection
// still reads deleted tracks, the layout window aliases the very children
// arrays of the goods and cameras.

#include "core/Containers.h"
#include "core/Errors.h"
#include "core/GrowableArray.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace tavrik {

class CAnlage;
class IFormAnlage;
class Node;
class XmlIn;
class XmlOut;
class XmlReader;

using NodePtr = std::shared_ptr<Node>;

// Children of a node. An entry may be empty (the two-phase deletions empty
// entries first and compact afterwards).
class CArrayOfNodes : public GrowableArray<NodePtr> {
public:
    // Moves the non-empty entries to the front, in their order.
    void Compact()
    {
        CompactIf([](const NodePtr& n) { return n != nullptr; }, [] { return NodePtr(); });
    }
};
using NodeArrayPtr = std::shared_ptr<CArrayOfNodes>;

// The value a class gives back for an attribute that it regenerates: empty
// (written as an empty text), a whole number, a 64- or 32-bit decimal (written
// by NumToXml) or a text.
using XmlValue = std::variant<std::monostate, std::int64_t, double, float, std::string>;

// A class's decision on one attribute while it is read.
class AttrResult {
public:
    enum class Kind { Keep, Regenerate, Replace };
    static AttrResult Keep() { return AttrResult(Kind::Keep, {}); }
    static AttrResult Regenerate() { return AttrResult(Kind::Regenerate, {}); }
    static AttrResult Replace(std::string text) { return AttrResult(Kind::Replace, std::move(text)); }
    Kind kind() const { return kind_; }
    std::string& text() { return text_; }

private:
    AttrResult(Kind k, std::string t) : kind_(k), text_(std::move(t)) {}
    Kind kind_;
    std::string text_;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    // --- data ---------------------------------------------------------------
    // The attribute table in file order; null when the element has none.
    CDictionary* Attributes() const noexcept { return attributes_.get(); }
    void SetAttributes(std::unique_ptr<CDictionary> table) { attributes_ = std::move(table); }
    // The children; null until the first child is added.
    const NodeArrayPtr& SubNodes() const noexcept { return subNodes_; }
    void SetSubNodes(NodeArrayPtr array) { subNodes_ = std::move(array); }

    const std::string& Name() const;            // "? ? ?" when never set
    void SetName(std::string_view name);
    // A position of the element-name pool (the reading descent interns the
    // name once and hands the position on).
    void SetNameIndex(std::int32_t index) noexcept { name_ = index; }
    bool IsNamed(std::string_view name) const;
    const std::string& Text() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Node* Parent() const noexcept { return parent_; }
    void SetParent(Node* parent) noexcept { parent_ = parent; }
    CAnlage* Anlage() const noexcept { return anlage_; }
    void SetAnlage(CAnlage* anlage) noexcept { anlage_ = anlage; }

    // --- reading hooks (the descent calls them in this order) ----------------
    // Reads the element's attributes through CheckAttribute.
    virtual bool ParseAttributes(const XmlIn& element);
    // The decision on one attribute: keep it as read, regenerate it from the
    // class's fields when writing, or store a corrected text.
    virtual AttrResult CheckAttribute(std::string_view key, std::string_view value);
    // Builds the children below this node.
    virtual bool ParseSubnodes(XmlReader& reader, const XmlIn& element);
    // Attaches a finished child. A class that takes a child over into its
    // fields disposes of it instead (DisposeChild clears the reference).
    virtual bool AddChild(NodePtr& child);
    // The last step of reading, after the parent's AddChild.
    virtual bool CheckNode();

    // --- writing hooks --------------------------------------------------------
    virtual bool XmlAttributes(XmlOut& element);
    // The value of an attribute that this class regenerates.
    virtual XmlValue XmlAttr(std::string_view key);
    virtual bool XmlText(XmlOut& element);
    virtual bool XmlChildren(XmlOut& element);
    virtual bool XmlClose(XmlOut& element);

    // Tears the subtree down: clears every child, then drops children and
    // attributes. Name, text, parent and document stay. Safe to call twice.
    virtual void Clear();

    // --- the layout's size change ---------------------------------------------
    // Shifts the element's own horizontal position by (dx, dy) cm when the
    // layout grows or shrinks on a side; an element without one ignores it.
    virtual void MovePos(double /*dx*/, double /*dy*/) {}
    // Whether the element is placed by a frame the file did not give: a shift
    // of the layout cannot move it.
    virtual bool PositionUnknown() const noexcept { return false; }

    // --- helpers for element classes -------------------------------------------
    // The default AddChild: appends to the children array (created on first use).
    bool AppendChild(NodePtr child);
    // Copies name, text and attributes (markers included); no children, no
    // parent, no document.
    void CopyFrom(const Node& source);
    // An attribute that the class regenerates, once the program set its
    // value: added at the end when the file did not have it, and regenerated
    // from now on when it was kept as read (a value that was not finite).
    void EnsureRegenerated(std::string_view key);
    bool HasAttribute(std::string_view key) const;
    // The text of an attribute as stored ("" when absent or regenerated).
    std::string AttributeText(std::string_view key) const;
    // The layout window of the node's document; null without one.
    IFormAnlage* FormAnlage() const noexcept;

private:
    std::unique_ptr<CDictionary> attributes_;
    NodeArrayPtr subNodes_;
    std::string text_;
    Node* parent_ = nullptr;
    CAnlage* anlage_ = nullptr;
    std::int32_t name_ = 0;
};

// The class of every element that nothing understands, and of the tree's root.
class CNodeUnknown final : public Node {};
class CNodeRoot final : public Node {};

// Type-tested conversions; a node of another class is a type-mismatch error (13).
template <typename T, typename U>
std::shared_ptr<T> node_cast(const std::shared_ptr<U>& p)
{
    auto r = std::dynamic_pointer_cast<T>(p);
    if (!r) throw TavrikError(err::TypeMismatch);
    return r;
}
template <typename T>
T& node_cast(Node& n)
{
    auto* r = dynamic_cast<T*>(&n);
    if (!r) throw TavrikError(err::TypeMismatch);
    return *r;
}
template <typename T, typename U>
bool node_is(const U* p) noexcept
{
    return dynamic_cast<const T*>(p) != nullptr;
}

// Copying of node objects.
class ICopy {
public:
    virtual ~ICopy() = default;
    // A new, independent copy (no parent, no document).
    virtual NodePtr Clone() const = 0;
    // Takes over the data of `source`, a node of the same class.
    virtual void Copy(const Node& source) = 0;
};

// The source of a Copy, which must be of the copying class (error 13).
template <typename T>
const T& SourceAs(const Node& source)
{
    const auto* typed = dynamic_cast<const T*>(&source);
    if (!typed) throw TavrikError(err::TypeMismatch);
    return *typed;
}

// The body of every Clone: a new node of the same class that copied `self`.
template <typename T>
NodePtr CloneOf(const T& self)
{
    auto copy = std::make_shared<T>();
    copy->Copy(self);
    return copy;
}

// --- routines shared by the element classes ------------------------------------
// Clear on the node, then the reference is dropped.
void KillNode(NodePtr& node);
bool HasSubNodes(const Node& node) noexcept;
// A taken-over child must have no children: "Kann Subnodes von '%1' nicht
// verarbeiten" to the load log, and False.
bool CheckNoSubnodes(const Node& node);
// CheckNoSubnodes, then KillNode; answers the check.
bool DisposeChild(NodePtr& node);
inline bool HasAnlage(const Node& node) noexcept { return node.Anlage() != nullptr; }

}  // namespace tavrik
