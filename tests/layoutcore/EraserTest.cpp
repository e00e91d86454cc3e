// The deletion engine's building blocks: the two-phase erasure of an array,
// and the erasure of contacts by their target.
#include "layoutcore/Eraser.h"
#include "tests/layoutcore/EraserFixture.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

CArrayOfLong Ids(std::initializer_list<std::int32_t> values)
{
    CArrayOfLong ids;
    for (std::int32_t v : values) ids.Add(v);
    return ids;
}

}  // namespace

TEST(Eraser, EraseNodesEmptiesTheListedPositionsAndKeepsTheOrderOfTheRest)
{
    CArrayOfNodes children;
    std::vector<NodePtr> nodes;
    for (int i = 0; i < 7; ++i) {
        nodes.push_back(std::make_shared<CNodeUnknown>());
        children.Add(nodes.back());
    }
    CEraser eraser;
    eraser.EraseNodes(children, Ids({1, 4, 5}));
    ASSERT_EQ(children.Count(), 4);
    EXPECT_EQ(children.Item(0), nodes[0]);
    EXPECT_EQ(children.Item(1), nodes[2]);
    EXPECT_EQ(children.Item(2), nodes[3]);
    EXPECT_EQ(children.Item(3), nodes[6]);

    // an empty list compacts only
    children.SetItem(1, nullptr);
    eraser.EraseNodes(children, CArrayOfLong());
    EXPECT_EQ(children.Count(), 3);
}

TEST(Eraser, SignalContactsGoByTheirTargetInEveryTrackSystemAndNoOtherGroupGoes)
{
    CoreFixture f;
    // targets on two systems: group 0 aiming at 12 goes wherever it stands;
    // a sound contact and a vehicle contact with the same value stay, as do
    // group-0 contacts aiming elsewhere, at 0 or at nothing
    ASSERT_TRUE(f.Load("<Anlage>" +
                       System(1, Gleis(1, Kontakt(0, 12) + Kontakt(0, 13) + Kontakt(256, 12) + Kontakt(3, 12) +
                                              Kontakt(0, 12)) +
                                     Weiche(2, 12, 5)) +
                       System(2, Gleis(1, Kontakt(0, -1) + Kontakt(0, 0) + Kontakt(0, 12))) + "</Anlage>"))
        << f.platform.loadLog.Text();

    CEraser eraser;
    eraser.Init(f.core);
    EXPECT_EQ(eraser.EraseKontakteSig(Ids({12})), 3);
    EXPECT_EQ(Kontakte(*f.Track(1, 1)), (std::vector<std::string>{"0:13", "256:12", "1:12"}));
    EXPECT_EQ(Kontakte(*f.Track(2, 1)), (std::vector<std::string>{"0:-1", "0:0"}));
    // the switch itself is no contact: it keeps its target
    EXPECT_EQ(f.Track(1, 2)->KontaktZiel(), 12);
    // the arrays hold no empty entries
    for (const std::string& name : ChildNames(*f.Track(1, 1))) EXPECT_NE(name, "");
}
