// Contacts and signal entries: their attributes, the split "SignalData", the
// contact target of a signal entry, the position check against the track's
// length, and copies.
#include "core/Errors.h"
#include "tests/track/TrackTestSupport.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {
using KontaktMeldung = TrackTest;

// Builds a layout with track system 1 holding track 12, whose children are the given text; the
// "Charakteristik" element carries the length, and an empty length leaves it out so the track has
// no known length.
std::string OnTrack(const std::string& children, const std::string& laenge = "100")
{
    std::string charakteristik =
        laenge.empty() ? "" : "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"" + laenge + "\"/>";
    return "<Anlage><Gleissystem GleissystemID=\"1\"><Gleis GleisID=\"12\">" + charakteristik + children +
           "</Gleis></Gleissystem></Anlage>";
}

// Returns the child at the given index of track 12 in system 1, cast to T; the cast gives null
// when that child is not a T.
template <typename T>
std::shared_ptr<T> Child(LayoutFixture& f, int index)
{
    return std::dynamic_pointer_cast<T>(Track(f, 1, 12)->SubNodes()->Item(index));
}
}  // namespace

TEST_F(KontaktMeldung, SignalDataIsSplitIntoKeyIdAndUpperPartAndJoinedBack)
{
    struct Case {
        const char* text;
        std::int32_t keyId;
        std::int32_t upper;
    };
    // Lower 16 bits give the key id as an unsigned value, upper 16 bits give the signed upper
    // part: "-5" is 0xFFFFFFFB, so key id 0xFFFB = 65531 and upper part -1; "65537" is 0x10001, so
    // both are 1. Saving must give back the same text.
    const Case cases[] = {{"65537", 1, 1},           {"-5", 65531, -1},         {"-65536", 0, -1},
                          {"2147483647", 65535, 32767}, {"-2147483648", 0, -32768}, {"0", 0, 0}};
    for (const Case& c : cases) {
        LayoutFixture f;
        const std::string xml = OnTrack(std::string("<Kontakt SetType=\"0\" SignalData=\"") + c.text + "\"/>");
        ASSERT_TRUE(f.Load(xml)) << c.text;
        auto k = Child<CNodeKontakt>(f, 0);
        EXPECT_EQ(k->SignalDataKeyId(), c.keyId) << c.text;
        EXPECT_EQ(k->SignalDataVal(), c.upper) << c.text;
        EXPECT_EQ(f.Save(), xml) << c.text;
    }
}

TEST_F(KontaktMeldung, RenumberingTheKeyIdKeepsTheUpperPart)
{
    LayoutFixture f;
    ASSERT_TRUE(f.Load(OnTrack("<Kontakt SignalData=\"-5\"/><Kontakt/>")));
    auto k = Child<CNodeKontakt>(f, 0);
    // The upper part -1 is kept, so the new value is -1 * 65536 + 3 = -65533.
    k->SetSignalDataKeyId(3);
    EXPECT_EQ(k->SignalData(), -65533);
    // Key ids must lie in 0..65535; a refused id throws and leaves the stored id (3) as it was.
    EXPECT_THROW(k->SetSignalDataKeyId(65536), TavrikError);
    EXPECT_THROW(k->SetSignalDataKeyId(-1), TavrikError);
    EXPECT_EQ(k->SignalDataKeyId(), 3);
    // a contact without "SignalData" keeps none until a key id is set
    Child<CNodeKontakt>(f, 1)->SetSignalDataKeyId(0);
    EXPECT_EQ(f.Save(), OnTrack("<Kontakt SignalData=\"-65533\"/><Kontakt/>"));
    Child<CNodeKontakt>(f, 1)->SetSignalDataKeyId(9);
    // With no previous "SignalData" the upper part is 0, so key id 9 is written as plain 9.
    EXPECT_EQ(f.Save(), OnTrack("<Kontakt SignalData=\"-65533\"/><Kontakt SignalData=\"9\"/>"));
}

TEST_F(KontaktMeldung, AttributesOfAContact)
{
    LayoutFixture f;
    // The unknown attributes "a" and "b" and the clsid must be written back in their places, so
    // the saved text equals the loaded one.
    const std::string xml =
        OnTrack("<Kontakt a=\"1\" Position=\"12.5\" KontaktZiel=\"3\" ConnectF=\"65538\" SetType=\"768\" SetValue=\"-2\" "
                "clsid=\"{ABC}\" b=\"2\"/><Kontakt Position=\"1\"/>");
    ASSERT_TRUE(f.Load(xml));
    auto k = Child<CNodeKontakt>(f, 0);
    EXPECT_EQ(k->Position(), 12.5);
    EXPECT_EQ(k->KontaktZiel(), 3);
    EXPECT_EQ(k->ConnectF(), 65538);
    EXPECT_EQ(k->SetType(), 768);
    EXPECT_EQ(k->SetValue(), -2);
    EXPECT_NE(k->ClsIDIndex(), 0);
    // without "KontaktZiel": -1, and written without it
    EXPECT_EQ(Child<CNodeKontakt>(f, 1)->KontaktZiel(), -1);
    EXPECT_EQ(f.Save(), xml);
}

TEST_F(KontaktMeldung, KontaktGruppe)
{
    // Each pair is SetType and the group the contact must report; 7 gives 1, while 8 and 512 give
    // themselves and -1 stays -1.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {1, 1}, {7, 1}, {8, 8}, {512, 512}, {-1, -1}};
    for (auto [type, group] : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(OnTrack("<Kontakt SetType=\"" + std::to_string(type) + "\"/>")));
        EXPECT_EQ(Child<CNodeKontakt>(f, 0)->KontaktGruppe(), group) << type;
    }
}

TEST_F(KontaktMeldung, PositionsBeyondTheTrackAreCorrectedWithANote)
{
    struct Case {
        std::string laenge;   // "" = no "Charakteristik"
        std::string position;
        double expected;
        bool corrected;
    };
    // A position equal to the length is kept; only a larger one is cut down to the length.
    // Negative positions are not checked.
    const Case cases[] = {
        {"100", "100", 100, false},
        {"100", "100.5", 100, true},
        {"100", "-3", -3, false},
        {"", "500", 500, false},  // length unknown: nothing to check against
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(OnTrack("<Kontakt Position=\"" + c.position + "\"/>", c.laenge))) << c.position;
        EXPECT_EQ(Child<CNodeKontakt>(f, 0)->Position(), c.expected) << c.position;
        // A correction marks the document as changed while loading and leaves exactly one hint
        // naming the track id and its system's name.
        EXPECT_EQ(f.doc->ChangedWhileLoading(), c.corrected) << c.position;
        EXPECT_EQ(f.platform.loadLog.Hints(),
                  c.corrected ? std::vector<std::string>{"Kontakt-Position am Gleis 12 (Gleise Eisenbahn) korrigiert."}
                              : std::vector<std::string>{})
            << c.position;
    }
}

TEST_F(KontaktMeldung, TheCheckUsesTheLengthWhereverTheCharakteristikStands)
{
    LayoutFixture f;
    // The "Charakteristik" comes after the contact and signals, yet the corrections below use its
    // length of 50, so the check runs only once the whole track has been read.
    ASSERT_TRUE(f.Load("<Anlage><Gleissystem GleissystemID=\"3\"><Gleis GleisID=\"12\"><Kontakt Position=\"80\"/>"
                       "<Meldung Key_Id=\"12\" Position=\"90\"/><Meldung Position=\"20\"/>"
                       "<Charakteristik Laenge=\"50\"/></Gleis></Gleissystem></Anlage>"));
    auto t = Track(f, 3, 12);
    auto k = std::dynamic_pointer_cast<CNodeKontakt>(t->SubNodes()->Item(0));
    auto m = std::dynamic_pointer_cast<CNodeMeldung>(t->SubNodes()->Item(1));
    auto m2 = std::dynamic_pointer_cast<CNodeMeldung>(t->SubNodes()->Item(2));
    EXPECT_EQ(k->Position(), 50);
    EXPECT_EQ(m->Position(), 50);
    EXPECT_EQ(m2->Position(), 20);
    EXPECT_TRUE(f.doc->ChangedWhileLoading());
    // One hint per corrected element: the contact's names system 3, the signal's names its Key_Id
    // 12; the signal at 20 lies within the length and gets none.
    EXPECT_EQ(f.platform.loadLog.Hints(), (std::vector<std::string>{"Kontakt-Position am Gleis 12 (Straßen / Wege) korrigiert.",
                                                                     "Signal 12: Vorsignal-Position am Gleis korrigiert."}));
}

TEST_F(KontaktMeldung, AContactOrSignalNotOnATrackGetsANote)
{
    LayoutFixture f;
    // The track stands directly under "Anlage", outside any track system; the load still succeeds
    // and the text is saved unchanged.
    const std::string xml = "<Anlage><Gleis><Kontakt Position=\"5\"/><Meldung Position=\"1\"/></Gleis></Anlage>";
    // On failure the load log is printed to show why.
    ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
    EXPECT_EQ(f.platform.loadLog.Hints(),
              (std::vector<std::string>{
                  "Ein Kontakt steht nicht an einem Gleis, sondern in 'Gleis'; seine Position wird nicht geprüft.",
                  "Ein Signal (Meldung) steht nicht an einem Gleis, sondern in 'Gleis'; seine Position wird nicht "
                  "geprüft."}));
    EXPECT_EQ(f.Save(), xml);
}

TEST_F(KontaktMeldung, TheContactTargetOfASignalEntryStaysInItsPlace)
{
    struct Case {
        const char* children;
        std::int32_t value;
        bool registered;
        const char* written;
    };
    const Case cases[] = {
        {"<Signal/>", -1, false, "<Signal/>"},
        {"<Signal/><KontaktZiel x=\"1\">0</KontaktZiel>", 0, false, "<Signal/><KontaktZiel x=\"1\">0</KontaktZiel>"},
        {"<Signal><W/></Signal><KontaktZiel>21</KontaktZiel>", 21, true,
         "<Signal><W/></Signal><KontaktZiel>21</KontaktZiel>"},
        // a second target stays an ordinary child, but it counts as a target
        {"<KontaktZiel>5</KontaktZiel><Signal/><KontaktZiel>22</KontaktZiel>", 5, true,
         "<KontaktZiel>5</KontaktZiel><Signal/><KontaktZiel>22</KontaktZiel>"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        ASSERT_TRUE(f.Load(OnTrack(std::string("<Meldung clsid=\"{S}\" name=\"Hp 1\" u=\"v\" Key_Id=\"4\" "
                                               "Position=\"7\" ParaOderAnti=\"1\">") +
                                   c.children + "</Meldung>")))
            << c.children;
        auto m = Child<CNodeMeldung>(f, 0);
        EXPECT_EQ(m->KontaktZiel(), c.value) << c.children;
        // A target of 0 is read but not taken in the list; -1 means no target element was found.
        EXPECT_EQ(f.form.KontaktZiele().isFree(c.value), !c.registered) << c.children;
        // Target 22 is taken exactly when some case holds a "KontaktZiel" of 22, also when it is
        // not the first target.
        EXPECT_EQ(f.form.KontaktZiele().isFree(22), std::string(c.children).find(">22<") == std::string::npos)
            << c.children;
        EXPECT_EQ(m->SignalName(), "Hp 1");
        EXPECT_EQ(m->KeyId(), 4);
        EXPECT_EQ(m->ParaOrAnti(), 1);
        // The children, the unknown attribute "u" and the target element must be written back in
        // their loaded order.
        EXPECT_EQ(f.Save(), OnTrack(std::string("<Meldung clsid=\"{S}\" name=\"Hp 1\" u=\"v\" Key_Id=\"4\" Position=\"7\" "
                                                "ParaOderAnti=\"1\">") +
                                    c.written + "</Meldung>"))
            << c.children;
    }
}

TEST_F(KontaktMeldung, ASignalEntryWithoutKeyIdHoldsMinusOne)
{
    LayoutFixture f;
    const std::string xml = OnTrack("<Meldung name=\"x\"/>");
    ASSERT_TRUE(f.Load(xml));
    // The missing Key_Id is not added on saving.
    EXPECT_EQ(Child<CNodeMeldung>(f, 0)->KeyId(), -1);
    EXPECT_EQ(f.Save(), xml);
}

TEST_F(KontaktMeldung, ClonesCarryEverythingButTheKeyId)
{
    LayoutFixture f;
    // SignalData 131077 is 0x20005: key id 5, upper part 2.
    ASSERT_TRUE(f.Load(OnTrack("<Kontakt Position=\"12.5\" KontaktZiel=\"3\" ConnectF=\"7\" SetType=\"768\" "
                               "SetValue=\"9\" SignalData=\"131077\" clsid=\"{K}\" z=\"1\"><Sub/></Kontakt>"
                               "<Meldung clsid=\"{S}\" name=\"Hp 1\" Key_Id=\"4\" Position=\"7\" ParaOderAnti=\"1\">"
                               "<KontaktZiel>21</KontaktZiel><Signal/></Meldung>")));
    auto k = std::dynamic_pointer_cast<CNodeKontakt>(Child<CNodeKontakt>(f, 0)->Clone());
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Position(), 12.5);
    EXPECT_EQ(k->KontaktZiel(), 3);
    EXPECT_EQ(k->ConnectF(), 7);
    EXPECT_EQ(k->SetType(), 768);
    EXPECT_EQ(k->SetValue(), 9);
    // The copy's key id is reset to 0 while the upper part 2 is kept.
    EXPECT_EQ(k->SignalDataKeyId(), 0);
    EXPECT_EQ(k->SignalDataVal(), 2);
    EXPECT_EQ(k->ClsIDIndex(), Child<CNodeKontakt>(f, 0)->ClsIDIndex());
    EXPECT_EQ(k->AttributeText("z"), "1");
    // Child elements such as "<Sub/>" are not copied, and the copy hangs in no parent.
    EXPECT_EQ(k->SubNodes(), nullptr);
    EXPECT_EQ(k->Parent(), nullptr);

    auto src = Child<CNodeMeldung>(f, 1);
    auto m = std::dynamic_pointer_cast<CNodeMeldung>(src->Clone());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->SignalName(), "Hp 1");
    EXPECT_EQ(m->KeyId(), 0);
    EXPECT_EQ(m->Position(), 7);
    EXPECT_EQ(m->ParaOrAnti(), 1);
    EXPECT_EQ(m->KontaktZiel(), 21);
    EXPECT_EQ(m->ClsIDIndex(), src->ClsIDIndex());
    EXPECT_EQ(m->SubNodes(), nullptr);
    m->SetKontaktZiel(2);  // the copy's target is its own
    // The source keeps its target 21, so the copy's target does not share the source's storage.
    EXPECT_EQ(src->KontaktZiel(), 21);
}

TEST_F(KontaktMeldung, ABadWholeNumberFailsTheLoad)
{
    // A word where a number belongs, a value past the 32-bit range, a value the attribute's range
    // refuses, and an empty number.
    const char* cases[] = {"<Kontakt SetType=\"x\"/>", "<Kontakt SignalData=\"2147483648\"/>",
                           "<Meldung ParaOderAnti=\"70000\"/>", "<Meldung Key_Id=\"\"/>"};
    for (const char* c : cases) {
        LayoutFixture f;
        EXPECT_FALSE(f.Load(OnTrack(c))) << c;
        // Each bad value fails the load with exactly one message, and that message names the
        // attribute parser.
        ASSERT_EQ(f.platform.messages.shown.size(), 1u) << c;
        EXPECT_NE(f.platform.messages.shown[0].text.find("INode.ParseAttributes"), std::string::npos) << c;
    }
}
