#pragma once
// Tables and sets of the program: attribute tables, counters, identifier sets
// and insertion-ordered keyed collections. Look-ups are hashed; the order of
// entries is always the order in which they were added.

#include "core/Errors.h"
#include "core/StringUtil.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavrik {

// An ordered table from a whole number (an attribute-name position) to a text.
// Each entry also carries a flag: "regenerate this value from the owner's
// fields when writing". Positions are 1-based.
//
// The texts of a table lie one after another in one buffer, so that an entry
// costs 16 bytes and its text, without an allocation of its own: attribute
// tables are most of a loaded layout.
class CDictionary {
public:
    // One entry as the table hands it out; `value` stays valid until the
    // table is changed.
    struct Entry {
        std::int32_t key;
        bool regenerate;
        std::string_view value;
    };

    class EntryIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;
        EntryIterator() = default;
        EntryIterator(const CDictionary* table, std::size_t index) : table_(table), index_(index) {}
        Entry operator*() const { return table_->EntryAt(index_); }
        EntryIterator& operator++()
        {
            ++index_;
            return *this;
        }
        EntryIterator operator++(int)
        {
            auto t = *this;
            ++index_;
            return t;
        }
        bool operator==(const EntryIterator& o) const { return index_ == o.index_; }

    private:
        const CDictionary* table_ = nullptr;
        std::size_t index_ = 0;
    };

    // The entries in order, for range-for loops.
    class EntryRange {
    public:
        explicit EntryRange(const CDictionary* table) : table_(table) {}
        EntryIterator begin() const { return EntryIterator(table_, 0); }
        EntryIterator end() const { return EntryIterator(table_, table_->slots_.size()); }
        std::size_t size() const { return table_->slots_.size(); }

    private:
        const CDictionary* table_;
    };

    // Room for `initial` entries (and, optionally, that many bytes of text).
    void Size(std::int32_t initial, std::int32_t /*increment*/, std::size_t textBytes = 0)
    {
        slots_.reserve(static_cast<std::size_t>(initial > 0 ? initial : 0));
        text_.reserve(textBytes);
    }
    // Refuses a key that is already present with error 457; nothing is added.
    void Add(std::int32_t key, std::string_view value, bool regenerate = false);
    std::int32_t Count() const { return static_cast<std::int32_t>(slots_.size()); }
    std::int32_t Key(std::int32_t index) const;       // -1 outside 1..Count
    std::string Value(std::int32_t index) const;      // "" outside 1..Count
    bool IsRegenerated(std::int32_t index) const;     // false outside 1..Count
    bool Exists(std::int32_t key) const { return Find(key) >= 0; }
    std::string Item(std::int32_t key) const;         // "" when absent
    // 0-based index of the key's entry, -1 when absent
    std::int32_t Find(std::int32_t key) const;
    void SetValue(std::int32_t key, std::string_view value, bool regenerate = false);
    // The entry at a 0-based index (as Find gives it); the index must exist.
    Entry EntryAt(std::size_t i) const
    {
        const Slot& s = slots_[i];
        return {s.key, s.regenerate, std::string_view(text_).substr(s.offset, s.length)};
    }
    std::int32_t Delete(std::int32_t key);            // always 0
    void Clear();

    EntryRange Entries() const { return EntryRange(this); }

private:
    struct Slot {
        std::int32_t key;
        std::uint32_t offset;  // of the text in text_
        std::uint32_t length;
        bool regenerate;
    };
    // Appends a text to the buffer; its offset and length.
    std::pair<std::uint32_t, std::uint32_t> Store(std::string_view value);
    void Reindex() const;
    static constexpr std::size_t kIndexFrom = 12;  // below this a scan is faster
    std::vector<Slot> slots_;
    std::string text_;
    std::size_t unusedText_ = 0;  // bytes of replaced or deleted values
    mutable std::unique_ptr<std::unordered_map<std::int32_t, std::int32_t>> index_;
};

// A counter per key, in the order of first appearance; positions 1-based.
class CEntryCounter {
public:
    void Add(std::int32_t key, std::int32_t inc);
    std::int32_t Find(std::int32_t key) const;        // position, 0 when absent
    std::int32_t Count() const { return static_cast<std::int32_t>(keys_.size()); }
    std::int32_t Key(std::int32_t index) const;       // -1 outside 1..Count
    std::int32_t Counter(std::int32_t index) const;   // 0 outside 1..Count
    void Clear();

private:
    std::vector<std::int32_t> keys_;
    std::vector<std::int64_t> counters_;
    std::unordered_map<std::int32_t, std::int32_t> index_;
};

// A set of non-negative identifiers. Sparse, so that an identifier of two
// thousand million in a file costs no more than a small one.
class CSet {
public:
    // Sets or clears; `largest` follows every call. Negative values are ignored.
    void Use(std::int32_t index, bool value);
    bool isFree(std::int32_t index) const;
    std::int32_t Largest() const { return largest_; }

private:
    std::unordered_set<std::int32_t> used_;
    std::int32_t largest_ = -1;
};

// An insertion-ordered collection keyed by text, like the collections the
// layout window keeps of its track systems, collectors and pools: a duplicate
// key is refused with error 457, a missing key with error 5.
template <typename T>
class KeyedCollection {
    using List = std::list<std::pair<std::string, T>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        explicit const_iterator(typename List::const_iterator it) : it_(it) {}
        reference operator*() const { return it_->second; }
        pointer operator->() const { return &it_->second; }
        const_iterator& operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++it_; return t; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
        const std::string& key() const { return it_->first; }

    private:
        typename List::const_iterator it_;
    };

    void Add(T item, const std::string& key) { AddBefore(std::move(item), key, std::nullopt); }

    // Adds before the entry of `beforeKey` (at the end without one).
    void AddBefore(T item, const std::string& key, const std::optional<std::string>& beforeKey)
    {
        if (index_.count(key)) throw TavrikError(err::DuplicateKey);
        auto pos = list_.end();
        if (beforeKey) {
            auto it = index_.find(*beforeKey);
            if (it == index_.end()) throw TavrikError(err::InvalidCall);
            pos = it->second;
        }
        auto inserted = list_.insert(pos, {key, std::move(item)});
        index_.emplace(key, inserted);
    }

    const T& Item(std::string_view key) const
    {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) throw TavrikError(err::InvalidCall);
        return it->second->second;
    }
    // nullptr when absent
    const T* Find(std::string_view key) const
    {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool Exists(std::string_view key) const { return index_.count(std::string(key)) != 0; }

    void Remove(std::string_view key)
    {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) throw TavrikError(err::InvalidCall);
        list_.erase(it->second);
        index_.erase(it);
    }
    bool TryRemove(std::string_view key)
    {
        auto it = index_.find(std::string(key));
        if (it == index_.end()) return false;
        list_.erase(it->second);
        index_.erase(it);
        return true;
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
    void Clear()
    {
        index_.clear();
        list_.clear();
    }
    // Removes the first entry (the one added first); nothing when empty.
    void RemoveFirst()
    {
        if (list_.empty()) return;
        index_.erase(list_.front().first);
        list_.pop_front();
    }
    const_iterator begin() const { return const_iterator(list_.begin()); }
    const_iterator end() const { return const_iterator(list_.end()); }

private:
    List list_;
    std::unordered_map<std::string, typename List::iterator> index_;
};

// Empties a collection by removing its first entry until none is left, so that
// the entries are released in the order in which they were added.
template <typename T>
void ClearCollection(KeyedCollection<T>& collection)
{
    while (collection.Count() > 0) collection.RemoveFirst();
}

}  // namespace tavrik
