#pragma once
// A folder of the test's own under the system's temporary folder, with a
// name no other test program running at the same time can have, deleted
// with everything in it afterwards (also what a test made read-only).

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    // Writes `bytes` as they are into the file `rel` (its folders made as
    // needed) and answers the file's full path.
    std::filesystem::path Write(const std::filesystem::path& rel, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace tavrik::test
