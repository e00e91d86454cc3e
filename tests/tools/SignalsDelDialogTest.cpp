// The signal deletion dialog over a layout window core: the list of names on
// the selected tracks, the installed-model note, the question, deleting and
// recounting, failures, and how the window opens it.
#include "layoutcore/ops/SignalContactDelete.h"
#include "tests/layoutcore/SignalToolLayouts.h"
#include "tests/support/WidgetChild.h"
#include "tests/tools/GleisToolsTestSupport.h"
#include "tools/SignalsDelDialog.h"
#include "track/Meldung.h"

#include <QCursor>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// The entry for signals with an empty name. It comes first in the list and counts the single
// unnamed signal on the selected tracks.
const QString kOhneNamen = QStringLiteral("** <Signal ohne Namen> -- (1)");

// Ticks the entries with these texts.
void Tick(QListWidget& list, const QStringList& texts)
{
    // Each text must match exactly one entry. A failed ASSERT_EQ here returns only from this
    // helper, so the calling test goes on and fails at its later checks.
    for (const QString& text : texts) {
        const auto found = list.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        found.front()->setCheckState(Qt::Checked);
    }
}

// Which of "Alle auswählen", "Alle abwählen", "Löschen..." and "Fertig" can be clicked.
std::string Buttons(QWidget& d)
{
    // One character per button, in the order above, with 1 for enabled. For example "1001" means
    // only "Alle auswählen" and "Fertig" can be clicked.
    std::string s;
    for (const char* name : {"cmdSelAll", "cmdSelNone", "cmdDelete", "cmdDone"})
        s += Control<QPushButton>(d, name).isEnabled() ? "1" : "0";
    return s;
}

// Names in the order of the track's sub-nodes. An unnamed signal gives an empty string.
std::vector<std::string> SignalNames(const CNodeGleis& gleis)
{
    std::vector<std::string> out;
    CIterMeldung it(gleis.SubNodes());
    while (it.Next()) out.push_back(it.Current()->SignalName());
    return out;
}

class SignalsDelDialogTest : public GleisToolsTest {
protected:
    void SetUp() override
    {
        GleisToolsTest::SetUp();
        // Only the model file for "A" exists, so "A" counts as installed. The unnamed signal and
        // "Ks" do not.
        dir.Write(fs::path("Res") / "Signale" / "Signale" / "A.gsb", "model");
        // Selects tracks 1 and 2 of system 1. Their signals are one unnamed, three "A" and one
        // "Ks", five in all.
        LoadAndSelect(SignalLayout(), {{1, 1}, {1, 2}});
    }

    // The dialog over a window core, as the window connects it; the names of
    // each deletion are noted in `deleted`.
    std::unique_ptr<FSignalsDel> Open(CoreFixture* over = nullptr, QWidget* main = nullptr)
    {
        // `over` lets a test work on its own fixture. The lambdas capture `g` by reference, so
        // that fixture must outlive the dialog.
        CoreFixture& g = over ? *over : f;
        auto d = std::make_unique<FSignalsDel>(main);
        // The dialog gets its names and counts only through CountSig, both when it opens and when
        // it recounts.
        QObject::connect(d.get(), &FSignalsDel::CountSig, [&g](CStringPack& names, CEntryCounter& counter) {
            CountSignals(g.core, names, counter);
        });
        // Each DelSig emission is recorded before the deletion runs on the same core.
        QObject::connect(d.get(), &FSignalsDel::DelSig, [this, &g](const std::vector<std::string>& names) {
            deleted.push_back(names);
            DeleteSignals(g.core, g.core.EditHost(), names);
        });
        // Load fills the list by emitting CountSig, so both connections must exist before it. Init
        // supplies the path shown in txtAnlage.
        d->Load();
        d->Init(CoreFixture::kPath);
        return d;
    }

    // One element per DelSig emission, holding the names of that deletion.
    std::vector<std::vector<std::string>> deleted;
};

TEST_F(SignalsDelDialogTest, ListsEachNameOfTheSelectedTracksWithItsCount)
{
    auto d = Open();
    auto& list = Control<QListWidget>(*d, "lbDel");
    EXPECT_EQ(Texts(list), (QStringList{kOhneNamen, "A -- (3)", "Ks -- (1)"}));
    // 1 + 3 + 1 = 5 signals, the sum of the listed counts.
    EXPECT_EQ(d->SignalsUsed(), 5);
    for (int row = 0; row < list.count(); ++row) {
        EXPECT_EQ(list.item(row)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(list.item(row)->flags() & Qt::ItemIsUserCheckable);
    }
    EXPECT_EQ(list.currentItem(), nullptr);
    // With nothing ticked, only select-all and "Fertig" are enabled.
    EXPECT_EQ(Buttons(*d), "1001");
    EXPECT_EQ(d->windowTitle(), "Signale löschen");
    EXPECT_EQ(Control<QLabel>(*d, "lblLbTitle").text(), "Name -- (Anzahl)");
    EXPECT_EQ(Control<QGroupBox>(*d, "fraHinweisDel").title(), "Nebenwirkungen");
    EXPECT_TRUE(Control<QLabel>(*d, "lblHinweisDel").text().startsWith("Wenn ein Signal gelöscht wird"));
    EXPECT_TRUE(Control<QLineEdit>(*d, "txtAnlage").text().endsWith("Test.anl3"));
}

TEST_F(SignalsDelDialogTest, TheCurrentEntryTellsWhetherItsModelIsInstalled)
{
    auto d = Open();
    auto& list = Control<QListWidget>(*d, "lbDel");
    auto& unknown = Control<QLabel>(*d, "lblUnknown");
    EXPECT_EQ(unknown.text(), "nicht im\nBestand");
    EXPECT_TRUE(unknown.isHidden());
    struct Row {
        int row;
        bool unknown;
    } const rows[] = {{1, false}, {2, true}, {0, true}, {1, false}};
    for (const Row& r : rows) {
        list.setCurrentRow(r.row);
        EXPECT_EQ(unknown.isHidden(), !r.unknown) << list.item(r.row)->text().toStdString();
    }

    // without the model folder nothing is installed
    fs::remove_all(dir.Path() / "Res" / "Signale");
    auto without = Open();
    EXPECT_TRUE(without->SignalDir().empty());
    Control<QListWidget>(*without, "lbDel").setCurrentRow(1);
    EXPECT_FALSE(Control<QLabel>(*without, "lblUnknown").isHidden());
}

TEST_F(SignalsDelDialogTest, ThePackedResourcesWarningShowsOnlyWhileTheirFileExists)
{
    auto d = Open();
    EXPECT_TRUE(Control<QLabel>(*d, "lblResPak").isHidden());
    // The first dialog was opened before this file existed. The warning therefore depends on the
    // file at the moment each dialog opens.
    dir.Write(fs::path("Programm") / "RESOURCEN.PAK", "pak");
    auto packed = Open();
    auto& pak = Control<QLabel>(*packed, "lblResPak");
    EXPECT_FALSE(pak.isHidden());
    EXPECT_TRUE(pak.text().startsWith("Da die Datei RESOURCEN.PAK nicht integriert worden ist, werden evtl. Signale "
                                      "zu Unrecht als 'nicht im Bestand' deklariert.\n"));
    Grab(*packed, QStringLiteral("signalsdel-packed"));
}

TEST_F(SignalsDelDialogTest, TheButtonsFollowTheTicks)
{
    auto d = Open();
    auto& list = Control<QListWidget>(*d, "lbDel");
    // One tick enables delete and deselect-all; select-all stays enabled because not all entries
    // are ticked.
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(Buttons(*d), "1111");
    Control<QPushButton>(*d, "cmdSelAll").click();
    // With every entry ticked, only select-all turns off.
    EXPECT_EQ(Buttons(*d), "0111");
    for (int row = 0; row < list.count(); ++row) EXPECT_EQ(list.item(row)->checkState(), Qt::Checked);
    Control<QPushButton>(*d, "cmdSelNone").click();
    EXPECT_EQ(Buttons(*d), "1001");
    for (int row = 0; row < list.count(); ++row) EXPECT_EQ(list.item(row)->checkState(), Qt::Unchecked);
}

TEST_F(SignalsDelDialogTest, DeletingAsksThenDeletesTheTickedNamesAndRecounts)
{
    struct Row {
        QStringList ticked;
        std::string question;  // the object text
        std::vector<std::string> names;
        QStringList after;
    } const rows[] = {
        {{"A -- (3)"}, "3 Signale", {"A"}, {kOhneNamen, "Ks -- (1)"}},
        {{kOhneNamen}, "ein Signal", {""}, {"A -- (3)", "Ks -- (1)"}},
        {{"Ks -- (1)", kOhneNamen}, "2 Signale", {"", "Ks"}, {"A -- (3)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.question);
        deleted.clear();
        // A fresh layout for each row, because every deletion changes it.
        CoreFixture g;
        ASSERT_TRUE(g.Load(SignalLayout())) << g.platform.loadLog.Text();
        g.core.Selection().Add(g.Track(1, 1));
        g.core.Selection().Add(g.Track(1, 2));
        auto d = Open(&g);
        auto& list = Control<QListWidget>(*d, "lbDel");
        Tick(list, row.ticked);
        // The queued answer is consumed by the confirmation question; true means yes.
        g.platform.messages.answers.push_back(true);
        Control<QPushButton>(*d, "cmdDelete").click();
        ASSERT_EQ(g.platform.messages.shown.size(), 1u);
        EXPECT_EQ(g.platform.messages.shown[0].text,
                  "Sie sind im Begriff, " + row.question + " zu löschen!\r\n\r\nWollen Sie das wirklich??");
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0], row.names);
        EXPECT_EQ(Texts(list), row.after);
        // After a deletion the list is rebuilt unticked, so the buttons fall back to "1001".
        EXPECT_EQ(Buttons(*d), "1001");
        EXPECT_TRUE(g.core.IsChanged());
    }
}

TEST_F(SignalsDelDialogTest, AnsweringNoChangesNothingAndKeepsTheTicks)
{
    auto d = Open();
    auto& list = Control<QListWidget>(*d, "lbDel");
    Tick(list, {"A -- (3)"});
    // A saved snapshot, compared afterwards to prove the layout is untouched.
    const std::string before = Saved(f.core);
    f.platform.messages.answers.push_back(false);
    Control<QPushButton>(*d, "cmdDelete").click();
    EXPECT_TRUE(deleted.empty());
    EXPECT_FALSE(f.core.IsChanged());
    EXPECT_EQ(Saved(f.core), before);
    // Row 1 is "A -- (3)". A "no" answer keeps its tick and the buttons that go with it.
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(Buttons(*d), "1111");
}

TEST_F(SignalsDelDialogTest, AfterEverySignalWentOnlyFertigCanBeClicked)
{
    auto d = Open();
    Control<QPushButton>(*d, "cmdSelAll").click();
    f.platform.messages.answers.push_back(true);
    Control<QPushButton>(*d, "cmdDelete").click();
    // All five signals are ticked, so the question names five. The emptied list then leaves only
    // "Fertig".
    EXPECT_NE(f.platform.messages.shown.at(0).text.find("5 Signale"), std::string::npos);
    EXPECT_EQ(Control<QListWidget>(*d, "lbDel").count(), 0);
    EXPECT_EQ(d->SignalsUsed(), 0);
    EXPECT_EQ(Buttons(*d), "0001");
    EXPECT_TRUE(SignalNames(*f.Track(1, 1)).empty());
    // Track 3 was not selected, so its "A" survives.
    EXPECT_EQ(SignalNames(*f.Track(1, 3)), (std::vector<std::string>{"A"}));
}

TEST_F(SignalsDelDialogTest, ARefusedDeletionLeavesLayoutAndList)
{
    CoreFixture g;
    // A timetable whose TTCount_0 promises two entries that are not given. With it in the layout,
    // the deletion ends in a second message and nothing is deleted.
    const std::string broken =
        R"(<TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="T" TTCount_0="2"/>)";
    ASSERT_TRUE(g.Load(SignalLayout(broken))) << g.platform.loadLog.Text();
    g.core.Selection().Add(g.Track(1, 1));
    auto d = Open(&g);
    const std::string before = Saved(g.core);
    // Only track 1 is selected here, so "A" counts 2.
    Tick(Control<QListWidget>(*d, "lbDel"), {"A -- (2)"});
    g.platform.messages.answers.push_back(true);
    Control<QPushButton>(*d, "cmdDelete").click();
    ASSERT_EQ(g.platform.messages.shown.size(), 2u);
    EXPECT_NE(g.platform.messages.shown[1].text.find("Es wurde nichts gelöscht."), std::string::npos);
    EXPECT_EQ(Saved(g.core), before);
    EXPECT_FALSE(g.core.IsChanged());
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbDel")), (QStringList{kOhneNamen, "A -- (2)"}));
    EXPECT_EQ(Buttons(*d), "1001");
}

TEST_F(SignalsDelDialogTest, ADeletionThatFailsIsReportedAndTheListComesFromTheLayout)
{
    FSignalsDel d;
    QObject::connect(&d, &FSignalsDel::CountSig,
                     [this](CStringPack& names, CEntryCounter& counter) {
                         CountSignals(f.core, names, counter);
                     });
    // The handler deletes "Ks" itself and then throws. After the error report, the list is counted
    // again from the layout: "Ks" is gone while "A" still counts 3.
    QObject::connect(&d, &FSignalsDel::DelSig, [this, &d](const std::vector<std::string>&) {
        // while deleting: the hourglass, and neither button can be clicked
        const QCursor* cursor = QGuiApplication::overrideCursor();
        EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor);
        EXPECT_EQ(Buttons(d).substr(2), "00");
        DeleteSignals(f.core, f.core.EditHost(), {"Ks"});
        throw std::runtime_error("kaputt");
    });
    d.Load();
    Tick(Control<QListWidget>(d, "lbDel"), {"A -- (3)"});
    f.platform.messages.answers.push_back(true);
    Control<QPushButton>(d, "cmdDelete").click();
    ASSERT_EQ(f.platform.messages.shown.size(), 2u);
    EXPECT_NE(f.platform.messages.shown[1].text.find("Prozedur: FSignalsDel.cmdDelete_Click"), std::string::npos);
    EXPECT_NE(f.platform.messages.shown[1].text.find("Es ist ein Fehler aufgetreten!"), std::string::npos);
    EXPECT_EQ(Texts(Control<QListWidget>(d, "lbDel")), (QStringList{kOhneNamen, "A -- (3)"}));
    EXPECT_EQ(Buttons(d), "1001");
    // The wait cursor is removed even though the deletion threw.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SignalsDelDialogTest, TheWindowRefusesWithoutResourceFolderOrSignalsElseOpensAtTheMainWindowsCorner)
{
    QPointer<FSignalsDel> form;
    // With the resource base flagged as missing, the window shows a critical message and no
    // dialog. The flag is reset so the later parts can open it.
    Startup().gbNoResBase = true;
    ShowSignalsDelDialog(nullptr, f.core, form);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    Startup().gbNoResBase = false;

    f.core.Selection().Clear();
    // Track 4 has no signals, so only an information message appears.
    f.core.Selection().Add(f.Track(1, 4));
    ShowSignalsDelDialog(nullptr, f.core, form);
    ASSERT_EQ(f.platform.messages.shown.size(), 2u);
    EXPECT_EQ(f.platform.messages.shown[1].icon, RecordingMessages::Icon::Information);
    EXPECT_EQ(f.platform.messages.shown[1].text, "Sorry,\r\n\r\naber es gibt keine Signale an den selektierten Gleisen.");
    EXPECT_FALSE(f.core.IsChanged());

    f.core.Selection().Clear();
    f.core.Selection().Add(f.Track(1, 1));
    // The dialog's owner is a child of mainWindow. Placement goes by the main window's position
    // (40, 30), not by the child's.
    QWidget mainWindow;
    mainWindow.move(40, 30);
    auto* window = new QWidget(&mainWindow);
    bool seen = false;
    // The callback runs once the dialog is modal; it deletes "A" and then closes with "Fertig".
    WhenModal([&](QWidget& modal) {
        auto* d = qobject_cast<FSignalsDel*>(&modal);
        ASSERT_TRUE(d);
        seen = true;
        EXPECT_EQ(form.data(), d);
        // at the main window's corner, as far as the screen allows
        EXPECT_EQ(d->pos(), KeptInside(QRect(mainWindow.pos(), d->frameGeometry().size()),
                                       QGuiApplication::primaryScreen()->availableGeometry())
                                .topLeft());
        Grab(*d, QStringLiteral("signalsdel-open"));
        Tick(Control<QListWidget>(*d, "lbDel"), {"A -- (2)"});
        f.platform.messages.answers.push_back(true);
        Control<QPushButton>(*d, "cmdDelete").click();
        Control<QPushButton>(*d, "cmdDone").click();
    });
    ShowSignalsDelDialog(window, f.core, form);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form.isNull());
    // Track 1 held "A" and an unnamed signal, so only the empty name remains. Track 2 was not
    // selected and keeps both its names.
    EXPECT_EQ(SignalNames(*f.Track(1, 1)), (std::vector<std::string>{""}));
    EXPECT_EQ(SignalNames(*f.Track(1, 2)), (std::vector<std::string>{"A", "Ks"}));
    EXPECT_TRUE(f.core.IsChanged());
}

}  // namespace

TEST_F(SignalsDelDialogTest, OpensWithItsFrameAtTheMainWindowsCornerAndWhollyOnTheScreen)
{
    ShowOwnerNearTheCorner();
    // The owner is passed as the main widget, so placement is measured against it.
    auto d = Open(nullptr, &owner);
    ExpectOnTheScreenAtTheOwnersCorner(*d);
}
