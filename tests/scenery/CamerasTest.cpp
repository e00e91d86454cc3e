// Cameras: the collection's children array is the window's camera list and
// is written in its order; only cameras count; frames and names are kept.
#include "model/Chapters.h"
#include "model/ElementFactory.h"
#include "scenery/Kameras.h"
#include "scenery/SceneryElements.h"
#include "tests/support/LayoutFixture.h"
#include "track/TrackElements.h"

#include "tests/scenery/SceneryTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace tavrik;
using tavrik::test::LayoutFixture;

namespace {
using tavrik::test::Frame;
// V is Vektor. kZeroRest holds the zero Dir, Nor and Bin vectors that follow Pos in a frame the
// program creates, as the last test expects.
const auto& V = tavrik::test::Vektor;
const std::string kZeroRest = V("Dir", "0", "0", "0") + V("Nor", "0", "0", "0") + V("Bin", "0", "0", "0");

class Cameras : public tavrik::test::SceneryTest {
protected:

    // Casts entry i of the window's camera array, which is the collection's own children array.
    std::shared_ptr<CNodeKamera> Camera(std::int32_t i) { return node_cast<CNodeKamera>(f.form.Kameras()->Item(i)); }
    // Exchanges two entries through the reference to the window's array, so the next save writes
    // the cameras in the new order.
    void Swap(std::int32_t i, std::int32_t j)
    {
        NodeArrayPtr& cams = f.form.Kameras();
        NodePtr t = cams->Item(i);
        cams->SetItem(i, cams->Item(j));
        cams->SetItem(j, t);
    }
    LayoutFixture f;
};
}  // namespace

TEST_F(Cameras, TheWindowWorksOnTheCollectionsArrayAndCntIsRegenerated)
{
    // cnt says 5 but three cameras follow; x is kept as read.
    ASSERT_TRUE(f.Load(R"(<A><Kammerasammlung x="1" cnt="5"><Kammera name="Eins">)" + Frame("10", "20", "300") +
                       R"(</Kammera><Kammera name="Zwei"/><Kammera name="Drei"/></Kammerasammlung></A>)"))
        << f.platform.loadLog.Text();
    auto collection = node_cast<CNodeKameras>(f.doc->DocumentElement()->SubNodes()->Item(0));
    EXPECT_EQ(f.form.Kameras(), collection->SubNodes());
    EXPECT_EQ(collection->CountAsRead(), 5);
    // Once the collection is loaded, the camera section is not reported missing.
    for (const std::string& s : f.MissingSections()) EXPECT_NE(s, "Der Abschnitt mit den Kameras fehlt.");

    // After the swap, entry 1 is "Eins" with frame 10,20,300. MovePos(100,-50) gives 110,-30 and
    // leaves Z at 300, and cnt is written as 3.
    Swap(0, 1);
    Camera(1)->MovePos(100, -50);
    EXPECT_EQ(Camera(1)->DreiBein().Pos().X, 110);
    EXPECT_EQ(Camera(1)->DreiBein().Pos().Y, -30);
    EXPECT_EQ(Camera(1)->DreiBein().Pos().Z, 300);
    EXPECT_EQ(f.Save(), R"(<A><Kammerasammlung x="1" cnt="3"><Kammera name="Zwei"/><Kammera name="Eins">)" +
                            Frame("110", "-30", "300") + R"(</Kammera><Kammera name="Drei"/></Kammerasammlung></A>)");
}

// A cnt with no cameras leaves the window no array and is written as 0. A missing cnt stays
// absent, and a cnt that is not a number makes the load fail.
TEST_F(Cameras, AnEmptyCollectionCountsZeroAndGivesTheWindowNoList)
{
    ASSERT_TRUE(f.Load(R"(<A><Kammerasammlung cnt="2"/></A>)"));
    EXPECT_EQ(f.form.Kameras(), nullptr);
    EXPECT_EQ(f.Save(), R"(<A><Kammerasammlung cnt="0"/></A>)");

    LayoutFixture g;
    ASSERT_TRUE(g.Load(R"(<A><Kammerasammlung/></A>)"));
    EXPECT_EQ(g.Save(), R"(<A><Kammerasammlung/></A>)");

    LayoutFixture bad;
    EXPECT_FALSE(bad.Load(R"(<A><Kammerasammlung cnt="viele"/></A>)"));
}

TEST_F(Cameras, OtherChildrenKeepTheirPlaceAndDoNotCountAsCameras)
{
    ASSERT_TRUE(f.Load(R"(<A><Kammerasammlung cnt="2"><Vorn/><Kammera name="A"/><Mitte/>)"
                       R"(<Kammera name="B"/><Hinten/></Kammerasammlung></A>)"));
    // Only the two Kammera children are in the array; Vorn, Mitte and Hinten stay in their slots
    // between them.
    ASSERT_EQ(f.form.Kameras()->Count(), 2);
    EXPECT_EQ(Camera(0)->CamName(), "A");
    EXPECT_EQ(Camera(1)->CamName(), "B");  // camera 2 stays camera 2

    Swap(0, 1);
    EXPECT_EQ(f.Save(), R"(<A><Kammerasammlung cnt="2"><Vorn/><Kammera name="B"/><Mitte/>)"
                        R"(<Kammera name="A"/><Hinten/></Kammerasammlung></A>)");

    // a camera taken out of the list: the count follows, nothing else is lost
    f.form.Kameras()->SetItem(1, nullptr);
    // After the swap, entry 1 is A, so A's element is dropped and cnt becomes 1.
    EXPECT_EQ(f.Save(), R"(<A><Kammerasammlung cnt="1"><Vorn/><Kammera name="B"/><Mitte/><Hinten/></Kammerasammlung></A>)");
}

TEST_F(Cameras, NamesAndFramesAreWrittenAsTheProgramSetThem)
{
    ASSERT_TRUE(f.Load(R"(<A><Kammerasammlung><Kammera id="1"/><Kammera name="Alt" z="2"><K/>)" +
                       Frame("1", "2", "3") + R"(</Kammera><Kammera/></Kammerasammlung></A>)"));
    // Camera 0 had only an id, so name is appended after it; camera 1 keeps z and K around its new
    // name.
    Camera(0)->SetCamName("Neu");  // had no name: the attribute is added
    Camera(1)->SetCamName("Bahnhof");
    Camera(2)->MovePos(5, 6);  // had no frame: it has no position, and gets none
    EXPECT_FALSE(Camera(2)->HasPosition());
    EXPECT_EQ(f.Save(), R"(<A><Kammerasammlung><Kammera id="1" name="Neu"/><Kammera name="Bahnhof" z="2"><K/>)" +
                            Frame("1", "2", "3") + "</Kammera><Kammera/></Kammerasammlung></A>");
    // Changing the frame through ChangeableDreiBein gives the frameless camera one, with Pos 5,6,0
    // and the zero rest.
    Camera(2)->ChangeableDreiBein().Move(5, 6, 0);  // a frame the program sets on purpose is written
    EXPECT_NE(f.Save().find("<Kammera><Dreibein>" + V("Pos", "5", "6", "0") + kZeroRest + "</Dreibein></Kammera>"),
              std::string::npos);

    // The mutable frame is written, with Z 1250 in place of 3.
    Camera(1)->ChangeableDreiBein().Pos().Z = 1250;
    EXPECT_NE(f.Save().find(Frame("1", "2", "1250")), std::string::npos);
}
