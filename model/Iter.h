#pragma once
// Iterators over one children array that yield the non-empty entries of one
// node class (or interface), with each entry's position in the array.
//
//   NodeIter<CNodeKontakt> it;
//   it.Walk(track.SubNodes());
//   while (it.Next()) use(it.Current(), it.CurrentIndex());
//
// The last used position is read afresh at every step: entries appended while
// a pass runs are reached, and a pass over an array that shrinks ends at the
// new end.

#include "model/Node.h"

#include <cstdint>
#include <memory>

namespace tavrik {

template <typename T>
class NodeIter {
public:
    NodeIter() = default;
    explicit NodeIter(NodeArrayPtr array) { Walk(std::move(array)); }

    void Walk(NodeArrayPtr array)
    {
        array_ = std::move(array);
        pos_ = -1;
        current_.reset();
    }

    // Steps to the next entry of the class; False at the end. The only call
    // that advances: Current() and CurrentIndex() read where it stopped.
    bool Next()
    {
        if (!array_) return false;
        while (pos_ < array_->LastIndex()) {
            ++pos_;
            const NodePtr& entry = array_->Item(pos_);
            if (!entry) continue;
            if constexpr (std::is_same_v<T, Node>) {
                current_ = entry;
                return true;
            } else if (auto typed = std::dynamic_pointer_cast<T>(entry)) {
                current_ = std::move(typed);
                return true;
            }
        }
        return false;
    }

    // The entry that the last Next stopped on.
    const std::shared_ptr<T>& Current() const { return current_; }
    // Its position in the whole array, counting empty entries and entries of
    // other classes.
    std::int32_t CurrentIndex() const { return pos_; }

private:
    NodeArrayPtr array_;
    std::int32_t pos_ = -1;
    std::shared_ptr<T> current_;
};

class IPaint;
using CIterINode = NodeIter<Node>;
using CIterIPaint = NodeIter<IPaint>;

}  // namespace tavrik
