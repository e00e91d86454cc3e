// Numbers that are not finite where a layout holds decimals ("nan", "inf",
// "1.#INF", "-1.#IND", "NaN", "Infinity", as other programs write them). They
// used to load without a word and come back as "0" (or "1" for "1.#INF"),
// and a track of length "nan" had its contacts and signals pulled to 0. Now
// each is kept and written back exactly as read, the load log says so once
// per element kind, an object whose frame holds one has no known position,
// and nothing is computed from such a length.
#include "layoutcore/ops/CopyMgr.h"
#include "layoutcore/ops/LayoutResize.h"
#include "model/XmlIO.h"
#include "scenery/Immobilie.h"
#include "scenery/LayoutSettings.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/support/RecordingSurface.h"
#include "tests/support/XmlSnippets.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

const std::string kClsid = "2E25C8E2-ADCD-469A-942E-7484556FF932";

std::string Frame(const std::string& pos, const std::string& dir = Vektor("Dir", "1", "0", "0"))
{
    return "<Dreibein>" + pos + dir + Vektor("Nor", "0", "1", "0") + Vektor("Bin", "0", "0", "1") + "</Dreibein>";
}

std::string Curve(const std::string& torsion, const std::string& laenge)
{
    return "<Charakteristik Kruemmung=\"0\" Torsion=\"" + torsion + "\" Fuehrungsverdrehung=\"0\" Laenge=\"" + laenge +
           "\"/>";
}

// Track 1 with "nan" in its start point, track 2 of length "nan" with a
// contact and a signal beyond 0, track 3 of length 100 with contacts at
// "1.#INF" and "-1.#IND", an immovable with "1.#INF00" in its direction, a
// weather point at "NaN", a train at "inf", the track system's frame with
// "-nan(ind)". Written as the program writes, so that it must come back byte
// for byte.
const std::string kLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Anlage>"
    "<Schandlaft extX=\"40\" extY=\"30\" posX=\"-2000\" posY=\"-1500\" dichte=\"1.E-02\"/>"
    "<Weather Typ=\"1\"><Local PosX=\"NaN\" PosY=\"500\"/><Local PosX=\"-1000\" PosY=\"500\"/></Weather>"
    "<Gleissystem GleissystemID=\"1\">" +
    Frame(Vektor("Pos", "0", "0", "-nan(ind)")) + "<Gleis GleisID=\"1\" clsid=\"" + kClsid + "\" data=\"0\">" +
    Frame(Vektor("Pos", "nan", "0", "0")) + Curve("0", "300") + "</Gleis><Gleis GleisID=\"2\" clsid=\"" + kClsid +
    "\" data=\"0\">" + Frame(Vektor("Pos", "100", "0", "0")) + "<Anfangsfuehrungsverdrehung Wert=\"-inf\"/>" +
    Curve("Infinity", "nan") +
    "<Kontakt Position=\"500\" SetType=\"1\" SetValue=\"0\"/>"
    "<Meldung name=\"S\" Key_Id=\"7\" Position=\"600\" ParaOderAnti=\"1\"/></Gleis>"
    "<Gleis GleisID=\"3\" clsid=\"" +
    kClsid + "\" data=\"0\">" + Frame(Vektor("Pos", "500", "0", "0")) + Curve("0", "100") +
    "<Kontakt Position=\"1.#INF\" SetType=\"1\" SetValue=\"0\"/>"
    "<Kontakt Position=\"-1.#IND\" SetType=\"1\" SetValue=\"0\"/></Gleis>"
    "</Gleissystem>"
    "<Gebaeudesammlung GebaudesammlungID=\"4\"><Immobile gsbname=\"Haus.gsb\">" +
    Frame(Vektor("Pos", "700", "0", "0"), Vektor("Dir", "1.#INF00", "0", "0")) +
    "</Immobile></Gebaeudesammlung>"
    "<Fuhrpark FuhrparkID=\"1\" clsid=\"F00D\"><Zugverband ZugID=\"1\" clsid=\"AB\" name=\"Zug\">"
    "<Gleisort gleissystemID=\"1\" gleisID=\"3\" parameter=\"inf\" ausrichtung=\"1\"/></Zugverband></Fuhrpark>"
    "</Anlage>";

// " beim N. Zeichen der Datei": where the value of the first `name="value"`
// stands (ASCII only).
std::string Where(const std::string& name, const std::string& value)
{
    const std::size_t at = kLayout.find(name + "=\"" + value + "\"");
    EXPECT_NE(at, std::string::npos) << name;
    return " beim " + std::to_string(at + name.size() + 3) + ". Zeichen der Datei";
}

class NonFinite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text(); }
    std::shared_ptr<CNodeWeatherLocal> Weather(int n) const
    {
        return std::dynamic_pointer_cast<CNodeWeatherLocal>(f.core.AnlageDoc()->Weather()->SubNodes()->Item(n));
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> Children(int track) const
    {
        std::vector<std::shared_ptr<T>> out;
        for (const NodePtr& n : *f.Track(1, track)->SubNodes())
            if (auto typed = std::dynamic_pointer_cast<T>(n)) out.push_back(typed);
        return out;
    }
    CoreFixture f;
};

TEST_F(NonFinite, TheLayoutComesBackByteForByteWithOneNotePerElementKind)
{
    EXPECT_EQ(Written(*f.core.AnlageDoc()), kLayout);
    EXPECT_FALSE(f.core.AnlageDoc()->ChangedWhileLoading());
    const std::string kept = " Sie bleiben so erhalten, wie die Datei sie hat.";
    const std::string keptOne = " ist keine endliche Zahl. Es bleibt so erhalten, wie die Datei es hat.";
    std::vector<std::string> hints = f.platform.loadLog.Hints();
    ASSERT_GE(hints.size(), 6u) << f.platform.loadLog.Text();
    hints.resize(6);  // the notes about objects without a position follow
    EXPECT_EQ(hints, (std::vector<std::string>{
                         "Das Attribut PosX=\"NaN\" des Elements 'Local'" + Where("PosX", "NaN") + keptOne,
                         "3 Attribute von Elementen 'Vektor' sind keine endlichen Zahlen, das erste z=\"-nan(ind)\"" +
                             Where("z", "-nan(ind)") + "." + kept,
                         "Das Attribut Wert=\"-inf\" des Elements 'Anfangsfuehrungsverdrehung'" +
                             Where("Wert", "-inf") + keptOne,
                         "2 Attribute von Elementen 'Charakteristik' sind keine endlichen Zahlen, das erste "
                         "Torsion=\"Infinity\"" +
                             Where("Torsion", "Infinity") + "." + kept,
                         "2 Attribute von Elementen 'Kontakt' sind keine endlichen Zahlen, das erste "
                         "Position=\"1.#INF\"" +
                             Where("Position", "1.#INF") + "." + kept,
                         "Das Attribut parameter=\"inf\" des Elements 'Gleisort'" + Where("parameter", "inf") +
                             keptOne,
                     }));

    // the values are taken as what they stand for
    EXPECT_TRUE(std::isnan(f.Track(1, 1)->DreiBein().Pos().X));
    EXPECT_TRUE(std::isnan(f.Track(1, 2)->Laenge()));
    EXPECT_EQ(f.Track(1, 2)->Torsion(), INFINITY);
    EXPECT_EQ(f.Track(1, 2)->AnfFuehrVerdrehung(), -INFINITY);
    EXPECT_EQ(f.Immo(4, 0)->DreiBein().Dir().X, INFINITY);
}

TEST_F(NonFinite, AFrameWithSuchANumberGivesNoPositionAndNothingMovesIt)
{
    EXPECT_FALSE(f.Track(1, 1)->HasPosition());
    EXPECT_FALSE(f.Immo(4, 0)->HasPosition());
    EXPECT_TRUE(f.Track(1, 2)->HasPosition());
    EXPECT_TRUE(f.Track(1, 3)->HasPosition());
    EXPECT_TRUE(Weather(0)->PositionUnknown());
    EXPECT_FALSE(Weather(1)->PositionUnknown());
    for (const std::string hint : {"Im Gleissystem 1 (", "1 Immobilie hat keine Lage"})
        EXPECT_NE(f.platform.loadLog.Text().find(hint), std::string::npos) << f.platform.loadLog.Text();

    RecordingSurface pic;
    pic.SetScale(-2000, 1500, 4000, -3000);
    for (const std::shared_ptr<IPaint>& obj : {AsPaint(f.Track(1, 1)), AsPaint(f.Immo(4, 0))}) {
        obj->Paint(pic);
        EXPECT_TRUE(pic.primitives.empty());
        obj->SetActive(true);
        for (std::int16_t mode : {0, 2}) EXPECT_FALSE(obj->Consider(mode)) << mode;  // no selection pass takes it
        obj->Move(100, 50, 10);
        obj->Rotate(90, 0, 0);
    }
    // the others move, on the plan and when the layout grows
    f.Track(1, 2)->Move(100, 50, 0);
    MovePosAll(*f.core.AnlageDoc()->RootNode(), 10, 20);
    EXPECT_EQ(CountUnmovable(*f.core.AnlageDoc()->RootNode()), 3);  // track, immovable, weather point

    std::string expected = kLayout;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {Vektor("Pos", "100", "0", "0"), Vektor("Pos", "210", "70", "0")},
             {Vektor("Pos", "500", "0", "0"), Vektor("Pos", "510", "20", "0")},
             {"<Local PosX=\"-1000\" PosY=\"500\"/>", "<Local PosX=\"-990\" PosY=\"520\"/>"}}) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(Written(*f.core.AnlageDoc()), expected);
}

TEST_F(NonFinite, ContactsAndSignalsOfATrackOfSuchALengthStayWhereTheFileHasThem)
{
    // a length of "nan" is no measure, and a position of "1.#INF" is not pulled to the end
    const auto kontakte2 = Children<CNodeKontakt>(2);
    ASSERT_EQ(kontakte2.size(), 1u);
    EXPECT_EQ(kontakte2[0]->Position(), 500);
    EXPECT_EQ(Children<CNodeMeldung>(2).at(0)->Position(), 600);
    const auto kontakte3 = Children<CNodeKontakt>(3);
    ASSERT_EQ(kontakte3.size(), 2u);
    EXPECT_EQ(kontakte3[0]->Position(), INFINITY);
    EXPECT_TRUE(std::isnan(kontakte3[1]->Position()));
    EXPECT_EQ(f.platform.loadLog.Text().find("korrigiert"), std::string::npos) << f.platform.loadLog.Text();

    // a value the program sets is written in the kept one's place
    kontakte3[0]->SetPosition(40);
    const std::string saved = Written(*f.core.AnlageDoc());
    EXPECT_NE(saved.find("<Kontakt Position=\"40\" SetType=\"1\" SetValue=\"0\"/>"
                         "<Kontakt Position=\"-1.#IND\" SetType=\"1\" SetValue=\"0\"/>"),
              std::string::npos)
        << saved;
}

TEST_F(NonFinite, ACopyKeepsTheValuesAsRead)
{
    // the group holds the track system's frame and track 2 as the file had them
    CCopyMgr mgr;
    f.core.Selection().Add(AsPaint(f.Track(1, 2)));
    ASSERT_TRUE(mgr.Copy(f.core, f.core.AnlageDoc()));
    const std::string group = Written(*mgr.Group());
    for (const std::string& part :
         {Frame(Vektor("Pos", "0", "0", "-nan(ind)")), std::string("<Anfangsfuehrungsverdrehung Wert=\"-inf\"/>"),
          Curve("Infinity", "nan")})
        EXPECT_NE(group.find(part), std::string::npos) << part << "\n" << group;
}

}  // namespace
