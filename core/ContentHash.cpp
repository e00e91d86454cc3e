#include "core/ContentHash.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace tavrik {

namespace fs = std::filesystem;

void ContentHash::Mix(std::string_view block)
{
    // combined in order, so that two blocks swapped give another value
    const std::uint64_t h = std::hash<std::string_view>{}(block);
    value_ ^= h + 0x9E3779B97F4A7C15ull + (value_ << 6) + (value_ >> 2);
}

void ContentHash::Add(std::string_view bytes)
{
    bytes_ += bytes.size();
    if (!block_.empty()) {
        const std::size_t take = std::min(bytes.size(), kBlockBytes - block_.size());
        block_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (block_.size() < kBlockBytes) return;
        Mix(block_);
        block_.clear();
    }
    // whole blocks straight from the caller's bytes
    while (bytes.size() >= kBlockBytes) {
        Mix(bytes.substr(0, kBlockBytes));
        bytes.remove_prefix(kBlockBytes);
    }
    if (!bytes.empty()) {
        block_.reserve(kBlockBytes);
        block_.append(bytes);
    }
}

std::uint64_t ContentHash::Value() const
{
    ContentHash last = *this;
    if (!last.block_.empty()) last.Mix(last.block_);
    // the length counts: a file cut short by an empty last block differs
    return last.value_ ^ std::hash<std::uint64_t>{}(bytes_);
}

std::uint64_t HashOf(std::string_view bytes)
{
    ContentHash h;
    h.Add(bytes);
    return h.Value();
}

std::optional<std::uint64_t> HashOfFile(const fs::path& p)
{
    ContentHash hash;
    std::array<char, 1 << 16> chunk;
#ifndef _WIN32
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        hash.Add(chunk.data(), static_cast<std::size_t>(n));
    }
#else
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        hash.Add(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
#endif
    return hash.Value();
}

}  // namespace tavrik
