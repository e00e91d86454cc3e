// Growing and cutting the landscape bitmaps into temporary copies.

#include "core/Files.h"
#include "core/Messages.h"
#include "tests/layoutcore/BitmapTestBase.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace tavrik::test {
namespace {

const Px kColourBytes{30, 20, 10};  // RGB(10, 20, 30) as blue, green, red

// Where a pixel of the grown bitmap comes from: the old pixel W columns to
// the west and S rows to the south, or the fill when there is none.
Px Expected(std::int32_t x, std::int32_t r, std::int32_t w0, std::int32_t h0, std::int32_t west,
            std::int32_t south, const Px& fill, std::uint8_t tag)
{
    const std::int32_t ox = x - west, orow = r - south;
    if (ox >= 0 && ox < w0 && orow >= 0 && orow < h0) return PatternPixel(ox, orow, tag);
    return fill;
}

// Where a pixel of the grown texture scale comes from: the nearest pixel
// kept of the old bitmap (the old columns and rows not cut off), or, when
// none is kept, the simulator's value.
Px ExpectedScale(std::int32_t x, std::int32_t r, std::int32_t w0, std::int32_t h0, std::int32_t west,
                 std::int32_t north, std::int32_t east, std::int32_t south)
{
    const std::int32_t firstX = std::max(-west, 0), lastX = w0 - 1 - std::max(-east, 0);
    const std::int32_t firstRow = std::max(-south, 0), lastRow = h0 - 1 - std::max(-north, 0);
    if (firstX > lastX || firstRow > lastRow) return kScalePixel;
    return PatternPixel(std::clamp(x - west, firstX, lastX), std::clamp(r - south, firstRow, lastRow));
}

struct GrowCase {
    const char* what;
    std::int32_t w0, h0, west, north, east, south;
};
const GrowCase kGrowCases[] = {
    {"two columns west, one east: rows without filler", 5, 3, 2, 0, 1, 0},
    {"1021 wide grows to 1024", 1021, 2, 2, 0, 1, 0},
    {"one column east: one filler byte", 4, 2, 0, 0, 1, 0},
    {"cut west and south", 7, 4, -2, 0, 0, -1},
    {"rows north", 5, 5, 0, 2, 0, 0},
    {"rows south", 5, 5, 0, 0, 0, 2},
    {"cut north and east, grow west and south", 3, 4, 1, -1, -1, 2},
    {"cut south and west, grow north and east", 4, 4, -1, 2, 3, -2},
    {"grow every side", 3, 3, 2, 2, 2, 2},
    {"cut every side", 5, 3, -1, -1, -1, -1},
    {"from one pixel", 1, 1, 3, 2, 1, 1},
    {"cut five of six columns west, grow east", 6, 2, -5, 0, 2, 0},
    {"cut every column west, grow east", 5, 2, -5, 0, 2, 0},
    {"cut every row south, grow north", 3, 2, 1, 1, 0, -2},
    {"nothing changes", 5, 3, 0, 0, 0, 0},
};

// Grows "A_X.bmp", a pattern of w0 × h0 and the layout's only bitmap, of
// the kind `kind`, by the case; checks the copy's header and that the loaded
// file stays as it was; answers the copy as read.
BmpRead GrowOne(CBitmap& bitmaps, const fs::path& folder, BitmapKind kind, const GrowCase& c, PackedColor colour)
{
    BmpShape shape;
    shape.width = c.w0;
    shape.height = c.h0;
    const std::string original = MakeBmp(shape);
    WriteFile(folder / "A_X.bmp", original);
    BitmapNames names;
    names[Index(kind)] = "\\A_X.bmp";
    bitmaps.Init(folder, names);

    if (!bitmaps.Grow(c.west, c.north, c.east, c.south, 0, colour)) {
        ADD_FAILURE() << "not grown";
        return {};
    }
    EXPECT_EQ(bitmaps.CurrentName(kind), "\\A_X.bmp.001");
    BmpRead r = ReadBmp(folder / "A_X.bmp.001");
    EXPECT_TRUE(r.ok) << "file size " << r.bytesOnDisk;
    const std::int32_t w1 = c.w0 + c.west + c.east, h1 = c.h0 + c.north + c.south;
    const std::uint32_t rowBytes = static_cast<std::uint32_t>((3 * w1 + 3) / 4 * 4);
    EXPECT_EQ(r.width, w1);
    EXPECT_EQ(r.height, h1);
    EXPECT_EQ(r.sizeImage, rowBytes * static_cast<std::uint32_t>(h1));
    EXPECT_EQ(r.fileSize, 54 + r.sizeImage);
    EXPECT_EQ(r.bytesOnDisk, r.fileSize);
    EXPECT_TRUE(r.fillerZero);
    // carried over
    EXPECT_EQ(r.reserved1, 0x1234);
    EXPECT_EQ(r.reserved2, 0x5678);
    EXPECT_EQ(r.offBits, 54u);
    EXPECT_EQ(r.infoSize, 40u);
    EXPECT_EQ(r.planes, 1);
    EXPECT_EQ(r.bits, 24);
    EXPECT_EQ(r.compression, 0u);
    EXPECT_EQ(r.xPels, 2835u);
    EXPECT_EQ(r.yPels, 3780u);
    EXPECT_EQ(r.clrUsed, 7u);
    EXPECT_EQ(r.clrImportant, 9u);
    EXPECT_EQ(ReadFile(folder / "A_X.bmp"), original) << "the loaded file is never written by a grow";
    return r;
}

// Every pixel of `r` is the one `expected` gives; the first few that are not are named.
void ExpectPixels(const BmpRead& r, const std::function<Px(std::int32_t x, std::int32_t y)>& expected)
{
    int wrong = 0;
    for (std::int32_t y = 0; y < r.height; ++y)
        for (std::int32_t x = 0; x < r.width; ++x)
            if (r.rows[y][x] != expected(x, y) && wrong++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
    EXPECT_EQ(wrong, 0);
}

TEST_F(BitmapTest, GrowAndCutEachSidePixelByPixel)
{
    for (const GrowCase& c : kGrowCases) {
        SCOPED_TRACE(c.what);
        const BmpRead r = GrowOne(bitmaps, dir.Path(), BitmapKind::F, c, kColour);
        ASSERT_TRUE(r.ok);
        ExpectPixels(r, [&](std::int32_t x, std::int32_t y) {
            return Expected(x, y, c.w0, c.h0, c.west, c.south, kColourBytes, 0xC0);
        });
        bitmaps.Terminate();
        EXPECT_FALSE(fs::exists(dir / "A_X.bmp.001"));
    }
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

// The texture scale has no value of its own for new land: each new pixel
// repeats the nearest one kept, in its row to the west and east, and the
// first or last row kept to the south and north. So a bitmap of one value
// (as the simulator writes it) keeps that value, whatever is grown or cut.
TEST_F(BitmapTest, TheTextureScaleRepeatsTheNearestPixelKept)
{
    for (const GrowCase& c : kGrowCases) {
        SCOPED_TRACE(c.what);
        const BmpRead r = GrowOne(bitmaps, dir.Path(), BitmapKind::S, c, kColour);
        ASSERT_TRUE(r.ok);
        ExpectPixels(r, [&](std::int32_t x, std::int32_t y) {
            return ExpectedScale(x, y, c.w0, c.h0, c.west, c.north, c.east, c.south);
        });
        bitmaps.Terminate();
    }

    // one value everywhere stays one value, beside kinds filled as ever
    MakeLayout("A", "FT", 4, 3);
    WriteFile(dir / "AS.bmp", UniformBmp(4, 3, Px{7, 8, 9}));
    BitmapNames names = {"\\AF.bmp", "", "\\AT.bmp", "", "\\AS.bmp"};
    bitmaps.Init(dir.Path(), names);
    ASSERT_TRUE(bitmaps.Grow(2, -1, 1, 3, 0, kColour)) << Shown();
    bitmaps.AcceptGrow();
    ASSERT_TRUE(bitmaps.Grow(-1, 2, -2, 1, 0, kColour)) << Shown();
    const BmpRead scale = ReadBmp(dir / "AS.bmp.002");
    ASSERT_TRUE(scale.ok);
    EXPECT_EQ(scale.width, 4);
    EXPECT_EQ(scale.height, 8);
    for (const std::vector<Px>& row : scale.rows)
        for (const Px& p : row) EXPECT_EQ(p, (Px{7, 8, 9}));
    const BmpRead texture = ReadBmp(dir / "AT.bmp.002");
    ASSERT_TRUE(texture.ok);
    EXPECT_EQ(texture.rows[0][0], (Px{1, 0, 0})) << "the texture's fill";
    EXPECT_EQ(texture.rows[7][3], (Px{1, 0, 0}));
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

TEST_F(BitmapTest, NewPixelsAreFilledPerKind)
{
    struct Case {
        std::int32_t heightCm;
        PackedColor colour;
        Px colourBytes, heightBytes;
    };
    const Case cases[] = {
        {0, PackRgb(10, 20, 30), {30, 20, 10}, {0, 39, 16}},
        {-10000, PackRgb(255, 0, 0), {0, 0, 255}, {0, 0, 0}},
        {16767215, PackRgb(0, 0, 0), {0, 0, 0}, {255, 255, 255}},
        {55536, PackRgb(1, 2, 3), {3, 2, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightCm);
        MakeLayout("A", "FHTB", 3, 2);
        ASSERT_TRUE(bitmaps.Grow(0, 1, 1, 0, c.heightCm, c.colour)) << Shown();
        const std::array<Px, 4> fills{c.colourBytes, c.heightBytes, Px{1, 0, 0}, Px{0, 100, 0}};
        const std::string letters = "FHTB";
        for (std::size_t k = 0; k < 4; ++k) {
            const BmpRead r = ReadBmp(dir / (std::string("A") + letters[k] + ".bmp.001"));
            ASSERT_TRUE(r.ok);
            ASSERT_EQ(r.width, 4);
            ASSERT_EQ(r.height, 3);
            for (std::int32_t y = 0; y < 3; ++y)
                for (std::int32_t x = 0; x < 4; ++x)
                    EXPECT_EQ(r.rows[y][x], Expected(x, y, 3, 2, 0, 0, fills[k], static_cast<std::uint8_t>(0xC0 + k)))
                        << letters[k] << " " << x << "," << y;
        }
        bitmaps.Terminate();
    }
}

TEST_F(BitmapTest, EachGrowReadsTheLatestCopyAndKeepsOneCopyPerKind)
{
    BmpShape shape;
    const std::string original = MakeBmp(shape);
    WriteFile(dir / "A_F.bmp", original);
    bitmaps.Init(dir.Path(), {"\\A_F.bmp", "", "", ""});

    const char* expected[] = {"\\A_F.bmp.001", "\\A_F.bmp.002", "\\A_F.bmp.001"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour)) << Shown();
        EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), expected[i]);
        // the copy it replaced stays until the grow is accepted (here: by the next one)
    }
    bitmaps.AcceptGrow();
    EXPECT_EQ(Names(Snap(dir.Path())), "A_F.bmp A_F.bmp.001 ");
    const BmpRead r = ReadBmp(dir / "A_F.bmp.001");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.width, shape.width + 3);
    EXPECT_EQ(r.rows[0][3], PatternPixel(0, 0));
    EXPECT_EQ(r.rows[0][2], kColourBytes);
    EXPECT_EQ(ReadFile(dir / "A_F.bmp"), original);
}

TEST_F(BitmapTest, TemporaryNamesPassOverTakenNamesWhateverTheirCase)
{
    MakeLayout("A", "F", 3, 2);
    WriteFile(dir / "af.BMP.001", "taken");
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "\\AF.bmp.002");
    EXPECT_EQ(ReadFile(dir / "af.BMP.001"), "taken");
}

TEST_F(BitmapTest, NoFreeTemporaryNameStopsTheGrow)
{
    MakeLayout("A", "FH", 3, 2);
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "AH.bmp.%03d", n);
        WriteFile(dir / name, "");
    }
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].text,
              "Der Versuch, eine temporäre Bitmap-Datei mit Namen\r\n" + (dir / "AH.bmp").string() +
                  ".nnn\r\nanzulegen, ist fehlgeschlagen.\r\n\r\n(nnn steht für 001 bis 999 - alle "
                  "Dateien bereits vorhanden!)\r\n\r\nDie Vergrößerung der Anlage wird abgebrochen!");
    EXPECT_EQ(Snap(dir.Path()), before) << "the colour copy made before is deleted again";
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "\\AF.bmp");
}

// Whatever is wrong, nothing is written: every kind is checked before the
// first copy is made, here with the fault in the third kind. A form the grow
// cannot stream is the file's, not a fault: a plain refusal naming the file
// and its form (`proc` ""); what the program finds wrong otherwise gets the
// error report.
TEST_F(BitmapTest, RefusedGrowLeavesTheFolderAsItWas)
{
    struct Case {
        const char* what;
        BmpShape texture;
        std::int32_t west, north, east, south, heightCm;
        const char* proc;  // "": a plain refusal that says...
        const char* says = "";
    };
    auto shape = [](auto change) {
        BmpShape s;
        s.width = 5;
        s.height = 3;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"32 bits per pixel", shape([](BmpShape& s) { s.bits = 32; }), 1, 0, 0, 0, 0, "", "32 Bit je Pixel"},
        {"8 bits with a palette", shape([](BmpShape& s) { s.bits = 8; }), 1, 0, 0, 0, 0, "",
         "8 Bit je Pixel mit Farbtabelle"},
        {"larger information header", shape([](BmpShape& s) { s.infoSize = 108; s.offBits = 122; }), 1, 0, 0, 0, 0,
         "", "mit 108-Byte-Kopf"},
        {"gap before the rows", shape([](BmpShape& s) { s.offBits = 58; }), 1, 0, 0, 0, 0, "", "Bildzeilen ab Byte 58"},
        {"compressed", shape([](BmpShape& s) { s.compression = 1; }), 1, 0, 0, 0, 0, "", ": komprimiert."},
        {"top-down", shape([](BmpShape& s) { s.height = -3; }), 1, 0, 0, 0, 0, "", "von oben nach unten gespeichert"},
        {"two planes", shape([](BmpShape& s) { s.planes = 2; }), 1, 0, 0, 0, 0, "", "2 Ebenen"},
        {"no BMP", shape([](BmpShape& s) { s.type0 = 'X'; }), 1, 0, 0, 0, 0, "", "keine gültige BMP-Datei."},
        {"shorter than a header", shape([](BmpShape& s) { s.cutBytes = 3 * 16 + 10; }), 1, 0, 0, 0, 0, "",
         "keine gültige BMP-Datei: sie ist kürzer als der Kopf"},
        {"last row one byte short", shape([](BmpShape& s) { s.cutBytes = 1; }), 1, 0, 0, 0, 0, "CBitmap.BuildHead"},
        {"cut wider than the bitmap", shape([](BmpShape&) {}), -3, 0, -3, 0, 0, "CBitmap.BuildHead"},
        {"cut all columns", shape([](BmpShape&) {}), -5, 0, 0, 0, 0, "CBitmap.BuildHead"},
        {"cut more than there is, grow the other side", shape([](BmpShape&) {}), -6, 0, 10, 0, 0,
         "CBitmap.BuildHead"},
        {"cut all rows", shape([](BmpShape&) {}), 0, -2, 0, -1, 0, "CBitmap.BuildHead"},
        {"width beyond 32 bits", shape([](BmpShape&) {}), 0, 0, INT_MAX, 0, 0, "CBitmap.BuildHead"},
        {"file beyond 32 bits", shape([](BmpShape&) {}), 0, 200000000, 0, 0, 0, "CBitmap.BuildHead"},
        {"fill height below the height bitmap", shape([](BmpShape&) {}), 1, 0, 0, 0, -10001, "CBitmap.Grow"},
        {"fill height above 24 bits", shape([](BmpShape&) {}), 1, 0, 0, 0, 16767216, "CBitmap.Grow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.shown.clear();
        ops.Reset();
        MakeLayout("A", "FHTB", 5, 3);
        WriteFile(dir / "AT.bmp", MakeBmp(c.texture));
        bitmaps.Init(dir.Path(), {"\\AF.bmp", "\\AH.bmp", "\\AT.bmp", "\\AB.bmp"});  // opened so
        const Snapshot before = Snap(dir.Path());

        EXPECT_FALSE(bitmaps.Grow(c.west, c.north, c.east, c.south, c.heightCm, kColour));
        if (*c.proc) {
            EXPECT_TRUE(Reported(c.proc)) << Shown();
        } else {
            EXPECT_EQ(Shown().rfind("Die Anlage wurde nicht vergrößert oder verkleinert; es wurde nichts verändert.", 0),
                      0u)
                << Shown();
            EXPECT_NE(Shown().find((dir / "AT.bmp").string()), std::string::npos) << Shown();
            EXPECT_NE(Shown().find(c.says), std::string::npos) << Shown();
            EXPECT_EQ(Shown().find("Prozedur"), std::string::npos) << Shown();
        }
        EXPECT_EQ(platform.messages.shown.size(), 1u);
        EXPECT_EQ(Snap(dir.Path()), before) << Names(Snap(dir.Path()));
        EXPECT_EQ(ops.steps, 0) << "nothing created, copied, renamed or deleted";
        for (BitmapKind k : kBitmapKinds) EXPECT_FALSE(bitmaps.IsGrown(k));
        EXPECT_FALSE(bitmaps.GrowPending());
    }
}

TEST_F(BitmapTest, MissingBitmapFailsTheGrow)
{
    MakeLayout("A", "FHTB", 3, 2);
    fs::remove(dir / "AT.bmp");
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    EXPECT_TRUE(Reported("CBitmap.GrowFile")) << Shown();
    EXPECT_EQ(Snap(dir.Path()), before);
}

// A name that leads to no regular file (a folder, a dangling link) names a
// missing bitmap: a texture scale so named is passed over as a missing one
// is, any other kind stops the grow as a missing one does.
TEST_F(BitmapTest, ANameThatLeadsToNoFileIsAMissingBitmap)
{
    struct Case {
        const char* what;
        BitmapKind kind;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a missing texture scale", BitmapKind::S, [](const fs::path&) {}},
        {"a texture scale that is a folder", BitmapKind::S, [](const fs::path& p) { fs::create_directory(p); }},
        {"a texture scale that is a dangling link", BitmapKind::S,
         [](const fs::path& p) { fs::create_symlink("gone.bmp", p); }},
        {"a missing texture", BitmapKind::T, [](const fs::path&) {}},
        {"a texture that is a folder", BitmapKind::T, [](const fs::path& p) { fs::create_directory(p); }},
        {"a texture that is a dangling link", BitmapKind::T,
         [](const fs::path& p) { fs::create_symlink("gone.bmp", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.shown.clear();
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        MakeLayout("A", "FHTBS", 3, 2);
        const fs::path named = dir / ("A" + std::string(1, "FHTBS"[Index(c.kind)]) + ".bmp");
        fs::remove(named);
        c.make(named);
        const Snapshot before = Snap(dir.Path());
        const bool grown = bitmaps.Grow(1, 0, 0, 0, 0, kColour);
        if (c.kind == BitmapKind::S) {
            EXPECT_TRUE(grown) << Shown();
            EXPECT_EQ(bitmaps.CurrentName(BitmapKind::S), "\\AS.bmp") << "passed over, still named";
            EXPECT_EQ(bitmaps.CurrentName(BitmapKind::T), "\\AT.bmp.001");
            EXPECT_EQ(Shown(), "");
            bitmaps.Terminate();
        } else {
            EXPECT_FALSE(grown);
            // as for a file that is not there
            EXPECT_TRUE(Reported("CBitmap.GrowFile")) << Shown();
            EXPECT_NE(Shown().find("Die Bitmap-Datei " + named.string() + " kann nicht geöffnet werden."),
                      std::string::npos)
                << Shown();
            EXPECT_EQ(platform.messages.shown.size(), 1u) << Shown();
        }
        EXPECT_EQ(Snap(dir.Path()), before) << Names(Snap(dir.Path()));
    }
}

// Two attributes that name one file (one naming another's file, also in
// another case) are one file to grow: copies of it for each would be renamed
// over it in turn, and only the last would count. A grow that gives their
// new pixels different values is refused before anything is made, naming
// both attributes and the file; one that makes no new pixel, or gives both
// kinds the same, grows the file once, and both kinds take that copy.
TEST_F(BitmapTest, KindsThatNameOneFileGrowItOnceOrAreRefused)
{
    struct Case {
        const char* what;
        BitmapNames names;
        std::int32_t west, north, east, south, heightCm;
        PackedColor colour;
        const char* refusal;  // nullptr: grown, each file once into these copies
        const char* copies = "";
    };
    const Case cases[] = {
        {"the texture scale names the colour bitmap", {"\\AF.bmp", "\\AH.bmp", "", "", "\\AF.bmp"}, 1, 0, 0, 0, 0,
         kColour, "Die Attribute \"FarbenFile\" und \"TextureScaleFile\" der Anlage nennen dieselbe Datei "},
        {"the texture names the heights in another case", {"\\AF.bmp", "\\AH.bmp", "\\ah.BMP", "", ""}, 0, 2, 0, 0,
         0, kColour, "Die Attribute \"HoehenFile\" und \"TexturenFile\" der Anlage nennen dieselbe Datei "},
        {"a cut makes no new pixel", {"\\AF.bmp", "\\AH.bmp", "\\ah.BMP", "", "\\AF.bmp"}, -1, 0, 0, -1, 0, kColour,
         nullptr, "AF.bmp.001 AH.bmp.001 "},
        {"nothing changes", {"\\AF.bmp", "", "", "\\AF.bmp", ""}, 0, 0, 0, 0, 0, kColour, nullptr, "AF.bmp.001 "},
        // height 0 cm is stored as 10000: blue 0, green 39, red 16
        {"colour and height give the same new pixels", {"\\AF.bmp", "\\AF.bmp", "", "", ""}, 2, 0, 0, 0, 0,
         PackRgb(16, 39, 0), nullptr, "AF.bmp.001 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.messages.shown.clear();
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        WriteBitmaps(dir.Path(), "A", "FH", 4, 3);
        bitmaps.Init(dir.Path(), c.names);
        const Snapshot before = Snap(dir.Path());
        ops.Reset();
        const bool grown = bitmaps.Grow(c.west, c.north, c.east, c.south, c.heightCm, c.colour);
        if (c.refusal) {
            EXPECT_FALSE(grown);
            ASSERT_EQ(platform.messages.shown.size(), 1u) << Shown();
            EXPECT_EQ(Shown().rfind("Die Anlage wurde nicht vergrößert oder verkleinert; es wurde nichts verändert.", 0),
                      0u)
                << Shown();
            EXPECT_NE(Shown().find(c.refusal), std::string::npos) << Shown();
            EXPECT_EQ(Shown().find("Prozedur"), std::string::npos) << Shown();
            EXPECT_EQ(ops.steps, 0) << "nothing made";
            EXPECT_EQ(Snap(dir.Path()), before);
            continue;
        }
        ASSERT_TRUE(grown) << Shown();
        // one copy per file, shared by the kinds that name it
        EXPECT_EQ(OwnFilesIn(dir.Path()), c.copies);
        for (BitmapKind a : kBitmapKinds)
            for (BitmapKind b : kBitmapKinds)
                if (!c.names[Index(a)].empty() && EqualsFolded(c.names[Index(a)], c.names[Index(b)]))
                    EXPECT_EQ(bitmaps.CurrentName(a), bitmaps.CurrentName(b));
        const BmpRead copy = ReadBmp(dir / "AF.bmp.001");
        EXPECT_EQ(copy.width, 4 + c.west + c.east);
        EXPECT_EQ(copy.height, 3 + c.north + c.south);
        // each copy is deleted once, whatever the number of its names
        bitmaps.UndoGrow();
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(Snap(dir.Path()), before);
    }
}

// A grow refused because bitmaps were changed elsewhere to another size
// names every one of them, and how the user keeps the window's work.
TEST_F(BitmapTest, AStaleGrowNamesEveryBitmapThatNoLongerFits)
{
    MakeLayout("A", "FHT", 5, 3);
    BmpShape wider;
    wider.width = 6;
    WriteFile(dir / "AF.bmp", MakeBmp(wider));
    WriteFile(dir / "AT.bmp", MakeBmp(wider));
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(bitmaps.Grow(1, 0, 0, 0, 0, kColour, BitmapSize{5, 3}));
    ASSERT_EQ(platform.messages.shown.size(), 1u) << Shown();
    for (const char* file : {"AF.bmp", "AT.bmp"})
        EXPECT_NE(Shown().find("Die Bitmap " + (dir / file).string() +
                               " wurde seit dem Öffnen verändert: sie hat jetzt 6 x 3 Pixel, diese Anlage braucht 5 x 3."),
                  std::string::npos)
            << Shown();
    EXPECT_EQ(Shown().find("AH.bmp"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find(KeepChangesWayOut()), std::string::npos) << Shown();
    EXPECT_EQ(Snap(dir.Path()), before);
}

// A bitmap in a folder that is a link gets no copy beside it: refused
// plainly, before anything is made, as the save refuses to replace it.
TEST_F(BitmapTest, ABitmapInALinkedFolderIsRefusedPlainly)
{
    fs::create_directories(dir / "real");
    WriteBitmaps(dir / "real", "A", "FH", 3, 2);
    fs::create_directory_symlink("real", dir / "Sub");
    WriteBitmaps(dir.Path(), "A", "F", 3, 2);
    bitmaps.Init(dir.Path(), {"\\AF.bmp", "\\Sub\\AH.bmp"});
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    ASSERT_EQ(platform.messages.shown.size(), 1u) << Shown();
    EXPECT_NE(Shown().find("Die Bitmap " + (dir / "Sub" / "AH.bmp").string() +
                           " liegt in einem Ordner, der eine Verknüpfung ist"),
              std::string::npos)
        << Shown();
    EXPECT_EQ(Shown().find("Prozedur"), std::string::npos) << Shown();
    EXPECT_EQ(Snap(dir.Path()), before);
}

TEST_F(BitmapTest, FillHeightMattersOnlyWithAHeightBitmap)
{
    MakeLayout("A", "FTB", 3, 2);
    EXPECT_TRUE(bitmaps.Grow(1, 0, 0, 0, 20000000, kColour)) << Shown();
}

TEST_F(BitmapTest, KindsWithoutANameAreNeverGrown)
{
    MakeLayout("A", "HB", 3, 2);
    ASSERT_TRUE(bitmaps.Grow(1, 1, 1, 1, 0, kColour));
    EXPECT_EQ(Names(Snap(dir.Path())), "AB.bmp AB.bmp.001 AH.bmp AH.bmp.001 ");
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "");
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::T), "");
}

// A failure at any step of a grow (a copy that stops half-way, a flush to the
// disk that fails) leaves every kind with the copy it had: the copies made by
// this grow are deleted, the earlier ones stay in use.
TEST_F(BitmapTest, AFailureAtAnyStepOfAGrowGoesBackToTheEarlierCopies)
{
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        platform.messages.shown.clear();
        ops.Reset();
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        MakeLayout("A", "FHTBS", 5, 3);
        ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
        bitmaps.AcceptGrow();
        const Snapshot before = Snap(dir.Path());

        ops.Reset(n);
        const bool grown = bitmaps.Grow(0, 1, 0, -1, 0, kColour);
        if (ops.steps < n) {  // every step has been failed once
            EXPECT_TRUE(grown);
            break;
        }
        ++failures;
        EXPECT_FALSE(grown) << ops.log[n - 1];
        EXPECT_EQ(platform.messages.shown.size(), 1u) << Shown();
        EXPECT_EQ(Snap(dir.Path()), before) << ops.log[n - 1] << ": " << Names(Snap(dir.Path()));
        for (BitmapKind k : kBitmapKinds)
            EXPECT_EQ(bitmaps.CurrentName(k), bitmaps.LoadedName(k) + ".001");
        bitmaps.Terminate();
    }
    EXPECT_EQ(failures, 10) << "a create and a flush to disk per kind";
}

TEST_F(BitmapTest, AFailingThirdKindRollsBackTheFirstTwo)
{
    MakeLayout("A", "FHTB", 5, 3);
    const Snapshot before = Snap(dir.Path());
    ops.Reset(5);  // create F, sync F, create H, sync H, create T
    EXPECT_FALSE(bitmaps.Grow(2, 0, 0, 0, 0, kColour));
    ASSERT_EQ(ops.log[4], "Create AT.bmp.001");
    EXPECT_TRUE(Reported("CBitmap.BuildBody")) << Shown();
    EXPECT_EQ(Snap(dir.Path()), before) << Names(Snap(dir.Path()));
    for (BitmapKind k : kBitmapKinds) EXPECT_FALSE(bitmaps.IsGrown(k));
}

// What the user reads when a grow fails: the reason in plain words when the
// disk is full, and that a bitmap was replaced (by another window's or
// program's save) when that is why it could not be read whole.
TEST_F(BitmapTest, AFailedGrowSaysWhy)
{
    MakeLayout("A", "FH", 5, 3);
    ops.Reset();
    ops.failOn = "Create AH.bmp.001";  // the disk fills up while the copy is written
    EXPECT_FALSE(bitmaps.Grow(2, 0, 0, 0, 0, kColour));
    EXPECT_EQ(Shown().rfind("Es ist ein Fehler aufgetreten!\r\nGrund: Der Datenträger ist voll.\r\n\r\nProzedur: "
                            "CBitmap.BuildBody",
                            0),
              0u)
        << Shown();

    // another program saves a smaller bitmap over the colour bitmap while
    // the grow reads it
    class ReplacingOps final : public FailingFileOps {
    public:
        std::unique_ptr<OwnFile> Create(const fs::path& p, std::error_code& ec,
                                        const OwnFile::Announce& announce = {}) override
        {
            if (replace) {
                BmpShape smaller;
                smaller.width = 2;
                smaller.height = 1;
                WriteFile(p.parent_path() / "other.bmp", MakeBmp(smaller));
                fs::rename(p.parent_path() / "other.bmp", p.parent_path() / "AF.bmp");
                replace = false;
            }
            return FailingFileOps::Create(p, ec, announce);
        }
        bool replace = true;
    } replacing;
    bitmaps.SetFileOps(replacing);
    platform.messages.shown.clear();
    const Snapshot replaced = [&] {
        EXPECT_FALSE(bitmaps.Grow(2, 0, 0, 0, 0, kColour));
        return Snap(dir.Path());
    }();
    ASSERT_EQ(platform.messages.shown.size(), 1u) << Shown();
    EXPECT_NE(Shown().find("Die Bitmap " + (dir / "AF.bmp").string() + " wurde verändert"), std::string::npos)
        << Shown();
    EXPECT_EQ(Names(replaced), "AF.bmp AH.bmp ");
    bitmaps.SetFileOps(ops);
}

TEST_F(BitmapTest, UndoGrowReturnsToTheCopiesBeforeAndAcceptDeletesThem)
{
    MakeLayout("A", "FT", 3, 2);
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    bitmaps.AcceptGrow();
    const Snapshot first = Snap(dir.Path());

    ASSERT_TRUE(bitmaps.Grow(0, 0, 2, 0, 0, kColour));
    EXPECT_TRUE(bitmaps.GrowPending());
    EXPECT_EQ(Names(Snap(dir.Path())), "AF.bmp AF.bmp.001 AF.bmp.002 AT.bmp AT.bmp.001 AT.bmp.002 ");
    bitmaps.UndoGrow();
    EXPECT_FALSE(bitmaps.GrowPending());
    EXPECT_EQ(Snap(dir.Path()), first);
    EXPECT_EQ(bitmaps.CurrentName(BitmapKind::F), "\\AF.bmp.001");

    ASSERT_TRUE(bitmaps.Grow(0, 0, 2, 0, 0, kColour));
    bitmaps.AcceptGrow();
    EXPECT_EQ(Names(Snap(dir.Path())), "AF.bmp AF.bmp.002 AT.bmp AT.bmp.002 ");
    EXPECT_EQ(ReadBmp(dir / "AF.bmp.002").width, 6);

    // undoing the first grow of a session goes back to the loaded files
    MakeLayout("B", "H", 3, 2);
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour));
    bitmaps.UndoGrow();
    EXPECT_FALSE(fs::exists(dir / "BH.bmp.001"));
    EXPECT_FALSE(bitmaps.IsGrown(BitmapKind::H));
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

TEST_F(BitmapTest, GroundPictureIsTheCurrentColourBitmap)
{
    MakeLayout("A", "F", 3, 2);
    const RgbImage* first = bitmaps.PictureF();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 3);
    // rows of the picture from the north: the file's last row first
    EXPECT_EQ(first->Pixel(2, 0), PackRgb(0xC0, 2, 3));
    EXPECT_EQ(bitmaps.PictureF(), first) << "read once";

    ASSERT_TRUE(bitmaps.Grow(2, 0, 0, 0, 0, kColour));
    const RgbImage* grown = bitmaps.PictureF();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->Width(), 5);
    EXPECT_EQ(grown->Pixel(0, 0), kColour);

    fs::remove(dir / "AF.bmp.001");
    bitmaps.KillPictureF();
    EXPECT_EQ(bitmaps.PictureF(), nullptr);
    MakeLayout("B", "H", 3, 2);
    EXPECT_EQ(bitmaps.PictureF(), nullptr);
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

}  // namespace
}  // namespace tavrik::test
