#pragma once
// The list boxes of the tool dialogs, seen without their toolkit: items with a
// text and a data value, a selection state each, a current item and the item
// shown at the top. The dialogs hand their Qt lists over through QtListBox
// (platform/); the two helpers below work on any list.

#include <cstdint>
#include <string>

namespace tavrik {

class IListBox {
public:
    virtual ~IListBox() = default;
    virtual int Count() const = 0;
    virtual std::string ItemText(int index) const = 0;
    virtual std::int64_t ItemData(int index) const = 0;
    virtual bool Selected(int index) const = 0;
    virtual void SetSelected(int index, bool selected) = 0;
    // -1 when there is none
    virtual int CurrentIndex() const = 0;
    virtual void SetCurrentIndex(int index) = 0;
    // The item shown first (the list's scroll position).
    virtual int TopIndex() const = 0;
    virtual void SetTopIndex(int index) = 0;
    virtual void Clear() = 0;
    virtual void AddItem(const std::string& text, std::int64_t data) = 0;
};

// Selects (or deselects) every item of a multi-select list, touching only the
// items whose state differs, and keeps the current item and the scroll
// position, so that the list does not jump.
void SelectAllItems(IListBox& list, bool selected);

// Makes `target` a copy of `source`: the texts with their data values, in
// order, and the same current item.
void CopyListBox(const IListBox& source, IListBox& target);

}  // namespace tavrik
