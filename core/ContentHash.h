#pragma once
// A checksum of a file's bytes, to tell a file that was only touched (a
// backup or sync tool, `touch`, `cp -p`: its time or number changed, its
// bytes did not) from one whose content another program changed. Compared
// only within one run of the program: the value follows the standard
// library's hash, which another build may compute differently.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

class ContentHash {
public:
    // The bytes are taken in blocks of a fixed size, so that the value does
    // not depend on how the caller cuts them.
    void Add(std::string_view bytes);
    void Add(const void* data, std::size_t size) { Add(std::string_view(static_cast<const char*>(data), size)); }
    std::uint64_t Value() const;

private:
    void Mix(std::string_view block);

    static constexpr std::size_t kBlockBytes = 64 << 10;
    std::uint64_t value_ = 0;
    std::uint64_t bytes_ = 0;
    std::string block_;  // the bytes of the block begun
};

std::uint64_t HashOf(std::string_view bytes);

// The checksum of a regular file's bytes (also through a link at its name);
// nothing when it cannot be read whole. A pipe or a device is never waited on.
std::optional<std::uint64_t> HashOfFile(const std::filesystem::path& p);

}  // namespace tavrik
