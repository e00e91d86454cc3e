// What needs a selection ("MouseMover" and the selection menu's move, rotate
// and delete entries) follows the selection after every operation that
// changes it, without a menu being opened: the passes, the deletion, a hidden
// category, the tools that delete on the selected tracks, releasing
// track-side objects, docking and pasting a group.
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"
#include "core/Settings.h"
#include "editing/FSelDelete.h"
#include "editing/FSelDock.h"
#include "layoutcore/ops/CopyMgr.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "layoutcore/ops/SignalContactDelete.h"
#include "layoutcore/ops/TrackObjectRelease.h"
#include "model/Options.h"
#include "scenery/Immobilie.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "track/Gleis.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace tavrik::test {
namespace {

using SelectionEnablingTest = WindowTest;

// The button and the entries agree with "the selection holds an object".
void ExpectFollows(FAnlage& w, const std::string& after)
{
    const bool any = w.Core().Selection().Count() > 0;
    EXPECT_EQ(w.ToolbarButton("MouseMover")->isEnabled(), any) << "MouseMover after " << after;
    for (const char* name : {"mnuSelMove", "mnuSelRotate", "mnuSelDelete"})
        EXPECT_EQ(w.MenuEntry(QLatin1String(name))->isEnabled(), any) << name << " after " << after;
}

void AnswerDeleteWithJa(bool& shown)
{
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<FSelDelete*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        dialog->findChild<QPushButton*>("cmdOk")->click();
    });
}

TEST_F(SelectionEnablingTest, AllAndDeleteLeaveNothingToMove)
{
    // what the user met: Ctrl+A, "Löschen..." -> Ja, and the move button stayed on
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    ExpectFollows(*w, "opening");
    ASSERT_FALSE(w->ToolbarButton("MouseMover")->isEnabled());
    w->MenuEntry("mnuSelAll")->trigger();
    ASSERT_GT(w->Core().Selection().Count(), 0);
    ExpectFollows(*w, "Alles auswählen");

    bool shown = false;
    platform.messages.answers.assign(8, true);
    AnswerDeleteWithJa(shown);
    w->MenuEntry("mnuSelDelete")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_EQ(w->Core().Selection().Count(), 0);
    ExpectFollows(*w, "Löschen");
}

TEST_F(SelectionEnablingTest, InvertingAndHidingACategoryEmptyTheSelection)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    w->MenuEntry("mnuSelAll")->trigger();
    w->MenuEntry("mnuSelInvert")->trigger();
    EXPECT_EQ(core.Selection().Count(), 0);
    ExpectFollows(*w, "Umkehren to nothing");
    w->MenuEntry("mnuSelInvert")->trigger();
    EXPECT_GT(core.Selection().Count(), 0);
    ExpectFollows(*w, "Umkehren to everything");

    // only tracks of system 2 selected, then system 2 hidden in the view options
    core.Selection().Clear();
    core.Selection().Add(Track(core, 2, 1));
    core.Selection().Add(Track(core, 2, 2));
    ExpectFollows(*w, "selecting two tracks");
    const COptions saved = Options();
    Options().SetTrackVisible(2, false);
    main->RepaintAnlagen();
    Options() = saved;
    EXPECT_EQ(core.Selection().Count(), 0);
    ExpectFollows(*w, "hiding their track system");
}

TEST_F(SelectionEnablingTest, ToolsThatDeleteOnTheSelectedTracksKeepItsState)
{
    const bool noResBase = Startup().gbNoResBase;
    Startup().gbNoResBase = false;
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    core.Selection().Add(Track(core, 1, 1));
    core.Selection().Add(Track(core, 1, 4));
    platform.messages.answers.assign(4, true);
    EXPECT_TRUE(DeleteSignals(core, core.EditHost(), {"Hauptsignal"}));
    ExpectFollows(*w, "deleting signals");
    CArrayOfLong gruppen;
    gruppen.Add(256);
    EXPECT_EQ(DeleteContacts(core, core.EditHost(), gruppen), 1);
    ExpectFollows(*w, "deleting contacts");

    // the turntable released into an ordinary immovable stays selected
    core.Selection().Clear();
    CIterImmo immos((*core.ImmoSammlungen().Find("1"))->SubNodes());
    ASSERT_TRUE(immos.Next());
    core.Selection().Add(immos.Current());
    CGleisObjekte objects;
    CollectGleisObjekte(core, objects);
    ASSERT_EQ(objects.Count(), 1);
    objects.SetSelected(1, true);
    EXPECT_TRUE(DetachTrackObjects(core, core.EditHost(), objects));
    ExpectFollows(*w, "releasing a track-side object");
    EXPECT_EQ(core.Selection().Count(), 1);
    Startup().gbNoResBase = noResBase;
}

TEST_F(SelectionEnablingTest, DockingAndPastingAGroupGiveTheStateBack)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "with a selection" : "emptied during the mode");
        core.Selection().Clear();
        core.Selection().Add(Track(core, 1, 5));
        w->ApplyEnabling();  // as "Aus&wahl" opens: the track entries
        w->MenuEntry("mnuSelDock")->trigger();
        ASSERT_TRUE(w->DockDialog());
        // the mode keeps the button off whatever the selection
        EXPECT_FALSE(w->ToolbarButton("MouseMover")->isEnabled());
        core.Selection().Clear();
        if (selected) core.Selection().Add(Track(core, 1, 5));
        EXPECT_FALSE(w->ToolbarButton("MouseMover")->isEnabled());
        w->DockDialog()->findChild<QPushButton*>("cmdCancel")->click();
        ASSERT_FALSE(w->DockDialog());
        ExpectFollows(*w, "docking");

        w->MenuEntry("mnuSelCopy")->trigger();
        w->MenuEntry("mnuGrpPaste")->trigger();
        ExpectFollows(*w, "pasting the group");
    }
    CopyMgr().Clear();
}

}  // namespace
}  // namespace tavrik::test
