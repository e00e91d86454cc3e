// The selection group: what a copy holds and renumbers, that the layout stays
// as it was, and writing the group file.
#include "layoutcore/ops/CopyMgr.h"

#include "model/XmlIO.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/CoreFixture.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <unistd.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {

namespace fs = std::filesystem;

// Tracks 1 (A) - 2 (B) - 3 (C) connected in track system 1; A carries a
// signal entry (target 5, key id 7, one waiting train) and a contact aimed at
// it; B a signal entry whose target 6 no contact names, and contacts aimed at
// the switch C (target 9, not selected), at nothing (-1), at 0 and at A's
// signal entry. Track system 2 with one track, three building collections.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kLayout =
    kDecl +
    "<Anlage>"
    "<Gleissystem GleissystemID=\"1\">"
    "<Gleis GleisID=\"1\" stil=\"3\">"
    "<Meldung name=\"A1\" Key_Id=\"7\"><KontaktZiel>5</KontaktZiel>"
    "<Signal><Wartender fuhrparkID=\"1\" zugverbandID=\"3\"/></Signal></Meldung>"
    "<Kontakt SetType=\"0\" KontaktZiel=\"5\"/></Gleis>"
    "<Gleis GleisID=\"2\" stil=\"3\">"
    "<Meldung name=\"B1\" Key_Id=\"8\"><KontaktZiel>6</KontaktZiel></Meldung>"
    "<Kontakt SetType=\"0\" KontaktZiel=\"9\"/>"
    "<Kontakt SetType=\"1\"/>"
    "<Kontakt SetType=\"0\" KontaktZiel=\"0\"/>"
    "<Kontakt SetType=\"0\" KontaktZiel=\"5\"/></Gleis>"
    "<Gleis GleisID=\"3\" Key_Id=\"11\"><KontaktZiel>9</KontaktZiel></Gleis>"
    "<Gleisverbindung GleisID1=\"1\" Anschluss1=\"Ende\" GleisID2=\"2\" Anschluss2=\"Anfang\"/>"
    "<Gleisverbindung GleisID1=\"2\" Anschluss1=\"Ende\" GleisID2=\"3\" Anschluss2=\"Anfang\"/>"
    "</Gleissystem>"
    "<Gleissystem GleissystemID=\"2\"><Gleis GleisID=\"1\"/></Gleissystem>"
    "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile gsbname=\"\\Haus.gsb\"/></Gebaeudesammlung>"
    "<Gebaeudesammlung GebaudesammlungID=\"4\"/>"
    "<Gebaeudesammlung GebaudesammlungID=\"5\"><Immobile gsbname=\"\\Baum.gsb\"/></Gebaeudesammlung>"
    "</Anlage>";

const std::string kGruppe = "<Gruppe Creator=\"Tavrik\" Version=\"" + CCopyMgr::VersionText() +
                            "\" CreatedAt=\"15.12.2026 01:02:03\">";

class CopyMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        mgr.SetClock([] { return std::string("15.12.2026 01:02:03"); });
    }
    void Select(const NodePtr& node) { f.core.Selection().Add(AsPaint(node)); }
    std::string Group() const { return Written(*mgr.Group()); }
    fs::path TempFile(const std::string& name) const
    {
        const fs::path dir = fs::temp_directory_path() / ("tavrik-copy-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir / name;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("tavrik-copy-" + std::to_string(::getpid())), ec);
    }

    CoreFixture f;
    CCopyMgr mgr;
};

TEST_F(CopyMgrTest, TheGroupHoldsTheSelectedTracksRenumberedAndTheLayoutStaysAsItWas)
{
    const std::string before = Written(*f.core.AnlageDoc());
    Select(f.Track(1, 2));
    Select(f.Track(1, 1));
    Select(f.Immo(1, 0));
    ASSERT_TRUE(mgr.Copy(f.core, f.core.AnlageDoc()));
    ASSERT_TRUE(mgr.HasCopy());

    // B = 1, A = 2 in selection order; their connection kept, B's to C cut;
    // target 5 (A's signal entry) is the group's 1, B's unused 6 becomes 0;
    // contacts aimed at C's 9 and at 0 stay out, the one without a target
    // stays as it is; no waiting trains, no key ids; every track system and
    // building collection, without anything else
    EXPECT_EQ(Group(), kDecl + kGruppe +
                           "<Gleissystem GleissystemID=\"1\">"
                           "<Gleis GleisID=\"1\" stil=\"3\">"
                           "<Meldung name=\"B1\" Key_Id=\"0\"><KontaktZiel>0</KontaktZiel></Meldung>"
                           "<Kontakt SetType=\"1\"/>"
                           "<Kontakt SetType=\"0\" KontaktZiel=\"1\"/></Gleis>"
                           "<Gleis GleisID=\"2\" stil=\"3\">"
                           "<Meldung name=\"A1\" Key_Id=\"0\"><KontaktZiel>1</KontaktZiel><Signal/></Meldung>"
                           "<Kontakt SetType=\"0\" KontaktZiel=\"1\"/></Gleis>"
                           "<Gleisverbindung GleisID1=\"1\" Anschluss1=\"Anfang\" GleisID2=\"2\" Anschluss2=\"Ende\"/>"
                           "</Gleissystem>"
                           "<Gleissystem GleissystemID=\"2\"/>"
                           "<Gebaeudesammlung GebaudesammlungID=\"1\"/>"
                           "<Gebaeudesammlung GebaudesammlungID=\"4\"/>"
                           "<Gebaeudesammlung GebaudesammlungID=\"5\"/>"
                           "</Gruppe>");

    // the layout's own tracks keep their ids, connections and children
    EXPECT_EQ(Written(*f.core.AnlageDoc()), before);
    EXPECT_EQ(f.Track(1, 2)->Verbindung(2), 3);
    EXPECT_EQ(f.Track(1, 1)->Verbindung(2), 2);
}

TEST_F(CopyMgrTest, ImmovablesAloneGiveOnlyTheEmptySkeletonAndCopyingAgainReplacesTheGroup)
{
    Select(f.Track(2, 1));
    mgr.Copy(f.core, f.core.AnlageDoc());
    EXPECT_NE(Group().find("<Gleissystem GleissystemID=\"2\"><Gleis GleisID=\"1\"/></Gleissystem>"),
              std::string::npos);

    f.core.Selection().Clear();
    Select(f.Immo(5, 0));
    mgr.Copy(f.core, f.core.AnlageDoc());
    EXPECT_EQ(Group(), kDecl + kGruppe +
                           "<Gleissystem GleissystemID=\"1\"/><Gleissystem GleissystemID=\"2\"/>"
                           "<Gebaeudesammlung GebaudesammlungID=\"1\"/><Gebaeudesammlung GebaudesammlungID=\"4\"/>"
                           "<Gebaeudesammlung GebaudesammlungID=\"5\"/></Gruppe>");

    mgr.Clear();
    EXPECT_FALSE(mgr.HasCopy());
    EXPECT_EQ(mgr.Group(), nullptr);
    EXPECT_FALSE(mgr.CreateXmlDoc(TempFile("leer.zlx")));
    EXPECT_FALSE(fs::exists(TempFile("leer.zlx")));
}

TEST_F(CopyMgrTest, AnEndJoinedTwiceKeepsBothJointsWhenTheIdsTurnAround)
{
    // the simulator joins one end of a road twice (784.Ende and
    // 784.EndeAbzweig both to 785.Ende); 785 is copied first and so gets the
    // smaller id, and the joint that only 784's side names must not get lost
    CoreFixture roads;
    ASSERT_TRUE(roads.Load("<Anlage><Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"784\"/><Gleis GleisID=\"785\"/>"
                           "<Gleisverbindung GleisID1=\"784\" Anschluss1=\"Ende\" GleisID2=\"785\" Anschluss2=\"Ende\"/>"
                           "<Gleisverbindung GleisID1=\"784\" Anschluss1=\"EndeAbzweig\" GleisID2=\"785\" "
                           "Anschluss2=\"Ende\"/></Gleissystem></Anlage>"))
        << roads.platform.loadLog.Text();
    roads.core.Selection().Add(AsPaint(roads.Track(3, 785)));
    roads.core.Selection().Add(AsPaint(roads.Track(3, 784)));
    mgr.Copy(roads.core, roads.core.AnlageDoc());
    EXPECT_EQ(Group(), kGruppe +
                           "<Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"1\"/><Gleis GleisID=\"2\"/>"
                           "<Gleisverbindung GleisID1=\"1\" Anschluss1=\"Ende\" GleisID2=\"2\" Anschluss2=\"Ende\"/>"
                           "<Gleisverbindung GleisID1=\"2\" Anschluss1=\"EndeAbzweig\" GleisID2=\"1\" "
                           "Anschluss2=\"Ende\"/></Gleissystem></Gruppe>");
}

TEST(CopyTargetsTest, EachTargetOnceInFirstOrderAndOnlyTheDefinedOnes)
{
    CopyTargets t;
    for (int v : {4, 9, 4, 0, 2, 9, 7}) t.AddUnique(v);
    EXPECT_EQ(t.List(), (std::vector<std::int32_t>{4, 9, 0, 2, 7}));
    t.KeepOnly({2, 4, 7, 8});
    EXPECT_EQ(t.List(), (std::vector<std::int32_t>{4, 2, 7}));
    struct Case {
        std::int32_t target, number;
    };
    for (const Case c : {Case{4, 1}, Case{2, 2}, Case{7, 3}, Case{9, 0}, Case{8, 0}, Case{0, 0}})
        EXPECT_EQ(t.Number(c.target), c.number) << c.target;
}

TEST_F(CopyMgrTest, TheGroupOutlivesItsWindowAndIsWrittenInTheSourcesEncoding)
{
    // an ISO-8859-1 layout in a window that is closed before the group is written
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                               "<Anlage><Gleissystem GleissystemID=\"1\">"
                               "<Gleis GleisID=\"4\"><Meldung name=\"S\xFC" "d\"/></Gleis>"
                               "</Gleissystem></Anlage>";
    {
        CoreFixture other;
        ASSERT_TRUE(other.Load(latin1)) << other.platform.loadLog.Text();
        other.core.Selection().Add(AsPaint(other.Track(1, 4)));
        mgr.Copy(other.core, other.core.AnlageDoc());
        other.core.ReleaseAll();
    }
    const fs::path file = TempFile("gruppe.zlx");
    ASSERT_TRUE(mgr.CreateXmlDoc(file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kGruppe +
                         "<Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"1\"><Meldung name=\"S\xFC"
                         "d\"/></Gleis></Gleissystem></Gruppe>");
}

TEST_F(CopyMgrTest, AGroupThatCannotBeWrittenLeavesNoFileAndSaysSo)
{
    Select(f.Track(1, 1));
    mgr.Copy(f.core, f.core.AnlageDoc());

    // a folder that does not exist: the error report names the writer
    const fs::path nowhere = TempFile("fehlt") / "gruppe.zlx";
    EXPECT_FALSE(mgr.CreateXmlDoc(nowhere));
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("CCopyMgr.CreateXmlDoc"), std::string::npos);
    EXPECT_FALSE(fs::exists(nowhere));

    // a node that cannot be written (a length that is no number)
    auto sys = std::dynamic_pointer_cast<CNodeGleisSys>(mgr.Root()->SubNodes()->Item(0));
    ASSERT_TRUE(sys && sys->Gleis(1));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    sys->Gleis(1)->SetCharakteristik(0, 0, 0, nan);
    const fs::path file = TempFile("kaputt.zlx");
    EXPECT_FALSE(mgr.CreateXmlDoc(file));
    ASSERT_EQ(f.platform.messages.shown.size(), 2u);
    EXPECT_EQ(f.platform.messages.shown[1].text, "Die Anlage wurde NICHT gespeichert!!");
    EXPECT_EQ(f.platform.messages.shown[1].icon, RecordingMessages::Icon::Critical);
    EXPECT_TRUE(fs::is_empty(file.parent_path()));
}

TEST_F(CopyMgrTest, SaveAsWritesOnlyWhenANameWasChosen)
{
    Select(f.Track(1, 3));
    mgr.Copy(f.core, f.core.AnlageDoc());
    std::vector<bool> busy;
    EXPECT_FALSE(mgr.SaveAs([] { return std::string(); }, [&](bool b) { busy.push_back(b); }));
    EXPECT_TRUE(busy.empty());
    const fs::path file = TempFile("weiche.zlx");
    EXPECT_TRUE(mgr.SaveAs([&] { return file.string(); }, [&](bool b) { busy.push_back(b); }));
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    ASSERT_TRUE(fs::exists(file));
    // the switch's own target no copied contact uses: 0; its key id not copied
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("<Gleis GleisID=\"1\" Key_Id=\"0\"><KontaktZiel>0</KontaktZiel></Gleis>"), std::string::npos)
        << bytes;
}

}  // namespace
