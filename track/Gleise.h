#pragma once
// CGleise: the tracks of one track system by track id, in the order in which
// they were added. Look-up and removal are hashed, so deleting many tracks of
// a large layout stays linear. The index holds references only; the tracks
// belong to the children of their track system.

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <unordered_map>

namespace tavrik {

class CNodeGleis;

class CGleise {
    using List = std::list<std::shared_ptr<CNodeGleis>>;

public:
    using const_iterator = List::const_iterator;

    // Adds the track under its current ID. False (nothing added) when that id
    // is already taken.
    bool Add(std::shared_ptr<CNodeGleis> track);
    // The track of that id, or null.
    std::shared_ptr<CNodeGleis> Item(std::int32_t id) const;
    bool Exists(std::int32_t id) const { return index_.count(id) != 0; }
    // Removes the entry of that id. An absent id shows the central error
    // report ("CGleise.Remove") and answers False; the index is unchanged.
    bool Remove(std::int32_t id);
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(list_.size()); }
    void Clear();

    // The tracks in the order of addition.
    const_iterator begin() const noexcept { return list_.begin(); }
    const_iterator end() const noexcept { return list_.end(); }

private:
    List list_;
    std::unordered_map<std::int32_t, List::iterator> index_;
};

}  // namespace tavrik
