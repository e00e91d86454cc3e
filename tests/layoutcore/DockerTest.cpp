// The docking mode's gathering: which selected tracks can be docked, their
// track systems, and every dockable track of those systems.
#include "layoutcore/ops/Docker.h"

#include "core/StringPack.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/CoreFixture.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {

class RecordingDockDialog final : public IDockDialog {
public:
    void Fehler(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// A track of kind 1 (one end) or 2 (two ends).
std::string Track(int id, int kind)
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\" clsid=\"" + kGleisKindClsids[kind - 1] + "\"/>";
}
std::string Joint(int a, const char* endA, int b, const char* endB)
{
    return "<Gleisverbindung GleisID1=\"" + std::to_string(a) + "\" Anschluss1=\"" + endA + "\" GleisID2=\"" +
           std::to_string(b) + "\" Anschluss2=\"" + endB + "\"/>";
}

// System 1: 1 - 2 - 3 in a row (2 has no free end) and a loose 4.
// System 2: a loose track. System 3: a loose 1, and 2 (one end) joined to 3.
const std::string kLayout =
    "<Anlage>"
    "<Gleissystem GleissystemID=\"1\">" +
    Track(1, 2) + Track(2, 2) + Track(3, 2) + Track(4, 2) + Joint(1, "Ende", 2, "Anfang") +
    Joint(2, "Ende", 3, "Anfang") +
    "</Gleissystem>"
    "<Gleissystem GleissystemID=\"2\">" +
    Track(1, 2) +
    "</Gleissystem>"
    "<Gleissystem GleissystemID=\"3\">" +
    Track(1, 2) + Track(2, 1) + Track(3, 2) + Joint(2, "Anfang", 3, "Ende") +
    "</Gleissystem>"
    "<Gebaeudesammlung GebaudesammlungID=\"4\"><Immobile gsbname=\"\\Haus.gsb\"/></Gebaeudesammlung>"
    "</Anlage>";

class DockerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        docker.Init(f.core, &dialog);
    }
    void Select(const NodePtr& node) { f.core.Selection().Add(AsPaint(node)); }
    // "system.track" of each track
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<CNodeGleis>>& tracks)
    {
        std::vector<std::string> out;
        for (const auto& t : tracks) out.push_back(std::to_string(t->GleisSysID()) + "." + std::to_string(t->ID()));
        return out;
    }

    CoreFixture f;
    RecordingDockDialog dialog;
    CDocker docker;
};

TEST_F(DockerTest, SelectedDockableTracksBringEveryDockableTrackOfTheirSystems)
{
    Select(f.Track(1, 1));
    Select(f.Immo(4, 0));
    Select(f.Track(3, 1));
    Select(f.Track(1, 2));  // no free end
    Select(f.Track(1, 4));
    const std::string before = f.core.Caption();

    PrepareDocking(docker);

    EXPECT_TRUE(dialog.messages.empty());
    EXPECT_EQ(Names(docker.mGleiseSel), (std::vector<std::string>{"1.1", "3.1", "1.4"}));
    EXPECT_EQ(docker.GleisStilIdsSel(), (std::vector<std::int16_t>{1, 3}));
    // systems in the order of the list, the selected ones included; system 2
    // and the tracks without a free end stay out
    EXPECT_EQ(Names(docker.mGleiseUnsel), (std::vector<std::string>{"1.1", "1.3", "1.4", "3.1", "3.3"}));
    // nothing of the layout changes
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(f.core.Caption(), before);
    EXPECT_EQ(f.core.Selection().Count(), 5);
}

TEST_F(DockerTest, WithoutADockableSelectedTrackTheDialogSaysSoAndNothingIsGathered)
{
    struct Case {
        const char* what;
        std::vector<NodePtr> selected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"an immovable", {f.Immo(4, 0)}},
        {"a track without a free end", {f.Track(1, 2), f.Track(3, 2)}},
    };
    for (const Case& c : cases) {
        f.core.Selection().Clear();
        for (const NodePtr& n : c.selected) Select(n);
        RecordingDockDialog d;
        CDocker k;
        k.Init(f.core, &d);
        PrepareDocking(k);
        EXPECT_EQ(d.messages, (std::vector<std::string>{
                                  "Keins der ausgewählten Gleise (Strassen, ...) kann angedockt werden."}))
            << c.what;
        EXPECT_TRUE(k.mGleiseSel.empty()) << c.what;
        EXPECT_TRUE(k.mGleiseUnsel.empty()) << c.what;
        EXPECT_TRUE(k.GleisStilIdsSel().empty()) << c.what;
    }
}

}  // namespace
