/*
 * Checks the plan geometry types: CVector rotation, and rotating and moving a C3Bein frame. It
 * also checks the vector sharing that grab3Bein sets up, against the independent vectors of Copy,
 * copy construction and assignment. The containment, resizing and bounding rules of CRect, CPoints
 * and CBox are covered too. Angles are in degrees and turn counter-clockwise, and rotation leaves
 * Z untouched.
 */
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

using namespace tavrik;

TEST(Geometry, VectorRotationIsCounterClockwise)
{
    struct Case {
        double deg, x, y;
    };
    // Turning (100, 0) by 90 degrees ends at (0, 100), so a positive angle turns
    // counter-clockwise. Z must stay 5.
    const Case cases[] = {{90, 0, 100}, {-90, 0, -100}, {360, 100, 0}, {180, -100, 0}};
    for (const auto& c : cases) {
        CVector v{100, 0, 5};
        v.Rotate(c.deg);
        EXPECT_NEAR(v.X, c.x, 1e-9) << c.deg;
        EXPECT_NEAR(v.Y, c.y, 1e-9) << c.deg;
        EXPECT_EQ(v.Z, 5);
    }
}

TEST(Geometry, FrameRotatesAboutAPlanPointAndSharesGrabbedVectors)
{
    C3Bein f;
    f.Pos() = {20, 10, 3};
    f.Dir() = {1, 0, 0};
    // Rotating by 180 degrees about plan point (10, 10) takes position (20, 10) to (0, 10). The
    // direction turns with it, and Z stays 3.
    f.Rotate(180, 10, 10);
    EXPECT_NEAR(f.Pos().X, 0, 1e-9);
    EXPECT_NEAR(f.Pos().Y, 10, 1e-9);
    EXPECT_EQ(f.Pos().Z, 3);
    EXPECT_NEAR(f.Dir().X, -1, 1e-9);
    EXPECT_NEAR(f.Dir().Y, 0, 1e-9);

    f.Move(1, 2, 3);
    EXPECT_NEAR(f.Dir().X, -1, 1e-9);  // only the position moves

    C3Bein owner;
    C3Bein grabbing;
    // After grab3Bein, moving the grabbing frame moves the owner's position as well. A frame
    // filled by Copy moves on its own.
    grabbing.grab3Bein(owner);
    grabbing.Move(5, 0, 0);
    EXPECT_EQ(owner.Pos().X, 5);
    C3Bein copy;
    copy.Copy(owner);
    copy.Move(1, 0, 0);
    EXPECT_EQ(owner.Pos().X, 5);
}

// A frame read through a const reference gives no way to change it (changes
// made that way were never saved); a copy does not share the vectors.
static_assert(std::is_same_v<decltype(std::declval<const C3Bein&>().Pos()), const CVector&>);
static_assert(std::is_same_v<decltype(std::declval<const C3Bein&>().Bin()), const CVector&>);

TEST(Geometry, ACopiedFrameHasVectorsOfItsOwn)
{
    C3Bein a;
    a.Pos().X = 1;
    C3Bein b = a;
    b.Pos().X = 2;
    EXPECT_EQ(a.Pos().X, 1);
    C3Bein c;
    c = a;
    c.Dir().Y = 3;
    EXPECT_EQ(a.Dir().Y, 0);
    EXPECT_EQ(c.Pos().X, 1);
}

TEST(Geometry, RectPointsAndBox)
{
    // With the second value above the fourth, the edges count as inside. In the swapped rect
    // nothing is inside until Normalize puts the values in order.
    CRect r{0, 5, 10, 0};
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(10, 5));
    EXPECT_TRUE(r.Contains(5, 2.5));
    EXPECT_FALSE(r.Contains(10.0001, 5));
    CRect swapped{0, 0, 10, 5};
    EXPECT_FALSE(swapped.Contains(5, 2.5));
    swapped.Normalize();
    EXPECT_TRUE(swapped.Contains(5, 2.5));

    CPoints p;
    // Shrinking with SetCount keeps the lower points, so the point set at index 4 is gone. Index 2
    // was never set and reads 0.
    p.SetCount(5);
    p.SetPoint(4, 1, 2);
    p.SetCount(3);
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p.X(2), 0.0f);

    // An empty CBox starts with West greater than East, so the first Add sets every bound to that
    // point. After Add(-1, 5, 0), West is -1 and North is 5. Move then shifts them to 0 and 6.
    CBox b;
    EXPECT_GT(b.West(), b.East());
    b.Add(1, 2, 3);
    EXPECT_EQ(b.West(), 1);
    EXPECT_EQ(b.East(), 1);
    EXPECT_EQ(b.South(), 2);
    EXPECT_EQ(b.North(), 2);
    EXPECT_EQ(b.Bottom(), 3);
    EXPECT_EQ(b.Top(), 3);
    b.Add(-1, 5, 0);
    b.Move(1, 1, 1);
    EXPECT_EQ(b.West(), 0);
    EXPECT_EQ(b.North(), 6);
}
