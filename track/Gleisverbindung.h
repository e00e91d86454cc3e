#pragma once
// "Gleisverbindung": one connection between end `Anschluss1` of track `Gleis1`
// and end `Anschluss2` of track `Gleis2` of the same track system. The element
// exists only while the file is read: its track system links it into the ends
// of both tracks and drops it, and writes the connections anew from the
// tracks (CNodeGleisSys). Attributes other than the four have no place in the
// tracks and are not written back; a note in the load log says so.

#include "model/Node.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

class CNodeGleisverbindung final : public Node {
public:
    // End codes of a track: 1 "Anfang", 2 "Ende", 3 "EndeAbzweig", 4 "EndeKoAbzweig".
    static constexpr std::int16_t kMaxEnd = 4;
    // The code of an end name; -1 (and a load error) for any other text.
    static std::int16_t AnschlussFromText(std::string_view name);
    // The name of an end code; "" outside 1..4.
    static std::string_view AnschlussText(std::int32_t code) noexcept;

    std::int32_t Gleis1() const noexcept { return gleis1_; }
    void SetGleis1(std::int32_t v) noexcept { gleis1_ = v; }
    std::int16_t Anschluss1() const noexcept { return anschluss1_; }
    void SetAnschluss1(std::int16_t v) noexcept { anschluss1_ = v; }
    std::int32_t Gleis2() const noexcept { return gleis2_; }
    void SetGleis2(std::int32_t v) noexcept { gleis2_ = v; }
    std::int16_t Anschluss2() const noexcept { return anschluss2_; }
    void SetAnschluss2(std::int16_t v) noexcept { anschluss2_ = v; }
    // All four values were given and valid.
    bool Complete() const noexcept { return gleis1_ != -1 && anschluss1_ != -1 && gleis2_ != -1 && anschluss2_ != -1; }

    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    XmlValue XmlAttr(std::string_view key) override;
    // Runs after the track system has linked and dropped the connection; it
    // reads only the four values.
    bool CheckNode() override;

private:
    std::int32_t gleis1_ = -1;
    std::int16_t anschluss1_ = -1;
    std::int32_t gleis2_ = -1;
    std::int16_t anschluss2_ = -1;
};

}  // namespace tavrik
