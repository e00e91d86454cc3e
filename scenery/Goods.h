#pragma once
// Goods: "Goods" with one "Good" per load item placed on the layout.
//
// A good has a model file and a position frame and is drawn as a square of
// 440 cm about its position; it is selected, moved, turned and deleted like an
// immovable, but carries no collector and cannot be copied.
//
// The children array of "Goods" is the very array that the layout window
// keeps as its goods list (IFormAnlage::LadeGueter): the window draws,
// selects and deletes goods through it, and the element writes what is left.
// "count" is written as the number of its children.

#include "model/Iter.h"
#include "model/Node.h"
#include "scenery/PlacedObject.h"

#include <cstdint>
#include <string_view>

namespace tavrik {

class CNodeGood final : public CPlacedObject {
public:
    CNodeGood();

protected:
    void DrawMark(IPlanSurface& pic, float x, float y) override;
};

class CNodeGoods final : public Node {
public:
    // The "count" as read; nothing uses it.
    std::int32_t CountAsRead() const noexcept { return countAsRead_; }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool ParseSubnodes(XmlReader& reader, const XmlIn& element) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;

private:
    std::int32_t countAsRead_ = 0;
};

using CIterGood = NodeIter<CNodeGood>;

}  // namespace tavrik
