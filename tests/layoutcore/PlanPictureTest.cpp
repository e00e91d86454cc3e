// What the user sees: the sample layout drawn onto the window's Qt picture,
// compared pixel for pixel with reviewed pictures in tests/layoutcore/golden.
// Names and track ids are off, so fonts play no part.
//
// TAVRIK_UPDATE_GOLDEN=1 rewrites the golden pictures (look at them before
// committing). Every picture drawn is also written into the build folder.
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/Options.h"
#include "platform/QtPlanSurface.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "tests/layoutcore/QtPictureView.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;

// Checks the plan drawing of the sample layout against reviewed PNG pictures. Each test gets a
// fresh fixture: SetUp loads the sample, sets up the bitmaps, fixes every colour and opens the
// view, in that order, so the first picture already uses these colours. Each test then changes
// zoom, selection, visibility or the rotation cross and compares the window's picture through
// ExpectGolden. The last test instead checks that drawing the rotation cross twice, or showing and
// then hiding it, restores the picture exactly.
const fs::path kData = TAVRIK_TEST_DATA;
const fs::path kGolden = fs::path(TAVRIK_TEST_DATA) / ".." / "layoutcore" / "golden";

// Returns whatever bytes were read, even when the read fails; the failure is only recorded, not
// fatal.
std::string SampleXml()
{
    std::string bytes;
    std::error_code ec;
    EXPECT_TRUE(ReadFileBytes(kData / "sample.anl3", bytes, ec)) << ec.message();
    return bytes;
}

// Compares with the golden picture of that name (or rewrites it).
void ExpectGolden(const QImage& image, const std::string& name)
{
    // Converting to RGB32 and masking each pixel with 0xFFFFFF compares only red, green and blue,
    // so alpha and the stored format never count.
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    const std::string file = name + ".png";
    actual.save(QString::fromStdString(file));  // into the build folder, to look at
    const fs::path golden = kGolden / file;
    // Only the variable's presence is checked, so any value, even 0, switches to rewriting.
    if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
        fs::create_directories(kGolden);
        ASSERT_TRUE(actual.save(QString::fromStdString(golden.string())));
        return;
    }
    QImage expected;
    // An ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(expected.load(QString::fromStdString(golden.string()))) << "missing " << golden;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), expected.size()) << name;
    int differing = 0;
    // Every pixel is visited rather than stopping at the first difference, so the message can
    // report how many differ.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0) << name << ": " << differing << " pixels differ; see " << file << " in the build folder";
}

class PlanPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(SampleXml())) << f.platform.loadLog.Text();
        f.core.Files().Bitmaps().Init(kData, f.core.BitmapFiles());
        f.core.Files().SetColourUsable(true);
        COptions& o = Options();
        o.SetBgColor(PackRgb(255, 255, 255));
        o.SetTrackColor(1, PackRgb(0, 0, 160));
        o.SetTrackColor(2, PackRgb(160, 0, 160));
        o.SetTrackColor(3, PackRgb(96, 96, 96));
        o.SetTrackColor(4, PackRgb(0, 128, 192));
        // Immobilien of systems 1 to 3 take their track's colour, and system 6 takes track colour
        // 4.
        for (std::int16_t id : {1, 2, 3}) o.SetImmoColor(id, o.TrackColor(id));
        o.SetImmoColor(6, o.TrackColor(4));
        o.SetImmoColor(4, PackRgb(192, 64, 0));
        o.SetImmoColor(5, PackRgb(0, 140, 0));
        o.SetGoodsColor(PackRgb(200, 150, 0));
        // a picture of 400 × 300 pixels
        ASSERT_TRUE(OpenView(f.core, {432, 340, 16, 16}));
        // Only the width is asserted.
        ASSERT_EQ(plan.picture.PixelWidth(), 400);
    }

    CoreFixture f;
    // Declared after f, so f.core already exists when the view is built from it.
    QtPictureView plan{f.core};
};

TEST_F(PlanPicture, WholeLayoutAtZoomOne) { ExpectGolden(plan.picture.Image(), "plan-zoom1"); }

TEST_F(PlanPicture, ZoomHalfWithTheGroundImage)
{
    // ToggleWorld flips the setting, so this relies on the state SetUp leaves.
    f.core.Painter().ToggleWorld();
    f.core.Viewport().SelectZoomEntry(1);
    // The exact float compare holds because 0.5 is exactly representable.
    ASSERT_EQ(f.core.Viewport().Zoom(), 0.5f);
    ExpectGolden(plan.picture.Image(), "plan-zoom05-ground");
}

TEST_F(PlanPicture, ASelection)
{
    f.core.Selection().Add(f.Track(1, 1));
    f.core.Selection().Add(f.Track(1, 3));
    f.core.Selection().Add(f.Immo(4, 0));
    f.core.Selection().Add(f.Good(1));
    // The picture is redrawn explicitly after changing the selection and before comparing.
    f.core.DrawAll();
    ExpectGolden(plan.picture.Image(), "plan-selection");
}

TEST_F(PlanPicture, TrackSystemTwoHidden)
{
    Options().SetTrackVisible(2, false);
    Options().SetImmoVisible(2, false);
    f.core.DrawAll();
    ExpectGolden(plan.picture.Image(), "plan-system2-hidden");
}

TEST_F(PlanPicture, TheRotationCrossDrawnTwiceLeavesThePictureExactlyAsItWas)
{
    for (bool world : {false, true}) {
        SCOPED_TRACE(world);
        // Toggles only when the mode differs, so each pass runs in the wanted mode.
        if (world != f.core.Painter().WithWorld()) f.core.Painter().ToggleWorld();
        // copy() keeps a snapshot that later drawing into the picture cannot change.
        const QImage before = plan.picture.Image().copy();
        f.core.SetRotCenter(-300, 250);
        f.core.Painter().DrawRotCross();
        const QImage crossed = plan.picture.Image().copy();
        EXPECT_NE(crossed, before);
        // Only the pass without the world is saved, for looking at.
        if (!world) crossed.save("plan-rotcross.png");
        f.core.Painter().DrawRotCross();
        EXPECT_EQ(plan.picture.Image(), before);
        // shown, then erased after the centre moved
        f.core.Painter().DrawRotCenter();
        // The new centre is far from the old one, so the picture only matches again if the cross
        // is removed where it was drawn.
        f.core.SetRotCenter(700, -900);
        f.core.Painter().HideRotCross();
        EXPECT_EQ(plan.picture.Image(), before);
    }
}

}  // namespace
