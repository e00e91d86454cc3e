#pragma once
// "Gleisverbindung": one connection between end `Anschluss1` of track `Gleis1`
// and end `Anschluss2` of track `Gleis2` of the same track system. Its track
// system keeps the element as a record of the connection and writes it back
// as read, with every attribute in its order (CNodeGleisSys); the tracks'
// ends are the index of the connections that the editing operations read.

#include "model/Node.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

class CGleise;

class CNodeGleisverbindung final : public Node {
public:
    // End codes of a track: 1 "Anfang", 2 "Ende", 3 "EndeAbzweig", 4 "EndeKoAbzweig".
    static constexpr std::int16_t kMaxEnd = 4;
    // The code of an end name; -1 for any other text.
    static std::int16_t AnschlussFromText(std::string_view name) noexcept;
    // The name of an end code; "" outside 1..4.
    static std::string_view AnschlussText(std::int32_t code) noexcept;

    // The values as read; -1 for an attribute the element lacks (or an end
    // name that is none of the four).
    std::int32_t Gleis1() const noexcept { return gleis1_; }
    std::int16_t Anschluss1() const noexcept { return anschluss1_; }
    std::int32_t Gleis2() const noexcept { return gleis2_; }
    std::int16_t Anschluss2() const noexcept { return anschluss2_; }
    // Why the connection cannot be linked into the ends of two tracks of
    // `system`; "" when it can.
    std::string WhyNotLinkable(const CGleise& system) const;
    // The element's attributes as read, for messages: GleisID1="3" ...
    std::string AttributesText() const;

    // Every attribute stays as read; the four values are taken as well. A
    // track id that is no whole number fails the attribute reading.
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;

private:
    std::int32_t gleis1_ = -1;
    std::int16_t anschluss1_ = -1;
    std::int32_t gleis2_ = -1;
    std::int16_t anschluss2_ = -1;
};

}  // namespace tavrik
