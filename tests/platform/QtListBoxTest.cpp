// A QListWidget behind the list helpers: selection, current item, scroll
// position and data values come through.
#include "core/ListBox.h"
#include "platform/QtListBox.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace tavrik;

// The widget is 200 by 100 pixels with 50 rows, so it cannot show every row at once; it must be
// shown before the index calls so that they have a real viewport to scroll.
TEST(QtListBox, SelectAllKeepsTheCurrentItemAndTheScrollPosition)
{
    QListWidget widget;
    widget.setSelectionMode(QAbstractItemView::MultiSelection);
    widget.resize(200, 100);
    QtListBox list(widget);
    for (int i = 0; i < 50; ++i) list.AddItem("Gleis " + std::to_string(i), i * 10);
    widget.show();
    list.SetCurrentIndex(30);
    list.SetTopIndex(25);
    // The top row is read back rather than taken as 25, since the view may stop short of it; the
    // test only needs a scrolled position that a jump back to the first row would reveal.
    const int top = list.TopIndex();
    EXPECT_GT(top, 0);
    SelectAllItems(list, true);
    EXPECT_EQ(widget.selectedItems().size(), 50);
    EXPECT_EQ(list.CurrentIndex(), 30);
    EXPECT_EQ(list.TopIndex(), top);
    SelectAllItems(list, false);
    EXPECT_TRUE(widget.selectedItems().isEmpty());
    EXPECT_EQ(list.CurrentIndex(), 30);
}

TEST(QtListBox, CopyCarriesTextsAndDataValues)
{
    QListWidget from, to;
    QtListBox source(from), target(to);
    source.AddItem("Straße", 7);
    source.AddItem("Weg", -3);
    source.SetCurrentIndex(1);
    // The target starts with one item of its own, so a count of 2 afterwards shows that
    // CopyListBox replaces the target's items instead of appending to them.
    target.AddItem("alt", 1);
    CopyListBox(source, target);
    ASSERT_EQ(to.count(), 2);
    EXPECT_EQ(target.ItemText(0), "Straße");
    EXPECT_EQ(target.ItemData(1), -3);
    EXPECT_EQ(to.currentRow(), 1);
}
