/*
 * Three small containers. CDictionary maps int keys to string values packed into one text buffer,
 * with each slot holding an offset and length into it. Its lookups scan linearly below kIndexFrom
 * slots and otherwise use a hash index that is built lazily and dropped on Delete and Clear.
 * CEntryCounter keeps keys in first-seen order with 64-bit counters, a hash map to each key's
 * position, and positions from 1 in its interface. CSet records used non-negative indices and the
 * largest index ever passed.
 */
#include "core/Containers.h"

namespace tavrik {

std::pair<std::uint32_t, std::uint32_t> CDictionary::Store(std::string_view value)
{
    // a table holds the attributes of one element; beyond 4 GB the offsets
    // would wrap
    if (text_.size() + value.size() > UINT32_MAX) throw TavrikError(err::Overflow);
    auto offset = static_cast<std::uint32_t>(text_.size());
    text_.append(value);
    return {offset, static_cast<std::uint32_t>(value.size())};
}

void CDictionary::Add(std::int32_t key, std::string_view value, bool regenerate)
{
    // A key already present throws, so every key holds at most one slot.
    if (Find(key) >= 0) throw TavrikError(err::DuplicateKey);
    auto [offset, length] = Store(value);
    // a table filled without Size: room for the usual few attributes at once
    if (slots_.capacity() == 0) slots_.reserve(4);
    slots_.push_back({key, offset, length, regenerate});
    // The index is updated only if it has already been built; otherwise Find builds it when
    // needed.
    if (index_) (*index_)[key] = static_cast<std::int32_t>(slots_.size()) - 1;
}

std::int32_t CDictionary::Key(std::int32_t index) const
{
    // Positions run from 1. Out of range gives -1 here, an empty string from Value and false from
    // IsRegenerated.
    if (index < 1 || index > Count()) return -1;
    return slots_[static_cast<std::size_t>(index - 1)].key;
}

std::string CDictionary::Value(std::int32_t index) const
{
    if (index < 1 || index > Count()) return {};
    return std::string(EntryAt(static_cast<std::size_t>(index - 1)).value);
}

bool CDictionary::IsRegenerated(std::int32_t index) const
{
    if (index < 1 || index > Count()) return false;
    return slots_[static_cast<std::size_t>(index - 1)].regenerate;
}

// Rebuilds the key-to-slot map from scratch. It is called from const Find, so index_ is mutable.
void CDictionary::Reindex() const
{
    index_ = std::make_unique<std::unordered_map<std::int32_t, std::int32_t>>();
    index_->reserve(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) (*index_)[slots_[i].key] = static_cast<std::int32_t>(i);
}

std::int32_t CDictionary::Find(std::int32_t key) const
{
    // Small tables scan and never build the index. Once the slots reach kIndexFrom, the first Find
    // builds it.
    if (slots_.size() < kIndexFrom) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].key == key) return static_cast<std::int32_t>(i);
        return -1;
    }
    if (!index_) Reindex();
    auto it = index_->find(key);
    return it == index_->end() ? -1 : it->second;
}

std::string CDictionary::Item(std::int32_t key) const
{
    std::int32_t i = Find(key);
    return i < 0 ? std::string() : std::string(EntryAt(static_cast<std::size_t>(i)).value);
}

void CDictionary::SetValue(std::int32_t key, std::string_view value, bool regenerate)
{
    std::int32_t i = Find(key);
    if (i < 0) {
        Add(key, value, regenerate);
        return;
    }
    Slot& s = slots_[static_cast<std::size_t>(i)];
    s.regenerate = regenerate;
    // char_traits move allows the ranges to overlap. The freed tail counts as unused: an old
    // length of 10 and a new length of 4 add 6.
    if (value.size() <= s.length) {
        // in place (the value may be a part of the old one)
        std::char_traits<char>::move(text_.data() + s.offset, value.data(), value.size());
        unusedText_ += s.length - value.size();
        s.length = static_cast<std::uint32_t>(value.size());
        return;
    }
    // the value may point into the buffer that Store lets grow
    std::string copy(value);
    // The whole old stretch becomes unused and the new value is appended at the end.
    unusedText_ += s.length;
    auto [offset, length] = Store(copy);
    s.offset = offset;
    s.length = length;
    // a table whose values change again and again does not grow for ever
    if (unusedText_ > text_.size() / 2 && unusedText_ > 256) {
        std::string packed;
        packed.reserve(text_.size() - unusedText_);
        for (Slot& slot : slots_) {
            auto at = static_cast<std::uint32_t>(packed.size());
            packed.append(text_, slot.offset, slot.length);
            slot.offset = at;
        }
        text_.swap(packed);
        unusedText_ = 0;
    }
}

std::int32_t CDictionary::Delete(std::int32_t key)
{
    std::int32_t i = Find(key);
    if (i >= 0) {
        // The text is only counted as unused and reclaimed by a later repack. erase shifts the
        // later slots, so the index is dropped.
        unusedText_ += slots_[static_cast<std::size_t>(i)].length;
        slots_.erase(slots_.begin() + i);
        index_.reset();
    }
    // Always returns 0, whether or not the key was found.
    return 0;
}

void CDictionary::Clear()
{
    slots_.clear();
    // shrink_to_fit gives the memory back instead of keeping capacity.
    slots_.shrink_to_fit();
    text_.clear();
    text_.shrink_to_fit();
    unusedText_ = 0;
    index_.reset();
}

void CEntryCounter::Add(std::int32_t key, std::int32_t inc)
{
    auto it = index_.find(key);
    if (it == index_.end()) {
        // A new key takes the next position, and its counter starts at inc.
        index_.emplace(key, static_cast<std::int32_t>(keys_.size()));
        keys_.push_back(key);
        counters_.push_back(inc);
        return;
    }
    std::int64_t& c = counters_[static_cast<std::size_t>(it->second)];
    c += inc;
    // The 64-bit counter catches the overflow, which is undone before the throw. A counter at
    // INT32_MAX with inc 1 stays at INT32_MAX.
    if (c > INT32_MAX || c < INT32_MIN) {
        c -= inc;
        throw TavrikError(err::Overflow);
    }
}

std::int32_t CEntryCounter::Find(std::int32_t key) const
{
    auto it = index_.find(key);
    // Returns the position counted from 1, or 0 when the key is absent.
    return it == index_.end() ? 0 : it->second + 1;
}

std::int32_t CEntryCounter::Key(std::int32_t index) const
{
    if (index < 1 || index > Count()) return -1;
    return keys_[static_cast<std::size_t>(index - 1)];
}

std::int32_t CEntryCounter::Counter(std::int32_t index) const
{
    if (index < 1 || index > Count()) return 0;
    return static_cast<std::int32_t>(counters_[static_cast<std::size_t>(index - 1)]);
}

void CEntryCounter::Clear()
{
    keys_.clear();
    counters_.clear();
    index_.clear();
}

void CSet::Use(std::int32_t index, bool value)
{
    // Negative indices are ignored.
    if (index < 0) return;
    if (value)
        used_.insert(index);
    else
        used_.erase(index);
    // largest_ only grows, even when an index is released.
    if (index > largest_) largest_ = index;
}

bool CSet::isFree(std::int32_t index) const
{
    // Anything above largest_ or negative is free without a lookup.
    if (index > largest_ || index < 0) return true;
    return used_.count(index) == 0;
}

}  // namespace tavrik
