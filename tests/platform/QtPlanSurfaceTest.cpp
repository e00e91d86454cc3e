/*
 * These tests draw through QtPlanSurface's plan-coordinate calls onto small images and check the
 * result pixel by pixel: against white, against a copy taken before drawing, or against the same
 * picture drawn another way. SetScale(left, top, width, height) maps user units onto the pixels,
 * and a negative height makes y grow upward, so (0, 80, 120, -80) puts y 80 on row 0. Without
 * SetScale, coordinates land on pixels directly with y down. Colours, styles, width and draw mode
 * stay on the surface between calls, so tests that draw twice save Pen() and restore it with
 * SetPen. Every comparison masks alpha off.
 */
#include "platform/QtPlanSurface.h"

#include "core/Errors.h"
#include "model/PrintLabel.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrik {
namespace {

constexpr PackedColor kWhite = PackRgb(255, 255, 255);
constexpr PackedColor kBlack = 0;
constexpr PackedColor kRed = 255;  // red + 256 × green + 65536 × blue
constexpr PackedColor kYellow = PackRgb(255, 255, 0);

QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
// Turns a packed colour, red in the low byte, into the 0xRRGGBB form that the pixel overload
// returns, so the two can be compared directly.
QRgb Rgb(PackedColor c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFF; }

// Pixels whose colour differs, alpha ignored.
int Differences(const QImage& a, const QImage& b)
{
    // Walks only over a's size, so b must be at least as large as a.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += Rgb(a, x, y) != Rgb(b, x, y);
    return n;
}

int CountNot(const QImage& img, QRgb background)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += Rgb(img, x, y) != background;
    return n;
}

QRect InkBounds(const QImage& img, QRgb background)
{
    // Unites a 1 by 1 rectangle for each differing pixel, starting from a null QRect, so right()
    // and bottom() are the last inked column and row, and an all-background image stays empty.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Rgb(img, x, y) != background) r |= QRect(x, y, 1, 1);
    return r;
}

// A busy background, so that inverting is not only tried on white.
void PaintStripes(QtPlanSurface& s)
{
    // SetBackColor clears the whole surface in that colour, as
    // SetBackColorClearsWhateverTheDrawMode checks, so green shows in the gaps between stripes.
    s.SetBackColor(PackRgb(30, 160, 90));
    // FilledBox paints in the fore colour, so the pen is saved and restored to hand the caller
    // back the pen it had.
    const PlanPen saved = s.Pen();
    for (int i = 0; i < 8; ++i) {
        // Eight different colours; for i 4, blue is 280, and the mask wraps it to 24.
        s.SetForeColor(PackRgb(40 * i, 255 - 30 * i, (70 * i) & 0xFF));
        // Called before any SetScale, so these are pixel columns i×15 to i×15+9, with 5 background
        // columns between stripes.
        s.FilledBox(i * 15, 0, i * 15 + 9, s.PixelHeight());
    }
    s.SetPen(saved);
}

bool HasFonts() { return !QFontDatabase::families().isEmpty(); }

struct Drawing {
    // Given to SCOPED_TRACE, so a failure names the drawing that caused it.
    const char* name;
    std::function<void(QtPlanSurface&)> draw;
};

// Every primitive that temporary marks use, on a plan scale (y up).
std::vector<Drawing> InvertibleDrawings()
{
    // Six vertices that zigzag up and down, so the polylines have joints where two segments share
    // a pixel.
    static const std::array<float, 6> xs{5, 30, 45, 60, 80, 110};
    static const std::array<float, 6> ys{10, 40, 12, 70, 20, 60};
    return {
        {"dotted line",
         [](QtPlanSurface& s) {
             s.SetDrawStyle(LineStyle::Dotted);
             s.Line(3, 5, 115, 70);
         }},
        {"wide polyline", [](QtPlanSurface& s) {
             s.SetDrawWidth(3);
             s.Polyline(xs, ys);
         }},
        {"thin polyline", [](QtPlanSurface& s) { s.Polyline(xs, ys); }},
        {"filled circle",
         [](QtPlanSurface& s) {
             s.SetFillStyle(FillStyle::Solid);
             s.SetFillColor(kYellow);
             s.Circle(60, 40, 20);
         }},
        {"hatched box without outline",
         [](QtPlanSurface& s) {
             s.SetDrawStyle(LineStyle::Invisible);
             s.SetFillStyle(FillStyle::UpwardDiagonal);
             s.SetFillColor(PackRgb(0, 255, 255));
             s.Box(10, 10, 90, 60);
         }},
        {"outlined filled box",
         [](QtPlanSurface& s) {
             s.SetDrawWidth(3);
             s.SetFillStyle(FillStyle::Solid);
             s.SetFillColor(kWhite);
             s.Box(20, 15, 70, 65);
         }},
        {"rubber band", [](QtPlanSurface& s) { s.Box(7, 77, 97, 3); }},
        {"filled box", [](QtPlanSurface& s) { s.FilledBox(12, 12, 50, 30); }},
        {"wide point", [](QtPlanSurface& s) {
             s.SetDrawWidth(5);
             s.Point(40, 40);
         }},
        {"text", [](QtPlanSurface& s) {
             s.SetCurrentPoint(10, 60);
             s.Print("Weiche 12 [0042]");
         }},
    };
}

// Runs each test once per inverting mode; the instantiation below names the runs XorPen and
// NotXorPen.
class InvertingModes : public ::testing::TestWithParam<DrawMode> {};

TEST_P(InvertingModes, DrawingTwiceRestoresThePicture)
{
    for (const Drawing& d : InvertibleDrawings()) {
        SCOPED_TRACE(d.name);
        QtPlanSurface s(120, 80);
        PaintStripes(s);
        // Set after the stripes, so the stripes are in pixels and the drawings are in a y-up scale
        // of one unit per pixel.
        s.SetScale(0, 80, 120, -80);
        s.SetForeColor(PackRgb(128, 128, 128));
        const QImage before = s.Image().copy();

        const PlanPen pen = s.Pen();
        s.SetDrawMode(GetParam());
        // XOR twice returns each pixel: a background pixel 0x1EA05A with grey 0x808080 becomes
        // 0x9E20DA, and the second pass gives 0x1EA05A again; NotXor works the same way, since
        // ~(~(p^c)^c) is p.
        d.draw(s);
        const QImage once = s.Image().copy();
        // Guards against a pass that draws nothing and would therefore trivially restore the
        // picture.
        EXPECT_GT(Differences(before, once), 0) << "nothing was drawn";

        // Undoes the style, width and fill that the drawing set during the first pass; the mode is
        // set again afterwards, so the second pass starts from the same state as the first.
        s.SetPen(pen);
        s.SetDrawMode(GetParam());
        d.draw(s);
        EXPECT_EQ(Differences(before, s.Image()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(QtPlanSurface, InvertingModes, ::testing::Values(DrawMode::XorPen, DrawMode::NotXorPen),
                         [](const ::testing::TestParamInfo<DrawMode>& p) {
                             return std::string(p.param == DrawMode::XorPen ? "XorPen" : "NotXorPen");
                         });

// XOR must change each pixel exactly by the colour that copy mode leaves
// there: an outline over a fill, or the joint of two segments, is inverted
// once, not twice (which would leave holes in the mark).
TEST(QtPlanSurface, XorInvertsEachPixelOnceWithTheColourCopyModePaints)
{
    for (const Drawing& d : InvertibleDrawings()) {
        SCOPED_TRACE(d.name);
        QtPlanSurface onBlack(120, 80);
        onBlack.SetBackColor(kBlack);
        onBlack.SetScale(0, 80, 120, -80);
        onBlack.SetForeColor(PackRgb(200, 100, 50));
        // Drawn in copy mode on black, so each pixel of the layer is the colour copy mode paints
        // there, and 0 wherever nothing is drawn.
        d.draw(onBlack);

        QtPlanSurface s(120, 80);
        PaintStripes(s);
        s.SetScale(0, 80, 120, -80);
        s.SetForeColor(PackRgb(200, 100, 50));
        const QImage before = s.Image().copy();
        s.SetDrawMode(DrawMode::XorPen);
        d.draw(s);

        const QImage& after = s.Image();
        const QImage& layer = onBlack.Image();
        int wrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) wrong += Rgb(after, x, y) != (Rgb(before, x, y) ^ Rgb(layer, x, y));
        EXPECT_EQ(wrong, 0);
    }
}

TEST(QtPlanSurface, NotXorWithBlackInvertsWhatXorWithBlackLeavesAlone)
{
    QtPlanSurface s(40, 20);
    PaintStripes(s);
    const QImage before = s.Image().copy();
    s.SetForeColor(kBlack);
    s.SetDrawMode(DrawMode::XorPen);
    // No scale is set, so this is pixel row 10, and the line spans columns 0 to 39 of the
    // 40-column surface.
    s.Line(0, 10, 40, 10);
    EXPECT_EQ(Differences(before, s.Image()), 0);

    s.SetDrawMode(DrawMode::NotXorPen);
    s.Line(0, 10, 40, 10);
    const QImage& after = s.Image();
    // NotXor with black gives ~(p^0), the complement; a background pixel 0x1EA05A becomes
    // 0xE15FA5.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(Rgb(after, x, 10), ~Rgb(before, x, 10) & 0xFFFFFF) << "x " << x;
    // Exactly the 40 pixels of row 10 change, so the default line is one pixel wide.
    EXPECT_EQ(Differences(before, after), 40);
}

// Line widths are pixels at every scale: a width taken for user units would
// vanish at 100 units per pixel and flood the picture at 0.1.
TEST(QtPlanSurface, LineWidthIsInPixelsAtEveryScale)
{
    struct Case {
        double unitsPerPixel;
    };
    for (const Case c : {Case{0.1}, Case{1}, Case{37.5}, Case{1000}}) {
        SCOPED_TRACE(c.unitsPerPixel);
        QtPlanSurface s(100, 100);
        // The surface always spans 100 pixels; for 37.5 units a pixel, size is 3750, and the scale
        // runs from -1875 to 1875 with the origin on the middle pixel.
        const double size = 100 * c.unitsPerPixel;
        ASSERT_TRUE(s.SetScale(-size / 2, size / 2, size, -size));  // centred, y up
        s.SetDrawWidth(3);
        s.Line(-size / 2, 0, size / 2, 0);   // across the middle
        s.Line(0, -size / 2, 0, size / 2);   // and down it
        const QImage& img = s.Image();
        int columnInk = 0, rowInk = 0;
        // Column 20 crosses only the horizontal line and row 80 crosses only the vertical one, so
        // each must hit exactly the 3 pixels of one line's width.
        for (int y = 0; y < 100; ++y) columnInk += Rgb(img, 20, y) != Rgb(kWhite);
        for (int x = 0; x < 100; ++x) rowInk += Rgb(img, x, 80) != Rgb(kWhite);
        EXPECT_EQ(columnInk, 3);
        EXPECT_EQ(rowInk, 3);
    }
}

TEST(QtPlanSurface, DottedLinesAreDottedOnlyWhenOnePixelWide)
{
    QtPlanSurface s(60, 20);
    s.SetDrawStyle(LineStyle::Dotted);
    s.Line(0, 5, 60, 5);
    s.SetDrawWidth(3);
    s.Line(0, 15, 60, 15);
    const QImage& img = s.Image();
    int thin = 0, wide = 0;
    // Counts the 50 columns 5 to 54: the dotted thin line must ink between 11 and 39 of them,
    // while the wide line must ink all 50.
    for (int x = 5; x < 55; ++x) {
        thin += Rgb(img, x, 5) != Rgb(kWhite);
        wide += Rgb(img, x, 15) != Rgb(kWhite);
    }
    EXPECT_GT(thin, 10);
    EXPECT_LT(thin, 40);
    EXPECT_EQ(wide, 50);
}

TEST(QtPlanSurface, LinesLeaveTheirLastPixelAndPointsSetIt)
{
    QtPlanSurface s(20, 10);
    // Pixel coordinates: the line inks columns 2 to 11 but not its end column 12.
    s.Line(2, 5, 12, 5);
    QImage img = s.Image().copy();
    EXPECT_NE(Rgb(img, 2, 5), Rgb(kWhite));
    EXPECT_NE(Rgb(img, 11, 5), Rgb(kWhite));
    EXPECT_EQ(Rgb(img, 12, 5), Rgb(kWhite));
    // The point inks the pixel the line left out, and the current point ends at (12, 5).
    s.Point(12, 5);
    EXPECT_NE(Rgb(s.Image(), 12, 5), Rgb(kWhite));
    EXPECT_EQ(s.CurrentX(), 12);
}

TEST(QtPlanSurface, BoxesLandOnThePixelsOfTheirCornersInAYUpScale)
{
    QtPlanSurface s(100, 100);
    ASSERT_TRUE(s.SetScale(0, 100, 100, -100));  // one unit a pixel, y north
    s.SetForeColor(kRed);
    // In this scale row = 100 − y, so y 40 and y 20 give rows 60 and 80.
    s.FilledBox(10, 20, 30, 40);  // rows 60 (y 40) to 80 (y 20)
    const QImage img = s.Image().copy();
    EXPECT_EQ(InkBounds(img, Rgb(kWhite)), QRect(QPoint(10, 60), QPoint(30, 80)));
    // Both corners are included: columns 10 to 30 and rows 60 to 80 are 21 each, which makes 441
    // pixels.
    EXPECT_EQ(CountNot(img, Rgb(kWhite)), 21 * 21);

    // an outline over the same corners, both included
    QtPlanSurface o(100, 100);
    o.SetScale(0, 100, 100, -100);
    o.Box(30, 40, 10, 20);
    const QImage outline = o.Image().copy();
    EXPECT_EQ(InkBounds(outline, Rgb(kWhite)), QRect(QPoint(10, 60), QPoint(30, 80)));
    EXPECT_EQ(Rgb(outline, 20, 70), Rgb(kWhite));  // inside: transparent fill
    // The outline of a 21 by 21 square is 4×21 − 4 = 80 pixels, the same count as 4 × 20.
    EXPECT_EQ(CountNot(outline, Rgb(kWhite)), 4 * 20);
}

TEST(QtPlanSurface, PackedColoursKeepRedInTheLowByte)
{
    QtPlanSurface s(30, 10);
    s.SetBackColor(PackRgb(1, 2, 3));
    // The background colour reaches the corner pixel, so SetBackColor fills the whole image.
    EXPECT_EQ(Rgb(s.Image(), 29, 9), qRgb(1, 2, 3) & 0xFFFFFF);
    s.SetForeColor(255);
    s.FilledBox(0, 0, 9, 9);
    // 255 × 65536 is 16711680, so blue sits in the high byte.
    s.SetForeColor(PackRgb(0, 0, 255));  // 16711680
    s.FilledBox(10, 0, 19, 9);
    s.SetFillStyle(FillStyle::Solid);
    s.SetFillColor(PackRgb(0, 255, 0));
    s.SetDrawStyle(LineStyle::Invisible);
    // An invisible outline with a solid fill shows that Box paints its fill in the fill colour,
    // not the fore colour.
    s.Box(20, 0, 29, 9);
    const QImage& img = s.Image();
    EXPECT_EQ(Rgb(img, 5, 5), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(Rgb(img, 15, 5), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(Rgb(img, 25, 5), qRgb(0, 255, 0) & 0xFFFFFF);
}

TEST(QtPlanSurface, CircleRadiusIsAUserLengthAlongXAndStaysRound)
{
    QtPlanSurface s(100, 100);
    // 2 units a pixel across, 0.5 down: a circle of radius 40 units is 20 pixels
    ASSERT_TRUE(s.SetScale(0, 50, 200, -50));
    s.Circle(100, 25, 40);
    const QRect ink = InkBounds(s.Image(), Rgb(kWhite));
    EXPECT_NEAR(ink.width(), 41, 1);
    // Round means 20 pixels of radius both ways; a radius taken as 40 units along y would span 80
    // rows.
    EXPECT_NEAR(ink.height(), 41, 1);
    EXPECT_NEAR(ink.center().x(), 50, 1);
    EXPECT_NEAR(ink.center().y(), 50, 1);
}

TEST(QtPlanSurface, HatchingRunsTheWayItsStyleSays)
{
    auto diagonalPairs = [](FillStyle style) {
        QtPlanSurface s(40, 40);
        s.SetDrawStyle(LineStyle::Invisible);
        s.SetFillStyle(style);
        s.Box(0, 0, 39, 39);
        const QImage& img = s.Image();
        // In pixel coordinates with y down, (x+1, y−1) is the neighbour up to the right, on a "/"
        // line, and (x+1, y+1) is the neighbour down to the right, on a "\" line.
        int up = 0, down = 0;  // neighbours along "/" and along "\"
        for (int y = 1; y < 39; ++y)
            for (int x = 1; x < 39; ++x) {
                if (Rgb(img, x, y) == Rgb(kWhite)) continue;
                up += Rgb(img, x + 1, y - 1) != Rgb(kWhite);
                down += Rgb(img, x + 1, y + 1) != Rgb(kWhite);
            }
        return std::pair{up, down};
    };
    const auto [up1, down1] = diagonalPairs(FillStyle::UpwardDiagonal);
    EXPECT_GT(up1, 50);
    EXPECT_EQ(down1, 0);
    const auto [up2, down2] = diagonalPairs(FillStyle::DownwardDiagonal);
    EXPECT_EQ(up2, 0);
    EXPECT_GT(down2, 50);
}

// Text goes through device coordinates: in a y-up scale a flipped painter
// would mirror it. It must come out exactly as a plain painter draws it.
TEST(QtPlanSurface, TextIsNotMirroredInAYUpScale)
{
    if (!HasFonts()) GTEST_SKIP() << "no fonts installed";
    QtPlanSurface s(80, 40);
    // 8000 units over 80 pixels and 4000 over 40 pixels: 100 units a pixel both ways, with x −1000
    // on column 0 and y 2000 on row 0.
    ASSERT_TRUE(s.SetScale(-1000, 2000, 8000, -4000));  // 100 units a pixel, y north
    s.SetCurrentPoint(s.FromPixelX(10), s.FromPixelY(8));
    s.Print("LF7");
    // Print advances the current point by the text's width in user units.
    EXPECT_NEAR(s.CurrentX(), s.FromPixelX(10) + s.TextWidth("LF7"), 1e-9);

    QImage plain(80, 40, QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter p(&plain);
        p.setFont(s.Font());
        p.setPen(Qt::black);
        // A plain painter puts the baseline one ascent below row 8, so the top of the text lies on
        // row 8, where the surface's current point is.
        p.drawText(QPoint(10, 8 + QFontMetrics(s.Font()).ascent()), QStringLiteral("LF7"));
    }
    const QImage& drawn = s.Image();
    ASSERT_GT(CountNot(drawn, Rgb(kWhite)), 10);
    EXPECT_EQ(Differences(drawn, plain), 0);
    // and the top-left of the text is at the current point
    const QRect ink = InkBounds(drawn, Rgb(kWhite));
    EXPECT_GE(ink.top(), 8);
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.bottom(), 8 + QFontMetrics(s.Font()).height());
}

TEST(QtPlanSurface, LabelStandsOnItsPointAndIsCentredOnIt)
{
    if (!HasFonts()) GTEST_SKIP() << "no fonts installed";
    QtPlanSurface s(200, 100);
    ASSERT_TRUE(s.SetScale(0, 10000, 20000, -10000));  // 100 cm a pixel, y north
    // TextHeight is in user units, and in a y-north scale a downward extent is negative.
    EXPECT_LT(s.TextHeight("Bahnhof"), 0);
    // x 10000 / 100 gives column 100, and y (10000 − 5000) / 100 gives row 50.
    PrintLabel(s, "Bahnhof", 10000.0F, 5000.0F);  // pixel (100, 50)
    const QRect ink = InkBounds(s.Image(), Rgb(kWhite));
    ASSERT_FALSE(ink.isEmpty());
    // The label stands above its point: no ink lies below row 50, none lies higher than one font
    // height above it, and the middle of the ink is within 3 pixels of column 100.
    EXPECT_LE(ink.bottom(), 50);
    EXPECT_GE(ink.top(), 50 - QFontMetrics(s.Font()).height());
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 100, 3);
}

TEST(QtPlanSurface, StretchedPictureCoversOnlyItsOwnPlace)
{
    RgbImage pic(2, 2);
    pic.SetPixel(0, 0, kRed);
    pic.SetPixel(1, 0, PackRgb(0, 255, 0));
    pic.SetPixel(0, 1, PackRgb(0, 0, 255));
    pic.SetPixel(1, 1, kYellow);

    QtPlanSurface whole(100, 100);
    // The rectangle is in picture pixels, not user units: (0, 0, 2, 2) is the whole picture
    // stretched over the surface, so each picture pixel becomes a 50 by 50 quadrant.
    ASSERT_TRUE(whole.StretchPicture(pic, 0, 0, 2, 2));
    const QImage& w = whole.Image();
    EXPECT_EQ(Rgb(w, 10, 10), Rgb(kRed));
    EXPECT_EQ(Rgb(w, 90, 10), qRgb(0, 255, 0) & 0xFFFFFF);
    EXPECT_EQ(Rgb(w, 10, 90), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(Rgb(w, 90, 90), Rgb(kYellow));

    // zoomed out: the part asked for is twice the picture, which takes the
    // middle half of the surface; the rest stays as it was
    QtPlanSurface out(100, 100);
    ASSERT_TRUE(out.StretchPicture(pic, -1, -1, 4, 4));
    // The picture is 2 of the 4 units asked for, so it covers pixels 25 to 74 and leaves the outer
    // quarter on each side white.
    EXPECT_EQ(InkBounds(out.Image(), Rgb(kWhite)), QRect(25, 25, 50, 50));
    EXPECT_EQ(Rgb(out.Image(), 30, 30), Rgb(kRed));

    // A zero-width rectangle and an empty picture are both refused with false.
    EXPECT_FALSE(out.StretchPicture(pic, 0, 0, 0, 2));
    EXPECT_FALSE(out.StretchPicture(RgbImage(), 0, 0, 2, 2));
}

TEST(QtPlanSurface, SetBackColorClearsWhateverTheDrawMode)
{
    QtPlanSurface s(10, 10);
    s.FilledBox(0, 0, 9, 9);
    s.SetDrawMode(DrawMode::XorPen);
    // The black box is not XORed with yellow; the whole image simply takes the new colour.
    s.SetBackColor(kYellow);
    EXPECT_EQ(CountNot(s.Image(), Rgb(kYellow)), 0);
    EXPECT_EQ(s.BackColor(), kYellow);
}

TEST(QtPlanSurface, FarCoordinatesAreCutNotOverflowed)
{
    QtPlanSurface s(50, 50);
    ASSERT_TRUE(s.SetScale(0, 50, 50, -50));
    // Values far past any pixel or integer range must still draw the part that falls on the
    // surface, and must not wrap around.
    s.Line(-1e12, 25, 1e12, 25);
    const std::array<float, 3> xs{-3e9F, 25, 3e9F};
    const std::array<float, 3> ys{10, 10, 10};
    s.Polyline(xs, ys);
    s.Circle(25, 25, 1e15);
    s.Box(-1e13, 40, 1e13, 45);
    s.SetCurrentPoint(-1e14, 10);
    s.Print("x");
    const QImage& img = s.Image();
    for (int x = 0; x < 50; ++x) {
        EXPECT_NE(Rgb(img, x, 25), Rgb(kWhite)) << "x " << x;
        // Row 25 is the line at y 25, and row 40 is the polyline at y 10, since row = 50 − y.
        EXPECT_NE(Rgb(img, x, 40), Rgb(kWhite)) << "x " << x;
    }
    EXPECT_NE(Rgb(img, 0, 5), Rgb(kWhite));  // the box's outline at y 45
}

TEST(QtPlanSurface, SizeErrorsAndAnEmptySurface)
{
    try {
        QtPlanSurface bad(-1, 5);
        FAIL() << "negative size accepted";
    } catch (const TavrikError& e) {
        // A negative size throws TavrikError with the number InvalidCall.
        EXPECT_EQ(e.Number(), err::InvalidCall);
    }
    // A 0 by 0 surface refuses a scale, takes drawing calls without drawing, and has a null image.
    QtPlanSurface empty(0, 0);
    EXPECT_FALSE(empty.SetScale(0, 0, 10, 10));
    empty.Line(0, 0, 10, 10);
    empty.Circle(0, 0, 5);
    empty.SetBackColor(kRed);
    EXPECT_TRUE(empty.Image().isNull());

    // Resizing creates the image cleared in the red that was set while the surface was still
    // empty, and after that a scale is accepted.
    empty.Resize(8, 4);
    EXPECT_EQ(empty.Image().size(), QSize(8, 4));
    EXPECT_EQ(CountNot(empty.Image(), Rgb(kRed)), 0);  // cleared in the background colour
    EXPECT_TRUE(empty.SetScale(0, 0, 10, 10));
}

}  // namespace
}  // namespace tavrik
