#pragma once
// Tiny landscape bitmaps for the tests: written byte by byte (so that every
// header field can be chosen, and filler bytes can be made non-zero to see
// that they are never copied), read back byte by byte, and a snapshot of a
// folder to prove that a refused or failed operation left it as it was.

#include "model/FormAnlage.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavrik::test {

namespace fs = std::filesystem;

using Px = std::array<std::uint8_t, 3>;  // the bytes of a pixel in file order

struct BmpShape {
    std::int32_t width = 5, height = 3;
    char type0 = 'B', type1 = 'M';
    std::uint32_t offBits = 54, infoSize = 40, compression = 0;
    std::uint16_t planes = 1, bits = 24;
    // fields a grow must carry over as they are
    std::uint16_t reserved1 = 0x1234, reserved2 = 0x5678;
    std::uint32_t xPels = 2835, yPels = 3780, clrUsed = 7, clrImportant = 9;
    std::uint8_t filler = 0xAB;  // the unused bytes at the end of each row
    std::int64_t cutBytes = 0;   // bytes missing at the end of the file
};

// The test pattern: every old pixel tells where it came from.
Px PatternPixel(std::int32_t x, std::int32_t rowFromBottom, std::uint8_t tag = 0xC0);

std::string MakeBmp(const BmpShape& shape, std::uint8_t tag = 0xC0);
// Writes "<stem>F.bmp" ... into `folder` for the kinds in `kinds` ("FHTBS"),
// each of w × h pixels with its own tag (0xC0 + the kind's index); answers
// the stored names ("\\<stem>F.bmp", "" for a kind not written).
BitmapNames WriteBitmaps(const fs::path& folder, const std::string& stem, const std::string& kinds,
                                        std::int32_t w, std::int32_t h);
// A bitmap of w × h pixels, every one `pixel` (filler bytes zero).
std::string UniformBmp(std::int32_t w, std::int32_t h, const Px& pixel);

// The texture scale as the simulator writes it: blue 1, green 0, red 0.
inline constexpr Px kScalePixel{1, 0, 0};
// The sample layout as newer layouts come: its landscape element names a
// fifth bitmap, the texture scale "\sampleS.bmp", and three texture atlases
// ("\sampleAD.dds", "\sampleAN.dds", "\sampleAH.dds") that no layout comes
// with. The file's bytes.
std::string FiveBitmapSample();
// Copies the sample's four bitmaps into `folder` and writes "sampleS.bmp"
// beside them, of the sample's extent (40 × 30) with every pixel kScalePixel.
void WriteFiveBitmaps(const fs::path& folder);
void WriteFile(const fs::path& p, const std::string& bytes);
std::string ReadFile(const fs::path& p);

struct BmpRead {
    bool ok = false;  // header complete and exactly as many bytes as it promises
    std::uint16_t reserved1 = 0, reserved2 = 0, planes = 0, bits = 0;
    std::uint32_t fileSize = 0, offBits = 0, infoSize = 0, compression = 0, sizeImage = 0;
    std::uint32_t xPels = 0, yPels = 0, clrUsed = 0, clrImportant = 0;
    std::int32_t width = 0, height = 0;
    std::vector<std::vector<Px>> rows;  // from the south edge up
    bool fillerZero = true;
    std::uint64_t bytesOnDisk = 0;
};
BmpRead ReadBmp(const fs::path& p);

// Every file below the folder (relative name → bytes; a link → "-> target").
using Snapshot = std::map<std::string, std::string>;
Snapshot Snap(const fs::path& folder);
// The relative names, for failure output.
std::string Names(const Snapshot& s);
// The names of the files the program makes for itself below the folder
// (".tavrik-…", grown copies ".bmp.0…"), each followed by a space.
std::string OwnFilesIn(const fs::path& folder);

}  // namespace tavrik::test
