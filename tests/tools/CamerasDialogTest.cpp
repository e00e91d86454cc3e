// The camera dialog as the user works it: the ranges shown, moving a camera
// and closing in each way, heights and names typed into its boxes.
#include "layoutcore/FormAnlageCore.h"
#include "tests/support/WidgetChild.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/CamerasDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Collects the item texts in row order, so a whole list can be compared with one expected
// QStringList; an empty list gives an empty QStringList.
QStringList Texts(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Builds the names "K<from>" through "K<to>" inclusive, for example Names(4, 6) gives K4, K5, K6;
// when from is greater than to, the result is empty, which gives the tests their empty halves.
QStringList Names(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i) names << QStringLiteral("K%1").arg(i);
    return names;
}

// Sends only a key press, with no release, straight to the widget through sendEvent, so the widget
// handles it before the call returns, whatever has focus; text is the character the widget sees as
// typed.
void Key(QWidget* w, Qt::Key key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

class CamerasDialogTest : public ToolsTest {
protected:
    // Each dialog gets the fixture's form, the loaded document's version and a fixed path; its
    // change callback counts into changes. Showing it is needed because the tests check isVisible.
    std::unique_ptr<FAnlCams> Open()
    {
        auto d = std::make_unique<FAnlCams>(f.form, f.doc->Version(), "/Anlagen/Bahnhof.anl3", [this] { ++changes; });
        d->show();
        return d;
    }
    // Counts change callbacks from the dialog; a test that opens several dialogs resets it per
    // case.
    int changes = 0;
};

}  // namespace

TEST_F(CamerasDialogTest, ShowsTheCameraSystemsAsHalvesOfTheList)
{
    struct Case {
        const char* version;
        int cameras;
        bool systems;
        QStringList first;   // "statisch", or the whole list
        QStringList second;  // "dynamisch"
    };
    // With version 4, six cameras split 3 and 3, and seven split 3 and 4, so the second half takes
    // the extra one. Version 3 puts its single camera in the dynamic half. 2.4x has no systems and
    // shows the whole list first. Version 5 with no cameras leaves both halves empty.
    const Case cases[] = {
        {"4", 6, true, Names(1, 3), Names(4, 6)},
        {"4", 7, true, Names(1, 3), Names(4, 7)},
        {"3", 1, true, {}, Names(1, 1)},
        {"2.4x", 3, false, Names(1, 3), {}},
        {"5", 0, true, {}, {}},
    };
    for (const Case& c : cases) {
        // Labels any failure with the version and camera count of the case.
        SCOPED_TRACE(std::string(c.version) + " with " + std::to_string(c.cameras));
        ASSERT_TRUE(f.Load(CameraLayout(c.version, Kameras(c.cameras))));
        auto d = Open();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Kameras"));
        EXPECT_EQ(Child<QLineEdit>(*d, "txtAnlage")->text(), QStringLiteral("/Anlagen/Bahnhof.anl3"));
        EXPECT_EQ(Child<QGroupBox>(*d, "fraCamSystem")->isVisible(), c.systems);
        // Only the seven-camera case saves a screenshot.
        if (c.cameras == 7) {
            EXPECT_TRUE(d->grab().save(QStringLiteral("cameras-order.png")));
        }
        auto* lbCams = Child<QListWidget>(*d, "lbCams");
        EXPECT_EQ(Texts(lbCams), c.first);
        // The static radio button starts checked only when the system box is shown, so the first
        // half appears first.
        EXPECT_EQ(Child<QRadioButton>(*d, "rbStatic")->isChecked(), c.systems);
        if (c.systems) {
            Child<QRadioButton>(*d, "rbDynamic")->setChecked(true);
            EXPECT_EQ(Texts(lbCams), c.second);
        }
        // count is taken from the list shown last: the dynamic half when there are systems,
        // otherwise the whole list. With one camera, Down stays off, and with none the current row
        // is -1.
        const int count = lbCams->count();
        EXPECT_EQ(lbCams->currentRow(), count > 0 ? 0 : -1);
        EXPECT_FALSE(Child<QPushButton>(*d, "cmdUp")->isEnabled());
        EXPECT_EQ(Child<QPushButton>(*d, "cmdDown")->isEnabled(), count > 1);
        // The count box starts with an empty line before the count, for example "\n3 Kameras".
        EXPECT_EQ(Child<QPlainTextEdit>(*d, "txtCamCount")->toPlainText(), QStringLiteral("\n%1 Kameras").arg(count));
        EXPECT_EQ(Child<QLineEdit>(*d, "txtCam")->text(), count > 0 ? lbCams->item(0)->text() : QString());

        // typing a name with no camera to take it does not enable the button
        Child<QLineEdit>(*d, "txtCam")->setText(QStringLiteral("X"));
        // The button follows the text only when a current camera exists; with count 0 it stays
        // off.
        EXPECT_EQ(Child<QPushButton>(*d, "cmdSettext")->isEnabled(), count > 0);
        // Each case closes its dialog before the next layout is loaded.
        d->close();
    }
}

TEST_F(CamerasDialogTest, ContactsFollowTheMovedCameraWhicheverWayTheDialogCloses)
{
    // camera 2 moves up. Camera contacts: cameras 1 and 2; bytes 1 and 3 set
    // and negative; a number above the count. The last contact is no camera
    // contact.
    const std::string contacts = Kontakt(512, Bytes(0, 2, 0, 1)) + Kontakt(512, Bytes(0xFF, 2, 0x33, 1)) +
                                 Kontakt(512, Bytes(0, 1, 0, 9)) + Kontakt(0, Bytes(0, 2, 0, 1));
    // Swapping cameras 1 and 2 swaps them in bytes 1 and 3 of each camera contact, keeping byte 0,
    // byte 2 and their 0xFF/0x33 values. 9 is above the count of 4 and stays 9. The contact of
    // kind 0 stays as it was, even though it holds 2 and 1.
    const std::string moved = Kontakt(512, Bytes(0, 1, 0, 2)) + Kontakt(512, Bytes(0xFF, 1, 0x33, 2)) +
                              Kontakt(512, Bytes(0, 2, 0, 9)) + Kontakt(0, Bytes(0, 2, 0, 1));
    const std::string cams = Kameras(4);
    // The expected cameras are K2 and K1 swapped, followed by the rest of Kameras(4). This holds
    // only if Kameras(2) is a prefix of Kameras(4) and its two entries read as Kamera("K1"/"K2",
    // "100").
    const std::string movedCams = Kamera("K2", "100") + Kamera("K1", "100") + Kameras(4).substr(Kameras(2).size());
    enum class Way { Done, Escape, CloseBox };
    struct Case {
        const char* version;
        Way way;
    };
    // Version 5 is closed in all three ways; version 4 only by the Done button.
    for (const Case c :
         {Case{"5", Way::Done}, Case{"5", Way::Escape}, Case{"5", Way::CloseBox}, Case{"4", Way::Done}}) {
        // The trace shows the way as its enum number: 0 is Done, 1 is Escape, 2 is the close box.
        SCOPED_TRACE(std::string(c.version) + " closed by " + std::to_string(static_cast<int>(c.way)));
        ASSERT_TRUE(f.Load(CameraLayout(c.version, cams, contacts)));
        // The fixture outlives each case, so the counter must start from zero again.
        changes = 0;
        auto d = Open();
        Child<QRadioButton>(*d, "rbDynamic")->setChecked(true);  // the move is counted over both systems
        // Switching back to static means the move below happens in the static half, after both
        // systems have been shown.
        Child<QRadioButton>(*d, "rbStatic")->setChecked(true);
        auto* lbCams = Child<QListWidget>(*d, "lbCams");
        // Row 1 holds K2. Up swaps it with K1, and the current row follows it to 0.
        lbCams->setCurrentRow(1);
        Child<QPushButton>(*d, "cmdUp")->click();
        EXPECT_EQ(Texts(lbCams), QStringList({"K2", "K1"}));
        EXPECT_EQ(lbCams->currentRow(), 0);
        EXPECT_EQ(changes, 1);

        switch (c.way) {
        case Way::Done: Child<QPushButton>(*d, "cmdDone")->click(); break;
        case Way::Escape: Key(d.get(), Qt::Key_Escape); break;
        case Way::CloseBox: d->close(); break;
        }
        EXPECT_FALSE(d->isVisible());
        // Only a version 5 layout gets its contacts renumbered, and it does for every way of
        // closing. Version 4 saves the moved cameras with the contacts unchanged.
        const bool follows = std::string(c.version) == "5";
        EXPECT_EQ(f.Save(), CameraLayout(c.version, movedCams, follows ? moved : contacts));
    }
}

TEST_F(CamerasDialogTest, AMoveAndItsReverseLeaveTheFileAsItWas)
{
    // The only contact refers to cameras 4 and 3, which make up the dynamic half of Kameras(4).
    ASSERT_TRUE(f.Load(CameraLayout("5", Kameras(4), Kontakt(512, Bytes(0, 4, 0, 3)))));
    const std::string before = f.Save();
    auto d = Open();
    Child<QRadioButton>(*d, "rbDynamic")->setChecked(true);
    auto* lbCams = Child<QListWidget>(*d, "lbCams");
    // Down on row 0 of the dynamic half (K3, K4) swaps the two entries. The current row follows to
    // the last row, which turns Down off.
    Child<QPushButton>(*d, "cmdDown")->click();
    EXPECT_EQ(Texts(lbCams), QStringList({"K4", "K3"}));
    EXPECT_FALSE(Child<QPushButton>(*d, "cmdDown")->isEnabled());
    Child<QPushButton>(*d, "cmdUp")->click();
    Child<QPushButton>(*d, "cmdDone")->click();
    // The move and its reverse must give byte-for-byte the same file, including the contact.
    EXPECT_EQ(f.Save(), before);
}

TEST_F(CamerasDialogTest, TheProgramClosingTheDialogOfAWindowAlsoRenumbersTheContacts)
{
    // A separate core is used rather than the fixture, to go through ShowCamerasDialog the way a
    // layout window does.
    FormAnlageCore core;
    ASSERT_TRUE(core.ReadLayout(CameraLayout("5", Kameras(2), Kontakt(512, 1))).ok);
    core.SetFilename("/Anlagen/Zwei.anl3");
    // ShowCamerasDialog blocks while the dialog is modal, so the steps run from a zero-delay timer
    // once its event loop is running.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FAnlCams*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Child<QLineEdit>(*d, "txtAnlage")->text(), QStringLiteral("/Anlagen/Zwei.anl3"));
        Child<QRadioButton>(*d, "rbDynamic")->setChecked(true);
        // The whole range is shown before SwapCams(0, 1) swaps the first two cameras directly
        // through the editor.
        d->Editor().ShowRange(CCameraEditor::Range::Whole);
        ASSERT_EQ(d->Editor().SwapCams(0, 1), CCameraEditor::MoveResult::Moved);
        // Closing all windows ends the modal dialog without any of its buttons.
        QApplication::closeAllWindows();
    });
    ShowCamerasDialog(nullptr, core);
    EXPECT_TRUE(core.IsChanged());
    std::string saved;
    ASSERT_TRUE(WriteAnlage(*core.AnlageDoc(), saved));
    // The contact that held camera 1 now holds 2.
    EXPECT_NE(saved.find(Kontakt(512, 2)), std::string::npos) << saved;
}

TEST_F(CamerasDialogTest, HeightsOfTheTickedCamerasAreShownSetAndShifted)
{
    ASSERT_TRUE(f.Load(CameraLayout("2.4x", Kamera("A", "1000") + Kamera("B", "1250") + Kamera("C", "0"))));
    auto d = Open();
    // Tab index 1 is reported by Tab() as 2.
    Child<QTabBar>(*d, "tabMain")->setCurrentIndex(1);
    EXPECT_EQ(d->Tab(), 2);
    auto* lbCheckCams = Child<QListWidget>(*d, "lbCheckCams");
    EXPECT_FALSE(Child<QListWidget>(*d, "lbCams")->isVisible());
    EXPECT_TRUE(lbCheckCams->isVisible());
    EXPECT_TRUE(Child<QLabel>(*d, "lblHinweis2")->isVisible());
    EXPECT_FALSE(Child<QLabel>(*d, "lblHinweis1")->isVisible());
    ASSERT_EQ(Texts(lbCheckCams), QStringList({"A", "B", "C"}));
    auto* lblHeight = Child<QLabel>(*d, "lblHeight");
    auto* cmdHeight = Child<QPushButton>(*d, "cmdHeight");
    auto* txtHeight = Child<QLineEdit>(*d, "txtHeight");
    auto* txtCamCount = Child<QPlainTextEdit>(*d, "txtCamCount");
    EXPECT_FALSE(lblHeight->isVisible());
    EXPECT_FALSE(cmdHeight->isEnabled());
    EXPECT_EQ(txtCamCount->toPlainText(), QStringLiteral("3 Kameras\n0 ausgewählt"));

    lbCheckCams->item(0)->setCheckState(Qt::Checked);
    lbCheckCams->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(lblHeight->isVisible());
    // Heights are held in centimetres and shown in metres with a decimal comma. For example, 1000
    // and 1250 give "10m - 12,5m", the lowest and highest of the ticked cameras.
    EXPECT_EQ(lblHeight->text(), QStringLiteral("Höhe der ausgewählten Kameras:\n10m - 12,5m"));
    EXPECT_EQ(txtCamCount->toPlainText(), QStringLiteral("3 Kameras\n2 ausgewählt"));
    EXPECT_TRUE(cmdHeight->isEnabled()) << "txtHeight starts with 0";

    // OK is off for every text that it would refuse, also for a number whose
    // centimetres do not fit (it was on for those and then refused them)
    for (const char* invalid : {"", "abc", "1.5", ",5", "-,5", ",", "99999999999", "-21474837"}) {
        txtHeight->setText(QString::fromUtf8(invalid));
        EXPECT_FALSE(cmdHeight->isEnabled()) << invalid;
    }
    // 21474836 m is 2147483600 cm, which fits below 2147483647. 21474837 or -21474837 would go
    // past the limits of a 32-bit int.
    txtHeight->setText(QStringLiteral("21474836"));
    EXPECT_TRUE(cmdHeight->isEnabled()) << "the largest height in cm that fits";
    EXPECT_EQ(changes, 0);

    // Relative mode adds 150 cm to each ticked camera: 1000 becomes 1150 and 1250 becomes 1400,
    // shown as "11,5m - 14m".
    txtHeight->setText(QStringLiteral("1,5"));
    cmdHeight->click();
    EXPECT_EQ(lblHeight->text(), QStringLiteral("Höhe der ausgewählten Kameras:\n11,5m - 14m"));
    // In absolute mode, with only B ticked, -2 sets B to -200 cm and leaves A at 1150.
    Child<QRadioButton>(*d, "rbAbsolute")->setChecked(true);
    lbCheckCams->item(0)->setCheckState(Qt::Unchecked);
    txtHeight->setText(QStringLiteral("-2"));
    cmdHeight->click();
    EXPECT_EQ(lblHeight->text(), QStringLiteral("Höhe der ausgewählten Kameras:\n-2m"));
    // Typing never counts as a change; only the two OK clicks do.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(d->Editor().Camera(0).DreiBein().Pos().Z, 1150);
    EXPECT_EQ(d->Editor().Camera(1).DreiBein().Pos().Z, -200);

    Child<QPushButton>(*d, "cmdSelAll")->click();
    EXPECT_EQ(txtCamCount->toPlainText(), QStringLiteral("3 Kameras\n3 ausgewählt"));
    // what the user sees, for a look by eye (the build folder keeps it)
    EXPECT_TRUE(d->grab().save(QStringLiteral("cameras-heights.png")));
    // With no camera ticked, the label hides and OK is off again.
    Child<QPushButton>(*d, "cmdSelNone")->click();
    EXPECT_FALSE(lblHeight->isVisible());
    EXPECT_FALSE(cmdHeight->isEnabled());
}

TEST_F(CamerasDialogTest, TheHeightBoxTakesOnlyTheKeysOfADecimalNumber)
{
    ASSERT_TRUE(f.Load(CameraLayout("5", Kameras(2))));
    auto d = Open();
    Child<QTabBar>(*d, "tabMain")->setCurrentIndex(1);
    auto* txtHeight = Child<QLineEdit>(*d, "txtHeight");
    txtHeight->clear();
    // Minus, 1, comma and 5 are taken. The letter a, the period and ä are refused with a beep
    // each, which gives 3 beeps.
    for (auto [key, text] : {std::pair{Qt::Key_Minus, "-"},
                             {Qt::Key_1, "1"},
                             {Qt::Key_A, "a"},
                             {Qt::Key_Comma, ","},
                             {Qt::Key_Period, "."},
                             {Qt::Key_5, "5"},
                             {Qt::Key_Adiaeresis, "ä"}})
        Key(txtHeight, key, QString::fromUtf8(text));
    EXPECT_EQ(txtHeight->text(), QStringLiteral("-1,5"));
    EXPECT_EQ(f.platform.messages.beeps, 3);
    // Backspace takes away the last character.
    Key(txtHeight, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(txtHeight->text(), QStringLiteral("-1,"));

    // the shared number-field filter: the focus selects the whole text, as
    // in every other number field
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(txtHeight, &focus);
    // qWaitFor polls until the selection appears, so the test also passes when the selection is
    // made later from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return txtHeight->selectedText() == QStringLiteral("-1,"); }))
        << txtHeight->selectedText().toStdString();
}

// Ticking the first camera brings the height label; the column once jumped
// by its height, moving "Betrag in Meter" and OK under the pointer.
TEST_F(CamerasDialogTest, TheHeightColumnStaysWhereItIsWhenTheFirstCameraIsTicked)
{
    ASSERT_TRUE(f.Load(CameraLayout("2.4x", Kamera("A", "1000") + Kamera("B", "1250"))));
    auto d = Open();
    Child<QTabBar>(*d, "tabMain")->setCurrentIndex(1);
    auto* lbCheckCams = Child<QListWidget>(*d, "lbCheckCams");
    auto* cmdHeight = Child<QPushButton>(*d, "cmdHeight");
    auto* lblHeight = Child<QLabel>(*d, "lblHeight");
    // Processing events and activating the layout bring the geometry up to date before the
    // positions are mapped into dialog coordinates.
    auto where = [&] {
        QApplication::processEvents();
        d->layout()->activate();
        return std::pair{cmdHeight->mapTo(d.get(), QPoint()), lblHeight->mapTo(d.get(), QPoint())};
    };
    const auto before = where();
    lbCheckCams->item(0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(lblHeight->isVisible());
    EXPECT_EQ(where(), before);
    lbCheckCams->item(1)->setCheckState(Qt::Checked);
    // Two ticked cameras give a longer range line than one; the column must still not move.
    EXPECT_EQ(where(), before) << "a wider range line";
    lbCheckCams->item(0)->setCheckState(Qt::Unchecked);
    lbCheckCams->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(lblHeight->isVisible());
    EXPECT_EQ(where(), before);
}

TEST_F(CamerasDialogTest, ANameIsTakenOverFromTheTextBox)
{
    // An element with no name attribute gives an empty entry. With version 3, the first list shows
    // only the static part of the four cameras.
    ASSERT_TRUE(f.Load(CameraLayout("3", "<Kammera/>" + Kamera("B") + Kamera("C") + Kamera("D"))));
    auto d = Open();
    auto* lbCams = Child<QListWidget>(*d, "lbCams");
    auto* txtCam = Child<QLineEdit>(*d, "txtCam");
    auto* cmdSettext = Child<QPushButton>(*d, "cmdSettext");
    auto* lblWarning = Child<QLabel>(*d, "lblWarning");
    ASSERT_EQ(Texts(lbCams), QStringList({"", "B"}));
    // The empty first entry fills the box with its empty name, so there is nothing to take over.
    EXPECT_FALSE(cmdSettext->isEnabled());

    // 25 characters show no warning; one more shows it.
    txtCam->setText(QStringLiteral("Äöüßäöüßäöüßäöüßäöüßäöüßx"));  // 25 characters
    EXPECT_TRUE(cmdSettext->isEnabled());
    EXPECT_FALSE(lblWarning->isVisible());
    txtCam->setText(txtCam->text() + QStringLiteral("ä"));
    EXPECT_TRUE(lblWarning->isVisible());

    // A control character is refused with one message and no change.
    txtCam->setText(QStringLiteral("Stellwerk\x01"));
    cmdSettext->click();
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(changes, 0);

    txtCam->setText(QStringLiteral("Stellwerk Süd"));
    cmdSettext->click();
    EXPECT_EQ(lbCams->item(0)->text(), QStringLiteral("Stellwerk Süd"));
    // After taking over, the box matches the entry, so the button turns off again.
    EXPECT_FALSE(cmdSettext->isEnabled());
    EXPECT_EQ(changes, 1);

    // clicking an entry shows its name and has nothing to take over
    lbCams->setCurrentRow(1);
    EXPECT_EQ(txtCam->text(), QStringLiteral("B"));
    EXPECT_FALSE(cmdSettext->isEnabled());

    // the other tab gets the texts and the current entry, no ticks
    Child<QTabBar>(*d, "tabMain")->setCurrentIndex(1);
    auto* lbCheckCams = Child<QListWidget>(*d, "lbCheckCams");
    EXPECT_EQ(Texts(lbCheckCams), QStringList({"Stellwerk Süd", "B"}));
    // The current row carries over to the other tab.
    EXPECT_EQ(lbCheckCams->currentRow(), 1);
    EXPECT_EQ(lbCheckCams->item(0)->checkState(), Qt::Unchecked);
    d->close();
    // Closing keeps the new name, which the save writes as the element's name attribute.
    EXPECT_NE(f.Save().find(R"(<Kammera name="Stellwerk Süd"/>)"), std::string::npos) << f.Save();
}
