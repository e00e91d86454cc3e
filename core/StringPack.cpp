/*
 * CStringPack keeps its texts in a deque and finds them through an open-addressing table whose
 * slots hold 1-based positions. Beside each slot it keeps the upper 32 hash bits, which skip most
 * text compares. PutString grows the table before each insert so that it stays at most half full;
 * SlotOf's endless probe loop relies on this to reach a free slot. CFilenamePack splits a path
 * between a folder pool and a file pool and packs both positions into one number. The process-wide
 * Pools sit behind a unique_ptr that CreatePools replaces and ReleasePools clears.
 */
#include "core/StringPack.h"

#include "core/Errors.h"

#include <cstring>
#include <functional>

namespace tavrik {

std::uint64_t CStringPack::Hash(std::string_view text) noexcept
{
    // Longer texts use the library hash; only texts of up to 16 bytes take the two-word path
    // below.
    if (text.size() > 16) return std::hash<std::string_view>{}(text);
    // up to 16 bytes: two words (overlapping for 9 to 15), mixed with the length
    std::uint64_t a = 0, b = 0;
    if (text.size() >= 8) {
        std::memcpy(&a, text.data(), 8);
        // For 9 to 15 bytes the second word starts before the first one ends, so every byte is
        // read without reading past the end; for exactly 8 bytes both words hold the same bytes.
        std::memcpy(&b, text.data() + text.size() - 8, 8);
    } else {
        for (std::size_t i = 0; i < text.size(); ++i)
            a |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    // The length is mixed in because short texts are zero-padded: "A" and "A" followed by a NUL
    // pack to the same word.
    std::uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ text.size()) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

std::size_t CStringPack::SlotOf(std::string_view text, std::uint64_t hash) const noexcept
{
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // The probe is linear and starts from the hash's low bits. The mask works because the size is
    // always a power of two (64, then doubled).
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        std::int32_t pos = slots_[i];
        // A free slot ends the search: the caller either inserts here or reads the 0 as not found.
        if (pos == 0) return i;
        if (slotHashes_[i] == tag && texts_[static_cast<std::size_t>(pos - 1)] == text) return i;
    }
}

void CStringPack::Grow()
{
    std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(size, 0);
    slotHashes_.assign(size, 0);
    // Every text is rehashed into the cleared table; the texts are distinct, so each probe ends at
    // a free slot.
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        std::uint64_t h = Hash(texts_[i]);
        std::size_t slot = SlotOf(texts_[i], h);
        slots_[slot] = static_cast<std::int32_t>(i + 1);
        slotHashes_[slot] = static_cast<std::uint32_t>(h >> 32);
    }
}

std::int32_t CStringPack::PutString(std::string_view text)
{
    // at most half full, so that probes stay short
    if ((texts_.size() + 1) * 2 > slots_.size()) Grow();
    std::uint64_t h = Hash(text);
    std::size_t slot = SlotOf(text, h);
    // If the text is already interned, its old position answers and nothing is added.
    if (slots_[slot] != 0) return slots_[slot];
    texts_.emplace_back(text);
    auto pos = static_cast<std::int32_t>(texts_.size());
    slots_[slot] = pos;
    slotHashes_[slot] = static_cast<std::uint32_t>(h >> 32);
    return pos;
}

const std::string& CStringPack::GetString(std::int32_t index) const
{
    static const std::string unknown = "? ? ?";
    if (index < 1 || index > Count()) return unknown;
    return texts_[static_cast<std::size_t>(index - 1)];
}

std::int32_t CStringPack::GetIndex(std::string_view text) const
{
    // Before the first PutString there is no table to probe.
    if (slots_.empty()) return 0;
    // A free slot holds 0, which is the not-found answer.
    return slots_[SlotOf(text, Hash(text))];
}

std::int32_t CFilenamePack::PutString(std::string_view path)
{
    std::int32_t folder = 0, file = 0;
    // The folder keeps its trailing backslash, so "a\b\c.x" interns "a\b\" and "c.x". Without a
    // backslash the folder is 0; a path ending in one has file 0.
    std::size_t bs = path.rfind('\\');
    std::string_view rest = path;
    if (bs != std::string_view::npos) {
        folder = folders_.PutString(path.substr(0, bs + 1));
        rest = path.substr(bs + 1);
    }
    if (!rest.empty()) file = files_.PutString(rest);
    // 32767 * 65536 + 65535 is the largest int32, so the packed number never wraps.
    if (folder > 32767 || file > 65535) throw TavrikError(err::Overflow);
    return folder * 65536 + file;
}

std::string CFilenamePack::GetString(std::int32_t packed) const
{
    // Example: 131077 is folder 2, file 5. A part out of range is left out instead of giving "? ?
    // ?".
    std::int32_t folder = packed / 65536;
    std::int32_t file = packed & 0xFFFF;
    std::string out;
    if (folder >= 1 && folder <= folders_.Count()) out += folders_.GetString(folder);
    if (file >= 1 && file <= files_.Count()) out += files_.GetString(file);
    return out;
}

namespace {
std::unique_ptr<Pools>& PoolsHolder()
{
    static std::unique_ptr<Pools> pools;
    return pools;
}
}  // namespace

std::array<std::int32_t, 5> giGleisKind = {0, 0, 0, 0, 0};

Pools& CurrentPools()
{
    auto& p = PoolsHolder();
    // Outside the span between CreatePools and ReleasePools, every pool accessor throws.
    if (!p) throw TavrikError(err::ObjectNotSet);
    return *p;
}

bool PoolsExist() noexcept { return PoolsHolder() != nullptr; }

void RegisterGleisKinds()
{
    for (std::size_t i = 0; i < kGleisKindClsids.size(); ++i)
        giGleisKind[i + 1] = ClsidPack().PutString(kGleisKindClsids[i]);
}

void CreatePools()
{
    static std::uint64_t generation = 0;
    // This replaces any pools in force; each new set gets the next generation, starting at 1.
    PoolsHolder() = std::make_unique<Pools>();
    PoolsHolder()->Generation = ++generation;
    // The new ClsidPack is empty, so the four class ids take positions 1 to 4.
    RegisterGleisKinds();
}

void ReleasePools() { PoolsHolder().reset(); }

}  // namespace tavrik
