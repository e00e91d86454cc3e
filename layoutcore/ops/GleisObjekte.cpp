/*
 * Keeps the records in a vector in order of first addition and maps each name to its 1-based
 * position. Add either appends or raises a count, and every positional accessor goes through At's
 * range check.
 */
#include "layoutcore/ops/GleisObjekte.h"

#include "core/Errors.h"

#include <algorithm>

namespace tavrik {

void CGleisObjekte::Add(const std::string& filename, bool selected)
{
    // Count() + 1 is taken before push_back, so it is the new record's position. Adding "a", "b",
    // "a" gives a at 1 with count 2 and b at 2.
    const auto [it, added] = positions_.try_emplace(filename, Count() + 1);
    if (added)
        records_.push_back({filename, 1, selected});
    else
        ++records_[static_cast<std::size_t>(it->second - 1)].fileCount;
}

const CGleisObjekte::Record& CGleisObjekte::At(std::int32_t position) const
{
    if (position < 1 || position > Count()) throw TavrikError(err::SubscriptOutOfRange);
    return records_[static_cast<std::size_t>(position - 1)];
}

const std::string& CGleisObjekte::Filename(std::int32_t position) const { return At(position).filename; }
std::int32_t CGleisObjekte::FileCount(std::int32_t position) const { return At(position).fileCount; }
bool CGleisObjekte::Selected(std::int32_t position) const { return At(position).selected; }

void CGleisObjekte::SetSelected(std::int32_t position, bool selected)
{
    // Called only for its range check, which throws before anything is written.
    At(position);
    records_[static_cast<std::size_t>(position - 1)].selected = selected;
}

std::int32_t CGleisObjekte::Find(const std::string& filename) const
{
    const auto it = positions_.find(filename);
    // 0 is free as "not listed" because positions start at 1.
    return it == positions_.end() ? 0 : it->second;
}

bool CGleisObjekte::ObjectSelected(const std::string& filename) const
{
    const std::int32_t position = Find(filename);
    return position != 0 && Selected(position);
}

bool CGleisObjekte::AnySelected() const noexcept
{
    return std::any_of(records_.begin(), records_.end(), [](const Record& r) { return r.selected; });
}

}  // namespace tavrik
