// The walker: which elements each walk hands to the chain, with which index,
// and how a False anywhere ends every walk around it.
#include "scenery/ForAll.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "tests/scenery/SceneryTestSupport.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/TrackProcs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {
// Logs "[" for Start, "<name><index>" for Process and "]" for Finish;
// answers False from the Process call number `stopAt` (1-based, 0: never).
class Recorder final : public IProc {
public:
    // stopAt 0 never matches, because the count is at least 1 when compared. start false makes
    // Start refuse the walk.
    explicit Recorder(int stopAt = 0, bool start = true) : stopAt_(stopAt), start_(start) {}
    bool Process(const NodePtr& node, std::int32_t index) override
    {
        log += node->Name() + std::to_string(index) + " ";
        // Because of the pre-increment, stopAt 2 makes the second Process answer False.
        return ++calls_ != stopAt_;
    }
    bool Start() override
    {
        log += "[ ";
        return start_;
    }
    bool Finish() override
    {
        log += "] ";
        return true;
    }
    std::string log;

private:
    int calls_ = 0;
    int stopAt_;
    bool start_;
};

class ForAllWalks : public SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        // System 2 holds tracks 1 and 2 with an X between them. Track 1's children are X, Kontakt,
        // Meldung and Kontakt, and the goods are Good, Sonst and Good.
        ASSERT_TRUE(f.Load("<A><Gleissystem GleissystemID=\"2\"><Gleis GleisID=\"1\"><X/><Kontakt/><Meldung/><Kontakt/>"
                           "</Gleis><X/><Gleis GleisID=\"2\"><Meldung/></Gleis></Gleissystem>"
                           "<Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"5\"><Kontakt/></Gleis></Gleissystem>"
                           "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile/></Gebaeudesammlung>"
                           "<Goods><Good/><Sonst/><Good/></Goods></A>"))
            << f.platform.loadLog.Text();
    }
    // Looks the system up with its id as key, then the track by its id.
    NodePtr Track(int system, int id) { return node_cast<CNodeGleisSys>(f.form.Gleissysteme().Item(std::to_string(system)))->Gleis(id); }
    LayoutFixture f;
};
}  // namespace

TEST_F(ForAllWalks, EachWalkHandsItsElementsWithTheirIndex)
{
    Recorder systems;
    EXPECT_TRUE(ForAll().Gleissysteme(f.form.Gleissysteme(), systems));
    // Systems, and tracks in the next walk, are handed over with index 0, not their position.
    EXPECT_EQ(systems.log, "[ Gleissystem0 Gleissystem0 ] ");

    Recorder tracks;
    EXPECT_TRUE(ForAll().Gleise(f.form.Gleissysteme().Item("2")->SubNodes(), tracks));
    EXPECT_EQ(tracks.log, "[ Gleis0 Gleis0 ] ");

    Recorder kontakte, meldungen;
    EXPECT_TRUE(ForAll().Kontakte(Track(2, 1)->SubNodes(), kontakte));
    EXPECT_TRUE(ForAll().Meldungen(Track(2, 1)->SubNodes(), meldungen));
    // Contacts and reports carry their position among the track's children: X is 0, Kontakt 1,
    // Meldung 2 and Kontakt 3.
    EXPECT_EQ(kontakte.log, "[ Kontakt1 Kontakt3 ] ");
    EXPECT_EQ(meldungen.log, "[ Meldung2 ] ");

    // the deletion of goods relies on the positions in the very array, empty entries counted
    NodeArrayPtr goods = f.form.LadeGueter();
    goods->SetItem(0, nullptr);
    auto added = std::make_shared<CNodeGood>();
    added->SetName("Good");
    goods->Add(added);
    Recorder goodsLog;
    EXPECT_TRUE(ForAll().Goods(goods, goodsLog));
    // Entry 0 is emptied and the new good lands at 3. The null entry and Sonst are skipped, and
    // the goods keep indices 2 and 3.
    EXPECT_EQ(goodsLog.log, "[ Good2 Good3 ] ");

    // empty or missing containers still start and finish
    Recorder none;
    EXPECT_TRUE(ForAll().Goods(nullptr, none));
    EXPECT_TRUE(ForAll().Kontakte(Track(2, 2)->SubNodes(), none));
    EXPECT_TRUE(ForAll().Gleissysteme(KeyedCollection<NodePtr>(), none));
    // Each walk over null, over no matching children or over an empty collection still logs one
    // Start and one Finish and answers True.
    EXPECT_EQ(none.log, "[ ] [ ] [ ] ");
    // ForAll returns one shared instance.
    EXPECT_EQ(&ForAll(), &ForAll());
}

TEST_F(ForAllWalks, OnlyTheSelectedTracksAreProcessedInSelectionOrder)
{
    NodePtr immo = node_cast<Node>(f.form.ImmoSammlungen().Item("1"))->SubNodes()->Item(0);
    NodePtr good = f.form.LadeGueter()->Item(0);
    const std::vector<NodePtr> selection{immo, Track(1, 5), good, nullptr, Track(2, 1)};
    Recorder rec;
    EXPECT_TRUE(ForAll().GleiseSelected(selection, rec));
    // The immovable, the good and the null entry are skipped, and each track gets index 0.
    EXPECT_EQ(rec.log, "[ Gleis0 Gleis0 ] ");

    // the selection's own items: its objects' drawing interface
    const std::vector<std::shared_ptr<IPaint>> painted{std::dynamic_pointer_cast<IPaint>(good),
                                                       std::dynamic_pointer_cast<IPaint>(Track(2, 2))};
    Recorder fromPaint;
    EXPECT_TRUE(ForAll().GleiseSelected(painted, fromPaint));
    // Of the IPaint pointers of a good and a track, only the track is walked.
    EXPECT_EQ(fromPaint.log, "[ Gleis0 ] ");

    // a keyed collection works the same way
    KeyedCollection<NodePtr> keyed;
    keyed.Add(Track(2, 2), "b");
    keyed.Add(immo, "a");
    Recorder kontakte;
    auto adapter = std::make_shared<CProcKontakte>();
    auto counter = std::make_shared<Recorder>();
    ChainProcs({adapter, counter});
    EXPECT_TRUE(ForAll().GleiseSelected(keyed, *adapter));
    // The chained adapter turns track 2/2, which has only a Meldung, into one empty Start and
    // Finish for the counter; the immovable is skipped.
    EXPECT_EQ(counter->log, "[ ] ");

    Recorder refuses(0, false);
    EXPECT_FALSE(ForAll().GleiseSelected(selection, refuses));
    // A refused Start ends the walk at once with False, with no Process and no Finish.
    EXPECT_EQ(refuses.log, "[ ");
}

TEST_F(ForAllWalks, AFalseInANestedWalkEndsEveryWalkAroundIt)
{
    auto gleise = std::make_shared<CProcGleise>();
    auto kontakte = std::make_shared<CProcKontakte>();
    auto all = std::make_shared<Recorder>();
    ChainProcs({gleise, kontakte, all});
    // Each track from the systems goes to the contact adapter, which walks its contacts into the
    // recorder: first track 2/1, then 2/2, then 1/5.
    EXPECT_TRUE(ForAll().Gleissysteme(f.form.Gleissysteme(), *gleise));
    // one Start ... Finish per track, contacts with their positions in the track
    EXPECT_EQ(all->log, "[ Kontakt1 Kontakt3 ] [ ] [ Kontakt0 ] ");

    auto stops = std::make_shared<Recorder>(2);
    // Chaining again links the same adapters to the stopping recorder.
    ChainProcs({gleise, kontakte, stops});
    EXPECT_FALSE(ForAll().Gleissysteme(f.form.Gleissysteme(), *gleise));
    // False at Kontakt3 skips that track's Finish and all remaining tracks and systems, and the
    // outer walk answers False.
    EXPECT_EQ(stops->log, "[ Kontakt1 Kontakt3 ");
}
