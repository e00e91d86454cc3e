// The checksum that tells a file only touched from one whose bytes another
// program changed: it must not depend on how the bytes arrive, must see
// small changes anywhere in a file, and must stay the same in every build.

#include "core/ContentHash.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tavrik {

void PrintTo(const ContentDigest& d, std::ostream* os)
{
    char text[40];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, d.high, d.low);
    *os << text;
}

namespace test {
namespace {

namespace fs = std::filesystem;

// Bytes that differ from one position to the next, so that a block taken
// twice or out of order shows.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// A 24-bit BMP file of w × h pixels as the grow writes them: the 54-byte
// header, then the rows, each padded to whole 4 bytes.
std::string BitmapBytes(int w, int h)
{
    const int row = (w * 3 + 3) / 4 * 4;
    std::string b;
    const auto put = [&b](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b += "BM";
    put(54 + row * h, 4), put(0, 4), put(54, 4);
    put(40, 4), put(w, 4), put(h, 4), put(1, 2), put(24, 2), put(0, 4), put(row * h, 4);
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < row; ++x) b += static_cast<char>((x * 5 + y * 3) & 0xFF);
    return b;
}

ContentDigest StreamedInCuts(const std::string& bytes, const std::vector<std::size_t>& cuts)
{
    ContentHash hash;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        hash.Add(std::string_view(bytes).substr(from, cut - from));
        from = cut;
    }
    hash.Add(std::string_view(bytes).substr(from));
    return hash.Value();
}

TEST(ContentHash, DoesNotDependOnHowTheBytesAreCut)
{
    constexpr std::size_t kBlock = 64 << 10;  // the file reader's block
    const std::string bytes = Pattern(3 * kBlock + 1000);
    const ContentDigest whole = HashOf(bytes);
    struct Case {
        const char* what;
        std::vector<std::size_t> cuts;  // ascending offsets where a new piece begins
    };
    const Case cases[] = {
        {"not cut", {}},
        {"empty pieces", {0, 0, 10, 10, bytes.size()}},
        {"one byte, then the rest", {1}},
        {"just before the 64 KiB mark", {kBlock - 1}},
        {"at the 64 KiB mark", {kBlock}},
        {"across the 64 KiB mark", {kBlock - 5, kBlock + 5}},
        {"in 64 KiB blocks", {kBlock, 2 * kBlock, 3 * kBlock}},
        {"odd pieces across every mark", {1000, kBlock + 3, 2 * kBlock - 7, 2 * kBlock + 11, 3 * kBlock + 999}},
        {"a small piece, then one over two blocks", {17, 17 + 2 * kBlock + 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(StreamedInCuts(bytes, c.cuts), whole) << c.what;

    // byte by byte, over the mark
    const std::string small = bytes.substr(0, kBlock + 300);
    ContentHash hash;
    for (const char b : small) hash.Add(&b, 1);
    EXPECT_EQ(hash.Value(), HashOf(small));
}

TEST(ContentHash, ValueCanBeTakenBetweenPieces)
{
    const std::string bytes = Pattern(5000);
    ContentHash hash;
    hash.Add(std::string_view(bytes).substr(0, 2000));
    EXPECT_EQ(hash.Value(), HashOf(bytes.substr(0, 2000)));
    hash.Add(std::string_view(bytes).substr(2000));
    EXPECT_EQ(hash.Value(), HashOf(bytes));
}

// XXH3 with 128 bits, as xxHash defines it: a file noted by one build must
// compare equal in the next, so another algorithm or another order of the
// halves must show here.
TEST(ContentHash, IsXxh3With128Bits)
{
    EXPECT_EQ(HashOf(""), (ContentDigest{0x6001c324468d497full, 0x99aa06d3014798d8ull}));
    EXPECT_EQ(HashOf("abc"), (ContentDigest{0x78af5f94892f3950ull, 0x06b05ab6733a6185ull}));
    EXPECT_EQ(ContentHash().Value(), HashOf(""));
}

// A bitmap painted over by another program at its size: any change of its
// bytes must give another checksum, or the save throws that work away.
TEST(ContentHash, SeesSmallChangesOfABitmap)
{
    const std::string original = BitmapBytes(100, 80);
    ASSERT_EQ(original.size(), 24054u);
    const ContentDigest before = HashOf(original);

    // 16 bytes at 56–71 (the first eight inverted, the next eight worked out
    // from them) that a 64-bit checksum over the standard library's hash
    // could not tell from the original: it took the bytes in 8-byte words
    // and each word's change can be undone by the next one's
    const unsigned char crafted[16] = {0xF5, 0xF0, 0xEB, 0xE6, 0xE1, 0xDC, 0xD7, 0xD2,
                                       0x80, 0x27, 0xD2, 0x21, 0x4B, 0x10, 0xA6, 0x7B};
    std::string painted = original;
    for (std::size_t i = 0; i < 16; ++i) painted[56 + i] = static_cast<char>(crafted[i]);
    ASSERT_NE(painted, original);
    EXPECT_NE(HashOf(painted), before) << "16 bytes at 56-71";

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string firstBit = original, lastByte = original;
    firstBit[0] = static_cast<char>(firstBit[0] ^ 0x01);
    lastByte.back() = static_cast<char>(lastByte.back() ^ 0xFF);
    const Case cases[] = {
        {"one bit of the first byte", firstBit},
        {"the last byte", lastByte},
        {"a byte appended", original + '\0'},
        {"the last byte removed", original.substr(0, original.size() - 1)},
        {"two pixels swapped", [&] {
             std::string b = original;
             for (int i = 0; i < 3; ++i) std::swap(b[100 + i], b[103 + i]);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.bytes, original) << c.what;
        EXPECT_NE(HashOf(c.bytes), before) << c.what;
    }
}

TEST(HashOfFile, GivesTheChecksumOfTheFilesBytes)
{
    TempFolder t;
    // larger than three of the reader's 64 KiB blocks, and no whole number of them
    const std::string bytes = Pattern((200 << 10) + 7);
    const fs::path file = t.Write("A_F.bmp", bytes);
    EXPECT_EQ(HashOfFile(file), HashOf(bytes));
    EXPECT_EQ(HashOfFile(t.Write("leer.bmp", "")), HashOf(""));
}

// A file that is none (a folder, a pipe another program may hold open, a
// name that is gone) gives no checksum, and is never waited on; a link at
// the name counts as the file it names.
TEST(HashOfFile, ReadsOnlyARegularFile)
{
    TempFolder t;
    const std::string bytes = Pattern(1000);
    const fs::path file = t.Write("A.anl3", bytes);
    fs::create_directory(t / "ordner");
    fs::create_symlink(file, t / "verweis.anl3");
    ASSERT_EQ(::mkfifo((t / "rohr").c_str(), 0600), 0);
    EXPECT_EQ(HashOfFile(t / "verweis.anl3"), HashOf(bytes));
    EXPECT_EQ(HashOfFile(t / "ordner"), std::nullopt);
    EXPECT_EQ(HashOfFile(t / "rohr"), std::nullopt);  // would block without O_NONBLOCK: no writer
    EXPECT_EQ(HashOfFile(t / "fehlt"), std::nullopt);
}

}  // namespace
}  // namespace test
}  // namespace tavrik
