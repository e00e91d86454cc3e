#pragma once
// The expected top-level sections of a layout: which were found while the file
// was read, and one note per missing section afterwards.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

class CChapters {
public:
    // "Gleissystem" 1..4, "Fuhrpark" 1, "Gebaeudesammlung" 1..5,
    // "Kammerasammlung" (any id); everything else changes nothing.
    void FoundChapter(std::string_view chapter, std::int32_t id);
    // The note for the next missing section, or "" when none is left. The
    // sections found by the first call are the ones that count.
    std::string NextMissing();

private:
    // track systems 1..4, vehicle pool 1, building collections 1..5, cameras
    static constexpr std::size_t kCount = 11;
    std::array<bool, kCount> found_{};
    std::array<bool, kCount> reported_{};
    bool takenOver_ = false;
};

}  // namespace tavrik
