#pragma once
// Interning pools: each distinct text is stored once and stands for a
// whole-number position (1-based). Element names, attribute names, class ids
// and model file paths of every open layout live in four process-wide pools,
// so that nodes keep small numbers instead of texts.

#include "core/StringUtil.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

class CStringPack {
public:
    // The position of the text, appended when new. Texts compare exactly.
    std::int32_t PutString(std::string_view text);
    // "? ? ?" outside 1..Count. The reference stays valid as long as the pool:
    // texts never move when more are put in (callers hold names across
    // further interning).
    const std::string& GetString(std::int32_t index) const;
    std::int32_t GetIndex(std::string_view text) const;  // 0 when absent
    std::int32_t Count() const { return static_cast<std::int32_t>(texts_.size()); }

private:
    // Open addressing over the positions (0 = free slot), with a hash that
    // reads short names (nearly all of them) in two machine words: every
    // element and attribute of a layout passes through here.
    static std::uint64_t Hash(std::string_view text) noexcept;
    std::size_t SlotOf(std::string_view text, std::uint64_t hash) const noexcept;
    void Grow();

    std::deque<std::string> texts_;  // appending never moves the texts
    std::vector<std::int32_t> slots_;
    std::vector<std::uint32_t> slotHashes_;  // the upper bits of each slot's hash, to skip most compares
};

// File paths packed into one whole number: folder position * 65536 + file-name
// position, 0 for a missing part. The packing has room for 65535 file names
// and 32767 folders; beyond that PutString fails (error 6) rather than hand out
// a number that would name another file.
class CFilenamePack {
public:
    std::int32_t PutString(std::string_view path);
    std::string GetString(std::int32_t packed) const;

private:
    CStringPack folders_;
    CStringPack files_;
};

// The four process-wide pools. They exist from CreatePools() to ReleasePools()
// (the main window's lifetime; test fixtures make their own).
struct Pools {
    // Differs for every set of pools made in the run, so that caches keyed by
    // pool positions can tell that the pools were made anew.
    std::uint64_t Generation = 0;
    CFilenamePack FilePack;
    CStringPack ClsidPack;
    CStringPack NodeNamePack;
    CStringPack AttrNamePack;
};

Pools& CurrentPools();          // throws when no pools exist
bool PoolsExist() noexcept;
void CreatePools();             // also registers the four track kinds
void ReleasePools();

inline CFilenamePack& FilePack() { return CurrentPools().FilePack; }
inline CStringPack& ClsidPack() { return CurrentPools().ClsidPack; }
inline CStringPack& NodeNamePack() { return CurrentPools().NodeNamePack; }
inline CStringPack& AttrNamePack() { return CurrentPools().AttrNamePack; }

// The class ids of the four track kinds (one to four ends), put into the empty
// ClsidPack first so that they take positions 1 to 4.
inline constexpr std::array<const char*, 4> kGleisKindClsids = {
    "06D80C90-4E4B-469B-BFE0-509A573EBC99", "2E25C8E2-ADCD-469A-942E-7484556FF932",
    "C889EADB-63B5-44A2-AAB9-457424CFF15F", "B0818DD8-5DFD-409F-8022-993FD3C90759"};

void RegisterGleisKinds();
// ClsidPack positions of track kinds 1 to 4 (index 0 unused).
extern std::array<std::int32_t, 5> giGleisKind;

}  // namespace tavrik
