/*
 * Computes 128-bit XXH3 checksums of bytes, in one call or streamed through a ContentHash whose
 * library state sits behind a pointer. HashOfFile feeds a file to Add in 64 KiB chunks and gives
 * up on any failed read.
 */
#include "core/ContentHash.h"

#include <array>
#include <cerrno>

// for XXH3_state_t, which the streaming state is made of
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <fstream>
#endif

namespace tavrik {

namespace fs = std::filesystem;

// The state is 64-byte aligned; `new` honours that since C++17.
struct ContentHash::State {
    XXH3_state_t xxh;
};

ContentHash::ContentHash() : state_(std::make_unique<State>())
{
    // The state must be reset before the first update, or the library starts from uninitialised
    // memory.
    XXH3_128bits_reset(&state_->xxh);
}

ContentHash::~ContentHash() = default;

void ContentHash::Add(std::string_view bytes)
{
    XXH3_128bits_update(&state_->xxh, bytes.data(), bytes.size());
}

namespace {

ContentDigest DigestOf(XXH128_hash_t h) { return {h.low64, h.high64}; }

}  // namespace

ContentDigest ContentHash::Value() const { return DigestOf(XXH3_128bits_digest(&state_->xxh)); }

ContentDigest HashOf(std::string_view bytes) { return DigestOf(XXH3_128bits(bytes.data(), bytes.size())); }

std::optional<ContentDigest> HashOfFile(const fs::path& p)
{
    ContentHash hash;
    std::array<char, 1 << 16> chunk;
#ifndef _WIN32
    // O_NONBLOCK keeps open from waiting on a pipe that has no writer; the fstat check below then
    // turns such a file away.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        // Closes the descriptor on every return path, the early ones included.
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A read interrupted by a signal is tried again instead of failing the whole checksum.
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
    // The last, short chunk makes read fail, yet gcount still holds its byte count, so those bytes
    // are hashed before the loop ends.
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0)
        hash.Add(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
#endif
    return hash.Value();
}

}  // namespace tavrik
