// The electrification dialog: the counts per style, which buttons apply, the
// changes through the layout window's core with the dialog's own recount,
// and how the window opens it.
#include "layoutcore/ops/TrackStyleChange.h"
#include "tests/support/WidgetChild.h"
#include "tests/tools/GleisToolsTestSupport.h"
#include "tools/GleisElektroDialog.h"
#include "tools/ToolProtocol.h"
#include "track/Gleis.h"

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

class GleisElektroDialogTest : public GleisToolsTest {
protected:
    void SetUp() override
    {
        GleisToolsTest::SetUp();
        LoadAndSelect(ElektroLayout(), {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 1}});
    }

    std::unique_ptr<FGleisElektro> Open()
    {
        auto d = std::make_unique<FGleisElektro>();
        QObject::connect(d.get(), &FGleisElektro::CountElektro,
                         [this](StilCounters& counters) { CountElectrification(f.core, counters); });
        QObject::connect(d.get(), &FGleisElektro::ChangeElektro, [this](qint16 system, qint16 stil, bool elektro) {
            ChangeElectrification(f.core, f.core.EditHost(), system, stil, elektro);
        });
        d->Load();
        d->Init(CoreFixture::kPath);
        return d;
    }

    // What the count frame and the buttons show: "<caption> <electrified>/<total> set reset",
    // or "hidden set reset".
    static std::string Shown(QWidget& d)
    {
        auto& frame = Control<QGroupBox>(d, "fraCount");
        std::string s = frame.isHidden() ? std::string("hidden")
                                         : frame.title().toStdString() + " " +
                                               Control<QLabel>(d, "lblElektro").text().toStdString() + "/" +
                                               Control<QLabel>(d, "lblTotal").text().toStdString();
        s += Control<QPushButton>(d, "cmdElektroSet").isEnabled() ? " set" : " -";
        s += Control<QPushButton>(d, "cmdElektroReset").isEnabled() ? " reset" : " -";
        return s;
    }
};

// The dialog opens on system 1 with nothing chosen, so the count frame is hidden and both buttons
// are off. Style 20000 has no catalogue name and is listed by its number with a question mark.
TEST_F(GleisElektroDialogTest, ListsEachStyleWithItsElectrifiedAndTotalCounts)
{
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Strecken-Elektrifizierung"));
    EXPECT_EQ(Control<QLineEdit>(*d, "txtAnlage").text(), QString::fromLatin1(CoreFixture::kPath));
    EXPECT_TRUE(Control<QRadioButton>(*d, "rbSystem1").isChecked());
    EXPECT_EQ(Control<QRadioButton>(*d, "rbSystem4").text(), QStringLiteral("Wasser / Luft"));
    EXPECT_EQ(Control<QLabel>(*d, "Label2").text(), QStringLiteral("Elektrifiziert:"));
    EXPECT_EQ(Control<QLabel>(*d, "Label1").text(), QStringLiteral("Gesamt:"));
    // style 20000 is in no catalogue
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbGleisstil")),
              (QStringList{"? Gleisstil Nr. 20000 -- (1/2)", "** Gleis ohne Gleisstil! -- (1/1)",
                           "Gleis Beton -- (2/5)"}));
    EXPECT_EQ(Shown(*d), "hidden - -");
    // Switching the system rebuilds the list from that system's counts. A style found in another
    // system's catalogue carries that catalogue's name in double angle brackets.
    Control<QRadioButton>(*d, "rbSystem2").click();
    // style 12 is a style of system 1's catalogue
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbGleisstil")),
              QStringList{"Gleis Beton  <<Gleise Eisenbahn>> -- (0/1)"});
    // System 3 has no selected tracks. Only the placeholder entry is listed, and choosing it keeps
    // the frame hidden and both buttons off.
    Control<QRadioButton>(*d, "rbSystem3").click();
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbGleisstil")), QStringList{"-- Nichts ausgewählt --"});
    Choose(Control<QListWidget>(*d, "lbGleisstil"), FGleisElektro::kNichtsAusgewaehlt);
    EXPECT_EQ(Shown(*d), "hidden - -");
}

// Starting from 2 of 5 electrified, Set takes style 12 of system 1 to 5/5, which leaves only Reset
// usable, and Reset takes it to 0/5, which leaves only Set usable.
TEST_F(GleisElektroDialogTest, ElectrifyingThenFreeingAStyleTakesItToAllThenNone)
{
    auto d = Open();
    auto& list = Control<QListWidget>(*d, "lbGleisstil");
    Choose(list, 12);
    EXPECT_EQ(Shown(*d), "Gleis Beton 2/5 set reset");
    d->show();
    Grab(*d, QStringLiteral("gleiselektro-chosen"));

    // After the change, the list is rebuilt from the recount. The chosen entry is found again by
    // its item data 12, so the frame shows the new counts.
    Control<QPushButton>(*d, "cmdElektroSet").click();
    EXPECT_EQ(ChosenData(list), 12);
    EXPECT_EQ(Shown(*d), "Gleis Beton 5/5 - reset");
    EXPECT_TRUE(Texts(list).contains(QStringLiteral("Gleis Beton -- (5/5)")));
    // Only the data attributes of the five style-12 tracks of system 1 differ from the loaded
    // layout, and the core is marked as changed.
    EXPECT_EQ(Saved(f.core), ElektroLayout(" data=\"1\"", " data=\"1\"", " data=\"7\"", " data=\"1\"", " data=\"1\""));
    EXPECT_TRUE(f.core.IsChanged());

    Control<QPushButton>(*d, "cmdElektroReset").click();
    EXPECT_EQ(Shown(*d), "Gleis Beton 0/5 set -");
    EXPECT_EQ(Saved(f.core), ElektroLayout(" data=\"0\"", " data=\"0\"", " data=\"6\"", " data=\"0\"", " data=\"0\""));
    EXPECT_EQ(f.Track(2, 1)->Data(), 0) << "the same style in another system";
    EXPECT_EQ(f.Track(1, 9)->Data(), 0) << "not selected";
    // the dialog's own recount agrees with a fresh count
    StilCounters fresh;
    CountElectrification(f.core, fresh);
    EXPECT_EQ(FGleisElektro::GetCounts(fresh[0], 12), FGleisElektro::GetCounts(d->StilCount()[0], 12));
}

// The layout is built so that track 1 is a moving track (style -2) and track 2 is unstyled. No
// change handler is connected, since neither button is ever usable here.
TEST_F(GleisElektroDialogTest, UnstyledTracksCannotBeChosenAndMovingTracksOnlyShowTheirCounts)
{
    CoreFixture other;
    ASSERT_TRUE(other.Load("<Anlage>" + System(1, Track(1, " stil=\"-2\" data=\"1\"") + Track(2, " data=\"0\"")) +
                           "</Anlage>"));
    other.core.Selection().Add(other.Track(1, 1));
    other.core.Selection().Add(other.Track(1, 2));
    FGleisElektro d;
    QObject::connect(&d, &FGleisElektro::CountElektro,
                     [&](StilCounters& counters) { CountElectrification(other.core, counters); });
    d.Load();
    auto& list = Control<QListWidget>(d, "lbGleisstil");
    // Choosing the unstyled entry (-1) does not keep a choice, so the frame stays hidden.
    Choose(list, -1);
    EXPECT_FALSE(ChosenData(list));
    EXPECT_EQ(Shown(d), "hidden - -");
    // A moving track (-2) shows its counts, here 1 electrified of 1, but both buttons stay off.
    Choose(list, -2);
    EXPECT_EQ(Shown(d), "** Bewegliches Gleis in Gleisobjekt 1/1 - -");
}

// A second style with the same name is added and the catalogue is read again. The entries for 12
// and 13 then differ only in their counts, and sorting is by the whole text.
TEST_F(GleisElektroDialogTest, AfterAChangeTheSameStyleIsChosenAgainWhereverSortingMovedIt)
{
    // two styles of one name: "(0/2)" sorts before "(1/1)", "(2/2)" after it
    Style("GLEISE", "13", "Gleis Beton");
    ResetObjectTexte();
    ASSERT_TRUE(ObjectTexte().InitGleisstile());
    CoreFixture twin;
    ASSERT_TRUE(twin.Load("<Anlage>" +
                          System(1, Track(1, " stil=\"12\"") + Track(2, " stil=\"12\"") +
                                        Track(3, " stil=\"13\" data=\"1\"")) +
                          "</Anlage>"));
    for (int id : {1, 2, 3}) twin.core.Selection().Add(twin.Track(1, id));
    FGleisElektro d;
    QObject::connect(&d, &FGleisElektro::CountElektro,
                     [&](StilCounters& counters) { CountElectrification(twin.core, counters); });
    QObject::connect(&d, &FGleisElektro::ChangeElektro, [&](qint16 system, qint16 stil, bool elektro) {
        ChangeElectrification(twin.core, twin.core.EditHost(), system, stil, elektro);
    });
    d.Load();
    auto& list = Control<QListWidget>(d, "lbGleisstil");
    EXPECT_EQ(Texts(list), (QStringList{"Gleis Beton -- (0/2)", "Gleis Beton -- (1/1)"}));
    Choose(list, 12);
    // Setting style 12 turns its "(0/2)" into "(2/2)", which now sorts after "(1/1)". The choice
    // must follow item data 12 to its new row, not keep the old row.
    Control<QPushButton>(d, "cmdElektroSet").click();
    EXPECT_EQ(Texts(list), (QStringList{"Gleis Beton -- (1/1)", "Gleis Beton -- (2/2)"}));
    EXPECT_EQ(ChosenData(list), 12);
    EXPECT_EQ(Shown(d), "Gleis Beton 2/2 - reset");
}

// The change handler changes track 1/4 and then throws. The counts afterwards must come from the
// layout, not from what the dialog expected.
TEST_F(GleisElektroDialogTest, AChangeThatFailsIsReportedAndTheCountsComeFromTheLayoutAgain)
{
    FGleisElektro d;
    QObject::connect(&d, &FGleisElektro::CountElektro,
                     [this](StilCounters& counters) { CountElectrification(f.core, counters); });
    QObject::connect(&d, &FGleisElektro::ChangeElektro, [this](qint16, qint16, bool) {
        f.Track(1, 4)->SetData(1);
        throw std::runtime_error("kaputt");
    });
    d.Load();
    Choose(Control<QListWidget>(d, "lbGleisstil"), 12);
    Control<QPushButton>(d, "cmdElektroSet").click();
    // Exactly one message is shown, and it names the click handler in which the failure happened.
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Prozedur: FGleisElektro.cmdElektroSet_Click"), std::string::npos);
    // 3 of 5 is the 2 electrified before plus the 1 the failing handler set. Both buttons stay
    // usable because the style is neither wholly electrified nor wholly free.
    EXPECT_EQ(Shown(d), "Gleis Beton 3/5 set reset");
}

TEST_F(GleisElektroDialogTest, TheWindowRefusesWithoutResourceFolderElseShowsTheDialogOverTheCore)
{
    // With gbNoResBase set, the tool shows one critical message and leaves the core unchanged
    // without opening the dialog.
    Startup().gbNoResBase = true;
    QPointer<FGleisElektro> form;
    ShowGleisElektroDialog(nullptr, f.core, form);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_FALSE(f.core.IsChanged());

    Startup().gbNoResBase = false;
    bool seen = false;
    // The callback runs once the modal dialog is shown. While the dialog is open, form points at
    // it.
    WhenModal([&](QWidget& modal) {
        auto* d = qobject_cast<FGleisElektro*>(&modal);
        ASSERT_TRUE(d);
        seen = true;
        EXPECT_EQ(form.data(), d);
        // Electrifying style 20000 reaches track 1/8, the one track with that style. Done then
        // closes the dialog, which leaves form null once the call returns.
        Choose(Control<QListWidget>(*d, "lbGleisstil"), 20000);
        Control<QPushButton>(*d, "cmdElektroSet").click();
        Control<QPushButton>(*d, "cmdDone").click();
    });
    ShowGleisElektroDialog(nullptr, f.core, form);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(f.Track(1, 8)->Data(), 1);
    EXPECT_TRUE(f.core.IsChanged());
}

}  // namespace
