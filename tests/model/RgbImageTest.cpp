/*
 * Tests packed colours, RgbImage and the 24-bit bitmap reader and writer. BmpOf feeds WriteBmp24
 * one row at a time through a callback that turns RGB into BGR, and U32 reads little-endian header
 * fields back. Pattern fills a picture whose channels vary with x and y, so swapped rows, channels
 * or paddings show up. The BmpFiles fixture writes bytes into a temporary folder for ReadBmp24 to
 * read.
 */
#include "model/RgbImage.h"

#include "core/Errors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavrik {
namespace {

namespace fs = std::filesystem;

class BmpFiles : public ::testing::Test {
protected:
    void Write(const fs::path& p, const std::string& bytes) const
    {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    test::TempFolder folder_;
    // Declared after folder_, so the folder is made before its path is taken.
    const fs::path dir_ = folder_.Path();
};

// The bytes WriteBmp24 writes for the picture.
std::string BmpOf(const RgbImage& image)
{
    std::ostringstream out;
    const auto width = static_cast<std::size_t>(image.Width());
    const bool written = WriteBmp24(out, image.Width(), image.Height(), [&](std::int32_t y, std::uint8_t* bgr) {
        const std::uint8_t* rgb = image.Row(y);
        for (std::size_t i = 0; i < width; ++i) {
            bgr[3 * i] = rgb[3 * i + 2];
            bgr[3 * i + 1] = rgb[3 * i + 1];
            bgr[3 * i + 2] = rgb[3 * i];
        }
    });
    EXPECT_TRUE(written);
    return out.str();
}

std::uint32_t U32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    // The byte at at+3 goes in first and ends highest, so the bytes 36 00 00 00 give 0x36 = 54.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

RgbImage Pattern(std::int32_t w, std::int32_t h)
{
    RgbImage img(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) img.SetPixel(x, y, PackRgb(10 * x + 1, 20 * y + 2, 3 + x + y));
    return img;
}

TEST(PackedColor, RedIsTheLowByte)
{
    EXPECT_EQ(PackRgb(255, 0, 0), 255);
    EXPECT_EQ(PackRgb(0, 0, 255), 16711680);
    EXPECT_EQ(PackRgb(210, 200, 220), 210 + 256 * 200 + 65536 * 220);
    constexpr PackedColor c = PackRgb(1, 2, 3);
    EXPECT_EQ((std::array{RedOf(c), GreenOf(c), BlueOf(c)}), (std::array{1, 2, 3}));
}

// Every row padding, and the widest row of an export; the headers as the
// simulator and other programs expect them.
TEST_F(BmpFiles, RoundTripKeepsEveryPixelForEveryRowPadding)
{
    // Widths 1 to 5 give 3, 6, 9, 12 and 15 bytes of pixels, padded to 4, 8, 12, 12 and 16, so
    // every amount of filler from 0 to 3 appears.
    for (std::int32_t w : {1, 2, 3, 4, 5, 16383}) {
        SCOPED_TRACE(w);
        const RgbImage img = Pattern(w, 3);
        const std::string b = BmpOf(img);
        const std::int64_t rowBytes = BmpRowBytes(w);
        // 54 bytes of headers, then three padded rows.
        ASSERT_EQ(static_cast<std::int64_t>(b.size()), 54 + 3 * rowBytes);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 10), 54U);  // the rows right behind the headers
        EXPECT_EQ(U32(b, 14), 40U);
        EXPECT_EQ(static_cast<std::int32_t>(U32(b, 18)), w);
        EXPECT_EQ(static_cast<std::int32_t>(U32(b, 22)), 3);  // positive: bottom-up
        EXPECT_EQ(U32(b, 26) & 0xFFFF, 1U);                    // planes
        EXPECT_EQ(U32(b, 26) >> 16, 24U);                      // bits per pixel
        EXPECT_EQ(U32(b, 30), 0U);                             // no compression
        EXPECT_EQ(U32(b, 34), static_cast<std::uint32_t>(3 * rowBytes));
        // the first row of the file is the picture's bottom row, blue first
        EXPECT_EQ(static_cast<unsigned char>(b[54]), BlueOf(img.Pixel(0, 2)));
        EXPECT_EQ(static_cast<unsigned char>(b[56]), RedOf(img.Pixel(0, 2)));
        // This is the offset of the last pixel in the third file row, which holds the picture's
        // top row 0; its red byte is the third.
        const std::size_t last = 54 + 2 * static_cast<std::size_t>(rowBytes) + 3 * static_cast<std::size_t>(w - 1);
        EXPECT_EQ(static_cast<unsigned char>(b[last + 2]), RedOf(img.Pixel(w - 1, 0)));
        // The filler after the 3 × w pixel bytes of the first row must be zero.
        for (std::int64_t filler = 3 * w; filler < rowBytes; ++filler) EXPECT_EQ(b[54 + filler], 0);

        Write(dir_ / "p.bmp", b);
        const auto back = ReadBmp24(dir_ / "p.bmp");
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->Width(), w);
        ASSERT_EQ(back->Height(), 3);
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < w; ++x) ASSERT_EQ(back->Pixel(x, y), img.Pixel(x, y)) << x << "," << y;
    }
    // 16383 pixels take 49149 bytes, rounded up to 49152.
    EXPECT_EQ(BmpRowBytes(16383), 49152);
}

// The file holds only 76 bytes: two rows of 6 pixel bytes padded to 8, stored at offset 60. The
// reader must follow the offset field, and because the height is negative, the first stored row is
// the top one.
TEST_F(BmpFiles, ReadsTopDownRowsAndALaterPixelOffset)
{
    // 2 × 2, top-down (negative height), pixel rows at offset 60
    std::string b(60 + 16, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 60);
    put32(14, 40);
    put32(18, 2);
    put32(22, static_cast<std::uint32_t>(-2));
    b[26] = 1;
    b[28] = 24;
    b[60] = 9;       // top-left: blue 9
    b[60 + 8 + 2] = 7;  // bottom-left: red 7
    Write(dir_ / "td.bmp", b);
    const auto img = ReadBmp24(dir_ / "td.bmp");
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->Pixel(0, 0), PackRgb(0, 0, 9));
    EXPECT_EQ(img->Pixel(0, 1), PackRgb(7, 0, 0));
}

// Each case spoils one byte of a good 3 × 2 file. Byte 25 is the top byte of the height, and 0x7F
// makes it huge; byte 18 holds the whole width of 3, so 0 leaves no columns. A file cut short, a
// bare signature and a missing file also yield no image.
TEST_F(BmpFiles, RefusesWhatIsNoUncompressed24BitBitmap)
{
    const std::string good = BmpOf(Pattern(3, 2));
    struct Case {
        const char* name;
        std::size_t at;
        char value;
    };
    for (const Case c : {Case{"signature", 0, 'X'}, Case{"8 bits", 28, 8}, Case{"compressed", 30, 1},
                         Case{"huge height", 25, 0x7F}, Case{"zero width", 18, 0}}) {
        SCOPED_TRACE(c.name);
        std::string b = good;
        b[c.at] = c.value;
        Write(dir_ / "bad.bmp", b);
        EXPECT_FALSE(ReadBmp24(dir_ / "bad.bmp").has_value());
    }
    Write(dir_ / "short.bmp", good.substr(0, good.size() - 1));
    EXPECT_FALSE(ReadBmp24(dir_ / "short.bmp").has_value());
    Write(dir_ / "tiny.bmp", "BM");
    EXPECT_FALSE(ReadBmp24(dir_ / "tiny.bmp").has_value());
    EXPECT_FALSE(ReadBmp24(dir_ / "none.bmp").has_value());
}

// Widths or heights of 0, and 30000 × 30000, throw InvalidCall before the stream gets a single
// byte. The largest export, 16383 square, takes 54 + 16383 × 49152 = 805257270 bytes.
TEST_F(BmpFiles, SizesBeyondTheFormatAreRefusedBeforeAnythingIsWritten)
{
    auto blackRows = [](std::int32_t, std::uint8_t*) {};
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{30000, 30000}}) {
        std::ostringstream out;
        try {
            WriteBmp24(out, w, h, blackRows);
            ADD_FAILURE() << w << " x " << h << " accepted";
        } catch (const TavrikError& e) {
            EXPECT_EQ(e.Number(), err::InvalidCall);
        }
        EXPECT_TRUE(out.str().empty()) << w << " x " << h;
    }
    // the largest export still fits the format
    EXPECT_EQ(BmpFileBytes(16383, 16383), 805257270);
}

// 5 pixels take 15 bytes, padded to a stride of 16. A new picture is black, a default one is
// empty, and a negative size throws.
TEST(RgbImage, RowsArePaddedToFourBytes)
{
    const RgbImage img(5, 2);
    EXPECT_EQ(img.Stride(), 16U);
    EXPECT_EQ(img.Pixel(4, 1), 0);
    EXPECT_TRUE(RgbImage().Empty());
    EXPECT_THROW(RgbImage(-1, 2), TavrikError);
}

}  // namespace
}  // namespace tavrik
