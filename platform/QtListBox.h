#pragma once
// A QListWidget seen as an IListBox, for SelectAllItems and CopyListBox. The
// data value of an item is its Qt::UserRole value; texts are UTF-8.

#include "core/ListBox.h"

class QListWidget;

namespace tavrik {

class QtListBox final : public IListBox {
public:
    explicit QtListBox(QListWidget& list) : list_(list) {}

    int Count() const override;
    std::string ItemText(int index) const override;
    std::int64_t ItemData(int index) const override;
    bool Selected(int index) const override;
    void SetSelected(int index, bool selected) override;
    int CurrentIndex() const override;
    void SetCurrentIndex(int index) override;
    int TopIndex() const override;
    void SetTopIndex(int index) override;
    void Clear() override;
    void AddItem(const std::string& text, std::int64_t data) override;

private:
    QListWidget& list_;
};

}  // namespace tavrik
