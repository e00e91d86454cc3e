/*
 * Runs each walk by handing its container to WalkElements or WalkArray with the node type to
 * accept. The boolean follows the index column of the header's table: true for the walks that pass
 * the element's position. One stateless walker, built on the first call, serves every caller.
 */
#include "scenery/ForAll.h"

#include "scenery/Goods.h"
#include "track/Gleis.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

namespace tavrik {

bool CForAll::Gleissysteme(const KeyedCollection<NodePtr>& gleisSysteme, IProc& proc) const
{
    // Every system is visited, and the lambda gives each one the index 0.
    return WalkElements(gleisSysteme, proc, [](const auto&) { return std::int32_t{0}; });
}

bool CForAll::Gleise(const NodeArrayPtr& gleise, IProc& proc) const { return WalkArray<CNodeGleis>(gleise, proc, false); }

bool CForAll::Goods(const NodeArrayPtr& goods, IProc& proc) const { return WalkArray<CNodeGood>(goods, proc, true); }

bool CForAll::Kontakte(const NodeArrayPtr& subNodes, IProc& proc) const
{
    return WalkArray<CNodeKontakt>(subNodes, proc, true);
}

bool CForAll::Meldungen(const NodeArrayPtr& subNodes, IProc& proc) const
{
    return WalkArray<CNodeMeldung>(subNodes, proc, true);
}

// A null node fails the cast too, so empty selection entries are passed over here.
bool CForAll::IsGleis(const NodePtr& node) noexcept { return dynamic_cast<const CNodeGleis*>(node.get()) != nullptr; }

const CForAll& ForAll() noexcept
{
    // A function-local static, initialised once on the first call and shared by nested walks.
    static const CForAll walker;
    return walker;
}

}  // namespace tavrik
