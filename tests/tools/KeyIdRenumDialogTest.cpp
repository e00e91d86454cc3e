// The renumbering dialog as the user works it: the order chosen, OK renumbers
// through the core while the dialog is open, Cancel, Esc and the close box
// change nothing.
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/KeyIdRenumber.h"
#include "platform/WindowFit.h"
#include "tests/layoutcore/EraserFixture.h"
#include "tests/support/WidgetChild.h"
#include "tools/KeyIdRenumDialog.h"
#include "track/Gleis.h"
#include "track/Meldung.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// a signal 40 and a switch 7
const std::string kLayout =
    "<Anlage>" + System(1, Gleis(1, Meldung("A", 40, -1)) + Gleis(2, {}, "Key_Id=\"7\"")) + "</Anlage>";

// Yields -100 when the iterator finds no signal on track 1 of system 1. No renumbering in these
// tests produces that value, so a lost signal shows up as a plain mismatch.
std::int32_t SignalId(const CoreFixture& f)
{
    CIterMeldung it(f.Track(1, 1)->SubNodes());
    return it.Next() ? it.Current()->KeyId() : -100;
}

TEST(KeyIdRenumDialog, ControlsAndTheirStartState)
{
    FKeyIdRenum d;
    d.Init("/Anlagen/Sehr/Langer/Pfad/Bahnhof.anl3");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Neu-Nummerierung Signale und Weichen"));
    auto* path = Child<QLineEdit>(d, "txtAnlage");
    EXPECT_TRUE(path->isReadOnly());
    // The cursor sits after the last character, so the line edit is scrolled to the end of the
    // long path and the file name stays in view.
    EXPECT_EQ(path->cursorPosition(), path->text().size());
    EXPECT_EQ(Child<QLabel>(d, "Label1")->text(),
              QStringLiteral("In welcher Reihenfolge sollen die Signale und Weichen neu nummeriert werden?"));
    EXPECT_EQ(Child<QGroupBox>(d, "fraOrder")->title(), QStringLiteral("Reihenfolge"));
    EXPECT_TRUE(Child<QRadioButton>(d, "rbOrder0")->isChecked());
    EXPECT_EQ(Child<QRadioButton>(d, "rbOrder1")->text(), QStringLiteral("Zuerst die Weichen, dann die Signale"));
    // Order() reports signals first, which matches rbOrder0 being checked at start.
    EXPECT_EQ(d.Order(), kRenumSignaleZuerst);
    EXPECT_TRUE(Child<QPushButton>(d, "cmdOk")->isDefault());
    EXPECT_EQ(Child<QPushButton>(d, "cmdCancel")->text(), QStringLiteral("Abbrechen"));
}

// The caption "Neu-Nummerierung Signale und Weichen" was cut to "Neu-Nummeri...":
// the dialog is as wide as its title bar needs.
TEST(KeyIdRenumDialog, IsWideEnoughForItsCaption)
{
    FKeyIdRenum d;
    d.Init("/A.anl3");
    // The dialog is shown and exposed first, so width() is the laid-out width and not one from
    // before the window existed.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_GE(d.width(), CaptionWidth(d.windowTitle()));
}

// OK renumbers in the chosen order while the dialog is open, with both
// buttons disabled, then closes; the window's reference is set meanwhile.
TEST(KeyIdRenumDialog, OkRenumbersInTheChosenOrder)
{
    // The loop runs twice: once with the default order, once with rbOrder1 ticked before OK.
    for (const bool weichenZuerst : {false, true}) {
        SCOPED_TRACE(weichenZuerst);
        CoreFixture f;
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        QPointer<FKeyIdRenum> form;
        bool buttonsOffDuringWork = false;
        // The callback gets the dialog before it runs. form must point at it inside the callback
        // and be null once ShowKeyIdRenumDialog returns.
        const bool done = ShowKeyIdRenumDialog(nullptr, f.core, form, [&](FKeyIdRenum& d) {
            EXPECT_EQ(form.data(), &d);
            if (weichenZuerst) Child<QRadioButton>(d, "rbOrder1")->setChecked(true);
            // Samples the two buttons when Renum is emitted, which is while the renumbering runs.
            QObject::connect(&d, &FKeyIdRenum::Renum, &d, [&] {
                buttonsOffDuringWork =
                    !Child<QPushButton>(d, "cmdOk")->isEnabled() && !Child<QPushButton>(d, "cmdCancel")->isEnabled();
            });
            d.show();
            QTest::mouseClick(Child<QPushButton>(d, "cmdOk"), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(done);
        EXPECT_TRUE(buttonsOffDuringWork);
        EXPECT_TRUE(form.isNull());
        // Worked example: the signal starts as 40 and the switch as 7. Signals first gives the
        // signal 1 and the switch 2; switches first gives the switch 1 and the signal 2.
        EXPECT_EQ(SignalId(f), weichenZuerst ? 2 : 1);
        EXPECT_EQ(f.Track(1, 2)->KeyId(), weichenZuerst ? 1 : 2);
        EXPECT_TRUE(f.core.IsChanged());
    }
}

TEST(KeyIdRenumDialog, CancelEscAndTheCloseBoxChangeNothing)
{
    // The three ways to dismiss the dialog without OK: the Cancel button, the Escape key, and
    // close() as the close box does.
    const std::vector<std::function<void(FKeyIdRenum&)>> ways = {
        [](FKeyIdRenum& d) { QTest::mouseClick(Child<QPushButton>(d, "cmdCancel"), Qt::LeftButton); },
        [](FKeyIdRenum& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](FKeyIdRenum& d) { d.close(); },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        CoreFixture f;
        ASSERT_TRUE(f.Load(kLayout));
        QPointer<FKeyIdRenum> form;
        const bool done = ShowKeyIdRenumDialog(nullptr, f.core, form, [&](FKeyIdRenum& d) {
            d.show();
            ways[i](d);
            EXPECT_FALSE(d.isVisible());
        });
        // None of the three counts as done. The ids stay 40 and 7, and the core is not marked as
        // changed.
        EXPECT_FALSE(done);
        EXPECT_EQ(SignalId(f), 40);
        EXPECT_EQ(f.Track(1, 2)->KeyId(), 7);
        EXPECT_FALSE(f.core.IsChanged());
    }
}

// The real modal showing, with a picture of what the user sees.
TEST(KeyIdRenumDialog, ModalShowing)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(kLayout));
    QPointer<FKeyIdRenum> form;
    // A zero-delay timer fires only once the modal loop inside ShowKeyIdRenumDialog processes
    // events, so the dialog is then the active modal widget. Return triggers cmdOk, the default
    // button.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FKeyIdRenum*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->grab().save(QStringLiteral("keyid-renum.png")));
        QTest::keyClick(d, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowKeyIdRenumDialog(nullptr, f.core, form));
    // The default order is signals first, so the signal gets 1.
    EXPECT_EQ(SignalId(f), 1);
}

}  // namespace
