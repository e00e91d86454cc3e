/*
 * Builds the track-style problem dialog in two ways and checks what reaches the user. The first
 * test builds the dialog from a hand-made report, then checks its title, directory label, list
 * lines, clipboard button and OK button. The second test writes style files with a clashing id
 * into a temporary resource folder, so loading them sends a report through whatever handler is
 * installed. That test swaps the process-wide startup environment and puts it back at the end,
 * because later tests read the same global. A zero-delay timer runs inside the modal loop to
 * inspect and close the dialog, because the load blocks until the dialog is dismissed.
 */
#include "app/GleisStilDuplDialog.h"

#include "tests/app/AppTestSupport.h"

#include "core/Settings.h"
#include "model/ObjectTexte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <string>
#include <string_view>

using namespace tavrik;

using tavrik::test::App;

namespace {

// One duplicate id with two files gives four lines: the id, its two files and a rule line. The
// invalid-id entry therefore starts at index 4, which the list check below relies on.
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
    // The list mirrors the report's lines one to one, so its expected count is taken from the
    // report rather than fixed here.
    ASSERT_EQ(list->count(), static_cast<int>(report.Lines().size()));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("ID_CODE: 10"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("\tBrücke (GLEISE/a.def)"));
    EXPECT_EQ(list->item(4)->text(), QStringLiteral("Ungültiger ID_CODE >abc< in"));

    // The clipboard is filled with other text first, so a copy that does nothing fails the
    // comparison instead of passing on leftover content.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    auto* copy = dialog.findChild<QPushButton*>("cmdCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("Kopie in die &Zwischenablage"));
    copy->click();
    // The clipboard must hold the report's own clipboard text, not the list items joined.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(report.ClipboardText()));

    auto* ok = dialog.findChild<QPushButton*>("cmdOk");
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Track-style files with one id twice, read while the report dialog is
// installed and again after its scope: the report goes to the dialog over its
// owner, and afterwards to the information box it went to before.
TEST(GleisStilDuplDialog, TheReportGoesToTheDialogWhileItIsInstalled)
{
    App();
    tavrik::test::TestPlatform platform;
    tavrik::test::TempFolder res;
    int id = 10;
    // Ids run 10, 11, 12 and so on, one per category folder, so the only clash is between b.def's
    // id 10 and the first folder's file.
    for (const std::string_view folder : CObjectTexte::kCategoryFolders) {
        const std::filesystem::path styles = std::filesystem::path("Gleisstile") / std::string(folder);
        res.Write(styles / "a.def", "[GLEIS_STIL]\r\nNAME=Eins\r\nID_CODE=" + std::to_string(id++) + "\r\n");
    }
    res.Write("Gleisstile/GLEISE/b.def", "[GLEIS_STIL]\r\nNAME=Zwei\r\nID_CODE=10\r\n");
    // The startup settings are global: they are saved here, the resource base is pointed at the
    // temporary folder, and the saved copy is restored at the end.
    const StartupEnvironment saved = Startup();
    Startup() = StartupEnvironment{};
    Startup().gtResBase = res.Path().string();
    Startup().gbNoResBase = false;

    QWidget owner;
    int seenLines = -1;
    {
        // The handler stays installed only for this block; leaving the block restores the previous
        // report target, which the second load checks.
        const CObjectTexte::ScopedReportHandler installed = InstallGleisStilReportDialog(&owner);
        // If no modal dialog is active, this returns early and seenLines stays -1, which fails the
        // check below.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FGleisStilDupl*>(QApplication::activeModalWidget());
            if (!dialog) return;
            EXPECT_EQ(dialog->parentWidget(), &owner);
            seenLines = dialog->findChild<QListWidget*>("lstLines")->count();
            dialog->findChild<QPushButton*>("cmdOk")->click();
        });
        CObjectTexte texte;
        EXPECT_TRUE(texte.InitGleisstile());  // returns once the dialog is closed
    }
    // the id, its two files and the rule
    EXPECT_EQ(seenLines, 4);
    // While the handler was installed, the report went only to the dialog, so the recording
    // message box saw nothing.
    EXPECT_TRUE(platform.messages.shown.empty());

    CObjectTexte texte;
    EXPECT_TRUE(texte.InitGleisstile());
    // After the scope ends, the same clash produces exactly one information box whose text
    // contains the id line.
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, tavrik::test::RecordingMessages::Icon::Information);
    EXPECT_NE(platform.messages.shown[0].text.find("ID_CODE: 10"), std::string::npos) << platform.messages.shown[0].text;
    Startup() = saved;
}
