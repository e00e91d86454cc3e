#include "model/Paint.h"

#include <charconv>

namespace tavrik {

std::int32_t NextPaintId() noexcept
{
    static std::int32_t next = 0;
    return next++;
}

std::string IPaint::Key() const
{
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(id_), 16);
    std::string key(buf, res.ptr);
    for (char& c : key)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

bool IPaint::Consider(std::int16_t mode) const noexcept
{
    switch (mode) {
    // an object without a known position is in no view and at no height
    case 0: return Active() && OnPlan() && InHeightRange() && HasPosition();
    case 1: return true;
    case 2: return Active() && InHeightRange() && HasPosition();
    default: return false;
    }
}

}  // namespace tavrik
