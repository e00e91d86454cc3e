// The plan export: what the size dialog computes, and the picture written
// band by band, which must be the window's picture pixel for pixel. Every
// exported picture is also written into the build folder, to look at.

#include "core/Errors.h"
#include "core/HelperFileNames.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/view/PlanExport.h"
#include "model/Options.h"
#include "model/RgbImage.h"
#include "platform/QtPlanSurface.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"
#include "tests/layoutcore/PlanTestView.h"
#include "tests/layoutcore/QtPictureView.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;

TEST(PlanExportSizes, TheFileSizeShown)
{
    TestPlatform platform;
    platform.locale.Set(",", ".");
    struct Case {
        std::int64_t width, height;
        const char* text;
    };
    for (const Case& c : {
             Case{0, 0, "ca. 54 Bytes"},
             Case{0, 500, "ca. 54 Bytes"},
             Case{1, 1, "ca. 58 Bytes"},
             Case{100, 100, "ca. 29,3 KB"},
             Case{16383, 16383, "ca. 767,95 MB"},
             Case{16383, 30000, "ca. 1,37 GB"},
             Case{16383, 43690, "ca. 2,00 GB"},  // 2147483574 bytes: the largest that fits
             Case{16383, 43691, "1 GooGol ;-)"},
             Case{30000, 30000, "1 GooGol ;-)"},
             Case{kPlanSizeCap, kPlanSizeCap, "1 GooGol ;-)"},
         }) {
        EXPECT_EQ(PlanBmpSizeText(c.width, c.height), c.text) << c.width << " x " << c.height;
    }
    platform.locale.Set(".", ",");
    EXPECT_EQ(PlanBmpSizeText(16383, 16383), "ca. 767.95 MB");
}

TEST(PlanExportSizes, TypedNumbersAndTheOtherSide)
{
    EXPECT_EQ(PlanSizeValue(""), 0);
    EXPECT_EQ(PlanSizeValue("0"), 0);
    EXPECT_EQ(PlanSizeValue("16383"), 16383);
    EXPECT_EQ(PlanSizeValue("12x4"), 12);
    EXPECT_EQ(PlanSizeValue("99999999999999999999999"), kPlanSizeCap);  // never an overflow

    EXPECT_EQ(PlanHeightForWidth(1000, 2.0), 500);
    EXPECT_EQ(PlanWidthForHeight(500, 2.0), 1000);
    EXPECT_EQ(PlanHeightForWidth(3, 2.0), 2);  // 1.5 rounds up
    EXPECT_EQ(PlanHeightForWidth(1000, 0.0), 0);
    EXPECT_EQ(PlanWidthForHeight(1000, std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(PlanHeightForWidth(1000, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(PlanWidthForHeight(kPlanSizeCap, 1e6), 0);  // out of range
}

TEST(PlanExportSizes, BandsHoldAboutSixtyFourMegabytesInWholeEighths)
{
    EXPECT_EQ(CPlanExport::BandRows(16383, 16383), 1024);
    EXPECT_EQ(CPlanExport::BandRows(400, 300), 304);  // the whole picture, rounded up to 8
    EXPECT_EQ(CPlanExport::BandRows(16383, 1), 8);
    for (std::int32_t w : {1, 7, 1000, 4097, 16383}) EXPECT_EQ(CPlanExport::BandRows(w, 16383) % 8, 0) << w;
}

// The window's Qt picture; counts the window's redraw requests.
class CountingPictureView final : public QtPictureView {
public:
    using QtPictureView::QtPictureView;
    void RedrawRequested() override { ++redraws; }

    int redraws = 0;
};

// A Qt band, as the window makes them; `made` counts them.
PlanBandFactory QtBands(int* made = nullptr)
{
    return [made](std::int32_t width, std::int32_t rows) {
        if (made) ++*made;
        auto surface = std::make_unique<QtPlanSurface>(width, rows);
        QtPlanSurface* qt = surface.get();
        PlanBand band;
        band.surface = std::move(surface);
        band.readRow = [qt](std::int32_t y, std::uint8_t* bgr) {
            const QImage& image = qt->Image();
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                bgr[3 * x] = static_cast<std::uint8_t>(qBlue(row[x]));
                bgr[3 * x + 1] = static_cast<std::uint8_t>(qGreen(row[x]));
                bgr[3 * x + 2] = static_cast<std::uint8_t>(qRed(row[x]));
            }
        };
        return band;
    };
}

QImage ToQImage(const RgbImage& picture)
{
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    for (std::int32_t y = 0; y < picture.Height(); ++y)
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const PackedColor c = picture.Pixel(x, y);
            image.setPixel(x, y, qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                      static_cast<int>((c >> 16) & 0xFF)));
        }
    return image;
}

int Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) ++n;
    return n;
}

// The window's file operations are `ops` while it lives.
class ScopedFileOps {
public:
    ScopedFileOps(CBitmap& bitmaps, FileOps& ops) : bitmaps_(bitmaps) { bitmaps_.SetFileOps(ops); }
    ~ScopedFileOps() { bitmaps_.SetFileOps(FileOps::Default()); }
    ScopedFileOps(const ScopedFileOps&) = delete;
    ScopedFileOps& operator=(const ScopedFileOps&) = delete;

private:
    CBitmap& bitmaps_;
};

class PlanExportPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(ReadFile(kData / "sample.anl3"))) << f.platform.loadLog.Text();
        f.core.Files().Bitmaps().Init(kData, f.core.BitmapFiles());
        f.core.Files().SetColourUsable(true);
        COptions& o = Options();
        o.SetBgColor(PackRgb(255, 255, 255));
        o.SetTrackColor(1, PackRgb(0, 0, 160));
        o.SetTrackColor(2, PackRgb(160, 0, 160));
        o.SetImmoColor(4, PackRgb(192, 64, 0));
        o.SetImmoColor(5, PackRgb(0, 140, 0));
        o.SetGoodsColor(PackRgb(200, 150, 0));
        // a picture of 400 × 300 pixels
        ASSERT_TRUE(OpenView(f.core, {432, 340, 16, 16}));
        ASSERT_EQ(plan.picture.PixelWidth(), 400);
    }

    // Exports at width × height in bands of `rows` (0: the usual) and reads
    // the file back.
    QImage Export(std::int32_t width, std::int32_t height, std::int32_t rows, const std::string& name)
    {
        CPlanExport exporter(f.core.ExportSource(), width, height, rows);
        exporter.MakeBand(QtBands());
        const fs::path file = out / (name + ".bmp");
        exporter.Write(file);
        const std::optional<RgbImage> back = ReadBmp24(file);
        EXPECT_TRUE(back.has_value()) << name;
        if (!back) return {};
        QImage image = ToQImage(*back);
        image.save(QString::fromStdString(name + ".png"));  // into the build folder
        return image;
    }

    // Each view the user may have: plain, a selection, zoom 0.5 with the
    // ground image; at the window's size the export is its picture.
    void ForEachView(const std::function<void(const std::string&)>& check)
    {
        check("export");
        f.core.Selection().Add(f.Track(1, 1));
        f.core.Selection().Add(f.Track(1, 3));
        f.core.Selection().Add(f.Immo(4, 0));
        f.core.Selection().Add(f.Good(1));
        f.core.DrawAll();
        check("export-selection");
        f.core.Painter().ToggleWorld();
        f.core.Viewport().SelectZoomEntry(1);
        ASSERT_EQ(f.core.Viewport().Zoom(), 0.5f);
        check("export-zoom05-ground");
    }

    CoreFixture f;
    CountingPictureView plan{f.core};
    TempFolder out;
};

TEST_F(PlanExportPicture, AtTheWindowsSizeTheExportIsTheWindowsPicture)
{
    ForEachView([&](const std::string& name) {
        SCOPED_TRACE(name);
        const QImage window = plan.picture.Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Differing(Export(400, 300, 0, name), window), 0);
        EXPECT_EQ(Differing(Export(400, 300, 8, name + "-bands"), window), 0);
    });
}

TEST_F(PlanExportPicture, TinyBandsGiveTheSamePictureAsOneBand)
{
    ForEachView([&](const std::string& name) {
        SCOPED_TRACE(name);
        // another size and other proportions: the plan is stretched
        const QImage whole = Export(333, 517, 0, name + "-333x517");
        EXPECT_EQ(whole.size(), QSize(333, 517));
        EXPECT_EQ(Differing(Export(333, 517, 8, name + "-333x517-bands"), whole), 0);
        EXPECT_EQ(Differing(Export(333, 517, 64, name + "-333x517-bands64"), whole), 0);
    });
}

TEST_F(PlanExportPicture, TheWindowsPlanIsDrawnAnewAndAFailedWriteKeepsAnExistingFile)
{
    const fs::path file = out / "plan.bmp";
    WriteFile(file, "the user's old picture");
    CPlanExport exporter(f.core.ExportSource(), 50, 40);
    int made = 0;
    exporter.MakeBand(QtBands(&made));
    EXPECT_EQ(made, 1);
    plan.redraws = 0;
    fs::create_directory(out / "sub");
    EXPECT_THROW(exporter.Write(out / "sub"), TavrikError);  // a folder cannot be replaced by a picture
    EXPECT_EQ(ReadFile(file), "the user's old picture");
    exporter.Write(file);
    EXPECT_EQ(ReadBmp24(file)->Width(), 50);
    EXPECT_EQ(plan.redraws, 2);
    EXPECT_EQ(Names(Snap(out.Path())), "plan.bmp ");
}

// The export's file dialog opens beside the layout: none of the layout's own
// files, nor those of another open layout, may become the plan picture.
TEST_F(PlanExportPicture, TheFilesOfAnOpenLayoutAreRefusedBeforeAnythingIsWritten)
{
    TempFolder dir;
    fs::copy_file(kData / "sample.anl3", dir / "sample.anl3");
    for (const char* kind : {"F", "H", "T"})
        fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), dir / (std::string("sample") + kind + ".bmp"));
    f.core.SetFilename((dir / "sample.anl3").string());
    fs::copy_file(kData / "sampleB.bmp", dir / "sampleB.bmp");
    f.core.Files().Bitmaps().Init(dir.Path(), f.core.BitmapFiles());
    ASSERT_TRUE(f.core.Files().Bitmaps().Grow(0, 0, 1, 0, 0, 0));  // grown copies, not yet saved
    fs::remove(dir / "sampleB.bmp");
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "sampleH.bmp", out / "link.bmp");
    const LayoutFiles other{"/Anlagen/Zwei.anl3", "/Anlagen/ZweiF.bmp"};

    CPlanExport exporter(f.core.ExportSource(), 50, 40);
    exporter.MakeBand(QtBands());
    const fs::path refused[] = {
        dir / "sample.anl3",
        dir / "sampleF.bmp",
        dir / "SAMPLEh.BMP",  // the program finds bitmap names regardless of case
        dir / "sub" / ".." / "sampleT.bmp",
        dir / "sampleB.bmp",  // named by the layout, gone
        f.core.Files().Bitmaps().PathOf(f.core.Files().Bitmaps().CurrentName(BitmapKind::F)),
        out / "link.bmp",
        "/Anlagen/ZweiF.bmp",
        "/Anlagen/Zwei.anl3",
    };
    ASSERT_NE(f.core.Files().Bitmaps().CurrentName(BitmapKind::F), f.core.Files().Bitmaps().LoadedName(BitmapKind::F));
    const Snapshot before = Snap(dir.Path());
    const Snapshot beforeOut = Snap(out.Path());
    for (const fs::path& file : refused) {
        SCOPED_TRACE(file.string());
        EXPECT_NE(PlanTargetRefusal(file, {other, FilesOfLayout(f.core.Files())}), "");
        try {
            exporter.Write(file, {other});
            ADD_FAILURE() << "written";
        } catch (const TavrikError& e) {
            EXPECT_EQ(e.Number(), err::PermissionDenied);
            EXPECT_EQ(e.Description(), PlanTargetRefusal(file, {other, FilesOfLayout(f.core.Files())}));
        }
        EXPECT_EQ(Snap(dir.Path()), before);
        EXPECT_EQ(Snap(out.Path()), beforeOut);
    }
    EXPECT_EQ(PlanTargetRefusal(dir / "sampleF.bmp", {FilesOfLayout(f.core.Files())}),
              "Die Datei\r\n" + (dir / "sampleF.bmp").string() + "\r\ngehört zur geöffneten Anlage\r\n" +
                  (dir / "sample.anl3").string() +
                  "\r\n\r\nDer Plan kann nicht unter diesem Namen gespeichert werden. Bitte wählen Sie einen "
                  "anderen Namen.");
    for (const fs::path& file : {dir / "plan.bmp", dir / "sampleF.bmp.bak", dir / "sub" / "sampleF.bmp"}) {
        EXPECT_EQ(PlanTargetRefusal(file, {other, FilesOfLayout(f.core.Files())}), "") << file;
        exporter.Write(file, {other});
        EXPECT_EQ(ReadBmp24(file)->Width(), 50) << file;
    }
    f.core.Files().Bitmaps().UndoGrow();
}

// Each step of writing the picture made to fail in turn: an existing file
// of that name stays whole and nothing staged is left behind.
TEST_F(PlanExportPicture, AFailureAtAnyStepKeepsTheExistingFileWhole)
{
    FailingFileOps ops;
    const ScopedFileOps failing(f.core.Files().Bitmaps(), ops);
    const fs::path file = out / "plan.bmp";
    WriteFile(file, "the user's old picture");
    WriteFile(out / "plan.bmp.tavrik-neu", "a file of someone else");  // never reused
    CPlanExport exporter(f.core.ExportSource(), 50, 40);
    exporter.MakeBand(QtBands());
    bool written = false;
    for (int n = 1; !written && n < 10; ++n) {
        SCOPED_TRACE(n);
        ops.Reset(n);
        try {
            exporter.Write(file);
            written = true;
        } catch (const TavrikError& e) {
            EXPECT_NE(std::string(e.Description()).find(file.string()), std::string::npos) << e.Description();
            EXPECT_EQ(ReadFile(file), "the user's old picture");
            EXPECT_EQ(Names(Snap(out.Path())), "plan.bmp plan.bmp.tavrik-neu ");
        }
    }
    ASSERT_TRUE(written);
    EXPECT_EQ(ops.steps, 3) << "create, sync, rename";
    EXPECT_EQ(ReadBmp24(file)->Width(), 50);
    EXPECT_EQ(ReadFile(out / "plan.bmp.tavrik-neu"), "a file of someone else");
    EXPECT_EQ(Names(Snap(out.Path())), "plan.bmp plan.bmp.tavrik-neu ");
}

// Whatever already stands under the name the picture is staged under — a
// file of the user's, a link to one, a link to nothing — is passed over,
// never opened: it stays byte for byte (a link still a link, nothing made
// where it points), and the picture goes out under the next free name.
TEST_F(PlanExportPicture, ATakenStagingNameIsPassedOverNeverWrittenThrough)
{
    FailingFileOps ops;
    const ScopedFileOps failing(f.core.Files().Bitmaps(), ops);
    CPlanExport exporter(f.core.ExportSource(), 50, 40);
    exporter.MakeBand(QtBands());

    enum class Taken { File, LinkToFile, DanglingLink };
    struct Case {
        const char* name;
        std::vector<Taken> taken;  // what stands under the first, second … staging name
    };
    const Case cases[] = {
        {"a file", {Taken::File}},
        {"a link to a file", {Taken::LinkToFile}},
        {"a dangling link", {Taken::DanglingLink}},
        {"the first two names", {Taken::File, Taken::LinkToFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const fs::path file = dir / "plan.bmp";
        WriteFile(file, "the user's old picture");
        WriteFile(dir / "precious.bmp", "a picture of the user's");
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            const fs::path name = SiblingPath(file, kStagedTag, static_cast<int>(i) + 1);
            switch (c.taken[i]) {
            case Taken::File: WriteFile(name, "the user's file " + std::to_string(i)); break;
            case Taken::LinkToFile: fs::create_symlink("precious.bmp", name); break;
            case Taken::DanglingLink: fs::create_symlink("gone.bmp", name); break;
            }
        }
        Snapshot expected = Snap(dir.Path());
        ops.Reset();
        exporter.Write(file);
        const std::string staged = SiblingPath(file, kStagedTag, static_cast<int>(c.taken.size()) + 1).filename().string();
        EXPECT_EQ(ops.log.front(), "Create " + staged);
        EXPECT_EQ(ops.log.back(), "Rename " + staged + " -> plan.bmp");
        ASSERT_EQ(ReadBmp24(file)->Width(), 50);
        expected["plan.bmp"] = ReadFile(file);
        EXPECT_EQ(Snap(dir.Path()), expected) << Names(Snap(dir.Path()));
    }
}

TEST_F(PlanExportPicture, ABandThatCannotBeHadIsRefusedBeforeAnythingIsWritten)
{
    CPlanExport exporter(f.core.ExportSource(), 16383, 16383);
    EXPECT_THROW(exporter.MakeBand([](std::int32_t, std::int32_t) -> PlanBand { throw TavrikError(err::OutOfMemory); }),
                 TavrikError);
    EXPECT_FALSE(exporter.HasBand());
    EXPECT_THROW(CPlanExport(f.core.ExportSource(), 16384, 10).MakeBand(QtBands()), TavrikError);
    EXPECT_THROW(CPlanExport(f.core.ExportSource(), 0, 10).MakeBand(QtBands()), TavrikError);
}

}  // namespace
}  // namespace tavrik::test
