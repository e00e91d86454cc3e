/*
 * Builds 24-bit BMP files for tests byte by byte, reads them back the same way, and records folder
 * contents. MakeBmp writes a 54-byte header from a BmpShape, then rows of PatternPixel bytes, each
 * padded to a four-byte boundary with the shape's filler. UniformBmp and WriteBitmaps build on
 * MakeBmp. ReadBmp parses the same header offsets with the shared little-endian helpers. Snap
 * gathers every file below a folder into a sorted map, which Names and OwnFilesIn turn into text.
 */
#include "tests/layoutcore/BmpFixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tavrik::test {

Px PatternPixel(std::int32_t x, std::int32_t rowFromBottom, std::uint8_t tag)
{
    // The 1-based column and row go into the first two bytes and the tag into the third, so a
    // pixel shows where it came from; coordinates of 255 and above wrap modulo 256.
    return Px{static_cast<std::uint8_t>(x + 1), static_cast<std::uint8_t>(rowFromBottom + 1), tag};
}

namespace {
void Put16(std::string& s, std::size_t off, std::uint16_t v)
{
    // Low byte first, the little-endian order the BMP header uses.
    s[off] = static_cast<char>(v & 0xFF);
    s[off + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::size_t off, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i) s[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t Get16(const std::string& s, std::size_t off)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[off]) | (static_cast<std::uint8_t>(s[off + 1]) << 8));
}
std::uint32_t Get32(const std::string& s, std::size_t off)
{
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[off + i])) << (8 * i);
    return v;
}
// Rows are padded to a multiple of four bytes: a width of 5 gives 15 pixel bytes, and (15 + 3) / 4
// * 4 = 16.
std::size_t RowBytes(std::int64_t width) { return static_cast<std::size_t>((width * 3 + 3) / 4 * 4); }
}  // namespace

std::string MakeBmp(const BmpShape& shape, std::uint8_t tag)
{
    // The number of rows uses the absolute height, while the header below stores the height as
    // given, sign included.
    const std::int32_t rows = shape.height < 0 ? -shape.height : shape.height;
    const std::size_t rowBytes = RowBytes(shape.width);
    // The buffer is made at least 54 bytes long so every header write fits; the resize to offBits
    // afterwards shortens the header when offBits is below 54.
    std::string s(shape.offBits, '\0');
    if (s.size() < 54) s.resize(54, '\0');
    s[0] = shape.type0;
    s[1] = shape.type1;
    // The file size assumes complete rows: the default 5 × 3 shape gives 54 + 16 × 3 = 102.
    Put32(s, 2, static_cast<std::uint32_t>(shape.offBits + rowBytes * static_cast<std::size_t>(rows)));
    Put16(s, 6, shape.reserved1);
    Put16(s, 8, shape.reserved2);
    Put32(s, 10, shape.offBits);
    Put32(s, 14, shape.infoSize);
    Put32(s, 18, static_cast<std::uint32_t>(shape.width));
    Put32(s, 22, static_cast<std::uint32_t>(shape.height));
    Put16(s, 26, shape.planes);
    Put16(s, 28, shape.bits);
    Put32(s, 30, shape.compression);
    Put32(s, 34, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)));
    Put32(s, 38, shape.xPels);
    Put32(s, 42, shape.yPels);
    Put32(s, 46, shape.clrUsed);
    Put32(s, 50, shape.clrImportant);
    s.resize(shape.offBits);
    for (std::int32_t r = 0; r < rows; ++r) {
        // The row starts as all filler, and the pixels then overwrite only its first width × 3
        // bytes: at width 5, byte 15 keeps 0xAB.
        std::string row(rowBytes, static_cast<char>(shape.filler));
        for (std::int32_t x = 0; x < shape.width; ++x) {
            const Px p = PatternPixel(x, r, tag);
            for (std::size_t i = 0; i < 3; ++i) row[static_cast<std::size_t>(x) * 3 + i] = static_cast<char>(p[i]);
        }
        s += row;
    }
    // cutBytes shortens the finished file to make a truncated one.
    if (shape.cutBytes > 0) s.resize(s.size() - static_cast<std::size_t>(shape.cutBytes));
    return s;
}

std::string UniformBmp(std::int32_t w, std::int32_t h, const Px& pixel)
{
    BmpShape shape;
    shape.width = w;
    shape.height = h;
    shape.filler = 0;
    std::string s = MakeBmp(shape);
    const std::size_t rowBytes = RowBytes(w);
    // Pixels are overwritten at the fixed offset 54, which matches the default offBits of the
    // shape.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            for (std::size_t i = 0; i < 3; ++i)
                s[54 + rowBytes * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x) + i] =
                    static_cast<char>(pixel[i]);
    return s;
}

std::string FiveBitmapSample()
{
    // The new attributes are inserted right after the closing quote of the TextureBinFile
    // attribute; a sample without it throws rather than returning unchanged bytes.
    std::string bytes = ReadFile(fs::path(TAVRIK_TEST_DATA) / "sample.anl3");
    const std::string after = R"(TextureBinFile="\sampleB.bmp")";
    const std::size_t at = bytes.find(after);
    if (at == std::string::npos) throw std::runtime_error("the sample names no texture bin");
    bytes.insert(at + after.size(), R"( TextureScaleFile="\sampleS.bmp" AtlasDFile="\sampleAD.dds" )"
                                    R"(AtlasNFile="\sampleAN.dds" AtlasHFile="\sampleAH.dds")");
    return bytes;
}

void WriteFiveBitmaps(const fs::path& folder)
{
    for (const char* kind : {"F", "H", "T", "B"}) {
        const std::string name = std::string("sample") + kind + ".bmp";
        fs::copy_file(fs::path(TAVRIK_TEST_DATA) / name, folder / name, fs::copy_options::overwrite_existing);
    }
    WriteFile(folder / "sampleS.bmp", UniformBmp(40, 30, kScalePixel));
}

void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked only after the write, so a failure to open and a failure to
    // write both end here.
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened yields an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

BmpRead ReadBmp(const fs::path& p)
{
    BmpRead r;
    const std::string s = ReadFile(p);
    r.bytesOnDisk = s.size();
    // Under 54 bytes, ok stays false and only bytesOnDisk is set.
    if (s.size() < 54) return r;
    r.fileSize = Get32(s, 2);
    r.reserved1 = Get16(s, 6);
    r.reserved2 = Get16(s, 8);
    r.offBits = Get32(s, 10);
    r.infoSize = Get32(s, 14);
    r.width = static_cast<std::int32_t>(Get32(s, 18));
    r.height = static_cast<std::int32_t>(Get32(s, 22));
    r.planes = Get16(s, 26);
    r.bits = Get16(s, 28);
    r.compression = Get32(s, 30);
    r.sizeImage = Get32(s, 34);
    r.xPels = Get32(s, 38);
    r.yPels = Get32(s, 42);
    r.clrUsed = Get32(s, 46);
    r.clrImportant = Get32(s, 50);
    // A width or height below 1 keeps the header fields but reads no rows, and ok stays false.
    if (r.width < 1 || r.height < 1) return r;
    const std::size_t rowBytes = RowBytes(r.width);
    // Pixel data is read from offset 54 whatever offBits says, and the size must match exactly, so
    // a cut file or trailing bytes leave ok false.
    if (s.size() != 54 + rowBytes * static_cast<std::size_t>(r.height)) return r;
    for (std::int32_t y = 0; y < r.height; ++y) {
        const std::size_t at = 54 + rowBytes * static_cast<std::size_t>(y);
        std::vector<Px> row;
        for (std::int32_t x = 0; x < r.width; ++x) {
            const std::size_t k = at + static_cast<std::size_t>(x) * 3;
            row.push_back(Px{static_cast<std::uint8_t>(s[k]), static_cast<std::uint8_t>(s[k + 1]),
                             static_cast<std::uint8_t>(s[k + 2])});
        }
        // fillerZero ends true only if every padding byte of every row is zero.
        for (std::size_t k = at + static_cast<std::size_t>(r.width) * 3; k < at + rowBytes; ++k)
            r.fillerZero = r.fillerZero && s[k] == '\0';
        r.rows.push_back(std::move(row));
    }
    r.ok = true;
    return r;
}

Snapshot Snap(const fs::path& folder)
{
    Snapshot snap;
    std::error_code ec;
    // An error while iterating ends the walk quietly and returns the entries gathered so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(folder).string();
        // A link is recorded by its target text, not followed.
        if (it->is_symlink()) snap[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) snap[rel] = ReadFile(it->path());
    }
    return snap;
}

std::string Names(const Snapshot& s)
{
    std::string out;
    for (const auto& [name, bytes] : s) out += name + " ";
    return out;
}

std::string OwnFilesIn(const fs::path& folder)
{
    std::string out;
    for (const auto& [name, bytes] : Snap(folder))
        if (name.find(".tavrik-") != std::string::npos || name.find(".bmp.0") != std::string::npos) out += name + " ";
    return out;
}

BitmapNames WriteBitmaps(const fs::path& folder, const std::string& stem, const std::string& kinds, std::int32_t w,
                         std::int32_t h)
{
    BitmapNames names;
    const std::string letters = "FHTBS";
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (kinds.find(letters[k]) == std::string::npos) continue;
        BmpShape shape;
        shape.width = w;
        shape.height = h;
        names[k] = "\\" + stem + letters[k] + ".bmp";
        // The kind at index k gets the tag 0xC0 + k, so H gets 0xC1; the stored name has a leading
        // backslash, while the file on disk does not.
        WriteFile(folder / (stem + letters[k] + ".bmp"), MakeBmp(shape, static_cast<std::uint8_t>(0xC0 + k)));
    }
    return names;
}

}  // namespace tavrik::test
