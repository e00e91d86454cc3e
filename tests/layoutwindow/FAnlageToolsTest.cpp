// The layout window's commands "Signale/Weichen neu nummerieren...",
// "Gleisobjekte lösen..." and "Beschreibung...": each opens its dialog over
// the window and carries the user's answer out through the core.
#include "layoutwindow/FAnlage.h"

#include "layoutcore/ops/LayoutDescription.h"
#include "scenery/Immobilie.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "tools/DescriptionDialog.h"
#include "tools/GleisObjekteDialog.h"
#include "tools/KeyIdRenumDialog.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using ToolsTest = WindowTest;

TEST_F(ToolsTest, RenumberingMarksTheLayoutChanged)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    QAction* entry = w->MenuEntry("mnuAnlKeyIdRenum");
    ASSERT_TRUE(entry);
    bool shown = false;
    // Cancel must leave the layout unchanged; only the Ok run below marks it changed, which shows
    // as a trailing "*" on the window's title.
    WhenShown<FKeyIdRenum>(shown, [](FKeyIdRenum& d) { d.findChild<QPushButton*>("cmdCancel")->click(); });
    entry->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w->Core().IsChanged());

    shown = false;
    WhenShown<FKeyIdRenum>(shown, [](FKeyIdRenum& d) { d.findChild<QPushButton*>("cmdOk")->click(); });
    entry->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(w->windowTitle().toStdString(), SamplePath() + "*");
}

TEST_F(ToolsTest, ReleasingATrackObjectMovesItToTheImmovables)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    // The first immovable of collection "1" must be a track object; selecting it and applying the
    // enabling turns mnuSelLoesen on.
    const NodePtr* sammlung = core.ImmoSammlungen().Find("1");
    ASSERT_TRUE(sammlung);
    CIterImmo it((*sammlung)->SubNodes());
    ASSERT_TRUE(it.Next());
    const auto drehscheibe = it.Current();
    ASSERT_TRUE(drehscheibe->isGleisObjekt());
    core.Selection().Add(drehscheibe);
    w->ApplyEnabling();
    QAction* entry = w->MenuEntry("mnuSelLoesen");
    ASSERT_TRUE(entry && entry->isEnabled());

    bool shown = false;
    WhenShown<FGleisObjekte>(shown, [](FGleisObjekte& d) {
        auto* list = d.findChild<QListWidget*>("lbObjects");
        // The dialog lists just this one object, and it starts unticked because it has moving
        // track; ticking it before Ok releases it.
        ASSERT_EQ(list->count(), 1);
        // it has moving track: not ticked at first
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Checked);
        d.findChild<QPushButton*>("cmdOk")->click();
    });
    entry->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(drehscheibe->isGleisObjekt());
    // Once released, the object is no longer a track object and sits under collection "4". With no
    // track object left selected, the next enabling turns the entry off.
    EXPECT_EQ(drehscheibe->Parent(), core.ImmoSammlungen().Find("4")->get());
    EXPECT_EQ(w->windowTitle().toStdString(), SamplePath() + "*");
    w->ApplyEnabling();
    EXPECT_FALSE(entry->isEnabled());
}

TEST_F(ToolsTest, AnEditedDescriptionIsStored)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    w->ApplyEnabling();
    QAction* entry = w->MenuEntry("mnuAnlDesc");
    ASSERT_TRUE(entry && entry->isEnabled());
    bool shown = false;
    WhenShown<FAnlDesc>(shown, [](FAnlDesc& d) {
        auto* box = d.findChild<QPlainTextEdit*>("txtDesc");
        box->moveCursor(QTextCursor::End);
        // Typing "!" at the end of the text makes the stored description differ from the sample's
        // by exactly that character.
        QTest::keyClicks(box, "!");
        d.findChild<QPushButton*>("cmdOk")->click();
    });
    entry->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Description(w->Core()),
              "Beispielanlage von Tavrik.\nSie enthält jede Art von Element, die das Programm kennt.!");
    EXPECT_EQ(w->windowTitle().toStdString(), SamplePath() + "*");
}

}  // namespace
}  // namespace tavrik::test
