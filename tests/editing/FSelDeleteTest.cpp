// The delete confirmation: counts grouped by the locale, the trains by track
// system, the question by the number of objects; what "Ja", "NEIN !" and the
// close box do with a layout; and what it looks like.
#include "core/Files.h"
#include "editing/DeleteConfirmation.h"
#include "editing/FSelDelete.h"
#include "layoutcore/ops/SelectionDelete.h"
#include "scenery/Goods.h"
#include "tests/layoutcore/EraserFixture.h"
#include "track/Gleis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Label text by object name; the label must exist.
std::string Text(const QWidget& dialog, const char* label)
{
    return dialog.findChild<QLabel*>(label)->text().toStdString();
}

// Every row of the train list in order, group headers included.
std::vector<std::string> ListEntries(const QWidget& dialog)
{
    std::vector<std::string> entries;
    const auto* list = dialog.findChild<QListWidget*>("lbRollies");
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
    return entries;
}

QPushButton* Button(const QWidget& dialog, const char* name) { return dialog.findChild<QPushButton*>(name); }

// Reads the sample layout's bytes; a failed read is recorded as a test failure and returns what
// was read.
std::string Sample()
{
    std::string bytes;
    std::error_code ec;
    EXPECT_TRUE(ReadFileBytes(std::string(TAVRIK_TEST_DATA) + "/sample.anl3", bytes, ec));
    return bytes;
}

class SelDeleteTest : public ::testing::Test {
protected:
    // The thousands dot is what groups the counts as "1.234" and "1.000.000".
    void SetUp() override
    {
        // as under a German locale
        f.platform.locale.Set(",", ".");
    }
    CoreFixture f;
};

}  // namespace

TEST_F(SelDeleteTest, CountsTrainsAndQuestionFollowWhatIsSelected)
{
    struct Case {
        const char* what;
        // In order: total, tracks, immovables, goods. Trains are passed separately and do not
        // enter the total.
        SelDeleteCounts counts;
        // System number and name. Groups appear by system number (1, then 3, then 4); numbers with
        // no name of their own come last under one shared header, in the order given.
        std::vector<TrainOnTrack> trains;
        // "Zugverbände" gets "(n Stück)" only with several trains; one or none leaves it bare.
        std::vector<std::string> labels;  // tracks, immovables, goods, trains
        std::vector<std::string> list;
        // One object without trains is asked about in the singular. One track with one train, or
        // three objects, gets the plural. Three trains or very large counts get "all diese".
        std::string query;
    };
    const std::string none = ">>>>>  Keine Zugverbände in der Auswahl";
    const std::vector<Case> cases = {
        {"one track",
         {1, 1, 0, 0},
         {},
         {" 1 Gleise, Strassen etc.", " 0 Immos, Bäume etc.", " 0 Ladegüter", "Zugverbände"},
         {none},
         "Wollen Sie dieses Objekt wirklich löschen ?"},
        {"one track with a train",
         {1, 1, 0, 0},
         {{1, "Güterzug"}},
         {" 1 Gleise, Strassen etc.", " 0 Immos, Bäume etc.", " 0 Ladegüter", "Zugverbände"},
         {"-------- Gleise Eisenbahn --------", "Güterzug"},
         "Wollen Sie diese Objekte wirklich löschen ?"},
        {"three objects",
         {3, 1, 1, 1},
         {},
         {" 1 Gleise, Strassen etc.", " 1 Immos, Bäume etc.", " 1 Ladegüter", "Zugverbände"},
         {none},
         "Wollen Sie diese Objekte wirklich löschen ?"},
        {"two tracks with three trains of two systems",
         {2, 2, 0, 0},
         {{3, "Bus"}, {1, "A"}, {1, "B"}},
         {" 2 Gleise, Strassen etc.", " 0 Immos, Bäume etc.", " 0 Ladegüter", "Zugverbände (3 Stück)"},
         {"-------- Gleise Eisenbahn --------", "A", "B", "-------- Straßen / Wege --------", "Bus"},
         "Wollen Sie all diese Objekte wirklich löschen ?"},
        {"trains of other system numbers last",
         {1, 1, 0, 0},
         {{7, "X"}, {4, "Schiff"}, {0, "Z"}},
         {" 1 Gleise, Strassen etc.", " 0 Immos, Bäume etc.", " 0 Ladegüter", "Zugverbände (3 Stück)"},
         {"-------- Wasser / Luft --------", "Schiff", "-------- Gleissystem 5 --------", "X", "Z"},
         "Wollen Sie all diese Objekte wirklich löschen ?"},
        {"thousands grouped",
         {1235 + 1000000, 1, 1234, 1000000},
         {},
         {" 1 Gleise, Strassen etc.", " 1.234 Immos, Bäume etc.", " 1.000.000 Ladegüter", "Zugverbände"},
         {none},
         "Wollen Sie all diese Objekte wirklich löschen ?"},
    };
    for (const Case& c : cases) {
        FSelDelete dialog;
        dialog.Init("/Anlagen/Test.anl3", c.counts, c.trains);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Selektierte Objekte Löschen");
        EXPECT_EQ((std::vector<std::string>{Text(dialog, "lblCountGleise"), Text(dialog, "lblCountImmos"),
                                            Text(dialog, "lblCountGoods"), Text(dialog, "lblZugverband")}),
                  c.labels)
            << c.what;
        EXPECT_EQ(ListEntries(dialog), c.list) << c.what;
        EXPECT_EQ(Text(dialog, "lblQuery"), c.query) << c.what;
        // Until a button is pressed, the dialog counts as cancelled.
        EXPECT_TRUE(dialog.Cancelled());
    }
}

TEST_F(SelDeleteTest, ThePathShowsItsEndAndTheTrainListSelectsNothing)
{
    FSelDelete dialog;
    // Longer than the field, so only its end can show.
    const std::string path = "/home/bahner/Vantrel/Resourcen/Anlagen/Eine sehr lange Verzeichniskette/Mein Bahnhof.anl3";
    dialog.Init(path, {1, 1, 0, 0}, {{1, "A"}, {1, "B"}});
    dialog.show();
    QApplication::processEvents();
    const auto* txt = dialog.findChild<QLineEdit*>("txtAnlage");
    EXPECT_EQ(txt->text().toStdString(), path);
    EXPECT_TRUE(txt->isReadOnly());
    // The cursor at the end keeps the file name, not the folder start, in view.
    EXPECT_EQ(txt->cursorPosition(), txt->text().size());

    // a click makes the entry current through the view's selection rule (no
    // synthetic mouse event: it leaves an input device behind that the
    // application object trips over at exit)
    auto* list = dialog.findChild<QListWidget*>("lbRollies");
    list->setCurrentRow(1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // Enter answers "NEIN !"
    EXPECT_TRUE(Button(dialog, "cmdCancel")->isDefault());
    EXPECT_FALSE(Button(dialog, "cmdOk")->isDefault());
}

TEST_F(SelDeleteTest, JaDeletesWhileTheDialogIsOpenAndEveryOtherWayOutDeletesNothing)
{
    const std::string layout = Sample();
    // JaOnlyAsked presses Ja with confirmOnly set: the answer counts, but nothing is deleted.
    enum class Answer { Ja, Nein, CloseBox, Escape, JaOnlyAsked };
    struct Case {
        const char* what;
        Answer answer;
        bool answered, deleted;
    };
    const std::vector<Case> cases = {
        {"Ja", Answer::Ja, true, true},
        {"NEIN !", Answer::Nein, false, false},
        {"close box", Answer::CloseBox, false, false},
        {"Esc", Answer::Escape, false, false},
        {"Ja, only asked", Answer::JaOnlyAsked, true, false},
    };
    for (const Case& c : cases) {
        // A fresh layout per case, because Ja changes it.
        CoreFixture g;
        ASSERT_TRUE(g.Load(layout)) << g.platform.loadLog.Text();
        g.core.Selection().Add(g.Track(1, 4));
        // The sample holds two goods; deleting this one leaves one.
        g.core.Selection().Add(g.Good(0));
        int redraws = 0;
        bool buttonsOffDuringDelete = false;
        DeleteDialogOptions options;
        options.confirmOnly = c.answer == Answer::JaOnlyAsked;
        options.afterDelete = [&] { ++redraws; };
        // Replaces the modal showing: the hook shows the dialog, answers, and returns.
        options.show = [&](FSelDelete& dialog) {
            dialog.show();
            QApplication::processEvents();
            // Connected after showing, so it only sees the deletion Ja triggers. Both buttons must
            // be disabled while it runs.
            QObject::connect(&dialog, &FSelDelete::Delete, [&] {
                buttonsOffDuringDelete = !Button(dialog, "cmdOk")->isEnabled() && !Button(dialog, "cmdCancel")->isEnabled();
            });
            switch (c.answer) {
            case Answer::Ja:
            case Answer::JaOnlyAsked: Button(dialog, "cmdOk")->click(); break;
            case Answer::Nein: Button(dialog, "cmdCancel")->click(); break;
            case Answer::CloseBox: dialog.close(); break;
            // What Esc does to a dialog.
            case Answer::Escape: dialog.reject(); break;
            }
            EXPECT_FALSE(dialog.isVisible()) << c.what;
        };
        // The return value says whether Ja was answered, not whether anything was deleted.
        EXPECT_EQ(ShowDeleteDialog(g.core, nullptr, options), c.answered) << c.what;
        EXPECT_EQ(g.Track(1, 4) == nullptr, c.deleted) << c.what;
        EXPECT_EQ(g.core.LadeGueter()->Count(), c.deleted ? 1 : 2) << c.what;
        EXPECT_EQ(g.core.IsChanged(), c.deleted) << c.what;
        // A deletion empties the selection; any other answer keeps both objects selected.
        EXPECT_EQ(g.core.Selection().Count(), c.deleted ? 0 : 2) << c.what;
        EXPECT_EQ(redraws, c.deleted ? 1 : 0) << c.what;
        EXPECT_EQ(buttonsOffDuringDelete, c.deleted) << c.what;
    }
}

TEST_F(SelDeleteTest, ARefusedDeletionAnswersFalseAfterJa)
{
    std::string layout = Sample();
    // Removing this attribute from the sample makes the deletion of track 1,1 refused. The first
    // occurrence is removed, and it must be present.
    const std::string value = R"( TTSignal_0_0="2")";
    layout.erase(layout.find(value), value.size());
    ASSERT_TRUE(f.Load(layout)) << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 1));
    int redraws = 0;
    DeleteDialogOptions options;
    options.afterDelete = [&] { ++redraws; };
    options.show = [](FSelDelete& dialog) { Button(dialog, "cmdOk")->click(); };
    // Ja was answered, yet the call returns false because nothing was deleted.
    EXPECT_FALSE(ShowDeleteDialog(f.core, nullptr, options));
    EXPECT_TRUE(f.Track(1, 1));
    EXPECT_FALSE(f.core.IsChanged());
    // The redraw still runs once after a refused deletion.
    EXPECT_EQ(redraws, 1);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_NE(f.platform.messages.shown[0].text.find("Es wurde nichts gelöscht."), std::string::npos);
}

TEST_F(SelDeleteTest, TheModalDialogOfTheSampleSelection)
{
    ASSERT_TRUE(f.Load(Sample())) << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Track(1, 2));
    f.core.Selection().Add(f.Track(1, 1));
    f.core.Selection().Add(f.Track(1, 4));
    // the real modal showing; the user looks, then answers "Ja"
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<FSelDelete*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ListEntries(*dialog),
                  (std::vector<std::string>{"-------- Gleise Eisenbahn --------", "Güterzug", "Personenzug"}));
        EXPECT_EQ(Text(*dialog, "lblQuery"), "Wollen Sie all diese Objekte wirklich löschen ?");
        dialog->grab().save("fseldelete-sample.png");
        Button(*dialog, "cmdOk")->click();
    });
    // Without options the dialog is shown modally, as in the program.
    EXPECT_TRUE(ShowDeleteDialog(f.core, nullptr));
    EXPECT_FALSE(f.Track(1, 1));
    EXPECT_EQ(f.core.Fuhrparks().Count(), 1);
    // No train is left standing on a track after the three tracks go.
    EXPECT_TRUE(ListTrainsOnTracks(f.core).empty());
}
