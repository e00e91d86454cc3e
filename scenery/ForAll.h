#pragma once
// The walker: runs a chain of visitors (IProc) over the elements of one
// container with the Start / Process / Finish protocol of WalkElements:
// Start, then Process for each element while the answers are True, then
// Finish when all answered True; the walk answers the last answer.
//
//   walk            container                          elements          index passed
//   Gleissysteme    the window's track systems         every system      0
//   Gleise          a children array                   tracks            0
//   Goods           the window's goods array           goods             position in the array
//   GleiseSelected  the selected objects, in order     only the tracks   0
//   Kontakte        a track's children array           contacts          position in the array
//   Meldungen       a track's children array           signal entries    position in the array
//
// The visitors that erase (goods, contacts) note the positions they see and
// empty and compact the very array afterwards, so the index must be the
// element's position in the walked array, empty entries counted.
//
// The walker has no state, so walks nest freely (the adapter visitors of
// track/TrackProcs.h start a walk from inside a walk).

#include "core/Containers.h"
#include "model/Proc.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <ranges>

namespace tavrik {

class CNodeGleis;

// A reference to a node, or to an interface of a node object.
template <typename E>
concept SelectedObject = std::convertible_to<const E&, const NodePtr&> ||
                         requires(const E& e) { std::dynamic_pointer_cast<Node>(e); };

class CForAll {
public:
    bool Gleissysteme(const KeyedCollection<NodePtr>& gleisSysteme, IProc& proc) const;
    bool Gleise(const NodeArrayPtr& gleise, IProc& proc) const;
    bool Goods(const NodeArrayPtr& goods, IProc& proc) const;
    bool Kontakte(const NodeArrayPtr& subNodes, IProc& proc) const;
    bool Meldungen(const NodeArrayPtr& subNodes, IProc& proc) const;

    // Any sequence of the selected objects in selection order: node
    // references, or references to the objects' drawing interface (the
    // selection's items). Immovables, goods and empty entries are passed over.
    template <std::ranges::input_range R>
        requires SelectedObject<std::ranges::range_value_t<R>>
    bool GleiseSelected(R&& selection, IProc& proc) const
    {
        bool flag = proc.Start();
        for (auto it = std::ranges::begin(selection); flag && it != std::ranges::end(selection); ++it) {
            NodePtr node = AsNode(*it);
            if (IsGleis(node)) flag = proc.Process(node, 0);
        }
        if (flag) flag = proc.Finish();
        return flag;
    }

private:
    template <typename E>
    static NodePtr AsNode(const E& e)
    {
        if constexpr (std::convertible_to<const E&, const NodePtr&>)
            return e;
        else
            return std::dynamic_pointer_cast<Node>(e);
    }
    static bool IsGleis(const NodePtr& node) noexcept;
};

// The program's walker.
const CForAll& ForAll() noexcept;

}  // namespace tavrik
