#pragma once
// A 0-based array with an explicit first allocation and growth step, whose
// entries between the last used index and the end of the storage exist (they
// can be set) but are not counted. Node children and whole-number lists are
// kept in it; the two-phase deletions empty entries first and compact after.

#include "core/Errors.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavrik {

template <typename T>
class GrowableArray {
public:
    // initial: upper index of the first allocation; growth: entries added at
    // each later growth (a value <= 0 keeps the growth step).
    void Size(std::int32_t initial, std::int32_t increment)
    {
        initial_ = initial < 0 ? 0 : initial;
        if (increment > 0) growth_ = increment;
    }

    void Add(T item)
    {
        ++last_;
        if (last_ > CapacityBound()) {
            std::size_t newSize = items_.empty() ? static_cast<std::size_t>(initial_) + 1
                                                 : items_.size() + static_cast<std::size_t>(growth_);
            if (newSize <= static_cast<std::size_t>(last_)) newSize = static_cast<std::size_t>(last_) + 1;
            items_.resize(newSize);
        }
        items_[static_cast<std::size_t>(last_)] = std::move(item);
    }

    static constexpr std::int32_t FirstIndex() { return 0; }
    std::int32_t LastIndex() const { return last_; }
    std::int32_t Count() const { return last_ + 1; }
    std::int32_t CapacityBound() const { return static_cast<std::int32_t>(items_.size()) - 1; }

    const T& Item(std::int32_t index) const { return items_.at(CheckedIndex(index)); }
    T& Item(std::int32_t index) { return items_.at(CheckedIndex(index)); }
    void SetItem(std::int32_t index, T value) { items_.at(CheckedIndex(index)) = std::move(value); }

    void RemoveAll()
    {
        items_.clear();
        items_.shrink_to_fit();
        last_ = -1;
    }

    // Shrinks the storage to the used part; without used entries it is dropped.
    void Freeze()
    {
        if (last_ < 0) {
            RemoveAll();
        } else if (last_ < CapacityBound()) {
            items_.resize(static_cast<std::size_t>(last_) + 1);
            items_.shrink_to_fit();
        }
    }

    // The used entries, for range-for loops (includes empty entries).
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.begin() + (last_ + 1); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.begin() + (last_ + 1); }

protected:
    // Moves the entries that `keep` accepts to the front, in order.
    template <typename Keep, typename Empty>
    void CompactIf(Keep keep, Empty emptyValue)
    {
        std::int32_t write = 0;
        for (std::int32_t read = 0; read <= last_; ++read) {
            auto& entry = items_[static_cast<std::size_t>(read)];
            if (!keep(entry)) continue;
            if (read > write) {
                items_[static_cast<std::size_t>(write)] = std::move(entry);
                entry = emptyValue();
            }
            ++write;
        }
        last_ = write - 1;
    }

    std::vector<T> items_;
    std::int32_t last_ = -1;
    std::int32_t initial_ = 10;
    std::int32_t growth_ = 5;

private:
    std::size_t CheckedIndex(std::int32_t index) const
    {
        if (index < 0 || index > CapacityBound()) throw TavrikError(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(index);
    }
};

// Whole numbers of 32 bits; an entry never set holds 0.
class CArrayOfLong : public GrowableArray<std::int32_t> {
public:
    static constexpr std::int32_t NoIndex = -1;

    // Removes every entry equal to `value`, keeping the order of the others.
    void Compact(std::int32_t value)
    {
        CompactIf([value](std::int32_t v) { return v != value; }, [value] { return value; });
    }
    // All entries 0, nothing used; the capacity stays.
    void Clear()
    {
        std::fill(items_.begin(), items_.end(), 0);
        last_ = -1;
    }
    std::int32_t Find(std::int32_t item) const
    {
        for (std::int32_t i = 0; i <= last_; ++i)
            if (items_[static_cast<std::size_t>(i)] == item) return i;
        return NoIndex;
    }
    std::int32_t AddUnique(std::int32_t item)
    {
        std::int32_t i = Find(item);
        if (i != NoIndex) return i;
        Add(item);
        return last_;
    }
};

}  // namespace tavrik
