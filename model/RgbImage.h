#pragma once
// A picture of 24-bit pixels, read from an uncompressed 24-bit BMP file, and
// the writing of such files row by row (the format of the landscape bitmaps
// and of the plan export).
// No toolkit types here: the plan surface stretches an RgbImage onto itself,
// and the Qt side wraps its rows without copying them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

namespace tavrik {

// Colours as the program stores them: red + 256 × green + 65536 × blue
// (0 is black, 16777215 white). Never the toolkit's own packing.
using PackedColor = std::int32_t;

constexpr PackedColor PackRgb(int red, int green, int blue) noexcept
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr int RedOf(PackedColor c) noexcept { return c & 0xFF; }
constexpr int GreenOf(PackedColor c) noexcept { return (c >> 8) & 0xFF; }
constexpr int BlueOf(PackedColor c) noexcept { return (c >> 16) & 0xFF; }

// Width × height pixels, rows from the top (north) down, three bytes per pixel
// in the order red, green, blue, each row padded to a multiple of 4 bytes.
class RgbImage {
public:
    RgbImage() = default;
    // All pixels black. Throws TavrikError (InvalidCall) for a negative size
    // and (OutOfMemory) when the rows cannot be had.
    RgbImage(std::int32_t width, std::int32_t height);

    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }
    bool Empty() const noexcept { return width_ == 0 || height_ == 0; }
    // Bytes from one row to the next (3 × width raised to a multiple of 4).
    std::size_t Stride() const noexcept { return stride_; }

    std::uint8_t* Row(std::int32_t y) noexcept { return data_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* Row(std::int32_t y) const noexcept { return data_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* Bits() const noexcept { return data_.data(); }

    // Packed colour of a pixel; no range check beyond the debug assertion.
    PackedColor Pixel(std::int32_t x, std::int32_t y) const noexcept;
    void SetPixel(std::int32_t x, std::int32_t y, PackedColor c) noexcept;
    void Fill(PackedColor c) noexcept;

private:
    std::int32_t width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> data_;
};

// Bytes of one row of a 24-bit BMP: 3 × width raised to a multiple of 4.
constexpr std::int64_t BmpRowBytes(std::int64_t width) noexcept { return (width * 3 + 3) / 4 * 4; }
// Size of a 24-bit BMP file with the 54-byte headers.
constexpr std::int64_t BmpFileBytes(std::int64_t width, std::int64_t height) noexcept
{
    return BmpRowBytes(width) * height + 54;
}

// Writes an uncompressed, bottom-up 24-bit BMP of width × height pixels into
// a stream the caller made; making the file and putting it in place is the
// caller's (the plan export stages it as core/OwnFile.h says). `row(y, bgr)`
// fills the 3 × width bytes (blue, green, red per pixel) of picture row y,
// counted from the top; rows are asked for from the bottom up and never held
// all at once. False when the stream failed on the way. Throws TavrikError
// InvalidCall, before anything is written, for a width or height below 1 or
// a file of more than 2^31 − 1 bytes.
bool WriteBmp24(std::ostream& out, std::int32_t width, std::int32_t height,
                const std::function<void(std::int32_t y, std::uint8_t* bgr)>& row);

// Reads an uncompressed 24-bit BMP (bottom-up or top-down, any pixel offset).
// Nothing when the file cannot be read or is no such bitmap; no message.
std::optional<RgbImage> ReadBmp24(const std::filesystem::path& file);
// Whether ReadBmp24 takes a file that begins with these 54 bytes (the file
// and information header), as far as the header tells.
bool ReadsAsBmp24(const std::array<std::uint8_t, 54>& head) noexcept;

}  // namespace tavrik
