// The docking dialog: each way of closing it raises exactly one of its two
// events, then it deletes itself; its place beside its owner; its message.
#include "editing/FSelDock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace tavrik;

namespace {

// The dialog is still alive right after it closes and is gone only after this runs, so its
// deletion is deferred; DeferredDelete events are not delivered by a plain processEvents() outside
// a running event loop, so they are sent explicitly first.
void ProcessDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(FSelDockTest, EveryWayOutRaisesOneEventAndTheDialogGoes)
{
    struct Case {
        const char* way;
        int docks, cancels;
    };
    // Each case names a way out and how many Dock and Cancel events it must raise; "frame" is the
    // window's close box, reached through close().
    for (const Case c : {Case{"cmdDock", 1, 0}, Case{"cmdCancel", 0, 1}, Case{"Esc", 0, 1}, Case{"frame", 0, 1}}) {
        // The QPointer nulls itself when the dialog is destroyed, so the test can see the
        // self-deletion without touching freed memory.
        QPointer<FSelDock> dialog = new FSelDock;
        dialog->show();
        int docks = 0, cancels = 0;
        QObject::connect(dialog.data(), &FSelDock::Dock, [&] { ++docks; });
        QObject::connect(dialog.data(), &FSelDock::Cancel, [&] { ++cancels; });
        // Copied into a std::string so that == compares the text and not the pointers.
        const std::string way = c.way;
        if (way == "Esc") {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog.data(), &esc);
        } else if (way == "frame") {
            dialog->close();
        } else {
            // The two button cases use the button's object name as their way, so findChild finds
            // the button by that name.
            dialog->findChild<QPushButton*>(c.way)->click();
        }
        EXPECT_EQ(docks, c.docks) << c.way;
        EXPECT_EQ(cancels, c.cancels) << c.way;
        // The dialog must outlive its own closing until events are processed, so Ended() and
        // isVisible() are still safe to call here.
        ASSERT_TRUE(dialog) << c.way;
        EXPECT_TRUE(dialog->Ended());
        EXPECT_FALSE(dialog->isVisible()) << c.way;
        ProcessDeferred();
        EXPECT_FALSE(dialog) << c.way;
    }
}

TEST(FSelDockTest, ItStandsBesideItsOwnerAndShowsTheMessage)
{
    QWidget owner;
    owner.move(200, 150);
    owner.resize(400, 300);
    owner.show();
    auto* dialog = new FSelDock(&owner);
    dialog->show();
    // 40 twips at the owner's logical DPI, 1440 twips to the inch, in integer division: at 96 DPI,
    // 3840 / 1440 gives 2 pixels.
    const int d = 40 * owner.logicalDpiX() / 1440;
    EXPECT_EQ(dialog->pos(), owner.pos() + QPoint(d, d));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tavrik - Auswahl andocken "));
    EXPECT_EQ(dialog->findChild<QPushButton*>("cmdDock")->text(), QStringLiteral("Andocken"));
    EXPECT_EQ(dialog->findChild<QPushButton*>("cmdCancel")->text(), QStringLiteral("Abbrechen"));
    dialog->Fehler(kNothingDockable);
    EXPECT_EQ(dialog->findChild<QLabel*>("lblMsg")->text().toStdString(), kNothingDockable);
    dialog->grab().save("fseldock-message.png");
    // Deleting the child explicitly removes it from the owner's children, so the owner's
    // destructor does not delete it a second time.
    delete dialog;
}

}  // namespace
