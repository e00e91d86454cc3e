/*
 * Holds 24-bit pictures in memory as top-down rows of red, green and blue bytes, each row padded
 * to 4 bytes, and moves them to and from uncompressed 24-bit BMP files. The constructor sizes the
 * buffer once from BmpRowBytes, and Pixel, SetPixel and Fill reach it through Row. WriteBmp24
 * writes a fixed 54-byte header, then asks the caller's callback for rows from the bottom up,
 * reusing one line buffer. ReadBmp24 checks the header with ReadsAsBmp24 and weighs the promised
 * size against the file length before it allocates. It then copies each row into place, swapping
 * blue and red.
 */
#include "model/RgbImage.h"

#include "core/Errors.h"

#include <array>
#include <cassert>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <system_error>

namespace tavrik {

RgbImage::RgbImage(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0) throw TavrikError(err::InvalidCall);
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16; a width
    // of 0 gives a stride of 0 and an empty buffer.
    const auto stride = static_cast<std::size_t>(BmpRowBytes(width));
    const auto bytes = stride * static_cast<std::size_t>(height);
    try {
        // Zero-filled, so every pixel starts black.
        data_.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        throw TavrikError(err::OutOfMemory);
    } catch (const std::length_error&) {
        throw TavrikError(err::OutOfMemory);
    }
    width_ = width;
    height_ = height;
    stride_ = stride;
}

PackedColor RgbImage::Pixel(std::int32_t x, std::int32_t y) const noexcept
{
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    // Three bytes per pixel from the start of the row; the row padding is never addressed.
    const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    return PackRgb(p[0], p[1], p[2]);
}

void RgbImage::SetPixel(std::int32_t x, std::int32_t y, PackedColor c) noexcept
{
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
    // The low byte of a PackedColor is red, so the byte order matches the layout of the rows.
    p[0] = static_cast<std::uint8_t>(RedOf(c));
    p[1] = static_cast<std::uint8_t>(GreenOf(c));
    p[2] = static_cast<std::uint8_t>(BlueOf(c));
}

void RgbImage::Fill(PackedColor c) noexcept
{
    for (std::int32_t y = 0; y < height_; ++y)
        for (std::int32_t x = 0; x < width_; ++x) SetPixel(x, y, c);
}

namespace {

// A 14-byte file header followed by a 40-byte information header.
constexpr std::size_t kHeaderBytes = 54;

// BMP fields are little-endian: the low byte is stored first.
void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool WriteBmp24(std::ostream& out, std::int32_t width, std::int32_t height,
                const std::function<void(std::int32_t y, std::uint8_t* bgr)>& row)
{
    if (width < 1 || height < 1) throw TavrikError(err::InvalidCall);
    const std::int64_t rowBytes = BmpRowBytes(width);
    const std::int64_t fileBytes = BmpFileBytes(width, height);
    // Checked before anything is written, so a refused call leaves the stream untouched. For
    // example, width 1 gives 4-byte rows and a file of 4 × height + 54 bytes.
    if (fileBytes > std::numeric_limits<std::int32_t>::max()) throw TavrikError(err::InvalidCall);

    std::array<std::uint8_t, kHeaderBytes> head{};
    head[0] = 'B';
    head[1] = 'M';
    Put32(&head[2], static_cast<std::uint32_t>(fileBytes));
    Put32(&head[10], kHeaderBytes);                   // pixel rows right behind the headers
    Put32(&head[14], 40);                             // information header size
    Put32(&head[18], static_cast<std::uint32_t>(width));
    Put32(&head[22], static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    Put16(&head[26], 1);                              // planes
    Put16(&head[28], 24);                             // bits per pixel
    Put32(&head[30], 0);                              // no compression
    Put32(&head[34], static_cast<std::uint32_t>(rowBytes * height));
    Put32(&head[38], 3780);                           // 96 dots per inch
    Put32(&head[42], 3780);

    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // The callback fills 3 × width bytes, so the padding bytes stay at the zero set here for every
    // row.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rowBytes), 0);
    // Row height − 1 is written first because a positive height means bottom-up. The loop stops as
    // soon as the stream fails.
    for (std::int32_t y = height - 1; y >= 0 && out; --y) {
        row(y, line.data());
        out.write(reinterpret_cast<const char*>(line.data()), static_cast<std::streamsize>(rowBytes));
    }
    out.flush();
    return static_cast<bool>(out);
}

bool ReadsAsBmp24(const std::array<std::uint8_t, 54>& head) noexcept
{
    if (head[0] != 'B' || head[1] != 'M') return false;
    const std::uint32_t offBits = Get32(&head[10]);
    const std::uint32_t infoSize = Get32(&head[14]);
    const auto width = static_cast<std::int32_t>(Get32(&head[18]));
    const auto rawHeight = static_cast<std::int32_t>(Get32(&head[22]));
    // The pixel offset must lie past both headers. The upper bound on infoSize keeps 14 + infoSize
    // from wrapping in 32 bits.
    if (infoSize < 40 || infoSize > 0xFFFFFF00u || offBits < 14 + infoSize) return false;
    if (Get16(&head[26]) != 1 || Get16(&head[28]) != 24 || Get32(&head[30]) != 0) return false;
    // The lowest int32 is refused because ReadBmp24 negates a negative height, and negating that
    // value would overflow.
    return width >= 1 && rawHeight != 0 && rawHeight != std::numeric_limits<std::int32_t>::min();
}

std::optional<RgbImage> ReadBmp24(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<std::uint8_t, kHeaderBytes> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
        return std::nullopt;
    if (!ReadsAsBmp24(head)) return std::nullopt;
    const std::uint32_t offBits = Get32(&head[10]);
    const auto width = static_cast<std::int32_t>(Get32(&head[18]));
    const auto rawHeight = static_cast<std::int32_t>(Get32(&head[22]));
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    const std::int64_t rowBytes = BmpRowBytes(width);

    // A header that promises more rows than the file holds is refused before
    // anything is allocated for them.
    std::error_code ec;
    const auto fileBytes = std::filesystem::file_size(file, ec);
    if (ec || static_cast<std::int64_t>(offBits) + rowBytes * height > static_cast<std::int64_t>(fileBytes))
        return std::nullopt;

    std::optional<RgbImage> image;
    try {
        // The constructor's OutOfMemory error becomes an empty result, like every other refusal
        // here.
        image.emplace(width, height);
    } catch (const TavrikError&) {
        return std::nullopt;
    }
    // Seeking to the pixel offset skips any larger information header or other bytes between the
    // headers and the rows.
    if (!in.seekg(offBits)) return std::nullopt;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rowBytes));
    for (std::int32_t i = 0; i < height; ++i) {
        if (!in.read(reinterpret_cast<char*>(line.data()), static_cast<std::streamsize>(rowBytes)))
            return std::nullopt;
        // A bottom-up file stores its last picture row first: with height 3, the file row i = 0
        // goes to image row 2.
        std::uint8_t* rgb = image->Row(topDown ? i : height - 1 - i);
        for (std::int32_t x = 0; x < width; ++x) {
            const auto k = static_cast<std::size_t>(x) * 3;
            // The file holds each pixel as blue, green, red; the image wants red first.
            rgb[k] = line[k + 2];
            rgb[k + 1] = line[k + 1];
            rgb[k + 2] = line[k];
        }
    }
    return image;
}

}  // namespace tavrik
