// Checking the landscape bitmaps of a layout being opened.

#include "tests/layoutcore/BitmapTestBase.h"
#include "tests/support/LayoutFixture.h"

#include <functional>

namespace tavrik::test {
namespace {

// The layout folder "Anlage" inside the test folder; a valid bitmap lies
// beside it, outside the layout's folder.
class BitmapCheckTest : public BitmapTest {
protected:
    // Builds the fixture in the layout folder: 7 x 5 bitmaps at its top and in Sub, a 6 x 5 one,
    // two files that are not bitmaps, and a folder named like a bitmap; one more 7 x 5 bitmap lies
    // in the test folder, outside the layout.
    void SetUp() override
    {
        fs::create_directories(layout / "Sub");
        // A folder with a bitmap's name, so that a name can lead to something that is not a
        // regular file; the cases expect Missing for it.
        fs::create_directories(layout / "dir.bmp");
        BmpShape shape;
        shape.width = 7;
        shape.height = 5;
        WriteFile(layout / "ok.bmp", MakeBmp(shape));
        WriteFile(layout / "Sub" / "ok.bmp", MakeBmp(shape));
        // x.bmp lies one folder above the layout, so the "\..\x.bmp" cases name a file that exists
        // and are still expected as OutsideFolder.
        WriteFile(dir / "x.bmp", MakeBmp(shape));
        shape.width = 6;
        WriteFile(layout / "narrow.bmp", MakeBmp(shape));
        // Longer than 54 bytes but not starting with "BM"; short.bmp starts with "BM" but holds
        // only 22 bytes. Both are expected as NotBmp.
        WriteFile(layout / "text.bmp", "Dies ist keine Bitmap, sondern ein Text von mehr als 54 Bytes Länge.");
        WriteFile(layout / "short.bmp", "BM" + std::string(20, '\x01'));
        // No kind is named at setup; each test names the bitmaps it needs.
        bitmaps.Init(layout, {"", "", "", ""});
    }

    // Built from dir, a member of the BitmapTest base, which is constructed before this
    // initializer runs.
    fs::path layout = dir / "Anlage";
};

// Each name is checked against an extent of 7 x 5. The leading backslash is optional and case is
// ignored for files and folders. The note quotes the name without its leading backslash, so
// "\\server\x.bmp" appears as '\server\x.bmp'. "\narrow.bmp" gives both sizes: 6 x 5 found, 7 x 5
// expected.
TEST_F(BitmapCheckTest, EachBitmapIsCheckedAgainstTheExtent)
{
    using S = BitmapCheck::Status;
    // Appended only to the NotBmp and OutsideFolder notes, not to the Missing or WrongSize ones;
    // an empty name gives an empty note.
    const std::string ignored = ";\r\nsie wird während dieser Sitzung ignoriert.";
    struct Case {
        const char* name;
        S status;
        std::string note;
    };
    const Case cases[] = {
        {"", S::NoName, ""},
        {"\\ok.bmp", S::Ok, ""},
        {"\\OK.BMP", S::Ok, ""},
        {"ok.bmp", S::Ok, ""},
        {"\\Sub\\ok.bmp", S::Ok, ""},
        {"\\sub\\OK.bmp", S::Ok, ""},
        {"\\fehlt.bmp", S::Missing, "FarbenFile 'fehlt.bmp' nicht vorhanden"},
        {"\\dir.bmp", S::Missing, "FarbenFile 'dir.bmp' nicht vorhanden"},
        {"\\text.bmp", S::NotBmp, "FarbenFile 'text.bmp' ist keine gültige BMP-Datei" + ignored},
        {"\\short.bmp", S::NotBmp, "FarbenFile 'short.bmp' ist keine gültige BMP-Datei" + ignored},
        {"\\narrow.bmp", S::WrongSize,
         "FarbenFile 'narrow.bmp' hat die falsche Größe 6 x 5;\r\nerwartet werden 7 x 5 Pixel."},
        {"\\..\\x.bmp", S::OutsideFolder, "FarbenFile '..\\x.bmp' liegt nicht im Verzeichnis der Anlage" + ignored},
        {"\\Sub\\..\\..\\x.bmp", S::OutsideFolder,
         "FarbenFile 'Sub\\..\\..\\x.bmp' liegt nicht im Verzeichnis der Anlage" + ignored},
        {"/tmp/x.bmp", S::OutsideFolder, "FarbenFile '/tmp/x.bmp' liegt nicht im Verzeichnis der Anlage" + ignored},
        {"C:\\x.bmp", S::OutsideFolder, "FarbenFile 'C:\\x.bmp' liegt nicht im Verzeichnis der Anlage" + ignored},
        {"\\\\server\\x.bmp", S::OutsideFolder,
         "FarbenFile '\\server\\x.bmp' liegt nicht im Verzeichnis der Anlage" + ignored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapCheck r = bitmaps.CheckBitmap(c.name, 7, 5);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.Usable(), c.status == S::Ok);
        // BitmapKind::F makes the note start with the colour attribute's name, "FarbenFile".
        EXPECT_EQ(BitmapCheckNote(BitmapKind::F, c.name, r, 7, 5), c.note);
    }
    // Checking a single bitmap only returns results; no message is shown.
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

// CheckBitmaps writes one hint per problem bitmap and no error. Its answer depends on the colour
// bitmap alone: true with an ok colour bitmap even when the other three fail.
TEST_F(BitmapCheckTest, CheckBitmapsWritesOneNotePerBitmapAndAnswersForTheColourBitmap)
{
    FakeFormAnlage form;
    form.SetextX(7);
    form.SetextY(5);
    form.SetBitmapFile(BitmapKind::F, "\\ok.bmp");
    form.SetBitmapFile(BitmapKind::H, "\\fehlt.bmp");
    form.SetBitmapFile(BitmapKind::T, "\\narrow.bmp");
    form.SetBitmapFile(BitmapKind::B, "\\..\\x.bmp");
    EXPECT_TRUE(bitmaps.CheckBitmaps(form));
    EXPECT_EQ(platform.loadLog.Errors().size(), 0u);
    const std::vector<std::string> expected{
        "HoehenFile 'fehlt.bmp' nicht vorhanden",
        "TexturenFile 'narrow.bmp' hat die falsche Größe 6 x 5;\r\nerwartet werden 7 x 5 Pixel.",
        "TextureBinFile '..\\x.bmp' liegt nicht im Verzeichnis der Anlage;\r\n"
        "sie wird während dieser Sitzung ignoriert.",
    };
    // Hints come in the order H, T, B, each under its attribute's name; the ok colour bitmap adds
    // none.
    EXPECT_EQ(platform.loadLog.Hints(), expected);

    // Cleared so that the count below covers only the second call.
    platform.loadLog.entries.clear();
    form.SetBitmapFile(BitmapKind::F, "\\narrow.bmp");
    form.SetBitmapFile(BitmapKind::H, "");
    form.SetBitmapFile(BitmapKind::T, "");
    form.SetBitmapFile(BitmapKind::B, "");
    // The 6 x 5 colour bitmap gives the one hint and a false answer; the empty names give no hint.
    EXPECT_FALSE(bitmaps.CheckBitmaps(form));
    EXPECT_EQ(platform.loadLog.Hints().size(), 1u);
    form.SetBitmapFile(BitmapKind::F, "");
    EXPECT_FALSE(bitmaps.CheckBitmaps(form)) << "no colour bitmap, no ground image";
}

// The texture scale a newer layout names gets the same notes, under its
// attribute's name; it never decides the ground image.
TEST_F(BitmapCheckTest, TheTextureScaleIsCheckedLikeTheOthers)
{
    FakeFormAnlage form;
    form.SetextX(7);
    form.SetextY(5);
    struct Case {
        const char* colour;
        const char* scale;
        bool ground;
        const char* note;
    };
    const Case cases[] = {
        {"\\ok.bmp", "\\ok.bmp", true, nullptr},
        {"\\ok.bmp", "", true, nullptr},
        {"\\ok.bmp", "\\fehlt.bmp", true, "TextureScaleFile 'fehlt.bmp' nicht vorhanden"},
        {"\\ok.bmp", "\\narrow.bmp", true,
         "TextureScaleFile 'narrow.bmp' hat die falsche Größe 6 x 5;\r\nerwartet werden 7 x 5 Pixel."},
        {"\\ok.bmp", "\\text.bmp", true,
         "TextureScaleFile 'text.bmp' ist keine gültige BMP-Datei;\r\nsie wird während dieser Sitzung ignoriert."},
        {"\\ok.bmp", "\\..\\x.bmp", true,
         "TextureScaleFile '..\\x.bmp' liegt nicht im Verzeichnis der Anlage;\r\nsie wird während dieser Sitzung "
         "ignoriert."},
        {"", "\\ok.bmp", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        platform.loadLog.entries.clear();
        form.SetBitmapFile(BitmapKind::F, c.colour);
        form.SetBitmapFile(BitmapKind::S, c.scale);
        // The scale never changes the answer: the last case has an ok scale, no colour bitmap, and
        // the answer is false.
        EXPECT_EQ(bitmaps.CheckBitmaps(form), c.ground);
        EXPECT_EQ(platform.loadLog.Errors().size(), 0u);
        // A null note means no hint is expected at all.
        EXPECT_EQ(platform.loadLog.Hints(), c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    }
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

// A bitmap of a form the grow cannot stream, or the ground image not show,
// is noted at opening with what of its form is the matter and its size in
// positive numbers; the ground image takes the colour bitmap only when it
// can show it.
TEST_F(BitmapCheckTest, FormsTheProgramCannotGrowOrShowAreNoted)
{
    // Appended to every note about a form that cannot be grown.
    const std::string growable = ";\r\nmit ihr in dieser Form kann Tavrik die Anlage nicht vergrößern oder "
                                 "verkleinern.\r\nTavrik vergrößert und verkleinert nur Bitmaps mit 24 Bit je Pixel, "
                                 "unkomprimiert,\r\nmit 40-Byte-Kopf und Bildzeilen ab Byte 54, von unten nach oben "
                                 "gespeichert.";
    struct Case {
        const char* what;
        BitmapKind kind;
        std::function<void(BmpShape&)> form;
        bool usable;  // as the ground image (the colour bitmap)
        std::string note;
    };
    // A colour bitmap of 8 or 32 bits is also refused as the ground image, while top-down storage
    // or a 124-byte header only gets the note. A top-down scale of height -4 is noted as 7 x 4 and
    // has its wrong size added to the same note rather than given a second one. The plain form
    // gives no note.
    const Case cases[] = {
        {"8 bits with a palette", BitmapKind::F, [](BmpShape& s) { s.bits = 8; }, false,
         "FarbenFile 'form.bmp' (7 x 5 Pixel): 8 Bit je Pixel mit Farbtabelle" + growable +
             "\r\nSie wird nicht als Bodenbild gezeigt."},
        {"32 bits", BitmapKind::F, [](BmpShape& s) { s.bits = 32; }, false,
         "FarbenFile 'form.bmp' (7 x 5 Pixel): 32 Bit je Pixel" + growable +
             "\r\nSie wird nicht als Bodenbild gezeigt."},
        {"top-down, shown all the same", BitmapKind::F, [](BmpShape& s) { s.height = -5; }, true,
         "FarbenFile 'form.bmp' (7 x 5 Pixel): von oben nach unten gespeichert" + growable},
        {"a larger header, shown all the same", BitmapKind::F, [](BmpShape& s) { s.infoSize = 124; s.offBits = 138; },
         true,
         "FarbenFile 'form.bmp' (7 x 5 Pixel): mit 124-Byte-Kopf" + growable},
        {"a texture scale of 8 bits", BitmapKind::S, [](BmpShape& s) { s.bits = 8; }, false,
         "TextureScaleFile 'form.bmp' (7 x 5 Pixel): 8 Bit je Pixel mit Farbtabelle" + growable},
        {"a texture scale top-down and of another size", BitmapKind::S, [](BmpShape& s) { s.height = -4; }, false,
         "TextureScaleFile 'form.bmp' (7 x 4 Pixel): von oben nach unten gespeichert" + growable +
             "\r\nAußerdem hat sie die falsche Größe; erwartet werden 7 x 5 Pixel."},
        {"the plain form", BitmapKind::S, [](BmpShape&) {}, false, ""},
    };
    FakeFormAnlage form;
    form.SetextX(7);
    form.SetextY(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpShape shape;
        shape.width = 7;
        shape.height = 5;
        c.form(shape);
        // Rewritten under one name for each case, so every case reads its own shape.
        WriteFile(layout / "form.bmp", MakeBmp(shape));
        platform.loadLog.entries.clear();
        // Only the kind under test names the file; with F empty in the S cases, the expected
        // answer is false.
        form.SetBitmapFile(BitmapKind::F, c.kind == BitmapKind::F ? "\\form.bmp" : "");
        form.SetBitmapFile(BitmapKind::S, c.kind == BitmapKind::S ? "\\form.bmp" : "");
        EXPECT_EQ(bitmaps.CheckBitmaps(form), c.usable);
        EXPECT_EQ(platform.loadLog.Errors().size(), 0u);
        EXPECT_EQ(platform.loadLog.Hints(), c.note.empty() ? std::vector<std::string>{} : std::vector{c.note});
    }
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
}

// Any file starting with "BM" and long enough passes, whatever its bit depth. The header's width
// and height come back as stored, including the negative height -3 of a top-down bitmap.
TEST_F(BitmapCheckTest, AnyFileStartingWithBmIsABitmapWithItsHeadersSize)
{
    BmpShape shape;
    shape.width = 4;
    shape.height = -3;
    shape.bits = 32;
    WriteFile(layout / "other.bmp", MakeBmp(shape));
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(bitmaps.isValidBmp("\\other.bmp", w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, -3);

    // Set to 99 so the checks below can see that failing calls leave both values untouched.
    w = h = 99;
    // Short or text files fail silently; the Shown check just after confirms that no message was
    // shown.
    EXPECT_FALSE(bitmaps.isValidBmp("\\short.bmp", w, h));
    EXPECT_FALSE(bitmaps.isValidBmp("\\text.bmp", w, h));
    EXPECT_TRUE(platform.messages.shown.empty()) << Shown();
    // A path through a regular file as if it were a folder cannot be opened; unlike the two files
    // above, this failure is reported under "CBitmap.isValidBMP".
    EXPECT_FALSE(bitmaps.isValidBmp("\\ok.bmp\\inner.bmp", w, h));
    EXPECT_TRUE(Reported("CBitmap.isValidBMP")) << Shown();
    EXPECT_EQ(w, 99);
    EXPECT_EQ(h, 99);
}

// A name from the layout file that leads out of the layout's folder is
// never read, grown, copied or deleted.
TEST_F(BitmapCheckTest, NamesOutsideTheFolderAreNeverTouched)
{
    // Only T, "\ok.bmp", lies inside the folder. F, H and B get no loaded name, and with no colour
    // bitmap loaded there is no ground picture.
    bitmaps.Init(layout, {"\\..\\x.bmp", "/tmp/x.bmp", "\\ok.bmp", "C:\\x.bmp"});
    EXPECT_EQ(bitmaps.LoadedName(BitmapKind::F), "");
    EXPECT_EQ(bitmaps.LoadedName(BitmapKind::H), "");
    EXPECT_EQ(bitmaps.LoadedName(BitmapKind::B), "");
    EXPECT_EQ(bitmaps.PictureF(), nullptr);
    const Snapshot before = Snap(dir.Path());

    // Grows by one column to the west; only the texture bitmap is copied.
    ASSERT_TRUE(bitmaps.Grow(1, 0, 0, 0, 0, kColour)) << Shown();
    EXPECT_TRUE(bitmaps.IsGrown(BitmapKind::T));
    Snapshot after = Snap(dir.Path());
    // erase returns 1 only if the texture copy ok.bmp.001 exists. After removing it, the folder
    // must equal the one before the grow, so nothing else was read into a copy, written or
    // deleted.
    EXPECT_EQ(after.erase("Anlage/ok.bmp.001"), 1u);
    EXPECT_EQ(after, before) << "only the texture bitmap was grown (saving them: BitmapSaveTest)";
}

// Per these cases, an empty name counts as inside. Only ".." as a whole part leads out, so "a..b"
// and "..." stay inside. Any forward slash or any colon leads out. A device name counts as a part
// even when followed by an extension or by a space before the dot. COM and LPT count as devices
// only with one digit, as COM1, com5 and lpt9 show, not with COM10 or with no digit.
TEST(BitmapNames, InsideTheLayoutFolder)
{
    struct Case {
        const char* name;
        bool inside;
    };
    const Case cases[] = {
        {"", true},
        {"\\a.bmp", true},
        {"a.bmp", true},
        {"\\Sub\\a.bmp", true},
        {"\\a..b.bmp", true},
        {"\\...\\a.bmp", true},
        {"\\..\\a.bmp", false},
        {"..", false},
        {"\\Sub\\..", false},
        {"\\a/b.bmp", false},
        {"/etc/passwd", false},
        {"C:\\a.bmp", false},
        {"c:a.bmp", false},
        {"\\\\server\\share\\a.bmp", false},
        {"\\\\?\\C:\\a.bmp", false},
        // a drive or a stream wherever the colon stands
        {"\\C:\\Windows\\x.bmp", false},
        {"\\Sub\\D:\\x.bmp", false},
        {"\\Sub\\D:x.bmp", false},
        {"\\a.bmp:stream", false},
        {"1:a.bmp", false},
        // devices of Windows as any part, with or without extension, any case
        {"\\CON", false},
        {"\\con.bmp", false},
        {"\\Sub\\Nul.bmp", false},
        {"\\aux\\a.bmp", false},
        {"PRN.x.bmp", false},
        {"\\CON .bmp", false},
        {"\\COM1.bmp", false},
        {"\\lpt9", false},
        {"\\Sub\\com5\\a.bmp", false},
        // names that only look like one
        {"\\CONSOLE.bmp", true},
        {"\\xCON.bmp", true},
        {"\\COM10.bmp", true},
        {"\\LPT.bmp", true},
        {"\\NeuF.bmp", true},
    };
    // The name is streamed with each failure, because a table entry alone would not say which case
    // failed.
    for (const Case& c : cases) EXPECT_EQ(IsNameInsideLayoutFolder(c.name), c.inside) << c.name;
}

}  // namespace
}  // namespace tavrik::test
