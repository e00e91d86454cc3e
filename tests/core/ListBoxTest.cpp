// The list helpers of the tool dialogs, on a list in memory that records what
// was touched.
#include "core/Containers.h"
#include "core/ListBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tavrik;

namespace {
// Implements IListBox over a vector and records in touched every index that SetSelected was called
// for. This lets the tests see exactly which items a helper changed.
class MemoryList final : public IListBox {
public:
    struct Item {
        std::string text;
        std::int64_t data;
        bool selected;
    };
    int Count() const override { return static_cast<int>(items.size()); }
    std::string ItemText(int i) const override { return items.at(static_cast<std::size_t>(i)).text; }
    std::int64_t ItemData(int i) const override { return items.at(static_cast<std::size_t>(i)).data; }
    bool Selected(int i) const override { return items.at(static_cast<std::size_t>(i)).selected; }
    // Changing a selection moves both top and current to that item. Any helper that must keep the
    // view therefore has to restore both afterwards.
    void SetSelected(int i, bool s) override
    {
        items.at(static_cast<std::size_t>(i)).selected = s;
        touched.push_back(i);
        // a real list scrolls to what it changes
        top = i;
        current = i;
    }
    int CurrentIndex() const override { return current; }
    void SetCurrentIndex(int i) override { current = i; }
    int TopIndex() const override { return top; }
    void SetTopIndex(int i) override { top = i; }
    // Clear resets current to -1, the value CopyListBox is expected to leave after copying an
    // empty source.
    void Clear() override { items.clear(); current = -1; top = 0; }
    void AddItem(const std::string& text, std::int64_t data) override { items.push_back({text, data, false}); }

    std::vector<Item> items;
    std::vector<int> touched;
    int current = -1, top = 0;
};
}  // namespace

TEST(ListBox, SelectAllTouchesOnlyWhatDiffersAndKeepsTheView)
{
    MemoryList list;
    // Items 0 and 2 are already selected, so selecting all must touch only 1 and 3. It must also
    // put current 2 and top 1 back, although SetSelected moves them.
    list.items = {{"a", 1, true}, {"b", 2, false}, {"c", 3, true}, {"d", 4, false}};
    list.current = 2;
    list.top = 1;
    SelectAllItems(list, true);
    EXPECT_EQ(list.touched, (std::vector<int>{1, 3}));
    for (const auto& item : list.items) EXPECT_TRUE(item.selected);
    EXPECT_EQ(list.current, 2);
    EXPECT_EQ(list.top, 1);

    list.touched.clear();
    // Every item is selected now, so all four differ and all four are touched, again without
    // moving the view.
    SelectAllItems(list, false);
    EXPECT_EQ(list.touched, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.current, 2);
    EXPECT_EQ(list.top, 1);
}

TEST(ListBox, CopyTakesTextsDataAndTheCurrentItem)
{
    MemoryList source, target;
    source.items = {{"Gleis 1", 11, true}, {"Gleis 2", -2, false}};
    source.current = 1;
    target.items = {{"alt", 9, true}};
    // The target's old item is replaced. Texts and data are copied, negative data included, and
    // the source's current index 1 is carried over.
    CopyListBox(source, target);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.ItemText(0), "Gleis 1");
    EXPECT_EQ(target.ItemData(1), -2);
    EXPECT_EQ(target.CurrentIndex(), 1);
    // an empty source leaves an empty target
    MemoryList empty;
    CopyListBox(empty, target);
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(target.CurrentIndex(), -1);
}

TEST(ListBox, ClearCollectionReleasesTheEntriesInTheOrderOfAddition)
{
    std::vector<std::string> released;
    struct Tracker {
        Tracker(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}
        ~Tracker() { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
    };
    KeyedCollection<std::shared_ptr<Tracker>> copies;
    // Keys arrive in the order 3, 1, 2. Clearing must run the Tracker destructors in that order of
    // addition, not in key order.
    for (const char* key : {"3", "1", "2"}) copies.Add(std::make_shared<Tracker>(released, key), key);
    ClearCollection(copies);
    EXPECT_EQ(copies.Count(), 0);
    EXPECT_FALSE(copies.Exists("1"));
    EXPECT_EQ(released, (std::vector<std::string>{"3", "1", "2"}));
    ClearCollection(copies);  // an empty one stays empty
}
