// The mouse tools' marks on the window's Qt picture: the rubber band and the
// drag preview are inverting, so erasing them gives back the picture pixel
// for pixel. Both are also written into the build folder as PNGs
// (rubber-band.png, drag-preview.png) to look at. The Qt application comes
// from the environment of GuiTestApp.cpp.
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "platform/QtPlanSurface.h"
#include "track/Gleis.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "tests/layoutcore/QtPictureView.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

class PlanMousePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes;
        std::error_code ec;
        ASSERT_TRUE(ReadFileBytes(std::filesystem::path(TAVRIK_TEST_DATA) / "sample.anl3", bytes, ec));
        ASSERT_TRUE(f.Load(bytes)) << f.platform.loadLog.Text();
        ASSERT_TRUE(OpenView(f.core, {432, 340, 16, 16}));
        ASSERT_EQ(plan.picture.PixelWidth(), 400);
    }
    QImage Picture() const { return plan.picture.Image().copy(); }
    // The plan point at a pixel of the picture.
    PlanMouseEvent At(double px, double py, std::int32_t button = kLeftButton) const
    {
        return {plan.picture.FromPixelX(px), plan.picture.FromPixelY(py), button, 0, true};
    }

    CoreFixture f;
    QtPictureView plan{f.core};
};

TEST_F(PlanMousePicture, TheRubberBandIsErasedPixelForPixel)
{
    const QImage before = Picture();
    CPlanMouse& mouse = f.core.Mouse();
    mouse.Press(At(40, 30));
    mouse.Move(At(300, 200));
    mouse.Move(At(250, 220));
    const QImage banded = Picture();
    EXPECT_TRUE(banded.save("rubber-band.png"));
    EXPECT_GT(DifferingPixels(before, banded), 500);
    // the inside of the band is left as it was
    EXPECT_EQ(DifferingPixels(before.copy(45, 35, 200, 180), banded.copy(45, 35, 200, 180)), 0);
    f.core.Painter().Marks().Hide(CPlanMarks::Kind::RubberBand, plan.picture);
    EXPECT_EQ(DifferingPixels(before, Picture()), 0);
}

TEST_F(PlanMousePicture, TheDragPreviewIsErasedPixelForPixelAndAClickMovesNothing)
{
    for (int id = 1; id <= 3; ++id)
        if (auto track = f.Track(1, id)) f.core.Selection().Add(track);
    ASSERT_GT(f.core.Selection().Count(), 0);
    f.core.DrawAll();
    const QImage before = Picture();
    f.core.Tools().UseMoveTool();
    CPlanMouse& mouse = f.core.Mouse();
    mouse.Press(At(200, 150));
    mouse.Move(At(230, 140));
    mouse.Move(At(260, 100));
    const QImage dragged = Picture();
    EXPECT_TRUE(dragged.save("drag-preview.png"));
    EXPECT_GT(DifferingPixels(before, dragged), 100);
    // a redraw in between, then back to the start
    f.core.DrawAll();
    mouse.Move(At(200, 150));
    f.core.Painter().Marks().Hide(CPlanMarks::Kind::DragPreview, plan.picture);
    EXPECT_EQ(DifferingPixels(before, Picture()), 0);
    // released where it was pressed: moved by nothing, but the move counts
    mouse.Move(At(260, 100));
    mouse.Release(At(200, 150));
    EXPECT_EQ(DifferingPixels(before, Picture()), 0);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.core.Caption().back(), '*');
}

}  // namespace
