#pragma once
// CGleisObjekte: the models (model file paths) of the selected track-side
// objects that the release into ordinary immovables offers, each with the
// number of selected objects of that model and whether it is ticked for the
// release. Records are 1-based, in the order of their first addition; names
// are compared exactly (case counts), through a hash.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrik {

class CGleisObjekte {
public:
    // A known name counts one object more (its tick stays as the first
    // addition set it); a new name is appended with count 1 and the tick.
    void Add(const std::string& filename, bool selected);
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(records_.size()); }
    // By 1-based position; a position outside 1..Count is error 9.
    const std::string& Filename(std::int32_t position) const;
    std::int32_t FileCount(std::int32_t position) const;
    bool Selected(std::int32_t position) const;
    void SetSelected(std::int32_t position, bool selected);
    // The position of the name; 0 when it is not listed.
    std::int32_t Find(const std::string& filename) const;
    // Whether the name is listed and ticked.
    bool ObjectSelected(const std::string& filename) const;
    // Whether any record is ticked.
    bool AnySelected() const noexcept;

private:
    struct Record {
        std::string filename;
        std::int32_t fileCount = 0;
        bool selected = false;
    };
    const Record& At(std::int32_t position) const;

    std::vector<Record> records_;
    std::unordered_map<std::string, std::int32_t> positions_;
};

}  // namespace tavrik
