/*
 * Keeps tracks in a list in order of addition, with a hash index from id to list position; list
 * positions stay valid when other entries come and go, so the index never needs rebuilding.
 */
#include "track/Gleise.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "track/Gleis.h"

namespace tavrik {

bool CGleise::Add(std::shared_ptr<CNodeGleis> track)
{
    if (!track) return false;
    // The id is read before the pointer is moved into the list below.
    std::int32_t id = track->ID();
    if (index_.count(id)) return false;
    auto it = list_.insert(list_.end(), std::move(track));
    index_.emplace(id, it);
    return true;
}

std::shared_ptr<CNodeGleis> CGleise::Item(std::int32_t id) const
{
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : *it->second;
}

bool CGleise::Remove(std::int32_t id)
{
    auto it = index_.find(id);
    if (it == index_.end()) {
        ReportError("CGleise.Remove", err::InvalidCall, err::Description(err::InvalidCall));
        return false;
    }
    // The list entry is erased through the index entry first; erasing the index entry first would
    // leave nothing to reach it by.
    list_.erase(it->second);
    index_.erase(it);
    return true;
}

void CGleise::Clear()
{
    index_.clear();
    list_.clear();
}

}  // namespace tavrik
