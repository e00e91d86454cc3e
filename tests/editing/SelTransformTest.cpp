// Moving and rotating the selection through their dialogs: what a typed
// amount, angle or centre is worth; the sums and extents the dialogs show;
// what a move or a turn does to a small layout (frames, collector, good,
// connections across the selection's border, the changed mark); the rotation
// centre following its fields; the plan left as a fresh drawing after the
// rotate dialog. Both dialogs are also written into the build folder as PNGs
// (fselmove.png, fselrotate.png) on the sample layout, to look at.
#include "core/Files.h"
#include "core/Numbers.h"
#include "editing/FSelMove.h"
#include "editing/FSelRotate.h"
#include "editing/SelTransformDialogs.h"
#include "editing/SelTransformValues.h"
#include "platform/QtPlanSurface.h"
#include "scenery/Goods.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/QtPictureView.h"
#include "tests/support/WidgetChild.h"
#include "track/Gleis.h"
#include "track/Kollektor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Converted so that gtest failure messages print readable text.
std::string Str(const QString& s) { return s.toStdString(); }

// Child without a type argument gives a QLabel here, as picRot's use further down shows.
std::string LabelText(const QWidget& dialog, const QString& name) { return Str(Child(dialog, name)->text()); }
QLineEdit* Field(const QWidget& dialog, const QString& name) { return Child<QLineEdit>(dialog, name); }
// Goes through QAbstractButton so that push, radio and tool buttons are all clicked alike; click()
// also checks a checkable button.
void Click(const QWidget& dialog, const QString& name) { Child<QAbstractButton>(dialog, name)->click(); }

// One character typed into a field, as the keyboard delivers it.
void Type(QLineEdit* field, const QString& text)
{
    // Each character is sent as its own key press, with key code 0 and the character as its text,
    // so that the field's key filter judges it as if it were typed rather than set.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// The picture of a layout window, drawn anew whenever the window would draw
// (the window's DrawAll is a redraw request).
class PictureView final : public QtPictureView {
public:
    using QtPictureView::QtPictureView;
    // Counts the request and repaints the viewport at once, so the picture is current whenever a
    // test reads it.
    void RedrawRequested() override
    {
        ++redraws;
        core_.Viewport().Repaint();
    }

    // Tests compare this count before and after an action, for example exactly one more per
    // accepted move.
    int redraws = 0;
};

// A straight track, with curvature and torsion 0 and length 1000, whose frame stands at (x, y);
// tracks at -1000 and 0 therefore meet at the origin.
std::string TrackXml(int id, double x, double y)
{
    return "<Gleis GleisID=\"" + std::to_string(id) + "\">" + FrameXml(x, y) +
           "<Charakteristik Kruemmung=\"0\" Torsion=\"0\" Fuehrungsverdrehung=\"0\" Laenge=\"1000\"/></Gleis>";
}

// A layout of 4000 × 3000 cm around the origin: tracks 1 (-1000, 0) and 2
// (0, 0) of system 1, each 1000 cm east, joined end to start; the building
// "B" of collection 1 at (400, 600, 0) with its collector 5 at (500, 500); a
// good at (-500, -800, 0). Everything but track 2 gets selected.
const std::string kLayout =
    "<Anlage><Schandlaft extX=\"4000\" extY=\"3000\" posX=\"-2000\" posY=\"-1500\" dichte=\"1\"/>"
    "<Gleissystem GleissystemID=\"1\">" +
    TrackXml(1, -1000, 0) + TrackXml(2, 0, 0) +
    "<Gleisverbindung GleisID1=\"1\" Anschluss1=\"Ende\" GleisID2=\"2\" Anschluss2=\"Anfang\"/></Gleissystem>"
    "<Kollektoren><Kollektor id=\"5\">" +
    FrameXml(500, 500) + "<Gleis gleisID=\"9\" gleissystemID=\"1\"/></Kollektor></Kollektoren>" +
    "<Gebaeudesammlung GebaudesammlungID=\"1\"><Immobile gsbname=\"\\B.gsb\" kollektorID=\"5\">" +
    FrameXml(400, 600) + "</Immobile></Gebaeudesammlung><Goods><Good>" + FrameXml(-500, -800) +
    "</Good></Goods></Anlage>";

// Plan coordinates only; heights are checked separately through the frames' Z.
struct Point {
    double x, y;
};

class SelTransformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // as under a German locale
        f.platform.locale.Set(",", ".");
        // On failure, the platform double's load log is streamed into the message.
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        // Every object the tests touch must exist, or the test stops here.
        ASSERT_TRUE(f.Track(1, 1) && f.Track(1, 2) && f.Immo(1, 0) && f.Good(0) && Kollektor());
        ASSERT_TRUE(view.Open());
        // Clears any changed mark from the load, so IsChanged() or a trailing '*' later proves
        // that the tested action set it.
        f.core.Changed(false);
        CSelection& sel = f.core.Selection();
        // The collector is never added itself; the tests expect it to move with the building that
        // names it as its kollektorID.
        sel.Add(f.Track(1, 1));
        sel.Add(f.Immo(1, 0));
        sel.Add(f.Good(0));
    }

    // Looks the collector up by its id text; the result is null if it is missing or is not a
    // CNodeKollektor.
    std::shared_ptr<CNodeKollektor> Kollektor() const
    {
        const NodePtr* n = f.core.Kollektors().Find("5");
        return n ? std::dynamic_pointer_cast<CNodeKollektor>(*n) : nullptr;
    }
    // Where the selected objects stand: track 1, the building, its collector, the good.
    std::vector<Point> Places() const
    {
        auto pos = [](const C3Bein& b) { return Point{b.Pos().X, b.Pos().Y}; };
        return {pos(f.Track(1, 1)->DreiBein()), pos(f.Immo(1, 0)->DreiBein()), pos(Kollektor()->DreiBein()),
                pos(f.Good(0)->DreiBein())};
    }
    // The connection between the two tracks, seen from each side.
    bool Joined() const { return f.Track(1, 1)->Verbindung(2) == 2 || f.Track(1, 2)->Verbindung(1) == 1; }

    // Members are initialized in declaration order, so f must come before view, which takes
    // f.core.
    CoreFixture f;
    PictureView view{f.core};
    // Filled by ShowMoveDialog and ShowRotateDialog; nulled when the dialog is destroyed.
    QPointer<FSelMove> formMove_;
    QPointer<FSelRotate> formRotate_;
};

// The tolerance is 1e-6 cm. The ASSERT on the sizes returns only from this helper, not from the
// calling test.
void ExpectPlaces(const std::vector<Point>& actual, const std::vector<Point>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6) << what << " object " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << what << " object " << i;
    }
}

}  // namespace

// --- the numbers ---------------------------------------------------------------------------

TEST(SelTransformValues, TypedNumbersGiveAValueOnlyWhenItIsUsable)
{
    TestPlatform platform;
    // German conventions: the comma is the decimal separator and the point groups thousands.
    platform.locale.Set(",", ".");
    struct Case {
        const char* text;
        std::optional<double> cm;       // as an amount or coordinate in metres
        std::optional<double> degrees;  // as an angle
    };
    // 400 nines overflow a double and must give no value at all, never 0 or infinity.
    const std::string huge(400, '9');
    // Metres become centimetres, so "1,5" gives 150. "21474836,47" gives 2147483647 cm, the
    // largest 32-bit int; one more centimetre is refused as an amount but is still an angle.
    // Angles refuse any sign, and a trailing separator, as in "12,", is accepted by both.
    const std::vector<Case> cases = {
        {"1,5", 150, 1.5},
        {"-2", -200, std::nullopt},  // pasted: a sign is no angle
        {" 3 ", 300, 3},
        {"0,5", 50, 0.5},
        {",5", std::nullopt, std::nullopt},  // a number begins with a digit
        {"-,5", std::nullopt, std::nullopt},
        {"0", 0, 0},
        {"12,", 1200, 12},
        {"", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},  // the group separator is no decimal point
        {"1e3", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {huge.c_str(), std::nullopt, std::nullopt},  // beyond a double: never 0
        {"21474836,47", 2147483647, 21474836.47},
        {"-21474836,47", -2147483647, std::nullopt},
        {"21474836,48", std::nullopt, 21474836.48},  // centimetres beyond 32 bits
    };
    for (const Case& c : cases) {
        const std::optional<double> cm = MetresToCm(c.text);
        ASSERT_EQ(cm.has_value(), c.cm.has_value()) << '"' << c.text << '"';
        if (cm) {
            EXPECT_DOUBLE_EQ(*cm, *c.cm) << c.text;
        }
        const std::optional<double> deg = PositiveDegrees(c.text);
        ASSERT_EQ(deg.has_value(), c.degrees.has_value()) << '"' << c.text << '"';
        if (deg) {
            EXPECT_DOUBLE_EQ(*deg, *c.degrees) << c.text;
        }
    }
    // a huge angle is a number: the sum stays inside (-360, 360) at once
    EXPECT_TRUE(PositiveDegrees(std::string(300, '9')));
    // A 1e300-degree turn added to 90 must be brought into range in one step, not by repeated
    // subtraction.
    const double sum = AddRotation(90, 1e300);
    EXPECT_GT(sum, -360);
    EXPECT_LT(sum, 360);
}

TEST(SelTransformValues, SumsCentresAndExtentsRead)
{
    TestPlatform platform;
    platform.locale.Set(",", ".");
    // Axis 0 reads O/W, axis 1 N/S and axis 2 ^/v, and a zero sum reads as empty. Metres are shown
    // to two places, so 2,5 cm reads 0,03 m, and thousands get the point. Centres drop a second
    // decimal zero: 150 cm is "1,5" and 0 is "0,0". -0,4 rounds to 0 with no minus sign. Rotation
    // sums show only their size; the sense is shown elsewhere.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {MoveSumText(0, 150), "1,50 m O"},
        {MoveSumText(0, -150), "1,50 m W"},
        {MoveSumText(1, 2.5), "0,03 m N"},
        {MoveSumText(1, -123456), "1.234,56 m S"},
        {MoveSumText(2, 20), "0,20 m ^"},
        {MoveSumText(2, -20), "0,20 m v"},
        {MoveSumText(2, 0), ""},
        {AreaText(-1000), "-10,00 m"},
        {CenterText(1234.4), "12,34"},
        {CenterText(-56.6), "-0,57"},
        {CenterText(150), "1,5"},
        {CenterText(0), "0,0"},
        {CenterText(-0.4), "0,0"},
        {CenterText(1250.5), "12,5"},  // half to the even centimetre
        {CenterText(1251.5), "12,52"},
        {CenterText(-100000), "-1000,0"},
        {RotSumText(240), "240,00 Grad"},
        {RotSumText(-90), "90,00 Grad"},
        {RotSumText(0), ""},
    };
    for (const auto& [actual, expected] : texts) EXPECT_EQ(actual, expected);

    struct Turn {
        std::vector<double> angles;
        double sum;
    };
    // Sums wrap by 360 and keep their sign: 300 + 300 = 600 gives 240, -300 - 300 gives -240,
    // 720,5 gives 0,5, and -45 + 90 gives 45.
    const std::vector<Turn> turns = {
        {{300, 300}, 240}, {{-300, -300}, -240}, {{90, 90, 90, 90}, 0}, {{-90, -90, -90, -90}, 0},
        {{360}, 0},        {{720.5}, 0.5},       {{-45, 90}, 45},
    };
    for (const Turn& t : turns) {
        double sum = 0;
        for (double a : t.angles) sum = AddRotation(sum, a);
        EXPECT_DOUBLE_EQ(sum, t.sum);
    }
}

// --- moving ----------------------------------------------------------------------------------

TEST_F(SelTransformTest, EachAcceptedMoveMovesCutsMarksAndShowsTheShiftedBox)
{
    struct Step {
        const char* what;
        std::vector<QString> texts;  // the three fields
        // Buttons come in pairs per axis: rbDir0 east and 1 west, 2 north and 3 south, 4 up and 5
        // down. A negative amount reverses its button, so -2 with north moves 200 cm south.
        int dirs[3];                 // the chosen button of each pair
        double dx, dy, dz;
        // Running sums over all steps: after 1,5 east and 0,5 west the x sum reads 1,00 m O, and a
        // further 1 west brings it to 0, which reads empty.
        std::vector<std::string> sums;
    };
    const std::vector<Step> steps = {
        {"1,5 east", {"1,5", "0", "0"}, {0, 2, 4}, 150, 0, 0, {"1,50 m O", "", ""}},
        {"pasted -2 north goes south", {"0", "-2", "0"}, {0, 2, 4}, 0, -200, 0, {"1,50 m O", "2,00 m S", ""}},
        {"blanks around 3, down", {"0", "0", " 3 "}, {0, 2, 5}, 0, 0, -300, {"1,50 m O", "2,00 m S", "3,00 m v"}},
        {"0,5 west", {"0,5", "0", "0"}, {1, 2, 4}, -50, 0, 0, {"1,00 m O", "2,00 m S", "3,00 m v"}},
        {"nothing at all", {"0", "0", "0"}, {0, 2, 4}, 0, 0, 0, {"1,00 m O", "2,00 m S", "3,00 m v"}},
        {"1 west: the x sum is 0", {"1", "0", "0"}, {1, 2, 4}, -100, 0, 0, {"", "2,00 m S", "3,00 m v"}},
    };
    int moves = 0;
    // The callback gets the open dialog in place of a user; once ShowMoveDialog returns, the
    // dialog is gone.
    ShowMoveDialog(nullptr, f.core, formMove_, [&](FSelMove& d) {
        EXPECT_EQ(formMove_.data(), &d);
        EXPECT_EQ(Str(d.windowTitle()), "Selektierte Objekte verschieben");
        // the extent at the start: track 1 from -1000 to its end at 0, the
        // building at 400 east and 600 north, the good at 800 south; all at
        // height 0, so the height has no "bis"
        EXPECT_EQ(LabelText(d, "lblAreaVon0"), "-10,00 m");
        // West -1000 is track 1's start, and east is the building at 400; the collector at 500
        // would otherwise widen the box.
        EXPECT_EQ(LabelText(d, "lblAreaBis0"), "bis 4,00 m");  // the collector is no part of the box
        EXPECT_EQ(LabelText(d, "lblAreaVon1"), "6,00 m");
        // North is the building at 600, and south is the good at -800.
        EXPECT_EQ(LabelText(d, "lblAreaBis1"), "bis -8,00 m");
        EXPECT_EQ(LabelText(d, "lblAreaVon2"), "0,00 m");
        EXPECT_EQ(LabelText(d, "lblAreaBis2"), "");
        QObject::connect(&d, &FSelMove::Move, &d, [&] { ++moves; });
        for (const Step& s : steps) {
            // Cleared at each step, so the '*' check below proves that this step marked the
            // layout.
            f.core.Changed(false);
            // the connection back for each step
            f.Track(1, 1)->SetVerbindung(2, 2);
            f.Track(1, 1)->SetAnschluss(2, 1);
            f.Track(1, 2)->SetVerbindung(1, 1);
            f.Track(1, 2)->SetAnschluss(1, 2);
            ASSERT_TRUE(Joined());
            const std::vector<Point> before = Places();
            const double zBefore = f.Good(0)->DreiBein().Pos().Z;
            for (int i = 0; i < 3; ++i) {
                Field(d, QStringLiteral("txtMeter%1").arg(i))->setText(s.texts[i]);
                Child<QRadioButton>(d, QStringLiteral("rbDir%1").arg(s.dirs[i]))->setChecked(true);
            }
            const int redraws = view.redraws;
            Click(d, "cmdMove");
            const std::vector<Point> after = Places();
            for (std::size_t k = 0; k < after.size(); ++k) {
                // All four places, collector included, shift by the same amount.
                EXPECT_NEAR(after[k].x - before[k].x, s.dx, 1e-9) << s.what << ' ' << k;
                EXPECT_NEAR(after[k].y - before[k].y, s.dy, 1e-9) << s.what << ' ' << k;
            }
            EXPECT_NEAR(f.Good(0)->DreiBein().Pos().Z - zBefore, s.dz, 1e-9) << s.what;
            EXPECT_EQ(f.core.Caption().back(), '*') << s.what;
            // Track 2 is not selected, so the moved track 1 no longer joins it.
            EXPECT_FALSE(Joined()) << s.what;
            // Exactly one redraw for each accepted move.
            EXPECT_EQ(view.redraws, redraws + 1) << s.what;
            const std::vector<std::string> sums = {LabelText(d, "lblSumme0"), LabelText(d, "lblSumme1"),
                                                   LabelText(d, "lblSumme2")};
            EXPECT_EQ(sums, s.sums) << s.what;
            // the box shown was shifted, not measured: it equals the moved selection's
            const CBox box = f.core.Selection().BoundingBox(PlanOffset{});
            EXPECT_EQ(LabelText(d, "lblAreaVon0"), AreaText(box.West())) << s.what;
            EXPECT_EQ(LabelText(d, "lblAreaBis0"), "bis " + AreaText(box.East())) << s.what;
            EXPECT_EQ(LabelText(d, "lblAreaVon1"), AreaText(box.North())) << s.what;
            EXPECT_EQ(LabelText(d, "lblAreaBis1"), "bis " + AreaText(box.South())) << s.what;
            EXPECT_EQ(LabelText(d, "lblAreaVon2"), AreaText(box.Bottom())) << s.what;
            EXPECT_EQ(LabelText(d, "lblAreaBis2"), "") << s.what;
        }
        EXPECT_TRUE(f.platform.messages.shown.empty());
        Click(d, "cmdDone");
    });
    // Every step, even "nothing at all", raised Move once.
    EXPECT_EQ(moves, static_cast<int>(steps.size()));
    EXPECT_EQ(formMove_.data(), nullptr);
    // the heights moved too: 3 m down
    EXPECT_DOUBLE_EQ(f.Good(0)->DreiBein().Pos().Z, -300);
    EXPECT_DOUBLE_EQ(Kollektor()->DreiBein().Pos().Z, -300);
    // the unselected track stayed
    EXPECT_DOUBLE_EQ(f.Track(1, 2)->DreiBein().Pos().X, 0);
}

TEST_F(SelTransformTest, AnAmountThatGivesNoUsableValueStopsTheMove)
{
    const QString huge(400, QLatin1Char('9'));
    struct Case {
        int field;
        QString text;
        std::string shown;  // the trimmed text in the message
    };
    // Refused are: empty; a lone separator or sign; overflow; the group mark; 21474837 m, which is
    // 2147483700 cm and beyond 32 bits; and a leading separator.
    const std::vector<Case> cases = {
        {0, "", ""}, {1, " , ", ","}, {2, "-", "-"}, {0, huge, Str(huge)}, {1, "1.000", "1.000"},
        {2, "21474837", "21474837"}, {0, ",5", ",5"}, {1, "-,5", "-,5"},
    };
    ShowMoveDialog(nullptr, f.core, formMove_, [&](FSelMove& d) {
        d.show();
        int moves = 0;
        QObject::connect(&d, &FSelMove::Move, &d, [&] { ++moves; });
        const std::vector<Point> before = Places();
        for (const Case& c : cases) {
            // Cleared at each case, so exactly one message is counted per refused click.
            f.platform.messages.shown.clear();
            for (int i = 0; i < 3; ++i)
                Field(d, QStringLiteral("txtMeter%1").arg(i))->setText(i == c.field ? c.text : QStringLiteral("1"));
            Click(d, "cmdMove");
            ASSERT_EQ(f.platform.messages.shown.size(), 1u) << Str(c.text);
            EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
            EXPECT_EQ(f.platform.messages.shown[0].text,
                      "Ungültige Zahl >" + c.shown + "< !\r\n\r\nBitte korrigieren Sie Ihre Eingabe.");
            // The focus goes to the field that failed, so the user can correct it there.
            EXPECT_EQ(d.focusWidget(), Field(d, QStringLiteral("txtMeter%1").arg(c.field))) << Str(c.text);
            // the fields keep the user's text
            EXPECT_EQ(Field(d, QStringLiteral("txtMeter%1").arg(c.field))->text(), c.text);
        }
        EXPECT_EQ(moves, 0);
        // No refused click moved, marked or cut anything, and the x sum stayed empty.
        ExpectPlaces(Places(), before, "refused");
        EXPECT_FALSE(f.core.IsChanged());
        EXPECT_TRUE(Joined());
        EXPECT_EQ(LabelText(d, "lblSumme0"), "");

        // a direction goes on to the amount of its pair
        for (int b = 0; b < 6; ++b) {
            Click(d, QStringLiteral("rbDir%1").arg(b));
            // b / 2 maps a button to its pair's field: 0 and 1 to x, 2 and 3 to y, 4 and 5 to z.
            EXPECT_EQ(d.focusWidget(), Field(d, QStringLiteral("txtMeter%1").arg(b / 2))) << b;
        }
        // "Eingaben Löschen": every field "0", the focus on the first
        Click(d, "cmdClear");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Str(Field(d, QStringLiteral("txtMeter%1").arg(i))->text()), "0");
        EXPECT_EQ(d.focusWidget(), Field(d, "txtMeter0"));
        d.close();  // the close box is "Fertig"
    });
    EXPECT_EQ(formMove_.data(), nullptr);
}

TEST_F(SelTransformTest, NumberFieldsTakeOnlyTheKeysOfTheirNumbers)
{
    // Built directly on the stack, because the key filters need neither a layout nor the Show
    // functions.
    FSelMove move;
    FSelRotate rotate;
    struct Case {
        QLineEdit* field;
        QString typed;
        std::string text;
        int beeps;
    };
    // Amount fields refuse a sign, letters and the group mark, one beep each. A centre coordinate
    // takes a sign, and the angle refuses one, since the sense comes from the buttons.
    const std::vector<Case> cases = {
        {Field(move, "txtMeter0"), "1,5", "1,5", 0},
        {Field(move, "txtMeter1"), "-2a.", "2", 3},  // no sign for an amount, no letter, no group mark
        {Field(rotate, "txtCenter0"), "-1,5x", "-1,5", 1},
        {Field(rotate, "txtDegrees"), "-90", "90", 1},
        {Field(rotate, "txtDegrees"), "ä4", "4", 1},
    };
    for (const Case& c : cases) {
        // Reset at each case, so the beeps are counted per typed text.
        f.platform.messages.beeps = 0;
        c.field->clear();
        Type(c.field, c.typed);
        EXPECT_EQ(Str(c.field->text()), c.text) << Str(c.typed);
        EXPECT_EQ(f.platform.messages.beeps, c.beeps) << Str(c.typed);
    }
}

// --- rotating -------------------------------------------------------------------------------

TEST_F(SelTransformTest, TheCentreIsShownRoundedAndTheHintOnlyWithoutOne)
{
    struct Case {
        double x, y;
        std::string tx, ty;
        double cx, cy;  // the window's centre afterwards
        bool hint;
    };
    // 1234,4 rounds to 1234 cm, shown as "12,34", and -56,6 rounds to -57, shown as "-0,57". The
    // stored centre is rounded too, as cx and cy show. The hint appears only for exactly (0, 0).
    const std::vector<Case> cases = {
        {1234.4, -56.6, "12,34", "-0,57", 1234, -57, false},
        {0, 0, "0,0", "0,0", 0, 0, true},
        {0, 0.4, "0,0", "0,0", 0, 0, false},  // a centre was set, even if it rounds to the origin
        {-150, 0, "-1,5", "0,0", -150, 0, false},
    };
    int hintHeight = 0, noHintHeight = 0;
    for (const Case& c : cases) {
        f.core.Tools().SetRotCenter(c.x, c.y);
        ShowRotateDialog(nullptr, f.core, formRotate_, [&](FSelRotate& d) {
            EXPECT_EQ(Str(d.windowTitle()), "Selektierte Objekte rotieren");
            EXPECT_EQ(Str(Field(d, "txtCenter0")->text()), c.tx);
            EXPECT_EQ(Str(Field(d, "txtCenter1")->text()), c.ty);
            EXPECT_EQ(Str(Field(d, "txtDegrees")->text()), "0,0");
            EXPECT_EQ(!Child(d, "lblReminder")->isHidden(), c.hint);
            (c.hint ? hintHeight : noHintHeight) = d.sizeHint().height();
            // the marker and the cross show the centre while the dialog is open
            EXPECT_TRUE(f.core.Painter().RotMarker().visible);
            // The cross mark is on while the dialog is open.
            EXPECT_TRUE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::RotCross));
        });
        // After the dialog closes, the centre holds the rounded value.
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), c.cx);
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterY(), c.cy);
        EXPECT_FALSE(f.core.Painter().RotMarker().visible);
    }
    // without the hint the dialog closes up
    EXPECT_LT(noHintHeight, hintHeight);
    // opening the dialog changes nothing in the layout
    EXPECT_FALSE(f.core.IsChanged());
}

TEST_F(SelTransformTest, TypingACentreMovesItAtOnceAndBadCoordinatesLeaveIt)
{
    f.core.SetRotCenter(100, 200);
    ShowRotateDialog(nullptr, f.core, formRotate_, [&](FSelRotate& d) {
        d.show();
        QLineEdit* x = Field(d, "txtCenter0");
        // An empty field is no coordinate, so the centre keeps 100.
        x->clear();
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 100);  // "" is no coordinate
        Type(x, "1,5");
        // Each typed key updates the centre: "1,5" m becomes 150 cm, and the marker follows.
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 150);
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterY(), 200);
        EXPECT_TRUE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::RotCross));
        EXPECT_DOUBLE_EQ(f.core.Painter().RotMarker().x, 150);
        // A second separator makes no usable number, whether the filter keeps it or not, so the
        // centre stays.
        Type(x, ",");
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 150);
        x->setText(",5");
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 150);
        // The pasted overflow also leaves the centre where it was.
        x->setText(QString(400, QLatin1Char('9')));  // pasted
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 150);

        // a sense goes on to the angle
        Click(d, "rbLeft");
        EXPECT_EQ(d.focusWidget(), Field(d, "txtDegrees"));
        // "Rotieren" with it: the coordinate's message, the focus, no turn
        Field(d, "txtDegrees")->setText("90");
        // The unusable x is judged before the angle, so only the coordinate's message appears and
        // nothing turns.
        Click(d, "cmdRotate");
        ASSERT_EQ(f.platform.messages.shown.size(), 1u);
        EXPECT_EQ(f.platform.messages.shown[0].text,
                  "Die Koordinate ist keine gültige Zahl!\r\n\r\nBitte korrigieren Sie Ihre Eingabe.");
        EXPECT_EQ(d.focusWidget(), x);
        EXPECT_FALSE(f.core.IsChanged());

        // blanks are trimmed and written back, which sets the centre
        x->setText(" 2 ");
        Field(d, "txtCenter1")->setText("-1 ");
        // A value with a blank is not taken while typing; only the trimmed text that Rotieren
        // writes back moves the centre.
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterY(), 200);
        // Trimmed, this still carries a sign, which no angle may have, so it raises the angle's
        // message after the centre has already been set.
        Field(d, "txtDegrees")->setText(" -90 ");  // pasted
        Click(d, "cmdRotate");
        EXPECT_EQ(Str(x->text()), "2");
        EXPECT_EQ(Str(Field(d, "txtCenter1")->text()), "-1");
        EXPECT_EQ(Str(Field(d, "txtDegrees")->text()), "-90");
        // 2 m and -1 m give 200 and -100 cm.
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 200);
        EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterY(), -100);
        ASSERT_EQ(f.platform.messages.shown.size(), 2u);
        EXPECT_EQ(f.platform.messages.shown[1].text,
                  "Der Winkel ist keine gültige Zahl!\r\n\r\nBitte korrigieren Sie Ihre Eingabe.");
        EXPECT_EQ(d.focusWidget(), Field(d, "txtDegrees"));
        // No turn happened, so no mark was set and the joint still holds.
        EXPECT_FALSE(f.core.IsChanged());
        EXPECT_TRUE(Joined());
        d.close();
    });
}

TEST_F(SelTransformTest, AQuarterTurnEachWayTurnsFramesCollectorAndGood)
{
    // about (100, 200): counter-clockwise (x, y) -> (-y, x), clockwise (x, y) -> (y, -x)
    struct Case {
        const char* button;
        double angle;
        std::vector<Point> places;  // track 1, building, collector, good
        Point trackDir;
    };
    // About (100, 200), track 1 at (-1000, 0) is (-1100, -200) from the centre. Left gives (200,
    // -1100), which is (300, -900) in the plan; right gives (-200, 1100), which is (-100, 1300).
    const std::vector<Case> cases = {
        {"rbLeft", 90, {{300, -900}, {-300, 500}, {-200, 600}, {1100, -400}}, {0, 1}},
        {"rbRight", -90, {{-100, 1300}, {500, -100}, {400, -200}, {-900, 800}}, {0, -1}},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so the second turn starts from the loaded layout and not
        // from the first turn's result.
        CoreFixture g;
        g.platform.locale.Set(",", ".");
        ASSERT_TRUE(g.Load(kLayout));
        g.core.Selection().Add(g.Track(1, 1));
        g.core.Selection().Add(g.Immo(1, 0));
        g.core.Selection().Add(g.Good(0));
        g.core.SetRotCenter(100, 200);
        QPointer<FSelRotate> form;
        std::vector<double> angles;
        ShowRotateDialog(nullptr, g.core, form, [&](FSelRotate& d) {
            // The signal carries a signed angle: left gives +90 and right gives -90.
            QObject::connect(&d, &FSelRotate::Rotate, &d, [&](double a) { angles.push_back(a); });
            Click(d, c.button);
            Field(d, "txtDegrees")->setText("90");
            Click(d, "cmdRotate");
        });
        EXPECT_EQ(angles, std::vector<double>{c.angle}) << c.button;
        const NodePtr* k = g.core.Kollektors().Find("5");
        ASSERT_TRUE(k);
        auto pos = [](const C3Bein& b) { return Point{b.Pos().X, b.Pos().Y}; };
        ExpectPlaces({pos(g.Track(1, 1)->DreiBein()), pos(g.Immo(1, 0)->DreiBein()),
                      pos(std::dynamic_pointer_cast<CNodeKollektor>(*k)->DreiBein()), pos(g.Good(0)->DreiBein())},
                     c.places, c.button);
        // Track 1's direction, east (1, 0), turns north for left and south for right.
        EXPECT_NEAR(g.Track(1, 1)->DreiBein().Dir().X, c.trackDir.x, 1e-12) << c.button;
        EXPECT_NEAR(g.Track(1, 1)->DreiBein().Dir().Y, c.trackDir.y, 1e-12) << c.button;
        EXPECT_EQ(g.core.Caption().back(), '*');
        EXPECT_NE(g.Track(1, 1)->Verbindung(2), 2);
        EXPECT_NE(g.Track(1, 2)->Verbindung(1), 1);
        // The unselected track 2 stays at the origin.
        EXPECT_DOUBLE_EQ(g.Track(1, 2)->DreiBein().Pos().X, 0);
    }
}

TEST_F(SelTransformTest, ATurnBy0StillMarksAndCuts)
{
    f.core.SetRotCenter(100, 200);
    const std::vector<Point> before = Places();
    // The angle field starts at "0,0", so Rotieren without typing turns by 0.
    ShowRotateDialog(nullptr, f.core, formRotate_, [&](FSelRotate& d) { Click(d, "cmdRotate"); });
    ExpectPlaces(Places(), before, "turn by 0");
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_FALSE(Joined());
}

TEST_F(SelTransformTest, TheSumOfTheTurnsShowsItsSense)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> turns;  // button, degrees
        std::string sum;
        std::optional<bool> clockwise;  // the picture; none: hidden
    };
    const std::vector<Case> cases = {
        {"300 left twice", {{"rbLeft", "300"}, {"rbLeft", "300"}}, "240,00 Grad", false},
        {"300 right twice", {{"rbRight", "300"}, {"rbRight", "300"}}, "240,00 Grad", true},
        {"four quarter turns", {{"rbRight", "90"}, {"rbRight", "90"}, {"rbRight", "90"}, {"rbRight", "90"}}, "",
         std::nullopt},
        {"back and forth", {{"rbLeft", "45,5"}, {"rbRight", "45,5"}}, "", std::nullopt},
        {"right then more left", {{"rbRight", "10"}, {"rbLeft", "30"}}, "20,00 Grad", false},
    };
    for (const Case& c : cases) {
        // A stack dialog with no layout opened through ShowRotateDialog, so only its own sum and
        // picture are checked.
        FSelRotate d;
        for (const auto& [button, degrees] : c.turns) {
            Click(d, button);
            Field(d, "txtDegrees")->setText(degrees);
            Click(d, "cmdRotate");
        }
        EXPECT_EQ(LabelText(d, "lblSumme"), c.sum) << c.what;
        QLabel* pic = Child(d, "picRot");
        EXPECT_EQ(!pic->isHidden(), c.clockwise.has_value()) << c.what;
        if (c.clockwise) {
            // The label must show the sense picture at its own width; converting the formats first
            // lets the images compare pixel by pixel.
            const QImage expected = FSelRotate::SensePicture(*c.clockwise, pic->width()).toImage();
            EXPECT_EQ(pic->pixmap().toImage().convertToFormat(expected.format()), expected) << c.what;
        }
    }
    // Every turn was valid, so no message appeared.
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(SelTransformTest, AfterTheRotateDialogThePlanIsAFreshDrawingWithoutTheCross)
{
    f.core.SetRotCenter(100, 200);
    // Copied before the dialog opens, so later drawing cannot change it.
    const QImage plain = view.picture.Image().copy();
    ShowRotateDialog(nullptr, f.core, formRotate_, [&](FSelRotate& d) {
        EXPECT_GT(DifferingPixels(view.picture.Image(), plain), 0);  // the cross is on it
        Field(d, "txtCenter0")->setText("-3");
        Field(d, "txtCenter1")->setText("4");
        Click(d, "rbLeft");
        Field(d, "txtDegrees")->setText("30");
        Click(d, "cmdRotate");
        // The centre follows the fields even after a turn: 5 and 4 give (500, 400).
        Field(d, "txtCenter0")->setText("5");
        Click(d, "cmdDone");
    });
    EXPECT_EQ(formRotate_.data(), nullptr);
    EXPECT_FALSE(f.core.Painter().RotMarker().visible);
    EXPECT_FALSE(f.core.Painter().Marks().IsOn(CPlanMarks::Kind::RotCross));
    // A fresh DrawAll must give the same pixels, so no leftover cross remains.
    const QImage shown = view.picture.Image().copy();
    f.core.DrawAll();
    EXPECT_EQ(DifferingPixels(shown, view.picture.Image()), 0);
    EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 500);
    EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterY(), 400);
}

// --- what the user sees -------------------------------------------------------------------------

TEST(SelTransformLook, BothDialogsOnTheSampleLayout)
{
    CoreFixture f;
    f.platform.locale.Set(",", ".");
    std::string bytes;
    std::error_code ec;
    ASSERT_TRUE(ReadFileBytes(std::string(TAVRIK_TEST_DATA) + "/sample.anl3", bytes, ec));
    ASSERT_TRUE(f.Load(bytes)) << f.platform.loadLog.Text();
    PictureView view(f.core);
    ASSERT_TRUE(view.Open());
    for (int id : {1, 2, 4}) f.core.Selection().Add(f.Track(1, id));
    // The working folder, which is where the PNGs are written.
    const std::string out = std::filesystem::current_path().string();

    // the real modal showing; the user moves once, looks and closes
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FSelMove*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        Field(*d, "txtMeter0")->setText("1,5");
        Click(*d, "cmdMove");
        EXPECT_EQ(LabelText(*d, "lblSumme0"), "1,50 m O");
        EXPECT_TRUE(d->grab().save(QString::fromStdString(out + "/fselmove.png")));
        Click(*d, "cmdDone");
    });
    QPointer<FSelMove> move;
    ShowMoveDialog(nullptr, f.core, move);
    EXPECT_TRUE(f.core.IsChanged());

    // Shown as 12,34 and -0,57, and stored rounded, as the check at the end shows.
    f.core.SetRotCenter(1234.4, -56.6);
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FSelRotate*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        Click(*d, "rbLeft");
        Field(*d, "txtDegrees")->setText("300");
        Click(*d, "cmdRotate");
        // Two left turns of 300 add to 600, which wraps to 240.
        Click(*d, "cmdRotate");
        EXPECT_EQ(LabelText(*d, "lblSumme"), "240,00 Grad");
        EXPECT_TRUE(d->grab().save(QString::fromStdString(out + "/fselrotate.png")));
        // the plan with the centre's cross while the dialog is open
        EXPECT_TRUE(view.picture.Image().save(QString::fromStdString(out + "/fselrotate-plan.png")));
        // The close box ends the dialog like Fertig, which lets ShowRotateDialog return.
        d->close();
    });
    QPointer<FSelRotate> rotate;
    ShowRotateDialog(nullptr, f.core, rotate);
    EXPECT_FALSE(f.core.Painter().RotMarker().visible);
    EXPECT_DOUBLE_EQ(f.core.Tools().RotCenterX(), 1234);
}
