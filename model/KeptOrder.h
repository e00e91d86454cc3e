#pragma once
// Children that a class takes over into its fields (a frame, curve values, a
// contact target, moving parts, a train's track position, connections) are
// written back where the file had them, among the children that stay
// ordinary nodes. Only elements that the program adds follow the class's own
// fixed order: each goes right after the element before it in that order, or
// first when none of those came from the file.
//
// While reading, the class asks its KeptOrder for the place of every child it
// takes over: the number of ordinary children before it and how many children
// it had taken over before. While writing, it hands its taken-over elements
// in its fixed order to WriteInFileOrder together with its ordinary children.

#include "model/Node.h"

#include <cstdint>
#include <span>

namespace tavrik {

// Where a taken-over child stood among its element's children.
struct KeptPlace {
    // Ordinary children before it in the file; -1: not from the file.
    std::int32_t before = -1;
    // Children taken over before it by the same element.
    std::int32_t order = -1;
    bool FromFile() const noexcept { return before >= 0; }
};

// Counts the children that one element takes over while it is read.
class KeptOrder {
public:
    // The place of a child that `owner` takes over now.
    KeptPlace Take(const Node& owner) noexcept
    {
        const NodeArrayPtr& children = owner.SubNodes();
        return {children ? children->Count() : 0, next_++};
    }

private:
    std::int32_t next_ = 0;
};

// One element that a class writes itself. `write` writes `item` (nothing when
// the element is absent) and answers False on failure.
struct KeptWrite {
    KeptPlace place;
    const void* item = nullptr;
    bool (*write)(const void* item, XmlOut& element) = nullptr;
};

// A kept node, written as it is (WriteNode).
KeptWrite KeptNode(KeptPlace place, Node& node) noexcept;

// Writes the ordinary children (empty entries skipped) and the taken-over
// elements, given in the class's fixed order, in the order of the file.
// Stops at the first failure and answers False.
bool WriteInFileOrder(XmlOut& element, const NodeArrayPtr& children, std::span<const KeptWrite> kept);

}  // namespace tavrik
