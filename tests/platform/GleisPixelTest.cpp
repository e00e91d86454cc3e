// Tracks drawn on the Qt surface, checked pixel by pixel: line widths are
// pixels, markers stand on the right side of the track and in yellow, curves
// bend the right way, and the id label reads the right way round.
#include "model/ElementFactory.h"
#include "platform/QtPlanSurface.h"
#include "tests/support/LayoutFixture.h"
#include "track/Gleis.h"
#include "track/GleisPaint.h"
#include "track/GleisSys.h"
#include "track/TrackElements.h"

#include <QFontDatabase>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
constexpr QRgb kWhitePixel = 0xFFFFFF, kBlackPixel = 0, kYellowPixel = 0xFFFF00;

std::string Frame(const char* x, const char* y)
{
    return std::string("<Dreibein><Vektor x=\"") + x + "\" y=\"" + y +
           "\" z=\"0\">Pos</Vektor><Vektor x=\"1\" y=\"0\" z=\"0\">Dir</Vektor>"
           "<Vektor x=\"0\" y=\"1\" z=\"0\">Nor</Vektor><Vektor x=\"0\" y=\"0\" z=\"1\">Bin</Vektor></Dreibein>";
}

std::string Curve(const char* k, const char* laenge)
{
    return std::string("<Charakteristik Kruemmung=\"") + k + "\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"" +
           laenge + "\"/>";
}

// 200 × 100 pixels showing the plan from (0, 0) to (2000, 1000): 10 cm a pixel.
//  track 1: (200, 700) 800 cm east, selected: row 30, pixels 20 to 100
//  track 2: (200, 300) 800 cm east with a signal at 400 cm: row 70
//  track 3: (1100, 100) a left quarter circle of radius 500 about (1100, 600)
class GleisPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ElementFactory::Reset();
        RegisterTrackElements();
        const std::string xml =
            "<Anlage><Gleissystem GleissystemID=\"1\">"
            "<Gleis GleisID=\"1\">" + Frame("200", "700") + Curve("0", "800") + "</Gleis>"
            "<Gleis GleisID=\"42\">" + Frame("200", "300") + Curve("0", "800") +
            "<Meldung name=\"S\" Position=\"400\" ParaOderAnti=\"1\"/></Gleis>"
            "<Gleis GleisID=\"3\">" + Frame("1100", "100") + Curve("0.002", "785.398") + "</Gleis>"
            "</Gleissystem></Anlage>";
        ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        system = std::dynamic_pointer_cast<CNodeGleisSys>(*f.form.Gleissysteme().Find("1"));
        ASSERT_TRUE(system);
        system->Gleis(1)->SetSelected(true);
        f.form.withSignals = true;
        ASSERT_TRUE(s.SetScale(0, 1000, 2000, -1000));
        s.SetForeColor(0);
    }
    void TearDown() override { ElementFactory::Reset(); }

    LayoutFixture f;
    std::shared_ptr<CNodeGleisSys> system;
    QtPlanSurface s{200, 100};
};

}  // namespace

TEST_F(GleisPixels, LineWidthsMarkersAndCurvesLandOnTheirPixels)
{
    PaintGleisSystem(*system, s);
    const QImage& img = s.Image();

    // the selected track three pixels wide, the other one pixel
    for (int row : {29, 30, 31}) EXPECT_EQ(Rgb(img, 40, row), kBlackPixel) << row;
    for (int row : {27, 33}) EXPECT_EQ(Rgb(img, 40, row), kWhitePixel) << row;
    EXPECT_EQ(Rgb(img, 40, 70), kBlackPixel);
    for (int row : {68, 72}) EXPECT_EQ(Rgb(img, 40, row), kWhitePixel) << row;

    // the signal marker: yellow, 3 pixels south of the track (right of its direction)
    EXPECT_EQ(Rgb(img, 60, 73), kYellowPixel);
    EXPECT_EQ(Rgb(img, 60, 67), kWhitePixel);
    EXPECT_EQ(Rgb(img, 60, 79), kWhitePixel);

    // the curve turns north-east through (145, 75); its centre side stays empty
    bool onArc = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) onArc = onArc || Rgb(img, 145 + dx, 75 + dy) == kBlackPixel;
    EXPECT_TRUE(onArc);
    EXPECT_EQ(Rgb(img, 125, 55), kWhitePixel);
    EXPECT_EQ(Rgb(img, 160, 95), kWhitePixel);
}

TEST_F(GleisPixels, TheIdLabelReadsTheRightWayRound)
{
    if (QFontDatabase::families().isEmpty()) GTEST_SKIP() << "no fonts installed";
    system->Gleis(42)->PrintId(s);

    // the same box and text drawn in plain pixel coordinates (y down)
    QtPlanSurface plain(200, 100);
    plain.SetForeColor(0);
    const double w = plain.TextWidth(" 42 "), h = plain.TextHeight(" 42 ");
    const double x = 60 - w / 2, y = 70 - h / 2;  // the middle of track 42 is pixel (60, 70)
    plain.Box(x, y, x + w, y + h);
    plain.SetCurrentPoint(x, y);
    plain.Print(" 42 ");

    int ink = 0;
    int differences = 0;
    for (int py = 0; py < 100; ++py) {
        for (int px = 0; px < 200; ++px) {
            ink += Rgb(s.Image(), px, py) != kWhitePixel;
            differences += Rgb(s.Image(), px, py) != Rgb(plain.Image(), px, py);
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(differences, 0);
}
