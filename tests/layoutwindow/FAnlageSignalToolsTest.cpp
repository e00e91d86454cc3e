// "Signale löschen..." and "Kontakte löschen..." of the layout window: the
// menu entries open the tools over the window's core and set the window's
// reference to the open dialog only while it is open.
#include "layoutwindow/FAnlage.h"

#include "core/Settings.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "tools/ContactsDelDialog.h"
#include "tools/SignalsDelDialog.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"
#include "track/Kontakt.h"
#include "track/Meldung.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tavrik::test {
namespace {

using SignalToolsTest = WindowTest;

// Ticks the entry with that text in the open dialog, deletes with "Ja", then "Fertig".
template <typename D>
void DeleteInModal(const QString& entry, bool& shown, std::function<void(D&)> check = {})
{
    QTimer::singleShot(0, [entry, &shown, check] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        if (check) check(*dialog);
        auto* list = dialog->template findChild<QListWidget*>("lbDel");
        const auto found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        found.front()->setCheckState(Qt::Checked);
        dialog->template findChild<QPushButton*>("cmdDelete")->click();
        dialog->template findChild<QPushButton*>("cmdDone")->click();
    });
}

int CountKontakte(const CNodeGleis& gleis, std::int32_t gruppe)
{
    int n = 0;
    CIterKontakt it(gleis.SubNodes());
    while (it.Next()) n += it.Current()->KontaktGruppe() == gruppe ? 1 : 0;
    return n;
}

TEST_F(SignalToolsTest, TheMenuEntriesDeleteSignalsAndContactsOfTheSelectedTracks)
{
    Startup().gbNoResBase = false;
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    core.Selection().Add(Track(core, 1, 1));
    core.Selection().Add(Track(core, 1, 4));
    w->ApplyEnabling();
    QAction* signale = w->MenuEntry("mnuSelSigDel");
    QAction* kontakte = w->MenuEntry("mnuSelContactDel");
    ASSERT_TRUE(signale && signale->isEnabled());
    ASSERT_TRUE(kontakte && kontakte->isEnabled());

    bool shown = false;
    platform.messages.answers.push_back(true);
    DeleteInModal<FSignalsDel>("Hauptsignal -- (1)", shown);
    signale->trigger();
    EXPECT_TRUE(shown);
    CIterMeldung meldungen(Track(core, 1, 1)->SubNodes());
    EXPECT_FALSE(meldungen.Next());
    // the signal contact switching the signal's target (2) went with it
    EXPECT_EQ(CountKontakte(*Track(core, 1, 4), 0), 1);
    EXPECT_EQ(w->windowTitle().toStdString(), SamplePath() + "*");

    shown = false;
    platform.messages.answers.push_back(true);
    DeleteInModal<FContactsDel>("Sound -- (1)", shown);
    kontakte->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(CountKontakte(*Track(core, 1, 4), 256), 0);
    EXPECT_EQ(CountKontakte(*Track(core, 1, 4), 512), 1);

    // nothing left to delete: a message instead of the dialog
    core.Selection().Clear();
    core.Selection().Add(Track(core, 1, 10));
    const auto before = MessageTexts().size();
    signale->trigger();
    kontakte->trigger();
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), before + 2);
    EXPECT_NE(texts[before].find("keine Signale"), std::string::npos);
    EXPECT_NE(texts[before + 1].find("keine Kontakte"), std::string::npos);
}

}  // namespace
}  // namespace tavrik::test
