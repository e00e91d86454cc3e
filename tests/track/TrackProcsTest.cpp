// The adapter visitors hand the elements one level down, one walk per container.
#include "core/Errors.h"
#include "tests/track/TrackTestSupport.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"
#include "track/TrackProcs.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using TrackProcs = TrackTest;

// Last visitor of a chain: logs each node by name and index, and marks each walk's start and end
// with brackets; every call returns true, so no walk stops early.
class Recorder final : public IProc {
public:
    bool Process(const NodePtr& node, std::int32_t index) override
    {
        log += "P" + node->Name() + std::to_string(index) + " ";
        return true;
    }
    bool Start() override
    {
        log += "[";
        return true;
    }
    bool Finish() override
    {
        log += "] ";
        return true;
    }
    std::string log;
};

// Starts the head visitor, hands it each track system with index 0 while all calls succeed, and
// finishes only if every call returned true.
bool WalkSystems(LayoutFixture& f, IProc& head)
{
    // what CForAll.Gleissysteme does
    bool flag = head.Start();
    for (const NodePtr& sys : f.form.Gleissysteme()) {
        if (!flag) break;
        flag = head.Process(sys, 0);
    }
    return flag && head.Finish();
}
}  // namespace

TEST_F(TrackProcs, AdaptersDescendOneLevelWithOneWalkPerContainer)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"><X/><Kontakt/><Meldung/>"
                       "<Kontakt/></Gleis><X/><Gleis GleisID=\"2\"/></Gleissystem></Anlage>"));
    auto gleise = std::make_shared<CProcGleise>();
    auto kontakte = std::make_shared<CProcKontakte>();
    auto rec = std::make_shared<Recorder>();
    // The same CProcGleise is linked again below with other next visitors, so chains can be
    // rebuilt between walks.
    ChainProcs({gleise, kontakte, rec});
    EXPECT_TRUE(WalkSystems(f, *gleise));
    // One bracket pair per track: track 1 gives its contacts with their index among all its
    // children (1 and 3, skipping X and the signal), empty track 2 gives an empty pair; the X
    // directly under the system is passed over.
    EXPECT_EQ(rec->log, "[PKontakt1 PKontakt3 ] [] ");

    auto meldungen = std::make_shared<CProcMeldungen>();
    auto rec2 = std::make_shared<Recorder>();
    ChainProcs({gleise, meldungen, rec2});
    EXPECT_TRUE(WalkSystems(f, *gleise));
    EXPECT_EQ(rec2->log, "[PMeldung2 ] [] ");

    auto rec3 = std::make_shared<Recorder>();
    ChainProcs({gleise, rec3});
    EXPECT_TRUE(WalkSystems(f, *gleise));
    // Without a contact or signal adapter each track goes straight to the recorder with index 0,
    // inside one walk for the system.
    EXPECT_EQ(rec3->log, "[PGleis0 PGleis0 ] ");
}

TEST_F(TrackProcs, AWrongClassOrAMissingNextVisitorIsAnError)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"/></Gleissystem></Anlage>"));
    CProcGleise alone;
    try {
        // A CProcGleise without a next visitor fails with ObjectNotSet.
        alone.Process(f.form.Gleissysteme().Item("1"), 0);
        FAIL();
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::ObjectNotSet);
    }
    CProcKontakte kontakte;
    kontakte.SetNextProc(std::make_shared<Recorder>());
    try {
        // CProcKontakte wants a track, so a track system fails with TypeMismatch.
        kontakte.Process(f.form.Gleissysteme().Item("1"), 0);
        FAIL();
    } catch (const TavrikError& e) {
        EXPECT_EQ(e.Number(), err::TypeMismatch);
    }
}
