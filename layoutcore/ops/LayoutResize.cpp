#include "layoutcore/ops/LayoutResize.h"

#include "core/NumberText.h"
#include "layoutcore/document/LayoutDocument.h"
#include "layoutcore/ops/EditHost.h"
#include "layoutcore/ops/Eraser.h"
#include "scenery/LayoutSettings.h"

#include <limits>

namespace tavrik {

void MovePosAll(const Node& node, double dx, double dy)
{
    if (dx == 0 && dy == 0) return;  // nothing moves, nothing is written anew
    const NodeArrayPtr& children = node.SubNodes();
    if (!children) return;
    for (std::int32_t i = 0; i < children->Count(); ++i) {
        const NodePtr& child = children->Item(i);
        if (!child) continue;
        child->MovePos(dx, dy);
        MovePosAll(*child, dx, dy);
    }
}

std::int64_t CountUnmovable(const Node& node)
{
    const NodeArrayPtr& children = node.SubNodes();
    if (!children) return 0;
    std::int64_t count = 0;
    for (std::int32_t i = 0; i < children->Count(); ++i) {
        const NodePtr& child = children->Item(i);
        if (!child) continue;
        if (child->PositionUnknown()) ++count;
        count += CountUnmovable(*child);
    }
    return count;
}

void CollectWeatherPoints(const CLayoutDocument& doc, const CRect& rect, CArrayOfLong& indices,
                          std::vector<bool>& listed)
{
    const NodePtr weather = doc.AnlageDoc() ? doc.AnlageDoc()->Weather() : nullptr;
    if (!weather || !weather->SubNodes()) return;
    const CArrayOfNodes& children = *weather->SubNodes();
    if (listed.size() < static_cast<std::size_t>(children.Count()))
        listed.resize(static_cast<std::size_t>(children.Count()));
    for (std::int32_t i = 0; i < children.Count(); ++i) {
        // a child of another kind has no position: it stays
        const auto* local = dynamic_cast<const CNodeWeatherLocal*>(children.Item(i).get());
        if (!local || !rect.Contains(local->PosX(), local->PosY())) continue;
        if (listed[static_cast<std::size_t>(i)]) continue;
        listed[static_cast<std::size_t>(i)] = true;
        indices.Add(i);
    }
}

void EraseWeatherPoints(CLayoutDocument& doc, IEditHost& host, const CArrayOfLong& indices)
{
    if (indices.Count() == 0) return;
    const NodePtr weather = doc.AnlageDoc() ? doc.AnlageDoc()->Weather() : nullptr;
    if (!weather || !weather->SubNodes()) return;
    CEraser eraser;
    eraser.Init(doc);
    eraser.EraseNodes(*weather->SubNodes(), indices);
    host.MarkLayoutChanged();
}

}  // namespace tavrik
