/*
 * Draws each good as a square mark and ties the goods element to the layout window. After its
 * children are read, the window's goods list becomes the element's own children array. Checking
 * the element sets the document's version to "3". "count" is kept as read, but it is written as
 * the number of non-empty children.
 */
#include "scenery/Goods.h"

#include "core/NumberText.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/PlanSurface.h"
#include "model/XmlIO.h"

namespace tavrik {

namespace {
// The same value is also passed to CPlacedObject, so the mark and the object's margin agree.
constexpr float kGoodMargin = 220;  // cm: half the side of the mark
}  // namespace

// --- good ---------------------------------------------------------------------------------

CNodeGood::CNodeGood() : CPlacedObject(kGoodMargin) {}

void CNodeGood::DrawMark(IPlanSurface& pic, float x, float y)
{
    // For a good at (1000, 500) the box runs from x 780 to 1220 and from y 280 to 720.
    pic.Box(x - kGoodMargin, y + kGoodMargin, x + kGoodMargin, y - kGoodMargin);
    pic.Point(x, y);
}

// --- goods --------------------------------------------------------------------------------

AttrResult CNodeGoods::CheckAttribute(std::string_view key, std::string_view value)
{
    if (key != "count") return AttrResult::Keep();
    countAsRead_ = ToInt32(value);
    return AttrResult::Regenerate();
}

bool CNodeGoods::ParseSubnodes(XmlReader& reader, const XmlIn& element)
{
    if (!Node::ParseSubnodes(reader, element)) return false;
    // the very array, so that what the window deletes is what is written
    if (IFormAnlage* form = FormAnlage()) form->LadeGueter() = SubNodes();
    return true;
}

bool CNodeGoods::CheckNode()
{
    // Set before the base check runs, for any document that contains a goods element.
    if (CAnlage* doc = Anlage()) doc->Version().SetVersion("3");
    return Node::CheckNode();
}

XmlValue CNodeGoods::XmlAttr(std::string_view key)
{
    if (key != "count") return std::monostate{};
    // Empty slots left by deletions are not counted: five slots with two emptied write count="3".
    std::int64_t n = 0;
    if (const NodeArrayPtr& children = SubNodes())
        for (const NodePtr& c : *children)
            if (c) ++n;
    return n;
}

}  // namespace tavrik
