/*
 * Rewrites the two camera numbers packed into camera contacts after the camera list has been
 * reordered. Init turns the reorder list into a table from old number to new number, MapByte looks
 * up one number, MapConnectF applies that lookup to bytes 0 and 2 and leaves bytes 1 and 3 alone,
 * and Process writes the result into each camera contact and counts the ones it changed. Init must
 * run before the visitor walks the contacts.
 */
#include "layoutcore/ops/ProcKontaktKamera.h"

#include "track/Kontakt.h"

namespace tavrik {

void CProcKontaktKamera::Init(const std::vector<std::int32_t>& order)
{
    // Entry 0 is never looked up; an old number that order does not mention keeps 0, and MapByte
    // then leaves it as it is.
    map_.assign(order.size() + 1, 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::int32_t old = order[k];
        // Example: order {3,1,2} gives map_[3]=1, map_[1]=2, map_[2]=3; a value below 1 or above
        // the list's size is skipped.
        if (old >= 1 && static_cast<std::size_t>(old) < map_.size())
            map_[static_cast<std::size_t>(old)] = static_cast<std::int32_t>(k + 1);
    }
}

std::uint32_t CProcKontaktKamera::MapByte(std::uint32_t number) const noexcept
{
    if (number == 0 || number >= map_.size()) return number;
    const std::int32_t mapped = map_[number];
    // a number that does not fit the byte is refused before the cameras move;
    // should one get here, the contact keeps the number it had
    if (mapped < 1 || mapped > 255) return number;
    return static_cast<std::uint32_t>(mapped);
}

std::int32_t CProcKontaktKamera::MapConnectF(std::int32_t connectF) const noexcept
{
    const auto bits = static_cast<std::uint32_t>(connectF);
    const std::uint32_t b0 = MapByte(bits & 0xFFu);
    const std::uint32_t b2 = MapByte((bits >> 16) & 0xFFu);
    // Working on the unsigned bits keeps bytes 1 and 3 exact, a negative value's top byte
    // included. Example: with order {3,1,2}, 0x12020403 becomes 0x12030401.
    return static_cast<std::int32_t>((bits & 0xFF00FF00u) | (b2 << 16) | b0);
}

bool CProcKontaktKamera::Process(const NodePtr& node, std::int32_t)
{
    auto& kontakt = node_cast<CNodeKontakt>(*node);
    if (kontakt.SetType() != kCameraContact) return true;
    const std::int32_t mapped = MapConnectF(kontakt.ConnectF());
    // Only a real change is written back and counted, so changed_ tells how many contacts moved.
    if (mapped != kontakt.ConnectF()) {
        kontakt.SetConnectF(mapped);
        ++changed_;
    }
    return true;
}

}  // namespace tavrik
