/*
 * Implements the base node of the layout tree. Element and attribute names are held as indices
 * into shared name packs. Attributes are read into a dictionary after a per-attribute check that a
 * class may override (CheckAttribute). Children are appended into an array created at the first
 * child. The virtual hooks write attributes, text and children back. Clear tears a subtree down
 * depth first; CopyFrom copies a node's own data without its children or links.
 */
#include "model/Node.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/StringPack.h"
#include "model/Anlage.h"
#include "model/XmlDom.h"
#include "model/XmlIO.h"

#include <array>
#include <vector>

namespace tavrik {

const std::string& Node::Name() const { return NodeNamePack().GetString(name_); }

void Node::SetName(std::string_view name) { name_ = NodeNamePack().PutString(name); }

bool Node::IsNamed(std::string_view name) const
{
    // A node without a name (index 0) never matches, even for a name whose lookup also gives 0.
    return name_ != 0 && NodeNamePack().GetIndex(name) == name_;
}

bool Node::ParseAttributes(const XmlIn& element)
{
    XmlAttrIn first = element.FirstAttribute();
    // A node without attributes leaves its table untouched.
    if (!first) return true;
    // names and values once, so that the table gets room for all of them
    struct Read {
        std::string_view name, value;
    };
    constexpr std::size_t kInline = 16;  // more only in timetables and the like
    std::array<Read, kInline> first16;
    std::vector<Read> more;
    std::size_t count = 0, textBytes = 0;
    // The first pass only collects views and sums the value bytes. For 20 attributes, 16 go into
    // the inline array and 4 into more.
    for (XmlAttrIn a = first; a; a = a.Next(), ++count) {
        Read r{a.Name(), a.Value()};
        textBytes += r.value.size();
        if (count < kInline)
            first16[count] = r;
        else
            more.push_back(r);
    }
    auto table = std::make_unique<CDictionary>();
    // The table is sized for every entry and all value text before the first Add.
    table->Size(static_cast<std::int32_t>(count), 0, textBytes);
    // the table is in place while the attributes are read, so that a class
    // can look at what came before
    attributes_ = std::move(table);
    const Read* current = nullptr;
    try {
        CStringPack& names = AttrNamePack();
        for (std::size_t i = 0; i < count; ++i) {
            const Read& a = i < kInline ? first16[i] : more[i - kInline];
            current = &a;
            // The check runs before the name enters the pack. Its kind decides what is stored: the
            // value as read, an empty entry marked to be regenerated at write time, or the class's
            // replacement text.
            AttrResult r = CheckAttribute(a.name, a.value);
            std::int32_t key = names.PutString(a.name);
            switch (r.kind()) {
            case AttrResult::Kind::Keep: attributes_->Add(key, a.value); break;
            case AttrResult::Kind::Regenerate: attributes_->Add(key, std::string_view(), true); break;
            case AttrResult::Kind::Replace: attributes_->Add(key, r.text()); break;
            }
        }
    } catch (const std::exception& e) {
        // where and what, with the number and text of the error
        std::optional<std::string> what;
        // current still points at the attribute being handled when the check, the pack or the
        // table threw, so the report names it. The entries added before it stay in the table.
        if (current) what = AttributeProblem(element.Name(), current->name, current->value);
        ReportError("INode.ParseAttributes", e, what);
        return false;
    }
    return true;
}

AttrResult Node::CheckAttribute(std::string_view, std::string_view) { return AttrResult::Keep(); }

bool Node::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    if (!element.HasChildNodes()) return true;
    return reader.ParseXmlChildren(*this, element.Handle());
}

bool Node::AddChild(NodePtr& child) { return AppendChild(child); }

bool Node::AppendChild(NodePtr child)
{
    if (!subNodes_) {
        subNodes_ = std::make_shared<CArrayOfNodes>();
        // large sections get room for many children at once
        const std::string& name = Name();
        // The node's name is read when its first child arrives, so the name must be set before any
        // child is added.
        if (name == "Gleissystem" || name == "Gebaeudesammlung")
            subNodes_->Size(500, 500);
        else
            subNodes_->Size(5, 10);
    }
    subNodes_->Add(std::move(child));
    return true;
}

bool Node::CheckNode()
{
    // A node without children has no array and nothing to freeze.
    if (subNodes_) subNodes_->Freeze();
    return true;
}

bool Node::XmlAttributes(XmlOut& element)
{
    if (!attributes_) return true;
    for (const auto& entry : attributes_->Entries()) {
        const std::string& name = AttrNamePack().GetString(entry.key);
        // Entries marked for regeneration hold no text. Their value comes from the class's
        // XmlAttr, and a failed conversion stops the whole write with False.
        if (entry.regenerate) {
            std::optional<std::string> text = NumToXml(XmlAttr(name));
            if (!text) return false;
            element.AppendAttribute(name, *text);
        } else {
            element.AppendAttribute(name, entry.value);
        }
    }
    return true;
}

XmlValue Node::XmlAttr(std::string_view) { return std::monostate{}; }

bool Node::XmlText(XmlOut& element)
{
    if (!text_.empty()) element.AppendText(text_);
    return true;
}

bool Node::XmlChildren(XmlOut& element) { return WriteChildren(element, subNodes_); }

bool Node::XmlClose(XmlOut&) { return true; }

void Node::Clear()
{
    if (subNodes_) {
        // take the array first, so that a second Clear (or a child that
        // reaches its parent) finds nothing left to tear down
        NodeArrayPtr children = std::move(subNodes_);
        subNodes_.reset();
        for (auto& child : *children)
            if (child) child->Clear();
    }
    attributes_.reset();
}

void Node::CopyFrom(const Node& source)
{
    name_ = source.name_;
    text_ = source.text_;
    // A copy belongs to no parent and no document until it is placed. Children are not copied,
    // only the name, the text and the attributes.
    parent_ = nullptr;
    anlage_ = nullptr;
    if (source.attributes_) {
        auto table = std::make_unique<CDictionary>();
        table->Size(source.attributes_->Count(), 0);
        // The regeneration marks are copied too, so the copy also writes those values from its own
        // XmlAttr.
        for (const auto& e : source.attributes_->Entries()) table->Add(e.key, e.value, e.regenerate);
        attributes_ = std::move(table);
    } else {
        attributes_.reset();
    }
}

void Node::EnsureRegenerated(std::string_view key)
{
    std::int32_t k = AttrNamePack().PutString(key);
    if (!attributes_) attributes_ = std::make_unique<CDictionary>();
    const std::int32_t at = attributes_->Find(k);
    // There are three cases. An absent attribute is added empty and marked. One present but
    // unmarked has its value emptied and is marked. One already marked is left as it is.
    if (at < 0)
        attributes_->Add(k, std::string_view(), true);
    else if (!attributes_->EntryAt(static_cast<std::size_t>(at)).regenerate)
        attributes_->SetValue(k, std::string_view(), true);  // kept as read so far (a value that was not finite)
}

bool Node::HasAttribute(std::string_view key) const
{
    if (!attributes_) return false;
    std::int32_t k = AttrNamePack().GetIndex(key);
    // Index 0 is treated as an unknown name, so no attribute can exist under it.
    return k != 0 && attributes_->Exists(k);
}

std::string Node::AttributeText(std::string_view key) const
{
    if (!attributes_) return {};
    std::int32_t k = AttrNamePack().GetIndex(key);
    // An unknown name gives an empty text without touching the table.
    return k == 0 ? std::string() : attributes_->Item(k);
}

// The window is reached only through the document. A node that is not in one, such as a fresh
// copy, gives null.
IFormAnlage* Node::FormAnlage() const noexcept { return anlage_ ? anlage_->FormAnlage() : nullptr; }

void KillNode(NodePtr& node)
{
    // Clear comes first, so the subtree is torn down even while other holders still keep this
    // node.
    if (node) node->Clear();
    node.reset();
}

bool HasSubNodes(const Node& node) noexcept { return node.SubNodes() && node.SubNodes()->Count() > 0; }

bool CheckNoSubnodes(const Node& node)
{
    if (!HasSubNodes(node)) return true;
    LogError(FormatMsg("Kann Subnodes von '%1' nicht verarbeiten", {node.Name()}));
    return false;
}

bool DisposeChild(NodePtr& node)
{
    // The node is torn down even when it had children. The answer is then False and the error is
    // logged.
    bool ok = node ? CheckNoSubnodes(*node) : true;
    KillNode(node);
    return ok;
}

}  // namespace tavrik
