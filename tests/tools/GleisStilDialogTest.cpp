// The track-style dialog: what it lists, when it lets the user replace, the
// replacement through the layout window's core with the dialog's own
// recount and log, the sort orders, and how the window opens it.
#include "layoutcore/ops/TrackStyleChange.h"
#include "tests/support/WidgetChild.h"
#include "tests/tools/GleisToolsTestSupport.h"
#include "tools/GleisStilDialog.h"
#include "tools/ToolProtocol.h"
#include "track/Gleis.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Each test starts with StyleLayout loaded and eight tracks selected. Track 1/7 is left out, which
// the replacing test uses as an unselected track.
class GleisStilDialogTest : public GleisToolsTest {
protected:
    void SetUp() override
    {
        GleisToolsTest::SetUp();
        LoadAndSelect(StyleLayout(), {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 1}, {7, 1}});
    }

    // The dialog wired to the core as the window wires it, loaded.
    std::unique_ptr<FGleisStil> Open(QWidget* main = nullptr)
    {
        // main becomes the dialog's parent. The placement test passes the owner here.
        auto d = std::make_unique<FGleisStil>(main);
        QObject::connect(d.get(), &FGleisStil::CountStyles,
                         [this](StilCounters& counters) { CountTrackStyles(f.core, counters); });
        QObject::connect(d.get(), &FGleisStil::ChangeStyle, [this](qint16 system, qint16 stilOld, qint16 stilNew) {
            ChangeTrackStyle(f.core, f.core.EditHost(), system, stilOld, stilNew);
        });
        d->Load();
        d->Init(CoreFixture::kPath);
        return d;
    }
};

TEST_F(GleisStilDialogTest, OpensWithTheStylesOfTheSelectedTracksOfSystemOneAndNothingChosen)
{
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Gleisstil ändern"));
    EXPECT_EQ(Control<QLineEdit>(*d, "txtAnlage").text(), QString::fromLatin1(CoreFixture::kPath));
    EXPECT_TRUE(Control<QRadioButton>(*d, "rbVorhanden1").isChecked());
    EXPECT_TRUE(Control<QRadioButton>(*d, "rbNeu1").isChecked());
    EXPECT_TRUE(Control<QRadioButton>(*d, "rbSort0").isChecked());
    EXPECT_EQ(Control<QRadioButton>(*d, "rbVorhanden2").text(), QStringLiteral("Gleise Straßenbahn"));
    EXPECT_EQ(Control<QLabel>(*d, "lblLbTitle0").text(), QStringLiteral("Name -- Gleis-ID (Anzahl Gleise)"));
    EXPECT_EQ(Control<QLabel>(*d, "lblLbTitle1").text(), QStringLiteral("Name -- Gleis-ID"));
    // Each entry shows the name, the style id, and the number of selected tracks in system 1. The
    // moving-track and unstyled entries have no id, hence the two spaces.
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbVorhanden")),
              (QStringList{"** Bewegliches Gleis in Gleisobjekt --  (1)", "** Gleis ohne Gleisstil! --  (3)",
                           "Gleis Beton -- 12 (2)"}));
    EXPECT_TRUE(Control<QListWidget>(*d, "lbVorhanden").selectedItems().isEmpty());
    EXPECT_FALSE(Control<QPushButton>(*d, "cmdChange").isEnabled());
    EXPECT_TRUE(Control<QComboBox>(*d, "cbLog").isHidden());
    EXPECT_TRUE(Control<QLabel>(*d, "lblResPak").isHidden());
    // The id column is three characters wide, as the right-aligned ids in the sorting test show.
    EXPECT_EQ(d->IdWidth(), 3);
    // a system without selected tracks offers only the entry that cannot be replaced
    Control<QRadioButton>(*d, "rbVorhanden3").click();
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbVorhanden")), QStringList{"-- Nichts ausgewählt --"});
    EXPECT_TRUE(Control<QRadioButton>(*d, "rbNeu3").isChecked());
    EXPECT_EQ(Control<QListWidget>(*d, "lbNeu").count(), 0);
    d->show();
    Grab(*d, QStringLiteral("gleisstil-system3"));
}

TEST_F(GleisStilDialogTest, TheControlsFollowTheChosenPairAndTheTwoSystems)
{
    // In each case, a fresh dialog optionally switches the new side's system and chooses an
    // existing and a new style, then checks the replace button and the three marker labels.
    struct Case {
        const char* what;
        int sysNeu;            // 0: the same as the existing side (1)
        std::optional<int> stilOld, stilNew;
        bool change, danger0, danger1, noWay;
    };
    // The cases show the rules. Replacing needs two different styles and never takes a moving
    // track (-2), which shows the no-way sign instead. Giving unstyled tracks a style shows the
    // second warning. A new side on another system shows both warnings, even with nothing chosen.
    const Case cases[] = {
        {"nothing chosen", 0, {}, {}, false, false, false, false},
        {"only an existing style", 0, 12, {}, false, false, false, false},
        {"a style by another", 0, 12, 34, true, false, false, false},
        {"the same style", 0, 12, 12, false, false, false, false},
        {"unstyled tracks get a style", 0, -1, 34, true, false, true, false},
        {"unstyled, nothing new", 0, -1, {}, false, false, false, false},
        {"a moving track", 0, -2, 34, false, false, false, true},
        {"a moving track alone", 0, -2, {}, false, false, false, true},
        {"a style of another system", 2, 12, 300, true, true, true, false},
        {"unstyled by another system's style", 2, -1, 300, true, true, true, false},
        {"other system, nothing chosen", 2, {}, {}, false, true, true, false},
    };
    for (const Case& c : cases) {
        // A new dialog per case keeps one case's choices out of the next.
        auto d = Open();
        if (c.sysNeu) Control<QRadioButton>(*d, ("rbNeu" + std::to_string(c.sysNeu)).c_str()).click();
        if (c.stilOld) Choose(Control<QListWidget>(*d, "lbVorhanden"), *c.stilOld);
        if (c.stilNew) Choose(Control<QListWidget>(*d, "lbNeu"), *c.stilNew);
        EXPECT_EQ(Control<QPushButton>(*d, "cmdChange").isEnabled(), c.change) << c.what;
        EXPECT_EQ(!Control<QLabel>(*d, "lblDanger0").isHidden(), c.danger0) << c.what;
        EXPECT_EQ(!Control<QLabel>(*d, "lblDanger1").isHidden(), c.danger1) << c.what;
        EXPECT_EQ(!Control<QLabel>(*d, "imgNoWay").isHidden(), c.noWay) << c.what;
        // A picture is saved only when the no-way sign shows beside a chosen new style.
        if (c.noWay && c.stilNew) {
            EXPECT_EQ(Control<QLabel>(*d, "imgNoWay").pixmap().size(), QSize(32, 32)) << "the program's sign";
            d->show();
            Grab(*d, QStringLiteral("gleisstil-noway"));
        }
    }
}

TEST_F(GleisStilDialogTest, ChosenStylesShowTheirIds)
{
    auto d = Open();
    auto& vorh = Control<QLabel>(*d, "lblGleisIDVorh");
    auto& neu = Control<QLabel>(*d, "lblGleisIDNeu");
    // Choosing the unstyled entry (-1) clears the existing side's ID label. The new side's label
    // stays empty until a new style is chosen.
    Choose(Control<QListWidget>(*d, "lbVorhanden"), 12);
    EXPECT_EQ(vorh.text(), QStringLiteral("ID: 12"));
    Choose(Control<QListWidget>(*d, "lbVorhanden"), -1);
    EXPECT_EQ(vorh.text(), QString());
    EXPECT_EQ(neu.text(), QString());
    Choose(Control<QListWidget>(*d, "lbNeu"), 123);
    EXPECT_EQ(neu.text(), QStringLiteral("ID: 123"));
}

TEST_F(GleisStilDialogTest, ReplacingChangesTheTracksRecountsAndLogsEachReplacement)
{
    auto d = Open();
    auto& vorhanden = Control<QListWidget>(*d, "lbVorhanden");
    auto& neu = Control<QListWidget>(*d, "lbNeu");
    auto& log = Control<QComboBox>(*d, "cbLog");
    auto& change = Control<QPushButton>(*d, "cmdChange");

    // The three unstyled tracks get style 34 and are counted under it. The existing side loses its
    // choice while the new side keeps 34. The log then appears, quoting the old entry with its
    // count and the new one without.
    Choose(vorhanden, -1);
    Choose(neu, 34);
    change.click();
    EXPECT_EQ(Saved(f.core), StyleLayout(" stil=\"34\""));
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(Texts(vorhanden), (QStringList{"** Bewegliches Gleis in Gleisobjekt --  (1)",
                                             "Gleis Beton -- 12 (2)", "Gleis Holz -- 34 (3)"}));
    EXPECT_TRUE(vorhanden.selectedItems().isEmpty());
    EXPECT_FALSE(change.isEnabled()) << "the next replacement needs a new choice";
    EXPECT_EQ(ChosenData(neu), 34) << "the new side keeps its choice";
    EXPECT_FALSE(log.isHidden());
    EXPECT_EQ(log.currentText(), QStringLiteral("\"** Gleis ohne Gleisstil! --  (3)\" ersetzt durch \"Gleis Holz -- 34\""));

    // the second replacement adds to the count the new style already has
    Choose(vorhanden, 12);
    change.click();
    EXPECT_EQ(Texts(vorhanden), (QStringList{"** Bewegliches Gleis in Gleisobjekt --  (1)", "Gleis Holz -- 34 (5)"}));
    EXPECT_EQ(log.count(), 2);
    EXPECT_EQ(log.currentIndex(), 1);
    EXPECT_EQ(log.currentText(), QStringLiteral("\"Gleis Beton -- 12 (2)\" ersetzt durch \"Gleis Holz -- 34\""));
    // Unselected tracks, tracks of another system and moving tracks keep their styles.
    EXPECT_EQ(f.Track(1, 7)->Stil(), 12) << "not selected";
    EXPECT_EQ(f.Track(2, 1)->Stil(), 12) << "another system";
    EXPECT_EQ(f.Track(1, 6)->Stil(), -2);
    d->show();
    Grab(*d, QStringLiteral("gleisstil-after-two"));
}

// The new style 300 comes from system 2's catalogue. Only system 1's tracks change, and the entry
// is named with system 2's caption.
TEST_F(GleisStilDialogTest, AStyleTakenFromAnotherSystemIsNamedWithThatSystem)
{
    auto d = Open();
    Control<QRadioButton>(*d, "rbNeu2").click();
    Choose(Control<QListWidget>(*d, "lbVorhanden"), 12);
    Choose(Control<QListWidget>(*d, "lbNeu"), 300);
    d->show();
    Grab(*d, QStringLiteral("gleisstil-other-system"));
    Control<QPushButton>(*d, "cmdChange").click();
    EXPECT_EQ(f.Track(1, 4)->Stil(), 300);
    EXPECT_EQ(f.Track(2, 1)->Stil(), 12);
    EXPECT_TRUE(Texts(Control<QListWidget>(*d, "lbVorhanden"))
                    .contains(QStringLiteral("Rasengleis  <<Gleise Straßenbahn>> -- 300 (2)")));
}

// A double-click on a new style replaces only when the replace button would be usable. With a
// moving track chosen nothing changes, and with style 12 chosen track 1/4 gets 34.
TEST_F(GleisStilDialogTest, DoubleClickingANewStyleReplacesOnlyWhenReplacingIsAllowed)
{
    auto d = Open();
    auto& neu = Control<QListWidget>(*d, "lbNeu");
    const auto doubleClick = [&](int data) {
        Choose(neu, data);
        emit neu.itemDoubleClicked(neu.selectedItems().front());
    };
    Choose(Control<QListWidget>(*d, "lbVorhanden"), -2);
    doubleClick(34);
    EXPECT_FALSE(f.core.IsChanged());
    Choose(Control<QListWidget>(*d, "lbVorhanden"), 12);
    doubleClick(34);
    EXPECT_TRUE(f.core.IsChanged());
    EXPECT_EQ(f.Track(1, 4)->Stil(), 34);
}

TEST_F(GleisStilDialogTest, ListsSortByNameInTheUsersCollationOrByIdRightAligned)
{
    auto d = Open();
    auto& neu = Control<QListWidget>(*d, "lbNeu");
    // Sorting by name follows the German locale set up by the fixture, so case and umlauts do not
    // split the order: Ähre comes before apfel, and Übergang after ubahn.
    EXPECT_EQ(Texts(neu), (QStringList{"Ähre -- 41", "apfel -- 123", "Gleis Beton -- 12", "Gleis Holz -- 34",
                                       "ubahn -- 40", "Übergang -- 7", "Zebra -- 5"}));
    Choose(neu, 34);
    // Sorting by id right-aligns the ids to the column width and puts them first. Entries without
    // an id get blanks in that column.
    Control<QRadioButton>(*d, "rbSort1").click();
    EXPECT_EQ(d->SortBy(), 1);
    EXPECT_EQ(Control<QLabel>(*d, "lblLbTitle0").text(), QStringLiteral("Gleis-ID -- Name (Anzahl Gleise)"));
    EXPECT_EQ(Control<QLabel>(*d, "lblLbTitle1").text(), QStringLiteral("Gleis-ID -- Name"));
    EXPECT_EQ(Texts(neu), (QStringList{"  5 -- Zebra", "  7 -- Übergang", " 12 -- Gleis Beton", " 34 -- Gleis Holz",
                                       " 40 -- ubahn", " 41 -- Ähre", "123 -- apfel"}));
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbVorhanden")),
              (QStringList{"    -- ** Bewegliches Gleis in Gleisobjekt (1)", "    -- ** Gleis ohne Gleisstil! (3)",
                           " 12 -- Gleis Beton (2)"}));
    struct Case {
        int id;
        const char* text;
    };
    // Under id sorting, an id of 0 or below becomes three blanks, and a wider id such as 4711 is
    // not cut. Under name sorting, there is no padding and no text for such ids.
    for (const Case& c : {Case{0, "   "}, Case{-1, "   "}, Case{7, "  7"}, Case{123, "123"}, Case{4711, "4711"}})
        EXPECT_EQ(d->IdText(c.id), c.text) << c.id;
    Control<QRadioButton>(*d, "rbSort0").click();
    for (const Case& c : {Case{0, ""}, Case{-2, ""}, Case{7, "7"}})
        EXPECT_EQ(d->IdText(c.id), c.text) << c.id;
}

TEST_F(GleisStilDialogTest, TheWarningAboutPackedResourcesShowsOnlyWithThePackedFile)
{
    // The first pass runs before RESOURCEN.PAK is written into the program folder, so the warning
    // is hidden. The second pass writes the file, and the warning shows.
    for (const bool packed : {false, true}) {
        if (packed) dir.Write("Programm/RESOURCEN.PAK", "x");
        auto d = Open();
        auto& pak = Control<QLabel>(*d, "lblResPak");
        EXPECT_EQ(!pak.isHidden(), packed);
        EXPECT_EQ(pak.text().startsWith(QStringLiteral("Sorry, aber die Bezeichnungen der Standard-Gleisstile kann "
                                                       "nicht ermittelt werden, da die Datei RESOURCEN.PAK")),
                  packed);
        if (packed) {
            d->show();
            Grab(*d, QStringLiteral("gleisstil-respak"));
        }
    }
}

// The handler restyles track 1/4 and then throws. The recount from the layout splits the two
// tracks of style 12 into one each of 12 and 34, and nothing is logged.
TEST_F(GleisStilDialogTest, AReplacementThatFailsIsReportedAndTheCountsComeFromTheLayoutAgain)
{
    FGleisStil d;
    QObject::connect(&d, &FGleisStil::CountStyles,
                     [this](StilCounters& counters) { CountTrackStyles(f.core, counters); });
    QObject::connect(&d, &FGleisStil::ChangeStyle, [this](qint16 system, qint16 stilOld, qint16 stilNew) {
        // the first track changes, then the handler fails
        f.Track(1, 4)->SetStil(stilNew);
        throw std::runtime_error("kaputt");
    });
    d.Load();
    Choose(Control<QListWidget>(d, "lbVorhanden"), 12);
    Choose(Control<QListWidget>(d, "lbNeu"), 34);
    Control<QPushButton>(d, "cmdChange").click();
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Prozedur: FGleisStil.cmdChange_Click"), std::string::npos);
    EXPECT_EQ(Texts(Control<QListWidget>(d, "lbVorhanden")),
              (QStringList{"** Bewegliches Gleis in Gleisobjekt --  (1)", "** Gleis ohne Gleisstil! --  (3)",
                           "Gleis Beton -- 12 (1)", "Gleis Holz -- 34 (1)"}));
    EXPECT_TRUE(Control<QComboBox>(d, "cbLog").isHidden()) << "nothing to log";
}

// --- how the window opens the dialog -------------------------------------------------------------

TEST_F(GleisStilDialogTest, WithoutTheResourceFolderTheToolRefusesAndCountsNothing)
{
    // With gbNoResBase set, one critical message with this text is shown, form stays null, and no
    // FGleisStil exists among the top-level widgets.
    Startup().gbNoResBase = true;
    QPointer<FGleisStil> form;
    ShowGleisStilDialog(nullptr, f.core, form);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_EQ(f.platform.messages.shown[0].text,
              "Da Tavrik das Vantrel Resourcen-Verzeichnist nicht finden konnte,\r\nwird diese Funktion nicht "
              "ausgeführt!");
    EXPECT_TRUE(form.isNull());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<FGleisStil*>(w));
}

TEST_F(GleisStilDialogTest, TheWindowHoldsTheShownDialogWhichStandsAtTheMainWindowsCornerAndWorksOnTheCore)
{
    QWidget mainWindow;
    mainWindow.setGeometry(120, 90, 800, 600);
    mainWindow.show();
    // The layout window is a child of the main window. The dialog is expected at the main window's
    // position, moved only as far as the screen needs.
    auto* layoutWindow = new QWidget(&mainWindow);
    QPointer<FGleisStil> form;
    int stylesCounted = 0;
    bool seen = false;
    WhenModal([&](QWidget& modal) {
        auto* d = qobject_cast<FGleisStil*>(&modal);
        ASSERT_TRUE(d);
        seen = true;
        EXPECT_EQ(form.data(), d);
        // at the main window's corner, as far as the screen allows
        EXPECT_EQ(d->pos(), KeptInside(QRect(mainWindow.pos(), d->frameGeometry().size()),
                                       QGuiApplication::primaryScreen()->availableGeometry())
                                .topLeft());
        EXPECT_EQ(Control<QLineEdit>(*d, "txtAnlage").text(), QString::fromLatin1(CoreFixture::kPath));
        // System 1's counters hold three styles: moving, unstyled and 12.
        stylesCounted = static_cast<int>(Contents(d->StilCount()[0]).size());
        // Giving the unstyled tracks style 7 is expected to reach track 1/2. Done then closes the
        // dialog, and form becomes null.
        Choose(Control<QListWidget>(*d, "lbVorhanden"), -1);
        Choose(Control<QListWidget>(*d, "lbNeu"), 7);
        Control<QPushButton>(*d, "cmdChange").click();
        Control<QPushButton>(*d, "cmdDone").click();
    });
    ShowGleisStilDialog(layoutWindow, f.core, form);
    EXPECT_TRUE(seen);
    EXPECT_EQ(stylesCounted, 3);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(f.Track(1, 2)->Stil(), 7);
    EXPECT_TRUE(f.core.IsChanged());
}

}  // namespace

// Placed with its client area at the main window's corner, the dialog once
// had its title bar above the screen: no caption, no close box, no dragging.
TEST_F(GleisStilDialogTest, OpensWithItsFrameAtTheMainWindowsCornerAndWhollyOnTheScreen)
{
    // The owner stands near the bottom right corner of the screen, so a dialog placed at the
    // owner's corner would stick out and must be moved back on screen, within 20 pixels of the
    // expected place.
    ShowOwnerNearTheCorner();
    auto d = Open(&owner);
    ExpectOnTheScreenAtTheOwnersCorner(*d);
}
