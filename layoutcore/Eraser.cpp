/*
 * Carries out the eraser's two removal phases and its contact erase. EraseNodes empties the noted
 * slots and compacts the array once. EraseKontakteSig puts a visitor in signal-target mode and
 * runs it at the end of a chain of track-system and track visitors over every track system, then
 * reads how many it erased.
 */
#include "layoutcore/Eraser.h"

#include "layoutcore/EraserProcs.h"
#include "layoutcore/FormAnlageCore.h"
#include "scenery/ForAll.h"
#include "track/TrackProcs.h"

#include <memory>

namespace tavrik {

void CEraser::EraseNodes(CArrayOfNodes& children, const CArrayOfLong& positions)
{
    // Walking from the last noted position to the first only sets slots to null, and Compact then
    // squeezes all the nulls out in one pass.
    for (std::int32_t i = positions.LastIndex(); i >= CArrayOfLong::FirstIndex(); --i)
        children.SetItem(positions.Item(i), nullptr);
    children.Compact();
}

void CEraser::MarkForErase(const NodePtr& node, CArrayOfLong& positions, std::int32_t position)
{
    positions.Add(position);
    node->Clear();
}

std::int64_t CEraser::EraseKontakteSig(const CArrayOfLong& kontaktZiele)
{
    CProcKontaktErase visitor;
    visitor.Init(KontaktEraseMode::SignalZiel, kontaktZiele);
    RunKontaktErase(visitor);
    return visitor.Erased();
}

void CEraser::RunKontaktErase(CProcKontaktErase& visitor)
{
    // the chain holds shared references; the visitor is the caller's
    auto last = std::shared_ptr<IProc>(std::shared_ptr<IProc>(), &visitor);
    auto gleise = std::make_shared<CProcGleise>();
    auto kontakte = std::make_shared<CProcKontakte>();
    ChainProcs({gleise, kontakte, last});
    ForAll().Gleissysteme(anlage_->Gleissysteme(), *gleise);
}

}  // namespace tavrik
