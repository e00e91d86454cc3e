#pragma once
// Helpers of the track classes for data that they take over from the file.
//
// CKeptChild: a child element that a class takes over into its fields
// ("Charakteristik", "Anfangsfuehrungsverdrehung", "KontaktZiel"). The element
// itself is kept, with whatever else it carries (attributes and children the
// program does not know), and written back in the place the class gives it.
// An element the file did not have is written only when the program set its
// value (Ensure).
//
// SetRegenerated: the setter of a field whose attribute the class
// regenerates. When an operation changes the value of an attribute the file
// did not have, the attribute is added at the end so that the change is saved.

#include "core/NumberText.h"
#include "model/KeptOrder.h"
#include "model/Node.h"
#include "model/XmlDom.h"
#include "model/XmlIO.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace tavrik {

template <typename T>
class CKeptChild {
public:
    T* Get() const noexcept { return node_.get(); }
    explicit operator bool() const noexcept { return node_ != nullptr; }

    // Takes the child over when there is none yet and it is of class T; the
    // caller's reference is then cleared. A second element of the same kind
    // stays an ordinary child of its parent, so nothing of it is lost.
    bool Absorb(NodePtr& child, KeptPlace place)
    {
        if (node_) return false;
        auto typed = std::dynamic_pointer_cast<T>(child);
        if (!typed) return false;
        node_ = std::move(typed);
        place_ = place;
        child.reset();
        return true;
    }

    // The kept element, created (named `name`, below `owner`) when the file
    // had none: from now on it is written.
    template <typename Make>
    T& Ensure(Node& owner, Make make)
    {
        if (!node_) {
            node_ = make();
            node_->SetParent(&owner);
            node_->SetAnlage(owner.Anlage());
        }
        return *node_;
    }

    bool Write(XmlOut& parent) const { return !node_ || WriteNode(parent, *node_); }
    // The element with its place, for WriteInFileOrder.
    KeptWrite Writer() const noexcept
    {
        return {place_, this, [](const void* k, XmlOut& e) { return static_cast<const CKeptChild*>(k)->Write(e); }};
    }

    // For copies: a new element with the name, text and attributes of the
    // other one (no children), and the class's own values.
    void CopyFrom(const CKeptChild& other)
    {
        if (!other.node_) {
            node_.reset();
            return;
        }
        // a pass-through element is copied as one
        using Made = std::conditional_t<std::is_same_v<T, Node>, CNodeUnknown, T>;
        std::shared_ptr<T> copy = std::make_shared<Made>();
        copy->CopyFrom(*other.node_);
        if constexpr (requires(T & a, const T& b) { a.CopyValues(b); }) copy->CopyValues(*other.node_);
        node_ = std::move(copy);
    }

    // Tears the element down; its values stay readable.
    void Clear()
    {
        if (node_) node_->Clear();
    }

private:
    std::shared_ptr<T> node_;
    KeptPlace place_;
};

// Sets a field whose attribute `key` the node regenerates (see above).
template <typename F>
void SetRegenerated(Node& node, std::string_view key, F& field, F value)
{
    if (field == value) return;
    field = value;
    node.EnsureRegenerated(key);
}

// The contact target that a switch track or a signal entry publishes through
// a child element "KontaktZiel" whose text is the id; -1 when it has none.
class CKontaktZielChild {
public:
    std::int32_t Value() const noexcept { return value_; }
    // Set by an operation: a value other than -1 is written from now on.
    void Set(std::int32_t v) noexcept { value_ = v; }
    // Before the children are read: no target until a child names one.
    void Reset() noexcept { value_ = -1; }

    // Takes a "KontaktZiel" child over: its text is the id, and an id of 1 or
    // more is registered with the document. A text that is no whole number is
    // a load error naming `where`; the child then stays an ordinary child.
    bool Absorb(const Node& owner, NodePtr& child, const std::string& where, KeptPlace place);
    // The element, unless the value is -1.
    bool Write(XmlOut& parent) const;
    // The element with its place, for WriteInFileOrder.
    KeptWrite Writer() const noexcept
    {
        return {place_, this,
                [](const void* k, XmlOut& e) { return static_cast<const CKontaktZielChild*>(k)->Write(e); }};
    }
    void CopyFrom(const CKontaktZielChild& other);
    void Clear() { kept_.Clear(); }

private:
    CKeptChild<Node> kept_;
    KeptPlace place_;
    std::int32_t value_ = 0;
};

}  // namespace tavrik
