#include "model/PrintLabel.h"

#include "tests/support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

using test::RecordingSurface;
using Kind = RecordingSurface::Kind;

// The recording surface measures 6 pixels a character and 10 a line.
TEST(PrintLabel, CentresOnXAndStandsOnYInThePlanScale)
{
    RecordingSurface pic(1000, 500);
    pic.SetPlanScale(0, 0, 20000, 10000);  // 20 cm a pixel, y north
    pic.SetForeColor(PackRgb(0, 0, 255));
    PrintLabel(pic, "Bahnhof", 1000.0F, 2000.0F);

    const auto texts = pic.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "Bahnhof");
    // 7 characters = 42 pixels = 840 cm wide, 10 pixels = 200 cm high
    EXPECT_DOUBLE_EQ(texts[0].points[0].x, 1000 - 420);
    // the text hangs down from its top-left corner: the top is a line above y
    EXPECT_DOUBLE_EQ(texts[0].points[0].y, 2000 + 200);
    EXPECT_EQ(texts[0].pen.color, PackRgb(0, 0, 255));
}

TEST(PrintLabel, InAYDownScaleTheTopIsALineAboveOnTheScreenToo)
{
    RecordingSurface pic(100, 100);  // pixel scale, y down
    PrintLabel(pic, "Ä12", 50.0F, 40.0F);  // three characters, the umlaut is one
    const auto texts = pic.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_DOUBLE_EQ(texts[0].points[0].x, 50 - 9);
    EXPECT_DOUBLE_EQ(texts[0].points[0].y, 30);
}

TEST(PrintLabel, AnEmptyLabelPrintsAtThePoint)
{
    RecordingSurface pic(100, 100);
    pic.SetPlanScale(0, 0, 100, 100);
    PrintLabel(pic, "", 10.0F, 20.0F);
    const auto texts = pic.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_DOUBLE_EQ(texts[0].points[0].x, 10);
    EXPECT_DOUBLE_EQ(texts[0].points[0].y, 30);
}

}  // namespace
}  // namespace tavrik
