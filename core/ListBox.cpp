/*
 * Two helpers that work only through IListBox calls, so they serve any list behind that interface.
 */
#include "core/ListBox.h"

namespace tavrik {

void SelectAllItems(IListBox& list, bool selected)
{
    // Both are read before any change and set back afterwards, the scroll position last.
    const int current = list.CurrentIndex();
    const int top = list.TopIndex();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Selected(i) != selected) list.SetSelected(i, selected);
    list.SetCurrentIndex(current);
    list.SetTopIndex(top);
}

void CopyListBox(const IListBox& source, IListBox& target)
{
    target.Clear();
    for (int i = 0; i < source.Count(); ++i) target.AddItem(source.ItemText(i), source.ItemData(i));
    target.SetCurrentIndex(source.CurrentIndex());
}

}  // namespace tavrik
