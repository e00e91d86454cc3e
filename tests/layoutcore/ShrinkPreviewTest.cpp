// The preview of the strips that a shrink cuts off, on the window's Qt
// picture: hatched exactly over the strip (also for a layout that is not
// centred on the origin), erased pixel for pixel, drawn again after a redraw
// while it is shown. The Qt application comes from the environment of
// GuiTestApp.cpp; shrink-preview.png is left in the build folder.
#include "layoutcore/FormAnlageCore.h"
#include "platform/QtPlanSurface.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "tests/layoutcore/QtPictureView.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// The pixels that differ, as one bounding rectangle; null when none.
QRect Changed(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(ShrinkPreview, TheHatchingCoversTheStripAndIsErasedPixelForPixel)
{
    struct Case {
        const char* what;
        int posX, posY;
        EdgeChanges changes;
        double west, north, east, south;  // the strips' outer box in cm
    };
    // 4000 × 3000 cm, one raster point per cm
    const Case cases[] = {
        {"west, centred", -2000, -1500, {-1000, 0, 0, 0}, -2000, 1500, -1000, -1500},
        {"north, not centred", 0, 0, {0, -500, 0, 0}, 0, 3000, 4000, 2500},
        {"south, not centred", 0, 0, {0, 0, 0, -500}, 0, 500, 4000, 0},
        {"east and south, not centred", 1000, -500, {0, 0, -1000, -600}, 1000, 2500, 5000, -500},
        {"every side", -2000, -1500, {-400, -300, -400, -300}, -2000, 1500, 2000, -1500},
        {"growing draws nothing", -2000, -1500, {1000, 0, 500, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreFixture f;
        QtPictureView plan(f.core);
        ASSERT_TRUE(f.Load(PlanLayoutXml(4000, 3000, c.posX, c.posY)));
        ASSERT_TRUE(OpenView(f.core, {432, 340, 16, 16}));
        const QImage before = plan.picture.Image().copy();

        EdgeChanges shown{};
        f.core.ShowShrinkingArea(shown, c.changes, false);
        EXPECT_EQ(shown, c.changes);
        EXPECT_EQ(f.core.ShrinkPreview(), c.changes);
        const QImage hatched = plan.picture.Image().copy();
        const QRect box = Changed(before, hatched);
        if (c.west == c.east) {
            EXPECT_TRUE(box.isNull());
        } else {
            const IPlanSurface& p = plan.picture;
            const QRect strip(QPoint(static_cast<int>(std::lround(p.ToPixelX(c.west))),
                                     static_cast<int>(std::lround(p.ToPixelY(c.north)))),
                              QPoint(static_cast<int>(std::lround(p.ToPixelX(c.east))),
                                     static_cast<int>(std::lround(p.ToPixelY(c.south)))));
            // within a pixel of the strip on every side
            EXPECT_LE(std::abs(box.left() - strip.left()), 1) << box.left() << " " << strip.left();
            EXPECT_LE(std::abs(box.top() - strip.top()), 1) << box.top() << " " << strip.top();
            EXPECT_LE(std::abs(box.right() - strip.right()), 1) << box.right() << " " << strip.right();
            EXPECT_LE(std::abs(box.bottom() - strip.bottom()), 1) << box.bottom() << " " << strip.bottom();
        }
        if (std::string(c.what) == "every side") hatched.save("shrink-preview.png");

        // set back to nothing: the picture as it was
        f.core.ShowShrinkingArea(shown, EdgeChanges{}, false);
        EXPECT_EQ(Changed(before, plan.picture.Image()), QRect());
    }
}

TEST(ShrinkPreview, ARedrawShowsThePreviewAgainUntilTheDialogClears)
{
    CoreFixture f;
    QtPictureView plan(f.core);
    ASSERT_TRUE(f.Load(PlanLayoutXml(4000, 3000, -2000, -1500)));
    ASSERT_TRUE(OpenView(f.core, {432, 340, 16, 16}));
    const QImage before = plan.picture.Image().copy();

    EdgeChanges shown{};
    f.core.ShowShrinkingArea(shown, {0, -500, -700, 0}, false);
    const QImage hatched = plan.picture.Image().copy();
    f.core.Viewport().Redraw();  // the repaint timer, the view options: the background wipes every mark
    EXPECT_EQ(Changed(hatched, plan.picture.Image()), QRect());

    // another change erases the strips shown and draws the new ones
    f.core.ShowShrinkingArea(shown, {-300, 0, 0, 0}, false);
    EXPECT_EQ(shown, (EdgeChanges{-300, 0, 0, 0}));
    f.core.Viewport().Redraw();
    // closing the dialog: only cleared, the record of what is shown stays
    f.core.ShowShrinkingArea(shown, EdgeChanges{}, true);
    EXPECT_EQ(shown, (EdgeChanges{-300, 0, 0, 0}));
    EXPECT_EQ(f.core.ShrinkPreview(), EdgeChanges{});
    EXPECT_EQ(Changed(before, plan.picture.Image()), QRect());
    f.core.Viewport().Redraw();
    EXPECT_EQ(Changed(before, plan.picture.Image()), QRect()) << "nothing is drawn again once cleared";
}
