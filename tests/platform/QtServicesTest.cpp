/*
 * These tests cover the Qt-backed platform services. DisplayText's line-break conversion is
 * checked from a table, and QtSettingsStore is checked by writing an INI file in a temporary
 * folder and reading it back through a second store. QtMessageBoxes are driven by a zero-delay
 * timer that inspects the modal box and presses one of its buttons. QtLocale is checked against
 * the environment's locale, and QtPlatformServices is checked to place its own members into the
 * global Services() for its lifetime and to bring the previous ones back afterwards.
 */
#include "platform/QtServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tavrik {
namespace {

TEST(DisplayText, TurnsMessageLineBreaksIntoPlainLineBreaks)
{
    struct Case {
        std::string in;
        QString out;
    };
    // A CR LF pair and a lone CR both become one LF; markup characters and umlauts pass through
    // unchanged; empty input gives an empty QString.
    const Case cases[] = {
        {"Zeile 1\r\nZeile 2", QStringLiteral("Zeile 1\nZeile 2")},
        {"Absatz\r\n\r\nnächster", QStringLiteral("Absatz\n\nnächster")},
        {"nur CR\rnur LF\n", QStringLiteral("nur CR\nnur LF\n")},
        {"Größe <Anlage> & \"Ä\"", QStringLiteral("Größe <Anlage> & \"Ä\"")},
        {"", QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayText(c.in), c.out) << c.in;
}

class QtSettingsStoreTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder that QTemporaryDir removes again when the fixture is
    // destroyed.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString File() const { return dir_.filePath(QStringLiteral("Tavrik.ini")); }
    QTemporaryDir dir_;
};

TEST_F(QtSettingsStoreTest, ValuesComeBackAsTheTextThatWasSaved)
{
    // Empty text, commas, leading and trailing spaces, a leading @, quotes, semicolons, a hash, a
    // line break and a decimal comma must all come back byte for byte.
    const std::string values[] = {
        "", "0", "16777215", "-1", R"(C:\Vantrel\Resourcen\Anlagen)", "/home/u/Anlagen/Größe ä.anl3", "a,b, c",
        "  leading and trailing  ", "@Variant(x)", "say \"hi\"", "semi;colon #hash", "Zeile 1\nZeile 2", "1,5",
    };
    {
        QtSettingsStore store(File());
        int i = 0;
        for (const std::string& v : values) store.Save("Anlagen", "Key" + std::to_string(i++), v);
        store.Save("MainWindow", "Left", "120");
        store.Save("Settings", "PathAnlagen", "/tmp/x");
    }
    // The first store has gone out of scope, so these values are read from the file rather than
    // from the object that wrote them.
    QtSettingsStore again(File());
    int i = 0;
    for (const std::string& v : values) {
        const auto got = again.Get("Anlagen", "Key" + std::to_string(i++));
        ASSERT_TRUE(got.has_value()) << v;
        EXPECT_EQ(*got, v);
    }
    EXPECT_EQ(again.Get("MainWindow", "Left"), "120");
    EXPECT_EQ(again.Get("Settings", "PathAnlagen"), "/tmp/x");
    // Left was saved only under MainWindow.
    EXPECT_EQ(again.Get("Settings", "Left"), std::nullopt);  // sections are kept apart
    EXPECT_EQ(again.Get("Anlagen", "Missing"), std::nullopt);

    // on disk, one group per section
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[Anlagen]"));
    EXPECT_TRUE(text.contains("[MainWindow]"));
    EXPECT_TRUE(text.contains("[Settings]"));
}

TEST_F(QtSettingsStoreTest, DeleteTellsMissingFromDeleted)
{
    QtSettingsStore store(File());
    store.Save("Settings", "MruFile1", "/a.anl3");
    // The first delete finds the key and the second does not; an unknown section also counts as
    // Missing, not as an error.
    EXPECT_EQ(store.Delete("Settings", "MruFile1"), ISettingsStore::DeleteResult::Deleted);
    EXPECT_EQ(store.Get("Settings", "MruFile1"), std::nullopt);
    EXPECT_EQ(store.Delete("Settings", "MruFile1"), ISettingsStore::DeleteResult::Missing);
    EXPECT_EQ(store.Delete("Nirgends", "Nichts"), ISettingsStore::DeleteResult::Missing);
    // A fresh store on the same file shows that the deletion reached the file.
    EXPECT_EQ(QtSettingsStore(File()).Get("Settings", "MruFile1"), std::nullopt);
}

TEST_F(QtSettingsStoreTest, ASaveThatCannotBeWrittenSaysSo)
{
    // a folder where the file should be: the write fails whoever runs the test
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Blockiert.ini")));
    QtSettingsStore blocked(dir_.filePath(QStringLiteral("Blockiert.ini")));
    // Save reports the failed write as false; the second store shows that the same call succeeds
    // on a writable path.
    EXPECT_FALSE(blocked.Save("Settings", "PathAnlagen", "/x"));
    QtSettingsStore fine(File());
    EXPECT_TRUE(fine.Save("Settings", "PathAnlagen", "/x"));
}

// What the user sees of each box: its icon, its buttons and their texts.
TEST(QtMessageBoxes, IconsAndGermanButtons)
{
    struct Seen {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString text;
    };
    // The timer fires from inside the event loop that the modal box runs, so the callback finds
    // the box as the active modal widget, records its icon, text and button texts, and clicks
    // press to close it. seen is captured by reference and must outlive the call that opens the
    // box.
    auto watch = [](Seen& seen, QMessageBox::StandardButton press) {
        QTimer::singleShot(0, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen.icon = box->icon();
            seen.text = box->text();
            for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
            box->button(press)->click();
        });
    };
    QtMessageBoxes boxes;
    Seen question;
    watch(question, QMessageBox::No);
    EXPECT_FALSE(boxes.Question("Wirklich?\r\nJa oder nein"));
    EXPECT_EQ(question.icon, QMessageBox::Question);
    // The message's CR LF is shown as a plain line break.
    EXPECT_EQ(question.text, QStringLiteral("Wirklich?\nJa oder nein"));
    // Sorted so the check does not depend on the order in which the box lays out its buttons.
    question.buttons.sort();
    EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    Seen yes;
    watch(yes, QMessageBox::Yes);
    // Pressing Yes makes Question return true, where No above made it false.
    EXPECT_TRUE(boxes.Question("Wirklich?"));

    Seen plain;
    watch(plain, QMessageBox::Ok);
    boxes.Plain("Läuft schon...");
    EXPECT_EQ(plain.icon, QMessageBox::NoIcon);
    EXPECT_EQ(plain.buttons.size(), 1);
    EXPECT_EQ(plain.text, QStringLiteral("Läuft schon..."));
}

TEST(QtLocale, AnswersTheSystemLocalesSeparators)
{
    QtLocale locale;
    const std::string dec = locale.DecimalSeparator();
    const std::string group = locale.GroupSeparator();
    EXPECT_FALSE(dec.empty());
    // The decimal and group separators must differ on every locale; exact characters are checked
    // only for the locales named below.
    EXPECT_NE(dec, group);
    const char* lc = std::getenv("LC_ALL");
    // A non-empty LC_ALL takes precedence over the locale that Qt reports.
    const std::string name = lc && *lc ? lc : QLocale::system().name().toStdString();
    if (name.rfind("de_DE", 0) == 0) {
        EXPECT_EQ(dec, ",");
        EXPECT_EQ(group, ".");
    } else if (name == "C" || name.rfind("en_US", 0) == 0 || name.rfind("C.", 0) == 0) {
        EXPECT_EQ(dec, ".");
    }
}

TEST(QtPlatformServices, InstallsForItsLifetimeAndRestores)
{
    // A copy of the service pointers taken before installation, so they can be compared after the
    // scope ends.
    const PlatformServices before = Services();
    {
        QtPlatformServices qt;
        EXPECT_EQ(Services().messages, &qt.messages);
        EXPECT_EQ(Services().settings, &qt.settings);
        EXPECT_EQ(Services().locale, &qt.locale);
        // Only messages, settings and locale are replaced; registry and loadLog keep whatever was
        // installed before.
        EXPECT_EQ(Services().registry, before.registry);
        EXPECT_EQ(Services().loadLog, before.loadLog);
        // SepDecimal answers through the installed locale.
        EXPECT_EQ(SepDecimal(), qt.locale.DecimalSeparator());
        EXPECT_TRUE(qt.settings.FileName().endsWith(QStringLiteral("Tavrik/Tavrik.ini")));
    }
    // Leaving the scope brings back the earlier pointers.
    EXPECT_EQ(Services().messages, before.messages);
    EXPECT_EQ(Services().settings, before.settings);
    EXPECT_EQ(Services().locale, before.locale);
}

}  // namespace
}  // namespace tavrik
