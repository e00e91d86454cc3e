// "Löschen..." of the layout window: the confirmation over the window, and
// the deletion through its core when the user says "Ja".
#include "layoutwindow/FAnlage.h"

#include "editing/FSelDelete.h"
#include "scenery/Goods.h"
#include "tests/layoutwindow/WindowTestSupport.h"
#include "track/Gleis.h"
#include "track/GleisSys.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using DeleteTest = WindowTest;

// Answers the next delete confirmation with the named button once it is shown.
void AnswerWith(const char* button, bool& shown)
{
    QTimer::singleShot(0, [button, &shown] {
        auto* dialog = qobject_cast<FSelDelete*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = true;
        dialog->findChild<QPushButton*>(button)->click();
    });
}

TEST_F(DeleteTest, TheMenuEntryAsksAndDeletesOnlyOnJa)
{
    FAnlage* w = Open(SamplePath());
    ASSERT_TRUE(w);
    FormAnlageCore& core = w->Core();
    core.Selection().Add(Track(core, 1, 4));
    CIterGood goods(core.LadeGueter());
    ASSERT_TRUE(goods.Next());
    core.Selection().Add(goods.Current());
    w->ApplyEnabling();
    QAction* entry = w->MenuEntry("mnuSelDelete");
    ASSERT_TRUE(entry && entry->isEnabled());

    bool shown = false;
    AnswerWith("cmdCancel", shown);
    entry->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Track(core, 1, 4));
    EXPECT_FALSE(core.IsChanged());
    EXPECT_EQ(core.Selection().Count(), 2);

    shown = false;
    AnswerWith("cmdOk", shown);
    entry->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Track(core, 1, 4));
    EXPECT_EQ(core.LadeGueter()->Count(), 1);
    EXPECT_EQ(core.Selection().Count(), 0);
    EXPECT_EQ(w->windowTitle().toStdString(), SamplePath() + "*");
    w->ApplyEnabling();
    EXPECT_FALSE(entry->isEnabled());

    // asked only, as shrinking the layout asks
    core.Selection().Add(Track(core, 1, 5));
    shown = false;
    AnswerWith("cmdOk", shown);
    EXPECT_TRUE(w->ShowDeleteDialog(true));
    EXPECT_TRUE(Track(core, 1, 5));
}

}  // namespace
}  // namespace tavrik::test
