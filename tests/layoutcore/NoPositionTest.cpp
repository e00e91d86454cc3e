// Objects whose position the program cannot read: tracks that describe their
// geometry with elements of a newer file format, and a collector, an
// immovable, a good and a camera without a frame. The layout opens with one
// note per kind; such objects are never drawn, selected or moved, and the
// file is written back as it was read except for what was moved.
#include "core/Files.h"
#include "layoutcore/FormAnlageCore.h"
#include "model/ObjectTexte.h"
#include "model/Options.h"
#include "model/XmlIO.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "scenery/Kameras.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/PlanTestView.h"
#include "tests/support/RecordingSurface.h"
#include "tests/support/XmlCompare.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kollektor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;
using Prim = RecordingSurface::Primitive;

const fs::path kData = TAVRIK_TEST_DATA;

std::string Fixture()
{
    std::string bytes;
    std::error_code ec;
    EXPECT_TRUE(ReadFileBytes(kData / "no-position.anl3", bytes, ec)) << ec.message();
    return bytes;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = 0, count = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
        ++count;
    }
    EXPECT_GT(count, 0u) << from;
    return text;
}

// Colours that tell the layers apart.
constexpr PackedColor kTracks = PackRgb(0, 0, 200);
constexpr PackedColor kTrackObjects = PackRgb(0, 90, 0);
constexpr PackedColor kImmos = PackRgb(0, 120, 0);
constexpr PackedColor kGoods = PackRgb(200, 0, 200);

class NoPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(fixture)) << f.platform.loadLog.Text();
        for (int id = 1; id <= 3; ++id) ASSERT_TRUE(f.Track(3, id)) << id;
        ASSERT_TRUE(f.Immo(3, 0) && f.Immo(4, 0) && f.Good(0) && Camera() && Kollektor(1) && Kollektor(2));
    }

    std::shared_ptr<CNodeKollektor> Kollektor(int id) const
    {
        const NodePtr* n = f.core.Kollektors().Find(std::to_string(id));
        return n ? std::dynamic_pointer_cast<CNodeKollektor>(*n) : nullptr;
    }
    std::shared_ptr<CNodeKamera> Camera() const
    {
        return std::dynamic_pointer_cast<CNodeKamera>(f.core.Kameras()->Item(0));
    }
    // Every object drawn on the plan: the tracks, the two immovables, the good.
    std::vector<std::shared_ptr<IPaint>> Drawables() const
    {
        return {f.Track(3, 1), f.Track(3, 2), f.Track(3, 3), f.Immo(3, 0), f.Immo(4, 0), f.Good(0)};
    }
    // Those without a known position.
    std::vector<std::shared_ptr<IPaint>> Unplaced() const
    {
        return {f.Track(3, 1), f.Track(3, 2), f.Immo(4, 0), f.Good(0)};
    }
    std::string Saved() const
    {
        std::string bytes, why;
        EXPECT_TRUE(WriteAnlage(*f.core.AnlageDoc(), bytes, &why)) << why;
        return bytes;
    }

    const std::string fixture = Fixture();
    CoreFixture f;
};

TEST_F(NoPosition, TheLayoutOpensWithOneNotePerKindAndNoError)
{
    EXPECT_FALSE(f.platform.loadLog.HasError()) << f.platform.loadLog.Text();
    const std::string kept = " keine Lage, die Tavrik lesen kann. Solche ";
    EXPECT_EQ(f.platform.loadLog.Hints(),
              (std::vector<std::string>{
                  "Im Gleissystem 3 (" + ObjectTexte().GleisSystem(3) + ") haben 2 Gleise" + kept +
                      "Gleise werden nicht gezeichnet und nicht verschoben, bleiben aber unverändert erhalten. "
                      "2 davon gehören zu Gleisobjekten, die sich deshalb nicht verschieben oder drehen lassen.",
                  "1 Kollektor hat" + kept +
                      "Kollektoren werden mit ihren Objekten nicht verschoben, bleiben aber unverändert erhalten.",
                  "1 Immobilie hat" + kept +
                      "Immobilien werden nicht gezeichnet und nicht verschoben, bleiben aber unverändert erhalten.",
                  "1 Ladegut hat" + kept +
                      "Ladegüter werden nicht gezeichnet und nicht verschoben, bleiben aber unverändert erhalten.",
                  "1 Kamera hat" + kept +
                      "Kameras werden nicht verschoben, ihre Höhe lässt sich nicht ändern; sie bleiben aber "
                      "unverändert erhalten.",
              }));
    // the ordinary objects have their position, and the others nothing else missing
    EXPECT_TRUE(f.Track(3, 3)->HasPosition());
    EXPECT_TRUE(f.Immo(3, 0)->HasPosition());
    EXPECT_TRUE(Kollektor(1)->HasPosition());
    EXPECT_FALSE(Kollektor(2)->HasPosition());
    EXPECT_FALSE(Camera()->HasPosition());
    EXPECT_EQ(f.Track(3, 2)->KontaktZiel(), -1);
    EXPECT_EQ(CompareXml(fixture, Saved()), "");
}

TEST_F(NoPosition, NothingOfThemIsDrawnNeitherByThemselvesNorOnThePlan)
{
    // each object on its own surface, with signal markers and names on
    f.core.Painter().SetWithSignals(true);
    for (const auto& obj : Unplaced()) {
        RecordingSurface pic;
        pic.SetScale(-2000, 1500, 4000, -3000);
        obj->SetActive(true);
        obj->SetOnPlan(true);
        obj->SetInHeightRange(true);
        EXPECT_TRUE(obj->Paint(pic));
        EXPECT_TRUE(pic.primitives.empty()) << pic.primitives.front();
        // no selection pass over shown objects takes it
        EXPECT_FALSE(obj->OnPlan());
        EXPECT_FALSE(obj->InHeightRange());
        for (std::int16_t mode : {0, 2}) EXPECT_FALSE(obj->Consider(mode)) << mode;
    }
    for (int id : {1, 2}) {
        RecordingSurface pic;
        f.Track(3, id)->PrintId(pic);
        EXPECT_TRUE(pic.primitives.empty()) << id;
    }

    // the whole plan, with track marks, ids, names and signal markers
    COptions& o = Options();
    o.SetTrackColor(3, kTracks);
    o.SetImmoColor(3, kTrackObjects);
    o.SetImmoColor(4, kImmos);
    o.SetGoodsColor(kGoods);
    o.SetTrackMarks(true);
    o.SetGleisId(true);
    PlanTestView plan(f.core);
    ASSERT_TRUE(plan.Open());
    for (int id = 1; id <= 3; ++id) f.core.Selection().Add(f.Track(3, id));
    f.core.Painter().ToggleNames();
    plan.picture.Reset();
    f.core.DrawAll();
    o.SetTrackMarks(false);
    o.SetGleisId(false);

    std::vector<Prim> tracks;
    for (const Prim& p : plan.picture.primitives) {
        EXPECT_NE(p.pen.color, kImmos) << "the immovable without a frame: " << p;
        EXPECT_NE(p.pen.color, kGoods) << "the good without a frame: " << p;
        if (p.pen.color == kTracks) tracks.push_back(p);
    }
    // only the ordinary track, from (500, -500) 300 cm east, its marks and its id
    ASSERT_FALSE(tracks.empty());
    for (const Prim& p : tracks)
        for (const RecordingSurface::Pt& pt : p.points) {
            EXPECT_GE(pt.x, 400) << p;
            EXPECT_LE(pt.x, 900) << p;
        }
    EXPECT_TRUE(std::any_of(plan.picture.primitives.begin(), plan.picture.primitives.end(),
                            [](const Prim& p) { return p.pen.color == kTrackObjects; }));
}

TEST_F(NoPosition, SelectionPassesTakeOnlyObjectsWithAPositionAndTheBoxPassesOverTheRest)
{
    PlanTestView plan(f.core);
    ASSERT_TRUE(plan.Open());  // drawn: OnPlan and InHeightRange set
    for (const auto& obj : Drawables()) obj->SetActive(true);
    constexpr double kFar = 3e38;
    struct Case {
        const char* what;
        CRect band;
        std::int16_t mode;
        std::vector<std::shared_ptr<IPaint>> expected;
    };
    const std::vector<Case> cases{
        {"the whole layout, everything", CRect{-kFar, kFar, kFar, -kFar}, 1, {f.Track(3, 3), f.Immo(3, 0)}},
        {"the whole layout, active in the height filter", CRect{-kFar, kFar, kFar, -kFar}, 2,
         {f.Track(3, 3), f.Immo(3, 0)}},
        {"the visible plan", CRect{-2000, 1500, 2000, -1500}, 0, {f.Track(3, 3), f.Immo(3, 0)}},
        {"around the origin", CRect{-50, 50, 50, -50}, 1, {}},
    };
    for (const Case& c : cases) {
        CSelection& sel = f.core.Selection();
        sel.Clear();
        // the pass of a rubber band: considered, then hit
        for (const auto& obj : Drawables())
            if (obj->Consider(c.mode) && obj->inRect(c.band)) sel.Add(obj);
        std::vector<std::shared_ptr<IPaint>> got;
        for (const auto& obj : Drawables())
            if (obj->Selected()) got.push_back(obj);
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(sel.Count(), static_cast<std::int32_t>(c.expected.size())) << c.what;
    }

    // selected without a hit test, as a collector's group selects its tracks,
    // they still add nothing to the selection's box and do not move with it
    CSelection& sel = f.core.Selection();
    sel.Clear();
    for (const auto& obj : Drawables()) sel.Add(obj);
    const CBox box = sel.BoundingBox(PlanOffset{});
    EXPECT_EQ(box.West(), 500);
    EXPECT_EQ(box.East(), 800);
    EXPECT_EQ(box.South(), -500);
    EXPECT_EQ(box.North(), -400);
    sel.Move(100, 50, 0);
    sel.Rotate(90, 0, 0);
    for (const auto& obj : Unplaced()) EXPECT_FALSE(obj->HasPosition());
    EXPECT_FALSE(f.Track(3, 2)->HasDreiBein());
    EXPECT_FALSE(f.Good(0)->HasDreiBein());
}

TEST_F(NoPosition, MovingAndTurningChangesNoneOfThemAndGivesThemNoFrame)
{
    // an immovable carries its collector, but not the collector's tracks
    f.Immo(3, 0)->Move(100, 50, 0);
    EXPECT_EQ(Kollektor(1)->DreiBein().Pos().X, 800);
    EXPECT_EQ(Kollektor(1)->DreiBein().Pos().Y, -350);
    EXPECT_EQ(f.Track(3, 3)->DreiBein().Pos().X, 500);
    EXPECT_FALSE(f.Track(3, 2)->HasPosition());

    // every object, every way it can be moved or turned
    for (const auto& obj : Drawables()) {
        obj->Move(100, 50, 10);
        obj->Rotate(90, 10, 20);
    }
    for (int id = 1; id <= 3; ++id) f.Track(3, id)->MovePos(100, 50);
    for (int n : {3, 4}) f.Immo(n, 0)->MovePos(100, 50);
    f.Good(0)->MovePos(100, 50);
    for (int id : {1, 2}) {
        Kollektor(id)->Move(100, 50, 10);
        Kollektor(id)->Rotate(90, 10, 20);
        Kollektor(id)->MovePos(100, 50);
    }
    Camera()->MovePos(100, 50);

    for (const auto& obj : Unplaced()) EXPECT_FALSE(obj->HasPosition());
    EXPECT_FALSE(f.Track(3, 1)->HasDreiBein());
    EXPECT_FALSE(f.Track(3, 2)->HasDreiBein());
    EXPECT_FALSE(f.Immo(4, 0)->HasDreiBein());
    EXPECT_FALSE(f.Good(0)->HasDreiBein());
    EXPECT_FALSE(Kollektor(2)->HasPosition());
    EXPECT_FALSE(Camera()->HasPosition());
    EXPECT_EQ(Camera()->DreiBein().Pos().X, 0);
    // the ordinary ones did move
    EXPECT_NE(f.Track(3, 3)->DreiBein().Pos().X, 500);
    EXPECT_NE(f.Immo(3, 0)->DreiBein().Pos().X, 700);

    // the elements of the objects without a position are written as they were read
    const std::string saved = Saved();
    for (const char* query : {"//Gleissystem/Gleis[@GleisID='1']", "//Gleissystem/Gleis[@GleisID='2']",
                              "//Kollektor[@id='2']", "//Gebaeudesammlung[@GebaudesammlungID='4']", "//Goods",
                              "//Kammerasammlung"}) {
        const auto before = SelectedElements(fixture, query), after = SelectedElements(saved, query);
        ASSERT_EQ(before.size(), 1u) << query;
        ASSERT_EQ(after.size(), 1u) << query;
        EXPECT_EQ(CompareXml(before[0], after[0]), "") << query;
    }
}

TEST_F(NoPosition, TheSavedFileDiffersOnlyInWhatWasMoved)
{
    for (const auto& obj : Drawables()) obj->Move(100, 50, 0);
    for (int id : {1, 2}) Kollektor(id)->MovePos(100, 50);  // 1 moved with its immovable, and once more here
    Camera()->MovePos(100, 50);
    std::string expected =
        Replaced(fixture, R"(<Vektor x="500" y="-500" z="0">Pos</Vektor>)", R"(<Vektor x="600" y="-450" z="0">Pos</Vektor>)");
    expected = Replaced(expected, R"(<Immobile gsbname="Strassen\Tankstelle.gsb" kollektorID="1">
      <Dreibein>
        <Vektor x="700" y="-400" z="0">Pos</Vektor>)",
                        R"(<Immobile gsbname="Strassen\Tankstelle.gsb" kollektorID="1">
      <Dreibein>
        <Vektor x="800" y="-350" z="0">Pos</Vektor>)");
    expected = Replaced(expected, R"(<Kollektor id="1">
      <Dreibein>
        <Vektor x="700" y="-400" z="0">Pos</Vektor>)",
                        R"(<Kollektor id="1">
      <Dreibein>
        <Vektor x="900" y="-300" z="0">Pos</Vektor>)");
    EXPECT_EQ(CompareXml(expected, Saved()), "");
}

}  // namespace
