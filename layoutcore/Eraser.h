#pragma once
// CEraser: the one place that removes nodes from a layout together with
// everything in the layout that depends on them, so that the file written
// afterwards holds no reference to a deleted object. One eraser serves one
// deletion action: make it, Init it with the layout window, call one or more
// operations, drop it.
//
// Every removal has two phases: while an array of children is walked, each
// child to go is cleared at once (Node::Clear) and its position noted
// (MarkForErase); after the walk the noted positions are emptied and the
// array is compacted once (EraseNodes). An array is never shifted per deleted
// child, so a deletion of tens of thousands of nodes stays linear.

#include "core/GrowableArray.h"
#include "model/Node.h"

#include <cstdint>

namespace tavrik {

class FormAnlageCore;
class CProcKontaktErase;

class CEraser {
public:
    // Keeps the window. Must come before every other call.
    void Init(FormAnlageCore& anlage) noexcept { anlage_ = &anlage; }

    // Empties the listed positions of a children array, from the last listed
    // to the first, and compacts the array once. The positions must lie in
    // the array.
    void EraseNodes(CArrayOfNodes& children, const CArrayOfLong& positions);
    // The first phase: notes the position and clears the node; the node stays
    // in its array until EraseNodes.
    void MarkForErase(const NodePtr& node, CArrayOfLong& positions, std::int32_t position);

    // Erases, on every track of every track system, the signal and switch
    // contacts (group 0) whose target is in the list. Answers how many.
    std::int64_t EraseKontakteSig(const CArrayOfLong& kontaktZiele);

private:
    // Runs the contact visitor over every contact of the layout.
    void RunKontaktErase(CProcKontaktErase& visitor);

    FormAnlageCore* anlage_ = nullptr;
};

}  // namespace tavrik
