#include "app/GleisStilDuplDialog.h"

#include "tests/app/AppTestSupport.h"

#include "model/ObjectTexte.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace tavrik;

using tavrik::test::App;

namespace {

CGleisStilReport SampleReport()
{
    CGleisStilReport r;
    r.SetDir("/res/Gleisstile/");
    r.Register(10, "Brücke", "GLEISE/a.def", "Doppelt", "Schienen/b.def");
    r.RegisterInvalidID("abc", "Buchstaben", "Sonstiges/c.def");
    return r;
}

}  // namespace

TEST(GleisStilDuplDialog, ShowsTheLinesAndCopiesTheReport)
{
    App();
    const CGleisStilReport report = SampleReport();
    FGleisStilDupl dialog(report);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Gleisstil-Probleme"));
    auto* dir = dialog.findChild<QLabel*>("lblDir");
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->text(), QStringLiteral("/res/Gleisstile/"));

    auto* list = dialog.findChild<QListWidget*>("lstLines");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), static_cast<int>(report.Lines().size()));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("ID_CODE: 10"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("\tBrücke (GLEISE/a.def)"));
    EXPECT_EQ(list->item(4)->text(), QStringLiteral("Ungültiger ID_CODE >abc< in"));

    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    auto* copy = dialog.findChild<QPushButton*>("cmdCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Kopie in die &Zwischenablage"));
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(report.ClipboardText()));

    auto* ok = dialog.findChild<QPushButton*>("cmdOk");
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(GleisStilDuplDialog, TheInstalledHandlerShowsTheReportModally)
{
    App();
    QWidget owner;
    auto previous = CObjectTexte::SetReportHandler({});
    InstallGleisStilReportDialog(&owner);
    CObjectTexte::ReportHandler installed = CObjectTexte::SetReportHandler(previous);
    ASSERT_TRUE(installed);

    int seenLines = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FGleisStilDupl*>(QApplication::activeModalWidget());
        if (!dialog) return;
        EXPECT_EQ(dialog->parentWidget(), &owner);
        seenLines = dialog->findChild<QListWidget*>("lstLines")->count();
        dialog->findChild<QPushButton*>("cmdOk")->click();
    });
    installed(SampleReport());  // returns once the dialog is closed
    EXPECT_EQ(seenLines, 7);
}
