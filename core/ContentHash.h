#pragma once
// A checksum of a file's bytes, to tell a file that was only touched (a
// backup or sync tool, `touch`, `cp -p`: its time or number changed, its
// bytes did not) from one whose content another program changed. XXH3 with
// 128 bits (xxHash): the same bytes give the same value in every build, and
// two files that differ share one only by chance, about once in 2^128 (it
// is no defence against a forgery made on purpose, which nothing that
// paints a bitmap or edits a layout attempts).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace tavrik {

struct ContentDigest {
    std::uint64_t low = 0, high = 0;
    bool operator==(const ContentDigest&) const = default;
};

class ContentHash {
public:
    ContentHash();
    ~ContentHash();
    ContentHash(const ContentHash&) = delete;
    ContentHash& operator=(const ContentHash&) = delete;

    // The value does not depend on how the caller cuts the bytes.
    void Add(std::string_view bytes);
    void Add(const void* data, std::size_t size) { Add(std::string_view(static_cast<const char*>(data), size)); }
    // Of the bytes added so far; more may be added after.
    ContentDigest Value() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

ContentDigest HashOf(std::string_view bytes);

// The checksum of a regular file's bytes (also through a link at its name);
// nothing when it cannot be read whole. A pipe or a device is never waited on.
std::optional<ContentDigest> HashOfFile(const std::filesystem::path& p);

}  // namespace tavrik
