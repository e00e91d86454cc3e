#pragma once
// The problems found while reading the track-style files: ids used by two
// files, and files with a missing or invalid id. Collected as lines of text;
// the report window shows them and copies them to the clipboard.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavrik {

class CGleisStilReport {
public:
    static constexpr std::string_view kCaption = "Gleisstil-Probleme";
    static constexpr std::string_view kTitle = "Mehrfach verwendete Gleisstil-Ids";
    static constexpr std::string_view kDirCaption = "Die *.def-Dateien befinden sich im Verzeichnis";

    // Whether any problem was registered.
    bool Duplicates() const noexcept { return duplicates_; }

    // An id defined by two files: the one that keeps it, then the one skipped.
    // `system1`/`system2` name each file relative to the track-style folder.
    void Register(std::int32_t id, const std::string& name1, const std::string& system1,
                  const std::string& name2, const std::string& system2);
    // A file without an id (empty `idText`) or with one that is no valid id.
    void RegisterInvalidID(const std::string& idText, const std::string& name, const std::string& system);

    void SetDir(std::string folder) { dir_ = std::move(folder); }
    const std::string& Dir() const noexcept { return dir_; }

    const std::vector<std::string>& Lines() const noexcept { return lines_; }
    // Title, folder caption and folder, then every line, with CR LF breaks.
    std::string ClipboardText() const;

private:
    void AddSeparator();

    std::vector<std::string> lines_;
    std::string dir_;
    bool duplicates_ = false;
};

}  // namespace tavrik
