// The plan's drawing layers on a recording surface: order, colours, line
// styles and widths, hidden categories, track ids, the ground image, the
// names switch, failing layers, the rotation cross and the coordinate text.
#include "core/Errors.h"
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/Options.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "track/Gleis.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;
using Kind = RecordingSurface::Kind;
using Prim = RecordingSurface::Primitive;

// Root folder of the test data, set by the TAVRIK_TEST_DATA macro; both sample.anl3 and
// sampleF.bmp are read from it.
const fs::path kData = TAVRIK_TEST_DATA;

// Colours that tell the layers apart.
constexpr PackedColor kBg = PackRgb(250, 250, 240);
// SetUp makes this the picture's fore colour before the first drawing. LayerOf therefore counts
// every primitive in it as the border. The track-id box is outlined in it as well.
constexpr PackedColor kPen = PackRgb(1, 1, 1);  // the picture's own foreground
// SetUp never sets this colour. The tests expect the outside boxes drawn below zoom 1 in exactly
// this colour.
constexpr PackedColor kOutside = PackRgb(210, 200, 220);
constexpr PackedColor kGoods = PackRgb(200, 0, 200);
// Each track system gets its own blue, so LayerOf can map a colour back to an id: id 1 gives (0,
// 0, 40) and id 4 gives (0, 0, 160).
constexpr PackedColor TrackColour(int id) { return PackRgb(0, 0, 40 * id); }
// Building collections get greens, so none can clash with the track blues: id 1 gives (0, 30, 0)
// and id 6 gives (0, 180, 0).
constexpr PackedColor ImmoColour(int id) { return PackRgb(0, 30 * id, 0); }

// EXPECT_TRUE records a failed read with its error but does not stop here. The string is returned
// as it stands, and the Load assertion in SetUp then ends the test.
std::string SampleXml()
{
    std::string bytes;
    std::error_code ec;
    EXPECT_TRUE(ReadFileBytes(kData / "sample.anl3", bytes, ec)) << ec.message();
    return bytes;
}

// A drawable object whose drawing fails.
class FailingObject final : public Node, public IPaint {
    // Throws as soon as a layer asks it to paint. This lets a test check that the error is
    // reported once and that the following layers are still drawn.
    bool PaintShifted(IPlanSurface&, PlanOffset) override { throw TavrikError(err::Internal, "kaputt"); }
};

// Loads the sample layout and sets every layer colour before the view opens, so the very first
// drawing already uses the colours that LayerOf and InColour look for.
class PlanLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs. The load log is printed to
        // explain why.
        ASSERT_TRUE(f.Load(SampleXml())) << f.platform.loadLog.Text();
        COptions& o = Options();
        o.SetBgColor(kBg);
        // Only ids 1–4 and 1–6 get colours, matching the ranges that LayerOf scans.
        for (std::int16_t id = 1; id <= 4; ++id) o.SetTrackColor(id, TrackColour(id));
        for (std::int16_t id = 1; id <= 6; ++id) o.SetImmoColor(id, ImmoColour(id));
        o.SetGoodsColor(kGoods);
        plan.picture.SetForeColor(kPen);
        // Opening the view draws the plan once with the options set above.
        ASSERT_TRUE(plan.Open());
        // Drops the opening drawing so each test sees only what it draws itself. DrawAll, a zoom
        // change and SetView all draw again.
        plan.picture.Reset();
    }

    // The primitives drawn in one colour.
    std::vector<Prim> InColour(PackedColor c) const
    {
        // Clear primitives are left out, because the background colour is kept in their own color
        // field rather than in the pen.
        std::vector<Prim> out;
        for (const Prim& p : plan.picture.primitives)
            if (p.kind != Kind::Clear && p.pen.color == c) out.push_back(p);
        return out;
    }
    // Selects an object by its node.
    template <class T>
    void Select(const std::shared_ptr<T>& node)
    {
        // ASSERT_TRUE in a void helper returns only from Select, not from the test. A null node is
        // recorded as a failure and nothing is added.
        ASSERT_TRUE(node);
        f.core.Selection().Add(node);
    }

    CoreFixture f;
    PlanTestView plan{f.core};
};

// Which layer a primitive belongs to, by its colour: background 0, outside
// area 1, border 2, track systems 3–6, building collections 7–12, goods 13.
int LayerOf(const Prim& p)
{
    // The order of the checks matters. The outside colour and the pen are tested before the id
    // loops. Any unknown colour yields -1, which the first test asserts never occurs. Example: pen
    // (0, 0, 80) matches id 2 and gives layer 4.
    if (p.kind == Kind::Clear) return 0;
    if (p.pen.color == kOutside) return 1;
    if (p.pen.color == kPen) return 2;
    for (int id = 1; id <= 4; ++id)
        if (p.pen.color == TrackColour(id)) return 2 + id;
    for (int id = 1; id <= 6; ++id)
        if (p.pen.color == ImmoColour(id)) return 6 + id;
    if (p.pen.color == kGoods) return 13;
    return -1;
}

TEST_F(PlanLayers, LayersFollowEachOtherInTheirOrderAndColours)
{
    // Selecting a zoom entry redraws the plan, so the primitives below come from this call alone.
    f.core.Viewport().SelectZoomEntry(1);  // 0.5: the area outside the layout is drawn too
    ASSERT_EQ(f.core.Viewport().Zoom(), 0.5f);
    const auto& prims = plan.picture.primitives;
    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(prims.front().kind, Kind::Clear);
    EXPECT_EQ(prims.front().color, kBg);
    // One counter for each layer 0–13, indexed by the value LayerOf returns.
    std::vector<int> seen(14, 0);
    int last = 0;
    for (const Prim& p : prims) {
        const int layer = LayerOf(p);
        ASSERT_GE(layer, 0) << p;
        // Equal layers may follow each other, since one layer draws many primitives. A lower layer
        // after a higher one means the order was broken.
        EXPECT_GE(layer, last) << "out of order: " << p;
        last = layer;
        ++seen[layer];
    }
    // every layer of the sample is there: four outside boxes and the border,
    // every track system, every building collection, the goods
    EXPECT_EQ(seen[1], 4);
    // Exactly one border primitive, even though the outside area takes four.
    EXPECT_EQ(seen[2], 1);
    for (int layer = 3; layer <= 13; ++layer) EXPECT_GT(seen[layer], 0) << layer;
    // the outside boxes are filled in their colour; the border is an empty box
    for (const Prim& p : prims) {
        if (LayerOf(p) == 1) {
            EXPECT_EQ(p.pen.fill, FillStyle::Solid);
            EXPECT_EQ(p.pen.fillColor, kOutside);
        }
    }
    // The first primitive in the pen colour is the border. Its corners (-2000, -1500) and (2000,
    // 1500) span the whole layout.
    const Prim border = InColour(kPen).at(0);
    EXPECT_EQ(border.kind, Kind::Box);
    EXPECT_EQ(border.pen.fill, FillStyle::Transparent);
    EXPECT_EQ(border.points, (std::vector<RecordingSurface::Pt>{{-2000, -1500}, {2000, 1500}}));
}

TEST_F(PlanLayers, AtZoomOneAndAboveNothingIsDrawnOutsideTheLayout)
{
    for (int entry : {2, 3}) {
        // Each zoom entry is checked on a fresh recording, so the drawing of one entry cannot hide
        // a stray box from the other.
        plan.picture.Reset();
        f.core.Viewport().SelectZoomEntry(entry);
        f.core.DrawAll();
        EXPECT_TRUE(InColour(kOutside).empty()) << entry;
        EXPECT_TRUE(InColour(kPen).empty()) << entry;
    }
}

TEST_F(PlanLayers, TrackSideCollectionsAreDottedTheOthersSolid)
{
    f.core.DrawAll();
    for (int id = 1; id <= 6; ++id) {
        // Only collections 4 and 5 are drawn solid. Every other collection id must use a dotted
        // pen for all its primitives.
        const bool dotted = id != 4 && id != 5;
        const auto prims = InColour(ImmoColour(id));
        ASSERT_FALSE(prims.empty()) << id;
        for (const Prim& p : prims)
            EXPECT_EQ(p.pen.style, dotted ? LineStyle::Dotted : LineStyle::Solid) << "collection " << id << ": " << p;
    }
    // Track systems and goods keep a solid pen even though dotted collections were drawn before
    // them.
    for (PackedColor c : {TrackColour(1), TrackColour(4), kGoods})
        for (const Prim& p : InColour(c)) EXPECT_EQ(p.pen.style, LineStyle::Solid) << p;
}

TEST_F(PlanLayers, TheSelectionIsDrawnWithWidthThreeAndEveryLayerEndsAtWidthOne)
{
    // One object from a track system, one from a collection and one good, so three layers must
    // each draw something wide.
    Select(f.Track(1, 2));
    Select(f.Immo(4, 0));
    Select(f.Good(0));
    f.core.DrawAll();
    // Collects each pen colour used at width 3 once. Both lists are sorted, so the order in which
    // the layers draw does not matter.
    std::vector<PackedColor> wide;
    for (const Prim& p : plan.picture.primitives)
        if (p.kind != Kind::Clear && p.pen.width == 3 &&
            std::find(wide.begin(), wide.end(), p.pen.color) == wide.end())
            wide.push_back(p.pen.color);
    std::sort(wide.begin(), wide.end());
    std::vector<PackedColor> expected{TrackColour(1), ImmoColour(4), kGoods};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(wide, expected);
    // the selected track is the straight one from x = -800 to -300
    for (const Prim& p : InColour(TrackColour(1)))
        if (p.kind == Kind::Line && p.points.front() == RecordingSurface::Pt{-800, 0}) {
            EXPECT_EQ(p.pen.width, 3);
        }
    // the unselected objects of the same layers stay thin
    for (PackedColor c : expected) {
        const auto prims = InColour(c);
        EXPECT_TRUE(std::any_of(prims.begin(), prims.end(), [](const Prim& p) { return p.pen.width == 1; })) << c;
    }
    // After the whole drawing, the picture's width, colour and style are back at thin, kPen and
    // solid.
    EXPECT_EQ(plan.picture.DrawWidth(), 1);
    EXPECT_EQ(plan.picture.ForeColor(), kPen);
    EXPECT_EQ(plan.picture.DrawStyle(), LineStyle::Solid);
}

TEST_F(PlanLayers, AHiddenCategoryIsNotDrawnAndItsObjectsBecomeInactiveAndLeaveTheSelection)
{
    struct Case {
        const char* what;
        std::shared_ptr<IPaint> object;
        PackedColor colour;
        // A lambda without captures converts to a plain function pointer, so each case can carry
        // its own visibility switch.
        void (*hide)(bool visible);
    };
    const Case cases[] = {
        {"tram track", f.Track(2, 1), TrackColour(2), [](bool v) { Options().SetTrackVisible(2, v); }},
        {"building", f.Immo(4, 1), ImmoColour(4), [](bool v) { Options().SetImmoVisible(4, v); }},
        {"track-side object", f.Immo(6, 0), ImmoColour(6), [](bool v) { Options().SetImmoVisible(6, v); }},
        {"good", f.Good(1), kGoods, [](bool v) { Options().SetGoodsVisible(v); }},
    };
    // This object belongs to a category that stays visible. The selection count of 1 shows that
    // only the hidden object left.
    const auto other = f.Track(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.object);
        f.core.Selection().Add(c.object);
        f.core.Selection().Add(other);
        c.hide(false);
        plan.picture.Reset();
        // Hiding takes effect on drawing: DrawAll skips the category, deactivates its objects and
        // removes them from the selection.
        f.core.DrawAll();
        EXPECT_TRUE(InColour(c.colour).empty());
        EXPECT_FALSE(c.object->Selected());
        EXPECT_FALSE(c.object->Active());
        EXPECT_FALSE(f.core.Selection().Contains(*c.object));
        EXPECT_EQ(f.core.Selection().Count(), 1);
        EXPECT_TRUE(other->Selected());
        // shown again: drawn, active, still unselected
        c.hide(true);
        plan.picture.Reset();
        f.core.DrawAll();
        EXPECT_FALSE(InColour(c.colour).empty());
        EXPECT_TRUE(c.object->Active());
        EXPECT_FALSE(c.object->Selected());
        // Each case starts from an empty selection.
        f.core.Selection().Clear();
    }
}

TEST_F(PlanLayers, TrackIdsAreShownOnlyForSelectedTracksWhileTheSwitchIsOn)
{
    struct Case {
        const char* what;
        bool idsOn;
        bool selectImmo, selectTrack;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"switch on, nothing selected", true, false, false, {}},
        {"switch on, a building selected", true, true, false, {}},
        {"switch off, a track selected", false, false, true, {}},
        {"switch on, a track selected", true, true, true, {" 3 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.core.Selection().Clear();
        Options().SetGleisId(c.idsOn);
        // Selecting a building alone must produce no id text, so only tracks can trigger the
        // label.
        if (c.selectImmo) Select(f.Immo(4, 0));
        if (c.selectTrack) Select(f.Track(1, 3));
        plan.picture.Reset();
        f.core.DrawAll();
        // Ids appear only in the last case, where the switch is on and a track is selected. The
        // building selected with it adds nothing.
        EXPECT_EQ(plan.picture.Texts(), c.texts);
        if (!c.texts.empty()) {
            // the id sits on a white box outlined in the picture's own colour
            std::vector<Prim> boxes;
            for (const Prim& p : InColour(kPen))
                if (p.kind == Kind::Box) boxes.push_back(p);
            // Exactly one pen-coloured box must appear, and it is the solid white box behind the
            // id.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].pen.fill, FillStyle::Solid);
            EXPECT_EQ(boxes[0].pen.fillColor, PackRgb(255, 255, 255));
        }
        // The picture is left with a transparent fill after the solid id box.
        EXPECT_EQ(plan.picture.GetFillStyle(), FillStyle::Transparent);
    }
}

TEST_F(PlanLayers, TheGroundImageCoversTheLayoutFromItsNorthWestCorner)
{
    // The bitmaps are initialised and marked usable before the world switch is turned on, so the
    // toggle finds a picture to draw.
    f.core.Files().Bitmaps().Init(kData, f.core.BitmapFiles());
    f.core.Files().SetColourUsable(true);
    f.core.Painter().ToggleWorld();
    ASSERT_TRUE(f.core.Painter().WithWorld());
    // src is the part of the bitmap copied onto the view, in bitmap pixels. With 40 px for 4000
    // cm, 1 px covers 100 cm from the layout's north-west corner. At zoom 0.5 the view is twice
    // the layout, so it reaches 20 px left of and 15 px above the bitmap and is 80 × 60 wide.
    struct Case {
        const char* what;
        int posX, posY;
        int zoomEntry;
        double x, y;  // a view centre (above zoom 1)
        double src[4];
    };
    // the colour bitmap has 40 × 30 pixels for 4000 × 3000 cm
    const Case cases[] = {
        {"centred, zoom 1", -2000, -1500, 2, 0, 0, {0, 0, 40, 30}},
        {"centred, zoom 0.5", -2000, -1500, 1, 0, 0, {-20, -15, 80, 60}},
        {"centred, north-east quarter", -2000, -1500, 3, 2000, 1500, {20, 0, 20, 15}},
        {"not centred, zoom 1", 0, 0, 2, 0, 0, {0, 0, 40, 30}},
        {"not centred, zoom 0.5", 1000, 500, 1, 0, 0, {-20, -15, 80, 60}},
        {"not centred, south-west quarter", 1000, 500, 3, 0, 0, {0, 15, 20, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases where posX is 0 or 1000 yield the same src as the centred ones at the same
        // zoom. The source is therefore measured from the layout corner, not from the plan origin.
        f.core.SetPosX(c.posX);
        f.core.SetPosY(c.posY);
        f.core.Viewport().SelectZoomEntry(c.zoomEntry);
        plan.picture.Reset();
        // SetView draws again, and the single Picture primitive is taken from that drawing.
        f.core.Viewport().SetView(f.core.Viewport().Zoom(), c.x, c.y);
        const auto pictures = plan.picture.OfKind(Kind::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pictures[0].src[i], c.src[i], 1e-9) << i;
        // drawn right after the background, under everything else
        EXPECT_EQ(plan.picture.primitives.at(1).kind, Kind::Picture);
        // the scale is the plan's afterwards
        EXPECT_LT(plan.picture.ScaleHeight(), 0);
    }
    // A successful ground image never shows a message.
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(PlanLayers, WithoutAUsableColourBitmapThereIsNoGroundImageAndNoMessage)
{
    struct Case {
        const char* what;
        std::string fileF;
        bool world;
    };
    // Three ways to have no usable image: the switch is off, the file is missing, or no name is
    // given. Each must draw only the background.
    const Case cases[] = {
        {"switch off", "\\sampleF.bmp", false},
        {"bitmap missing", "\\fehlt.bmp", true},
        {"no name", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.core.Files().Bitmaps().Init(kData, {c.fileF, "", "", ""});
        f.core.Painter().SetWithWorld(c.world);
        plan.picture.Reset();
        f.core.DrawAll();
        EXPECT_EQ(plan.picture.Count(Kind::Picture), 0u);
        // Exactly one Clear primitive, so the background is still drawn once even without an
        // image.
        EXPECT_EQ(plan.picture.Count(Kind::Clear), 1u);
    }
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(PlanLayers, TurningTheGroundImageOffDropsThePictureItRead)
{
    TempFolder dir;
    // The bitmap is copied into a temporary folder so the file can be overwritten during the test.
    fs::copy_file(kData / "sampleF.bmp", dir / "F.bmp");
    f.core.Files().Bitmaps().Init(dir.Path(), {"\\F.bmp", "", "", ""});
    f.core.Files().SetColourUsable(true);
    f.core.Painter().ToggleWorld();
    // Width 40 is the width of the original bitmap, read when the switch went on.
    ASSERT_EQ(plan.picture.OfKind(Kind::Picture).at(0).src[2], 40);
    // the file changes on disk; the picture read stays until the switch goes off
    WriteFile(dir / "F.bmp", UniformBmp(80, 60, Px{0, 0, 0}));
    // The redraw still reports width 40 although the file on disk is now 80 px wide, so the
    // picture is not read again on every drawing.
    f.core.DrawAll();
    EXPECT_EQ(plan.picture.OfKind(Kind::Picture).back().src[2], 40);
    f.core.Painter().ToggleWorld();
    EXPECT_FALSE(f.core.Painter().WithWorld());
    plan.picture.Reset();
    // Turning the switch off and on again reads the file anew, and the new width of 80 shows up.
    f.core.Painter().ToggleWorld();
    EXPECT_EQ(plan.picture.OfKind(Kind::Picture).at(0).src[2], 80);
}

TEST_F(PlanLayers, NamesAreSwitchedOffWhenSixMetresOfPlanSpanLessThanEightyTwips)
{
    // These locals shadow the fixture's members so that the test runs on its own wide layout. The
    // fixture's SetUp has already run on the sample.
    CoreFixture f;
    PlanTestView plan(f.core);
    // 2000 m wide in 800 pixels: 600 cm span 2.4 pixels × the zoom, 80 twips are 5.33 pixels
    ASSERT_TRUE(f.Load(PlanLayoutXml(200000, 150000, -100000, -75000)));
    ASSERT_TRUE(plan.Open());
    // At the opening zoom, six metres span fewer than eighty twips, so names are not offered at
    // all.
    EXPECT_FALSE(f.core.Painter().Switches().namesOffered);
    struct Step {
        float zoom;
        bool toggleNames;
        bool offered, names;
    };
    const Step steps[] = {
        {2.25f, false, true, false},  // 81 twips: offered, still off
        {2.25f, true, true, true},    // the user switches names on
        {3.0f, false, true, true},
        {2.2f, false, false, false},  // 79.2 twips: switched off and disabled
        {4.0f, false, true, false},   // offered again, but left off
    };
    // The steps run in order and share the switch state. Switching names off at 2.2 leaves them
    // off when they are offered again at 4.0.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.zoom);
        f.core.Viewport().SetZoom(s.zoom);
        if (s.toggleNames) f.core.Painter().ToggleNames();
        EXPECT_EQ(f.core.Painter().Switches().namesOffered, s.offered);
        EXPECT_EQ(f.core.WithNames(), s.names);
    }
}

TEST_F(PlanLayers, AFailingLayerIsReportedAndTheNextLayerIsDrawn)
{
    struct Case {
        const char* what;
        NodeArrayPtr array;
        std::string report;
        PackedColor next;  // the colour of a layer drawn afterwards
    };
    // the last collection drawn, dotted: the goods after it must not be
    const NodePtr* trackSide = f.core.ImmoSammlungen().Find("6");
    ASSERT_TRUE(trackSide);
    const Case cases[] = {
        {"building collection", (*trackSide)->SubNodes(), "FAnlage.DrawImmoSammlung", kGoods},
        {"goods", f.core.LadeGueter(), "FAnlage.DrawGoods", kPen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto failing = std::make_shared<FailingObject>();
        c.array->Add(failing);
        f.platform.messages.shown.clear();
        Select(f.Track(1, 3));
        // The selected track and the id switch make a label the last thing drawn. Its text proves
        // that the drawing went on to the end after the failure.
        Options().SetGleisId(true);
        plan.picture.Reset();
        f.core.DrawAll();
        // Exactly one message must appear, and it names the drawing method of the failing layer.
        ASSERT_EQ(f.platform.messages.shown.size(), 1u);
        EXPECT_NE(f.platform.messages.shown[0].text.find(c.report), std::string::npos)
            << f.platform.messages.shown[0].text;
        // the next layer runs, with a pen of its own
        const auto next = InColour(c.next);
        ASSERT_FALSE(next.empty());
        for (const Prim& p : next) EXPECT_EQ(p.pen.style, LineStyle::Solid) << p;
        EXPECT_EQ(plan.picture.Texts(), std::vector<std::string>{" 3 "});
        // Nulling the last item and compacting removes the failing object, so the next case starts
        // with a clean array.
        c.array->SetItem(c.array->LastIndex(), nullptr);
        c.array->Compact();
    }
}

TEST_F(PlanLayers, ALayoutWithoutGoodsOrCollectionsDrawsTheRestQuietly)
{
    CoreFixture f;
    PlanTestView plan(f.core);
    // One track system with one track, and no goods or collections. Hiding goods and collection 2
    // then refers to categories that have nothing to draw.
    ASSERT_TRUE(f.Load(R"(<Anlage><Schandlaft extX="40" extY="30" posX="-2000" posY="-1500" dichte="1.E-02"/>)"
                       R"(<Gleissystem GleissystemID="3"><Gleis GleisID="1">)" + FrameXml(0, 0) +
                       R"(<Charakteristik Kruemmung="0" Laenge="500"/></Gleis></Gleissystem></Anlage>)"))
        << f.platform.loadLog.Text();
    Options().SetGoodsVisible(false);
    Options().SetImmoVisible(2, false);
    ASSERT_TRUE(plan.Open());
    // Only the single track's line is drawn, and no message is shown.
    EXPECT_EQ(plan.picture.Count(Kind::Line), 1u);
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(PlanLayers, TheRotationCrossIsErasedWhereItWasDrawn)
{
    // The pen is saved so it can be compared after each cross is drawn. Drawing the cross must
    // leave the picture's pen unchanged.
    const PlanPen pen = plan.picture.Pen();
    f.core.SetRotCenter(100, 200);
    f.core.Painter().DrawRotCross();
    auto lines = plan.picture.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    // dotted, inverting, grey, across the whole layout
    EXPECT_EQ(lines[0].points, (std::vector<RecordingSurface::Pt>{{100, -1500}, {100, 1500}}));
    EXPECT_EQ(lines[1].points, (std::vector<RecordingSurface::Pt>{{-2000, 200}, {2000, 200}}));
    for (const Prim& p : lines) {
        EXPECT_EQ(p.pen.style, LineStyle::Dotted);
        // Because the mode is XorPen, drawing the same lines a second time erases them.
        EXPECT_EQ(p.pen.mode, DrawMode::XorPen);
        EXPECT_EQ(p.pen.color, PackRgb(128, 128, 128));
    }
    EXPECT_EQ(plan.picture.Pen(), pen);
    // the centre moves: the second call erases the cross where it is
    f.core.SetRotCenter(500, 600);
    // Although the centre has moved, this call redraws the lines at the old place, which erases
    // the cross where it was drawn.
    f.core.Painter().DrawRotCross();
    lines = plan.picture.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].points, lines[0].points);
    EXPECT_EQ(lines[3].points, lines[1].points);
    EXPECT_EQ(plan.picture.Pen(), pen);
}

TEST_F(PlanLayers, ARedrawWipesTheCrossSoNothingIsLeftToErase)
{
    f.core.SetRotCenter(100, 200);
    f.core.Painter().DrawRotCenter();
    EXPECT_TRUE(f.core.Painter().RotMarker().visible);
    // Repainting wipes the cross from the picture. Hiding it afterwards must draw nothing, because
    // an XOR line over an empty spot would bring the cross back.
    f.core.Viewport().Repaint();  // the resize timer, the view options ...
    plan.picture.Reset();
    f.core.Painter().HideRotCross();
    EXPECT_TRUE(plan.picture.primitives.empty());
    // the rotate dialog's new centre: the cross is drawn there once
    f.core.SetRotCenter(300, 400);
    f.core.Painter().DrawRotCenter();
    // The second call first erases the cross drawn by the first. lines[4] is the start of the
    // final cross, at the new x = 300.
    f.core.Painter().DrawRotCenter();
    const auto lines = plan.picture.OfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 6u);  // drawn, erased, drawn
    EXPECT_EQ(lines[4].points.front(), (RecordingSurface::Pt{300, -1500}));
    // a resize of the picture leaves no mark on it either
    f.core.Viewport().Resize({1000, 700, 16, 16});
    plan.picture.Reset();
    f.core.Painter().HideRotCross();
    EXPECT_TRUE(plan.picture.primitives.empty());
}

TEST_F(PlanLayers, TheMarkerFollowsTheRotationCentreAndStartsHidden)
{
    EXPECT_FALSE(f.core.Painter().RotMarker().visible);
    f.core.SetRotCenter(-700, 250);
    // Moving the centre moves the marker but keeps it hidden.
    EXPECT_EQ(f.core.Painter().RotMarker(), (RotMarkerState{-700, 250, false}));
    const int markers = plan.markers;
    f.core.DrawAll();
    // The view counts marker placements, and each drawing places the marker again.
    EXPECT_GT(plan.markers, markers);  // placed again on the new scale
    f.core.Painter().DrawRotCenter();
    EXPECT_TRUE(f.core.Painter().RotMarker().visible);
    f.core.Painter().HideRotMarker();
    EXPECT_FALSE(f.core.Painter().RotMarker().visible);
    // The marker is never drawn into the picture as an image.
    EXPECT_EQ(plan.picture.Count(Kind::Picture), 0u);
}

TEST_F(PlanLayers, DrawingShowsTheHourglassUntilItEnds)
{
    plan.cursor.clear();
    f.core.DrawAll();
    // The busy cursor goes on once and off once for a single drawing.
    EXPECT_EQ(plan.cursor, (std::vector<bool>{true, false}));
}

TEST_F(PlanLayers, TheCoordinateDisplayShowsMetresInTheUsersFormat)
{
    struct Case {
        float x, y;
        const char *decimal, *group;
        const char* text;
    };
    // Input is in centimetres and the display is in metres with two decimals: 123450 cm becomes
    // 1234.50 m and 5 cm becomes 0.05 m. The separators come from the platform locale.
    const Case cases[] = {
        {123450, -1200, ",", ".", "X: 1.234,50 m, Y: -12,00 m"},
        {123450, -1200, ".", ",", "X: 1,234.50 m, Y: -12.00 m"},
        {0, 5, ",", ".", "X: 0,00 m, Y: 0,05 m"},
    };
    for (const Case& c : cases) {
        f.platform.locale.Set(c.decimal, c.group);
        f.core.Painter().ShowCoord(c.x, c.y);
        EXPECT_EQ(f.core.Painter().CoordText(), c.text);
    }
    f.core.Painter().ClearCoord();
    EXPECT_EQ(f.core.Painter().CoordText(), "");
    // Clearing also hands an empty text to the view.
    EXPECT_EQ(plan.coords.back(), "");
}

TEST_F(PlanLayers, TheSwitchesFlipTheirStateAndDrawThePlan)
{
    struct Case {
        void (CPlanPainter::*toggle)();
        bool (CPlanPainter::*state)() const;
    };
    const Case cases[] = {
        {&CPlanPainter::ToggleNames, &CPlanPainter::WithNames},
        {&CPlanPainter::ToggleSignals, &CPlanPainter::WithSignals},
        {&CPlanPainter::ToggleWorld, &CPlanPainter::WithWorld},
    };
    for (const Case& c : cases) {
        // All three switches start off. Toggling twice turns each one on and then off again.
        for (bool expected : {true, false}) {
            const int drawings = plan.Drawings(), switches = plan.switches;
            (f.core.Painter().*c.toggle)();
            EXPECT_EQ((f.core.Painter().*c.state)(), expected);
            // Each toggle draws the plan exactly once and reports the switch change to the view at
            // least once.
            EXPECT_EQ(plan.Drawings(), drawings + 1);
            EXPECT_GT(plan.switches, switches);
        }
    }
}

}  // namespace
