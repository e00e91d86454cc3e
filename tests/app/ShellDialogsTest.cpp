/*
 * Drives the shell dialogs through their named child widgets, with recorded platform services in
 * place of real ones: the settings dialog storing the layouts folder, the folder picker and the
 * service built on it, the about box with its system-info button, and the please-wait window.
 * ShellTest supplies `platform` (settings, messages and registry doubles), `dialogs` (queued
 * folder answers and recorded requests) and `Dir()`, a folder the tests create subfolders in. Each
 * test prepares those doubles, clicks or activates children, then checks what was stored, shown or
 * returned. Tests with several situations loop over a Case table and clear the doubles at the top
 * of each pass.
 */
#include "app/FAbout.h"
#include "app/FDirPicker.h"
#include "app/FOptSettings.h"
#include "app/QtCommonDialogs.h"
#include "app/ShellServices.h"
#include "core/Settings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/WidgetChild.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrik::test {
namespace {

using ShellDialogsTest = ShellTest;

TEST_F(ShellDialogsTest, SettingsDialogStoresTheTrimmedFolderOrRemovesIt)
{
    // With the resource base set and not flagged missing, the folder shown when nothing is stored
    // is that base plus "/Anlagen", as the second case expects.
    Startup().gtResBase = "/opt/vantrel/Resourcen";
    Startup().gbNoResBase = false;
    struct Case {
        const char* what;
        std::optional<std::string> stored;  // before
        std::optional<QString> typed;       // nullopt: left as shown
        bool failSaves;
        std::optional<std::string> after;
        bool closes;
    };
    const Case cases[] = {
        {"blank removes the setting", "/home/u/Anlagen", QStringLiteral("   "), false, std::nullopt, true},
        {"the untouched default is stored", std::nullopt, std::nullopt, false, "/opt/vantrel/Resourcen/Anlagen", true},
        {"trimmed, never tested", std::nullopt, QStringLiteral("  /gibt/es/nicht  "), false, "/gibt/es/nicht", true},
        {"a store that fails keeps the dialog open", "/alt", QStringLiteral("/neu"), true, "/alt", false},
    };
    for (const Case& c : cases) {
        // Cleared on each pass so every case starts from an empty store and no recorded messages.
        platform.settings.values.clear();
        platform.messages.shown.clear();
        platform.settings.failSaves = c.failSaves;
        // Settings are keyed by a section and name pair; a case with no stored value leaves the
        // key absent.
        if (c.stored) platform.settings.values[{"Settings", "PathAnlagen"}] = *c.stored;

        FOptSettings dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Einstellungen"));
        EXPECT_EQ(Child<QTabWidget>(dialog, "tabMain")->tabText(0), QStringLiteral("Anlagen-Verzeichnis"));
        auto* txt = Child<QLineEdit>(dialog, "txtAnlagenPath");
        // The field shows the stored folder, or the default derived from the resource base when
        // none is stored.
        EXPECT_EQ(txt->text().toStdString(), c.stored.value_or("/opt/vantrel/Resourcen/Anlagen")) << c.what;
        // A nullopt case leaves the shown text untouched, so OK stores exactly what was displayed.
        if (c.typed) txt->setText(*c.typed);
        // OK trims the text; blank removes the setting (Get then gives nullopt), anything else is
        // stored without checking that the folder exists.
        Child<QPushButton>(dialog, "cmdOk")->click();

        EXPECT_EQ(platform.settings.Get("Settings", "PathAnlagen"), c.after) << c.what;
        // When the store fails the dialog stays open, one message naming the saving procedure is
        // shown, and the old value remains.
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.what;
        if (c.closes) {
            EXPECT_TRUE(platform.messages.shown.empty()) << c.what;
        } else {
            ASSERT_EQ(platform.messages.shown.size(), 1u) << c.what;
            EXPECT_NE(platform.messages.shown[0].text.find("Prozedur: FOptSettings.SaveEntries"), std::string::npos);
        }
    }
}

TEST_F(ShellDialogsTest, BrowseTakesTheChosenFolderAndKeepsTheTextOnCancel)
{
    platform.settings.values[{"Settings", "PathAnlagen"}] = "/start";
    FOptSettings dialog;
    auto* txt = Child<QLineEdit>(dialog, "txtAnlagenPath");
    auto* browse = Child<QPushButton>(dialog, "cmdAnlagenPath");
    EXPECT_EQ(browse->text(), QStringLiteral("Durchsuchen..."));
    // Queued answers: the first browse gets nullopt (cancelled), the second a path with spaces
    // around it.
    dialogs.folders = {std::nullopt, "  /gewählt  "};
    browse->click();
    // A cancelled browse keeps whatever text was there.
    EXPECT_EQ(txt->text(), QStringLiteral("/start"));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // The request starts at the field's text with a slash appended: "/start" becomes "/start/".
    EXPECT_EQ(dialogs.requests[0].folder, "/start/");
    EXPECT_EQ(dialogs.requests[0].hint, "Wählen Sie das Verzeichnis, das die Anlagen enthält.");
    browse->click();
    // The chosen folder is trimmed before it replaces the text.
    EXPECT_EQ(txt->text(), QStringLiteral("/gewählt"));
    Child<QPushButton>(dialog, "cmdCancel")->click();
    EXPECT_EQ(platform.settings.Get("Settings", "PathAnlagen"), "/start");  // Cancel stores nothing
}

// Builds Anlagen/Alt and Bitmaps under Dir() and keeps the canonical root, the form that matches
// the paths the picker's list entries carry.
class DirPickerTest : public ShellTest {
protected:
    DirPickerTest()
    {
        QDir(QString::fromStdString(Dir())).mkpath("Anlagen/Alt");
        QDir(QString::fromStdString(Dir())).mkpath("Bitmaps");
        root_ = QDir(QString::fromStdString(Dir())).canonicalPath();
    }
    // Finds the list entry whose Qt::UserRole data equals the full path; if none does, it records
    // a failure and returns nullptr.
    QListWidgetItem* Item(QListWidget* list, const QString& path)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == path) return list->item(i);
        ADD_FAILURE() << "no entry " << path.toStdString();
        return nullptr;
    }
    QString root_;
};

TEST_F(DirPickerTest, TheOpenedFolderIsTheResultNotTheHighlightedOne)
{
    FDirPicker picker;
    picker.SetDrives({root_});
    ASSERT_TRUE(picker.SetFolder(root_));
    picker.SetHint(QStringLiteral("Hinweis"));
    picker.show();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Auswahl Verzeichnis"));
    EXPECT_EQ(Child<QLabel>(picker, "lblHinweis")->text(), QStringLiteral("Hinweis"));
    auto* list = Child<QListWidget>(picker, "lbDir");

    // setCurrentItem only highlights an entry; the current folder stays the root.
    list->setCurrentItem(Item(list, root_ + "/Anlagen"));  // highlighted only
    EXPECT_EQ(picker.CurrentFolder(), root_);
    // itemActivated, as on a double-click or Enter, opens the entry and makes it the current
    // folder.
    emit list->itemActivated(Item(list, root_ + "/Anlagen"));  // opened
    EXPECT_EQ(picker.CurrentFolder(), root_ + "/Anlagen");
    list->setCurrentItem(Item(list, root_ + "/Anlagen/Alt"));
    // Cancel() reports true until OK is clicked.
    EXPECT_TRUE(picker.Cancel());
    Child<QPushButton>(picker, "cmdOk")->click();
    EXPECT_FALSE(picker.Cancel());
    // The result is the opened folder, not the highlighted Anlagen/Alt entry.
    EXPECT_EQ(picker.gtPath(), root_ + "/Anlagen");

    // the way back up: the root entry opens the root again
    FDirPicker second;
    second.SetDrives({root_});
    second.SetFolder(root_ + "/Anlagen/Alt");
    auto* list2 = Child<QListWidget>(second, "lbDir");
    // Even from a nested folder the list holds an entry for the root, and activating it opens the
    // root.
    emit list2->itemActivated(Item(list2, root_));
    EXPECT_EQ(second.CurrentFolder(), root_);
    Child<QPushButton>(second, "cmdCancel")->click();
    // The Cancel button leaves Cancel() true and the result path empty.
    EXPECT_TRUE(second.Cancel());
    EXPECT_EQ(second.gtPath(), QString());
}

TEST_F(DirPickerTest, AnUnavailableVolumeIsReportedAndTheListGoesBack)
{
    FDirPicker picker;
    const QString missing = root_ + "/Laufwerk-fehlt";
    picker.SetDrives({root_, missing});
    ASSERT_TRUE(picker.SetFolder(root_ + "/Bitmaps"));
    auto* drives = Child<QComboBox>(picker, "cbDrive");
    EXPECT_EQ(drives->currentIndex(), 0);
    // Choosing the missing drive shows one critical message naming it, switches the combo back to
    // index 0 and leaves the current folder unchanged.
    drives->setCurrentIndex(1);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_EQ(platform.messages.shown[0].text, "Sorry, aber Laufwerk " + missing.toStdString() + " ist nicht verfügbar!");
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(picker.CurrentFolder(), root_ + "/Bitmaps");
    // A folder that does not exist makes SetFolder return false and leaves the lists as they were.
    EXPECT_FALSE(picker.SetFolder(root_ + "/gibt-es-nicht"));  // ignored: the lists stay
    EXPECT_EQ(picker.CurrentFolder(), root_ + "/Bitmaps");
}

TEST_F(DirPickerTest, DirPickerServiceAnswersEmptyOnCancelAndTheOpenedFolderOnOk)
{
    QtCommonDialogs qt;
    // Puts the Qt implementation in place of the recording double for this scope, so DirPicker
    // really opens an FDirPicker modally.
    ScopedCommonDialogs real(qt);
    struct Case {
        const char* button;
        std::string result;
    };
    const Case cases[] = {{"cmdCancel", ""}, {"cmdOk", (root_ + "/Anlagen").toStdString()}};
    for (const Case& c : cases) {
        QString hint;
        // Runs inside the picker's modal loop; if no FDirPicker is the active modal widget it does
        // nothing, the hint stays empty and the check below fails.
        QTimer::singleShot(0, [&] {
            auto* picker = qobject_cast<FDirPicker*>(QApplication::activeModalWidget());
            if (!picker) return;
            hint = picker->findChild<QLabel*>("lblHinweis")->text();
            picker->findChild<QPushButton*>(c.button)->click();
        });
        // Cancel answers an empty string, OK answers the folder the picker was opened at.
        EXPECT_EQ(DirPicker((root_ + "/Anlagen").toStdString(), "Wohin?"), c.result) << c.button;
        EXPECT_EQ(hint, QStringLiteral("Wohin?"));
    }
}

TEST_F(ShellDialogsTest, AboutShowsVersionWarningAndHiddenPictures)
{
    FAbout about;
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(Child<QLabel>(about, "lblTitle")->text(), QStringLiteral("Tavrik"));
    EXPECT_EQ(Child<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version: 0.1.0"));
    EXPECT_EQ(Child<QLabel>(about, "lblWarning")->text(),
              QStringLiteral("Beachten Sie, daß alle Annahmen über den Aufbau der Anlagen-Dateien auf Beobachtungen "
                             "und Gerüchten beruhen!\n\nSicherheitskopien der mit diesem Tool bearbeiteten Dateien "
                             "werden daher wärmstens empfohlen..."));
    EXPECT_EQ(Child<QLabel>(about, "Image1")->toolTip(), QStringLiteral("Hi, I'm Tavrik..."));
    EXPECT_FALSE(Child<QLabel>(about, "picIcon")->pixmap().isNull());

    struct Case {
        const char* held;
        const char* picture;
    };
    // For each pair, pressing on the first widget shows the hidden picture and releasing hides it
    // again.
    for (const Case& c : {Case{"picIcon", "imgTavrik"}, Case{"lblQuillo", "imgQuillo"}}) {
        QWidget* held = Child<QWidget>(about, c.held);
        QWidget* picture = Child<QWidget>(about, c.picture);
        EXPECT_FALSE(picture->isVisible()) << c.picture;
        // The press carries LeftButton in the buttons mask; the matching release below carries
        // NoButton, as a real release would.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), held->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(held, &press);
        EXPECT_TRUE(picture->isVisible()) << c.picture;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), held->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(held, &release);
        EXPECT_FALSE(picture->isVisible()) << c.picture;
    }
    // Saved to the current directory for inspection; save returns true only if the file was
    // written.
    EXPECT_TRUE(about.grab().save("FAbout.png"));
}

TEST_F(ShellDialogsTest, SystemInformationFallsBackToTheMessage)
{
    struct Case {
        const char* what;
        bool folderKey;
    };
    for (const Case& c : {Case{"nothing in the registry", false}, Case{"a folder without the program", true}}) {
        platform.messages.shown.clear();
        // The second case points the registry at Dir(), a folder without the program, so the click
        // still ends in the same plain message.
        if (c.folderKey) platform.registry.SetText("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", Dir());
        FAbout about;
        auto* sysInfo = Child<QPushButton>(about, "cmdSysInfo");
        EXPECT_EQ(sysInfo->text(), QStringLiteral("&Systeminfo..."));
        sysInfo->click();
        ASSERT_EQ(platform.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::None);
        EXPECT_EQ(platform.messages.shown[0].text, "Systeminformationen sind momentan nicht verfügbar");
    }
}

TEST_F(ShellDialogsTest, PleaseWaitShowsAFramelessWindowAndRemovesIt)
{
    FMain main;
    main.show();
    PleaseWait(true);
    QWidget* wait = nullptr;
    // The wait window is found by object name among the top-level widgets; only a visible one
    // counts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FPleaseWait") && w->isVisible()) wait = w;
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(wait->findChild<QLabel*>("lblMomentchen")->text(), QStringLiteral("Moment bitte, Programm arbeitet..."));
    // After PleaseWait(false) no visible window with that name remains.
    PleaseWait(false);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("FPleaseWait") && w->isVisible());
}

}  // namespace
}  // namespace tavrik::test
