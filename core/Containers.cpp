#include "core/Containers.h"

namespace tavrik {

void CDictionary::Add(std::int32_t key, std::string value, bool regenerate)
{
    if (Find(key) >= 0) throw TavrikError(err::DuplicateKey);
    entries_.push_back({key, regenerate, std::move(value)});
    if (index_) (*index_)[key] = static_cast<std::int32_t>(entries_.size()) - 1;
}

std::int32_t CDictionary::Key(std::int32_t index) const
{
    if (index < 1 || index > Count()) return -1;
    return entries_[static_cast<std::size_t>(index - 1)].key;
}

std::string CDictionary::Value(std::int32_t index) const
{
    if (index < 1 || index > Count()) return {};
    return entries_[static_cast<std::size_t>(index - 1)].value;
}

bool CDictionary::IsRegenerated(std::int32_t index) const
{
    if (index < 1 || index > Count()) return false;
    return entries_[static_cast<std::size_t>(index - 1)].regenerate;
}

void CDictionary::Reindex() const
{
    index_ = std::make_unique<std::unordered_map<std::int32_t, std::int32_t>>();
    index_->reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) (*index_)[entries_[i].key] = static_cast<std::int32_t>(i);
}

std::int32_t CDictionary::Find(std::int32_t key) const
{
    if (entries_.size() < kIndexFrom) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == key) return static_cast<std::int32_t>(i);
        return -1;
    }
    if (!index_) Reindex();
    auto it = index_->find(key);
    return it == index_->end() ? -1 : it->second;
}

std::string CDictionary::Item(std::int32_t key) const
{
    std::int32_t i = Find(key);
    return i < 0 ? std::string() : entries_[static_cast<std::size_t>(i)].value;
}

void CDictionary::SetValue(std::int32_t key, std::string value, bool regenerate)
{
    std::int32_t i = Find(key);
    if (i < 0) {
        Add(key, std::move(value), regenerate);
        return;
    }
    auto& e = entries_[static_cast<std::size_t>(i)];
    e.value = std::move(value);
    e.regenerate = regenerate;
}

std::int32_t CDictionary::Delete(std::int32_t key)
{
    std::int32_t i = Find(key);
    if (i >= 0) {
        entries_.erase(entries_.begin() + i);
        index_.reset();
    }
    return 0;
}

void CDictionary::Clear()
{
    entries_.clear();
    entries_.shrink_to_fit();
    index_.reset();
}

void CEntryCounter::INCREMENT(std::int32_t key, std::int32_t inc)
{
    auto it = index_.find(key);
    if (it == index_.end()) {
        index_.emplace(key, static_cast<std::int32_t>(keys_.size()));
        keys_.push_back(key);
        counters_.push_back(inc);
        return;
    }
    std::int64_t& c = counters_[static_cast<std::size_t>(it->second)];
    c += inc;
    if (c > INT32_MAX || c < INT32_MIN) {
        c -= inc;
        throw TavrikError(err::Overflow);
    }
}

std::int32_t CEntryCounter::Find(std::int32_t key) const
{
    auto it = index_.find(key);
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
    if (index < 0) return;
    if (value)
        used_.insert(index);
    else
        used_.erase(index);
    if (index > largest_) largest_ = index;
}

bool CSet::isFree(std::int32_t index) const
{
    if (index > largest_ || index < 0) return true;
    return used_.count(index) == 0;
}

}  // namespace tavrik
