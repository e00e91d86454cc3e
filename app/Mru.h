#pragma once
// The recently-used layout files: full paths, newest first, at most nine,
// kept in the settings "Settings" / "MruFile1" ... "MruFile9" and written back
// after every change. One list for the whole program (Mru()).

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

class CMru {
public:
    static constexpr std::int16_t kMaxCount = 9;

    // Reads the list from the settings (LoadMru).
    CMru();

    // Puts the path at the front; an equal entry further down (exact,
    // case-sensitive) goes, and so does a tenth entry. Then stores the list.
    void Add(const std::string& path);
    // The path at a 1-based position; empty outside 1..Count.
    std::string Item(std::int16_t position) const;
    std::int16_t Count() const { return static_cast<std::int16_t>(files_.size()); }
    static constexpr std::int16_t MaxCount() { return kMaxCount; }

    static std::string KeyName(int position);  // "MruFile<position>"

private:
    // Reads "MruFile1", "MruFile2", ... up to the first missing key, keeping
    // the paths whose file still exists; when one was dropped, the list is
    // written back at once.
    void LoadMru();
    // Writes the entries to their keys and deletes the keys after the last.
    void SaveMru();

    std::vector<std::string> files_;
};

// The process-wide list, read from the settings on first use.
CMru& Mru();
// Drops the process-wide list so that the next use reads the settings again
// (tests).
void ResetMru();

}  // namespace tavrik
