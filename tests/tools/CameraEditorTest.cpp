// The work of the camera dialog without widgets: the renumbering of camera
// contacts, moves, heights and names, checked in the written layout.
#include "layoutcore/ops/CameraEditor.h"
#include "layoutcore/ops/ProcKontaktKamera.h"
#include "tests/tools/ToolsTestSupport.h"

#include <limits>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Fixture that gives each test the layout fixture f from ToolsTest and counts how often the editor
// reports a change.
class CameraEditorTest : public ToolsTest {
protected:
    // Builds a fresh editor on the current form and layout version, which is why the tests call it
    // after each f.Load; every change notification increments changes.
    CCameraEditor Editor()
    {
        return CCameraEditor(f.form, f.doc->Version(), [this] { ++changes; });
    }
    int changes = 0;
};

// Runs one connect value through a mapper set up from a new-order list, where entry i holds the
// old number of the camera that now stands at place i + 1.
std::int32_t Mapped(const std::vector<std::int32_t>& order, std::int32_t connectF)
{
    CProcKontaktKamera proc;
    proc.Init(order);
    return proc.MapConnectF(connectF);
}

}  // namespace

TEST(ProcKontaktKamera, MapsOnlyTheCameraBytesOfTheValue)
{
    struct Case {
        std::vector<std::int32_t> order;
        std::int32_t in, out;
        const char* what;
    };
    // In swap12, cameras 1 and 2 change places. In rotate, old camera 3 goes first, so old 1
    // becomes 2 and old 3 becomes 1, as the rotation case expects.
    const std::vector<std::int32_t> swap12 = {2, 1, 3, 4};
    const std::vector<std::int32_t> rotate = {3, 1, 2};  // old 3 is now first
    // The labels show that only the second and fourth Bytes arguments are remapped as camera
    // numbers. The first and third come back unchanged, and 0 or a number beyond the length of the
    // order stays as it is.
    const Case cases[] = {
        {swap12, Bytes(0, 2, 0, 1), Bytes(0, 1, 0, 2), "both cameras"},
        {swap12, Bytes(0x7F, 2, 0x05, 1), Bytes(0x7F, 1, 0x05, 2), "bytes 1 and 3 kept"},
        {swap12, Bytes(0xFF, 2, 0xFF, 1), Bytes(0xFF, 1, 0xFF, 2), "negative value"},
        {swap12, Bytes(0x80, 0, 0, 0), Bytes(0x80, 0, 0, 0), "top bit alone"},
        {swap12, Bytes(0, 1, 0, 9), Bytes(0, 2, 0, 9), "number above the count stays"},
        {swap12, Bytes(0, 0, 0, 0), 0, "no camera"},
        {swap12, Bytes(0, 3, 0, 4), Bytes(0, 3, 0, 4), "cameras that did not move"},
        {rotate, Bytes(0, 1, 0, 3), Bytes(0, 2, 0, 1), "rotation"},
        {{1, 2, 3}, Bytes(0xAB, 3, 0xCD, 2), Bytes(0xAB, 3, 0xCD, 2), "identity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Mapped(c.order, c.in), c.out) << c.what;
}

TEST_F(CameraEditorTest, ContactsFollowTheNewOrderOnlyFromVersionFiveAndOnlyWhenItChanged)
{
    // camera 2 moves up: contacts naming cameras 1 and 2 swap them; a
    // contact of another kind keeps its value
    const std::string contacts = Kontakt(512, Bytes(0, 2, 0, 1)) + Kontakt(0, Bytes(0, 2, 0, 1));
    const std::string movedContacts = Kontakt(512, Bytes(0, 1, 0, 2)) + Kontakt(0, Bytes(0, 2, 0, 1));
    const std::string movedCams = Kamera("K2", "100") + Kamera("K1", "100") + Kamera("K3", "100");
    struct Case {
        const char* version;
        bool moveBack;
        bool renumbered;
    };
    // Version 5 with a real move renumbers. Moving back restores the first order, so Close reports
    // no renumbering, and version 4 never renumbers contacts.
    for (const Case c : {Case{"5", false, true}, Case{"5", true, false}, Case{"4", false, false}}) {
        ASSERT_TRUE(f.Load(CameraLayout(c.version, Kameras(3), contacts))) << f.platform.loadLog.Text();
        // Saving straight after the load gives the writer's own form of the file, so the
        // moved-back case can be compared byte for byte.
        const std::string before = f.Save();
        CCameraEditor editor = Editor();
        ASSERT_EQ(editor.SwapCams(1, 0), CCameraEditor::MoveResult::Moved);
        if (c.moveBack) {
            ASSERT_EQ(editor.SwapCams(0, 1), CCameraEditor::MoveResult::Moved);
        }
        // Close answers whether contacts were renumbered, and only its first call does that work.
        EXPECT_EQ(editor.Close(), c.renumbered) << c.version;
        EXPECT_FALSE(editor.Close()) << "only once";

        if (c.moveBack)
            EXPECT_EQ(f.Save(), before);
        else
            EXPECT_EQ(f.Save(), CameraLayout(c.version, movedCams, c.renumbered ? movedContacts : contacts))
                << c.version;
    }
}

TEST_F(CameraEditorTest, AMoveThatWouldPutAContactCameraBeyondOneByteIsRefused)
{
    // 256 cameras; a contact names camera 255, none names camera 254
    ASSERT_TRUE(f.Load(CameraLayout("5", Kameras(256), Kontakt(512, Bytes(0, 0, 0, 255)))));
    CCameraEditor editor = Editor();
    editor.ShowRange(CCameraEditor::Range::Dynamic);
    // The dynamic range starts at camera index 128, so row r is camera r + 129 counted from one;
    // cam255 is row 126.
    ASSERT_EQ(editor.First(), 128);
    const std::int32_t cam254 = 253 - 128, cam255 = 254 - 128, cam256 = 255 - 128;

    // A refused move leaves both the order and the change count untouched, in either direction of
    // the swap.
    EXPECT_EQ(editor.SwapCams(cam255, cam256), CCameraEditor::MoveResult::NumberTooLarge);
    EXPECT_NE(editor.RefusalText().find("\"K255\""), std::string::npos) << editor.RefusalText();
    EXPECT_NE(editor.RefusalText().find("256"), std::string::npos);
    EXPECT_EQ(editor.SwapCams(cam256, cam255), CCameraEditor::MoveResult::NumberTooLarge) << "the other way round";
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(editor.OrderChanged());

    // After this swap the camera first numbered 255 stands at 254, so the next move into place 256
    // involves a camera that no contact names and is allowed; Close then rewrites the contact to
    // 254.
    EXPECT_EQ(editor.SwapCams(cam254, cam255), CCameraEditor::MoveResult::Moved) << "255 moves down to 254";
    EXPECT_EQ(editor.SwapCams(cam255, cam256), CCameraEditor::MoveResult::Moved) << "camera 254 is named by nothing";
    editor.Close();
    EXPECT_NE(f.Save().find(Kontakt(512, 254)), std::string::npos);
}

TEST_F(CameraEditorTest, OnOlderLayoutsAFarMoveIsAllowedSinceContactsStay)
{
    // Version 4 keeps contact values as they are, so the same far move is allowed and the contact
    // still names 255 after Close.
    ASSERT_TRUE(f.Load(CameraLayout("4", Kameras(256), Kontakt(512, 255))));
    CCameraEditor editor = Editor();
    editor.ShowRange(CCameraEditor::Range::Dynamic);
    EXPECT_EQ(editor.SwapCams(254 - 128, 255 - 128), CCameraEditor::MoveResult::Moved);
    EXPECT_FALSE(editor.Close());
    EXPECT_NE(f.Save().find(Kontakt(512, 255)), std::string::npos);
}

TEST_F(CameraEditorTest, MovesOutsideTheRangeChangeNothing)
{
    // With one camera in version 3, the static range shows no entries and the dynamic range shows
    // entry 0 alone, so moves to row 1 or -1 fall outside the list.
    ASSERT_TRUE(f.Load(CameraLayout("3", Kameras(1))));
    CCameraEditor editor = Editor();
    editor.ShowRange(CCameraEditor::Range::Static);
    EXPECT_EQ(editor.EntryCount(), 0);
    EXPECT_EQ(editor.SwapCams(0, 1), CCameraEditor::MoveResult::NotPossible);
    editor.ShowRange(CCameraEditor::Range::Dynamic);
    EXPECT_EQ(editor.EntryCount(), 1);
    EXPECT_EQ(editor.SwapCams(0, -1), CCameraEditor::MoveResult::NotPossible);
    EXPECT_EQ(changes, 0);

    // a layout without a camera collection has no list at all
    ASSERT_TRUE(f.Load("<Anlage>" + VersionMark("5") + "</Anlage>"));
    CCameraEditor none = Editor();
    EXPECT_EQ(none.CameraCount(), 0);
    EXPECT_TRUE(none.EntryNames().empty());
    EXPECT_FALSE(none.Close());
}

TEST_F(CameraEditorTest, HeightsAreTypedInMetresAndRoundedOnTheDigitsAsTyped)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> cm;
    };
    // The cases show rounding half to even on the typed decimal digits: 0.5 cm gives 0, 1.5 and
    // 2.5 give 2, and 100.5 gives 100, while 1,0051 (100.51 cm) rounds up to 101. The int32 limits
    // are accepted exactly, and one more centimetre is refused.
    const Case cases[] = {
        {"1,5", 150},
        {"-2", -200},
        {"0,005", 0},
        {"0,015", 2},
        {"0,025", 2},
        {"1,005", 100},
        {"1,0051", 101},
        {"-0,015", -2},
        {"12,", 1200},
        {"007,10", 710},
        {"21474836,47", 2147483647},
        {"-21474836,48", std::numeric_limits<std::int32_t>::min()},
        {"21474836,48", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {",5", std::nullopt},  // a number begins with a digit
        {"-,5", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5,0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CCameraEditor::HeightCm(c.text), c.cm) << c.text;
    EXPECT_EQ(CCameraEditor::InvalidNumberText("abc"),
              "Ungültige Zahl >abc< !\r\n\r\nBitte korrigieren Sie Ihre Eingabe.");
}

TEST_F(CameraEditorTest, HeightsAreSetOrShiftedAndOnlyChangedCamerasGetAFrame)
{
    // A at 1000 cm, B at 1250 cm, C without a frame
    ASSERT_TRUE(f.Load(CameraLayout("2.4x", Kamera("A", "1000") + Kamera("B", "1250") + Kamera("C", ""))));
    const std::string unchanged = f.Save();
    CCameraEditor editor = Editor();
    EXPECT_EQ(editor.HeightRange({}), std::nullopt);
    // HeightRange gives the lowest and highest height of the chosen cameras, and nothing for an
    // empty choice or for a choice of only cameras without a frame.
    auto range = editor.HeightRange({0, 1});
    ASSERT_TRUE(range);
    EXPECT_EQ(CCameraEditor::HeightRangeText(range->first, range->second),
              "Höhe der ausgewählten Kameras:\r\n10m - 12,5m");
    EXPECT_EQ(CCameraEditor::HeightRangeText(1000, 1000), "Höhe der ausgewählten Kameras:\r\n10m");

    editor.SetHeights({0, 2}, 0, false);  // "0,005" leaves everything as it was
    EXPECT_EQ(f.Save(), unchanged);

    // With false the value is added, so A goes from 1000 to 1150; with true it replaces the
    // height, so B becomes -200.
    editor.SetHeights({0}, 150, false);
    editor.SetHeights({1}, -200, true);
    editor.SetHeights({2}, -200, true);
    EXPECT_EQ(editor.Camera(0).DreiBein().Pos().Z, 1150);
    EXPECT_EQ(editor.Camera(1).DreiBein().Pos().Z, -200);
    EXPECT_EQ(changes, 4);
    const std::string saved = f.Save();
    EXPECT_NE(saved.find(Vektor("Pos", "1", "2", "1150")), std::string::npos) << saved;
    // the camera without a frame has no known position and no height: it is
    // passed over and gets no frame made up at the origin
    EXPECT_NE(saved.find(R"(<Kammera name="C"/>)"), std::string::npos) << saved;
    EXPECT_EQ(editor.HeightRange({2}), std::nullopt);
    // Among cameras 1 and 2 only B has a height, so both ends of the range are -200.
    EXPECT_EQ(editor.HeightRange({1, 2}), (std::pair{-200.0, -200.0}));
}

TEST_F(CameraEditorTest, NamesAreSetAndCheckedForCharactersAFileCannotHold)
{
    ASSERT_TRUE(f.Load(CameraLayout("3", "<Kammera/>" + Kamera("B"))));
    CCameraEditor editor = Editor();
    editor.ShowRange(CCameraEditor::Range::Dynamic);
    ASSERT_TRUE(editor.SetName(0, "Bahnhof Süd"));
    EXPECT_EQ(changes, 1);

    // Each of these names is refused, and both the stored name and the change count stay as they
    // were.
    for (const char* bad : {"a\001b", "\t", "x\x7F", "\xC2\x85", "\xEF\xBF\xBF"})
        EXPECT_FALSE(editor.SetName(0, bad)) << bad;
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(editor.Camera(0).CamName(), "Bahnhof Süd");

    // In the static range entry 0 is the first camera, the one without a name, while in the
    // dynamic range entry 0 was the second camera; the saved file shows both names in place.
    editor.ShowRange(CCameraEditor::Range::Static);
    ASSERT_TRUE(editor.SetName(0, "Neu"));
    EXPECT_EQ(f.Save(), CameraLayout("3", R"(<Kammera name="Neu"/>)" + Kamera("Bahnhof Süd")));
    EXPECT_FALSE(CCameraEditor::ForbiddenCharactersText().empty());
}

TEST_F(CameraEditorTest, TheNameWarningCountsCharactersAndNeedsCameraSystems)
{
    const std::string umlauts25 = "Äöüßäöüßäöüßäöüßäöüßäöüßx";  // 25 characters, 49 bytes
    const std::string umlauts26 = umlauts25 + "ä";
    struct Case {
        const char* version;
        const std::string& name;
        bool warning;
    };
    // Versions 3 and 5 warn above 25 characters, counted as characters, not bytes. Version 2.4x
    // and an unrecognised version never warn, even for 40 characters.
    const Case cases[] = {{"3", umlauts25, false},
                          {"3", umlauts26, true},
                          {"5", std::string(26, 'a'), true},
                          {"2.4x", umlauts26, false},
                          {"???", std::string(40, 'a'), false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(f.Load(CameraLayout(c.version, Kameras(2))));
        // Each case reloads the layout and builds a new editor, so the version of the current load
        // decides the result.
        EXPECT_EQ(Editor().NameWarning(c.name), c.warning) << c.version << " " << c.name;
    }
}
