// Settings, route list and weather: the version mark, route names by id and
// weather points that move with the layout.
#include "model/ElementFactory.h"
#include "scenery/LayoutSettings.h"
#include "scenery/SceneryElements.h"
#include "tests/support/LayoutFixture.h"
#include "track/TrackElements.h"

#include "tests/scenery/SceneryTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
// Adds nothing to SceneryTest, so every test below starts from its plain setup with a fresh
// LayoutFixture of its own.
class LayoutSettings : public tavrik::test::SceneryTest {
protected:
};
}  // namespace

TEST_F(LayoutSettings, OnlyPlan2DZoomExactlySoMarksVersionFive)
{
    struct Case {
        const char* xml;
        const char* version;
    };
    const Case cases[] = {
        {R"(<A><Settings a="1" Plan2DZoom="1.5"><Kind/></Settings></A>)", "5"},
        {R"(<A><Settings plan2dzoom="1"/></A>)", "???"},
        {R"(<A><Settings a="1"/><Sonst Plan2DZoom="1"/></A>)", "???"},
        {R"(<A><TimeTable/><Settings Plan2DZoom=""/><Settings Plan2DZoom=""/></A>)", "5"},
        {R"(<A><TimeTable/><Settings/></A>)", "4"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(c.xml)) << c.xml;
        EXPECT_EQ(f.doc->Version().GetVersion(), c.version) << c.xml;
        EXPECT_EQ(f.Save(), c.xml);
    }
}

TEST_F(LayoutSettings, RouteNamesAreFoundByIdTheFirstRouteWinning)
{
    LayoutFixture f;
    // RouteItems is read as a number, so "03" is written back as "3" while every other attribute
    // keeps its text and place; entries 0 and 1 both carry id 7.
    const std::string in = R"(<A><Options a="x" RouteItems="03" RouteId_0="7" RouteName_0="Nord" RouteId_1="7" )"
                           R"(RouteName_1="Zweite" RouteId_2="3" RouteName_2="Süd" b="y"/></A>)";
    ASSERT_TRUE(f.Load(in));
    auto options = node_cast<CNodeOptions>(f.doc->Routen());
    EXPECT_EQ(f.Save(), R"(<A><Options a="x" RouteItems="3" RouteId_0="7" RouteName_0="Nord" RouteId_1="7" )"
                        R"(RouteName_1="Zweite" RouteId_2="3" RouteName_2="Süd" b="y"/></A>)");
    struct Case {
        std::int16_t id;
        const char* name;
    };
    // Id 7 gives the name of the first entry with that id, "Nord" and not "Zweite"; an id in no
    // entry gives the unknown-route text with its number, while 0 and -1 give an empty name.
    const Case cases[] = {{7, "Nord"}, {3, "Süd"}, {9, "Unbekannte Route (ID=9)"}, {0, ""}, {-1, ""}};
    for (const Case& c : cases) EXPECT_EQ(options->RouteName(c.id), c.name) << c.id;
    // An Options element registers no weather.
    EXPECT_EQ(f.doc->Weather(), nullptr);
}

TEST_F(LayoutSettings, RouteListsWithoutRoutesOrWithBadIds)
{
    struct Case {
        const char* attrs;
        std::int16_t id;
        const char* name;  // nullptr: a conversion error
    };
    // A count of 0 or -1 lists no routes, so a positive id is unknown. With a count of 2 but only
    // entry 0 present, id 4 matches entry 0 before the search reaches the missing RouteId_1, while
    // id 5 reaches it and throws; an unreadable id throws even though a later entry would match.
    const Case cases[] = {
        {R"(RouteItems="0" RouteId_0="5" RouteName_0="X")", 5, "Unbekannte Route (ID=5)"},
        {R"(RouteItems="-1")", 5, "Unbekannte Route (ID=5)"},
        {R"(RouteItems="-1")", 0, ""},
        {R"(RouteItems="2" RouteId_0="4" RouteName_0="Vier")", 4, "Vier"},  // matched before the missing id
        {R"(RouteItems="2" RouteId_0="4" RouteName_0="Vier")", 5, nullptr},
        {R"(RouteItems="2" RouteId_0="x" RouteId_1="4" RouteName_1="Vier")", 4, nullptr},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(std::string("<A><Options ") + c.attrs + "/></A>")) << c.attrs;
        auto options = node_cast<CNodeOptions>(f.doc->Routen());
        if (c.name)
            EXPECT_EQ(options->RouteName(c.id), c.name) << c.attrs;
        else
            EXPECT_THROW(options->RouteName(c.id), TavrikError) << c.attrs;
    }
    // An empty count, or one too large to read, fails the load itself, unlike the bad entries
    // above, which only throw when a name is asked for.
    for (const char* bad : {R"(<A><Options RouteItems=""/></A>)", R"(<A><Options RouteItems="40000"/></A>)"}) {
        LayoutFixture f;
        EXPECT_FALSE(f.Load(bad)) << bad;
    }
}

TEST_F(LayoutSettings, WeatherPointsMoveAndKeepTheirMove)
{
    LayoutFixture f;
    // Only Local children become weather points; PosX "1,5" reads as 1, and a missing PosY reads
    // as 0.
    ASSERT_TRUE(f.Load(R"(<A><Weather w="1"><Local PosX="1,5" Name="a"/><Local PosY="200" PosX="-100"/>)"
                       R"(<Sonstiges/><Local PosX="7"/></Weather></A>)"));
    auto weather = node_cast<CNodeWeather>(f.doc->Weather());
    EXPECT_EQ(f.doc->Routen(), nullptr);
    CIterWeatherLocal points(weather->SubNodes());
    std::vector<std::shared_ptr<CNodeWeatherLocal>> found;
    while (points.Next()) found.push_back(points.Current());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->PosX(), 1.0);
    EXPECT_EQ(found[0]->PosY(), 0.0);

    // MovePos adds the offset: the first point goes from (1, 0) to (101, -50), and its new PosY is
    // written after its other attributes; the second goes from (-100, 200) to (0, 150).
    found[0]->MovePos(100, -50);  // had no PosY: the moved value is written
    found[1]->MovePos(100, -50);
    found[2]->MovePos(5, 0);  // PosY unchanged: not added
    EXPECT_EQ(f.Save(), R"(<A><Weather w="1"><Local PosX="101" Name="a" PosY="-50"/><Local PosY="150" PosX="0"/>)"
                        R"(<Sonstiges/><Local PosX="12"/></Weather></A>)");
}
