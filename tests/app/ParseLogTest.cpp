// The load log: notes and errors as they arrive, the final state, cancelling
// the reading, the clipboard text, Esc and the close box, a fresh log per
// layout, and what it looks like.
#include "app/FParseLog.h"

#include "core/Messages.h"
#include "model/XmlIO.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/WidgetChild.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Separator of 30 '=' signs that the log appends after every message, note or error alike; each
// expected line list and text below ends an entry with it.
const std::string kRule(30, '=');

// What Esc does to a dialog (QDialog turns the key into reject()). Called
// directly: a synthetic key event leaves an input device behind that a
// QApplication destroyed at exit trips over.
void PressEscape(QDialog* d) { d->reject(); }

// Shows the widget and runs pending events once, so visibility and geometry have settled before
// the test closes, grabs or measures it.
void ShowNow(QWidget* w)
{
    w->show();
    QApplication::processEvents();
}

class ParseLogTest : public ::testing::Test {
protected:
    // App() comes first so an application object exists before any widget is built.
    void SetUp() override
    {
        App();
        // Set before the log is constructed so the tests can see that making an FParseLog clears
        // the flag: AFreshLogIsShortAndReadsAsReading expects false.
        LoadAborted() = true;  // left over from an earlier reading
        log = std::make_unique<FParseLog>();
        log->SetFile(QStringLiteral("/Anlagen/Bahnhof Süd.anl3"));
    }
    // Clears the flag again so a later test does not start from an aborted load.
    void TearDown() override { LoadAborted() = false; }

    // Looks up a child of the log dialog by object name, converting the Latin-1 name for the
    // shared helper.
    template <typename T>
    T* Child(const char* name) const
    {
        return tavrik::test::Child<T>(*log, QString::fromLatin1(name));
    }
    // isVisibleTo(log) asks whether the child would be visible once the dialog is shown, so it
    // works while the dialog itself is still hidden.
    bool Shown(const char* name) const { return Child<QWidget>(name)->isVisibleTo(log.get()); }
    bool Enabled(const char* name) const { return Child<QWidget>(name)->isEnabled(); }
    // Reads the text edit block by block, so each line break gives one entry and an empty line
    // inside a message stays an empty string.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        const QTextDocument* doc = Child<QPlainTextEdit>("txErrLog")->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines.push_back(b.text().toStdString());
        return lines;
    }

    // Its messages.answers feed the questions the dialog asks, and messages.shown records every
    // message box, as the tests below use them.
    TestPlatform platform;
    std::unique_ptr<FParseLog> log;
};

}  // namespace

TEST_F(ParseLogTest, AFreshLogIsShortAndReadsAsReading)
{
    EXPECT_FALSE(LoadAborted());
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Reading..."));
    EXPECT_EQ(Child<QGroupBox>("fraFile")->title(), QStringLiteral("aktuelle Anlage"));
    EXPECT_EQ(Child<QLineEdit>("txtFile")->text(), QStringLiteral("/Anlagen/Bahnhof Süd.anl3"));
    EXPECT_FALSE(Shown("fraErrLog"));
    EXPECT_FALSE(Shown("lblHinweis"));
    EXPECT_TRUE(Enabled("cmdCancel"));
    EXPECT_FALSE(Enabled("cmdOk"));
    EXPECT_FALSE(Enabled("cmdClipbrd"));
    EXPECT_FALSE(log->SomethingHappened());
    EXPECT_FALSE(log->HasErrors());
    EXPECT_EQ(Child<QPushButton>("cmdCancel")->text(), QStringLiteral("Abbrechen..."));
    EXPECT_EQ(Child<QPushButton>("cmdClipbrd")->text(), QStringLiteral("Kopie in die Zwischenablage"));
}

// A note (isError false) opens the message area and makes the dialog taller, yet leaves the error
// hint hidden and HasErrors false.
TEST_F(ParseLogTest, ANoteOpensTheMessageAreaAndTheFinalStateLetsTheUserClose)
{
    const int shortHeight = log->height();
    log->ErrLog("Der Abschnitt \"Fuhrpark\" fehlt vollständig", false);
    EXPECT_TRUE(Shown("fraErrLog"));
    EXPECT_GT(log->height(), shortHeight);
    EXPECT_FALSE(Shown("lblHinweis"));
    EXPECT_TRUE(log->SomethingHappened());
    EXPECT_FALSE(log->HasErrors());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Der Abschnitt \"Fuhrpark\" fehlt vollständig", kRule}));
    // LogText joins lines with \r\n; while reading it still ends with the rule plus a trailing
    // \r\n.
    EXPECT_EQ(log->LogText(), "Der Abschnitt \"Fuhrpark\" fehlt vollständig\r\n" + kRule + "\r\n");

    log->FinalState();
    // After FinalState the trailing \r\n is gone, so the text ends with the rule itself.
    EXPECT_EQ(log->LogText(), "Der Abschnitt \"Fuhrpark\" fehlt vollständig\r\n" + kRule);
    EXPECT_TRUE(Enabled("cmdOk"));
    EXPECT_TRUE(Enabled("cmdClipbrd"));
    EXPECT_FALSE(Enabled("cmdCancel"));

    // shown again modally, "OK" closes it
    QTimer::singleShot(0, [this] { Child<QPushButton>("cmdOk")->click(); });
    // exec runs a nested event loop; the zero-delay timer queued just before fires inside it and
    // clicks OK, so exec returns Accepted instead of blocking the test.
    EXPECT_EQ(log->exec(), QDialog::Accepted);
    EXPECT_FALSE(log->isVisible());
    EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(ParseLogTest, ErrorsAndMessagesOfSeveralLinesAsTheyArrive)
{
    struct Case {
        std::string msg;
        bool isError;
        std::vector<std::string> lines;  // added to the log
    };
    // "\r\n" inside a message splits it into separate log lines, and each message, however many
    // lines it has, is followed by exactly one rule.
    const std::vector<Case> cases = {
        {"Signal / Weichen-Kontakt am Gleis 4 (Gleise Eisenbahn) entfernt,\r\nda Kontaktziel >7< nicht existiert.",
         false,
         {"Signal / Weichen-Kontakt am Gleis 4 (Gleise Eisenbahn) entfernt,", "da Kontaktziel >7< nicht existiert.",
          kRule}},
        {"Der Abschnitt \"Schandlaft\" fehlt", true, {"Der Abschnitt \"Schandlaft\" fehlt", kRule}},
        // an empty line inside a message stays a line
        {"oben\r\n\r\nunten", false, {"oben", "", "unten", kRule}},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        log->ErrLog(c.msg, c.isError);
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    }
    EXPECT_EQ(Lines(), expected);
    // True because the second case is an error; the hint label appears as soon as any error has
    // been logged.
    EXPECT_TRUE(log->HasErrors());
    EXPECT_TRUE(Shown("lblHinweis"));
}

TEST_F(ParseLogTest, TheLoadLogServiceWritesIntoIt)
{
    // Installs the log as the fifth service with the others null, so the free LogHint and LogError
    // calls land in this dialog for the scope.
    ScopedServices installed(nullptr, nullptr, nullptr, nullptr, log.get());
    LogHint("eine Notiz");
    EXPECT_FALSE(log->HasErrors());
    LogError("ein Fehler");
    EXPECT_TRUE(log->HasErrors());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"eine Notiz", kRule, "ein Fehler", kRule}));
}

TEST_F(ParseLogTest, CancellingAsksAndOnlyYesStopsTheReading)
{
    // Cancel, Esc and the close box all ask while the layout is read
    platform.messages.answers = {false, false, false};
    // The button, Esc and the close box each consume one queued false answer, so all three ask and
    // none stops the reading.
    Child<QPushButton>("cmdCancel")->click();
    PressEscape(log.get());
    // Shown first so the close box path acts on a visible window; close() returning false means
    // the window stayed open.
    ShowNow(log.get());
    EXPECT_FALSE(log->close());
    EXPECT_TRUE(log->isVisible());
    ASSERT_EQ(platform.messages.shown.size(), 3u);
    for (const auto& shown : platform.messages.shown) {
        EXPECT_EQ(shown.icon, RecordingMessages::Icon::Question);
        EXPECT_EQ(shown.text, "Einlesen der Anlage wirklich abbrechen?");
    }
    EXPECT_FALSE(LoadAborted());
    // With no yes answer, nothing is logged and the abort flag stays clear.
    EXPECT_FALSE(log->SomethingHappened());

    platform.messages.answers = {true};
    // A yes sets the abort flag and logs the abort as an error, which also shows the hint.
    Child<QPushButton>("cmdCancel")->click();
    EXPECT_TRUE(LoadAborted());
    EXPECT_TRUE(log->HasErrors());
    EXPECT_TRUE(Shown("lblHinweis"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Sie haben das Einlesen der Anlage abgebrochen!", kRule}));
    // Hidden so no visible window outlives the test.
    log->hide();
}

TEST_F(ParseLogTest, InTheFinalStateEscAndTheCloseBoxCountAsOk)
{
    log->ErrLog("Hinweis", false);
    log->FinalState();
    ShowNow(log.get());
    PressEscape(log.get());
    EXPECT_FALSE(log->isVisible());
    // In the final state reject() ends with Accepted, and neither Esc nor the close box asks a
    // question.
    EXPECT_EQ(log->result(), QDialog::Accepted);

    ShowNow(log.get());
    EXPECT_TRUE(log->close());
    EXPECT_EQ(log->result(), QDialog::Accepted);
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_FALSE(LoadAborted());
}

TEST_F(ParseLogTest, TheClipboardGetsTheHeadingThePathAndTheLog)
{
    log->ErrLog("Erste Notiz", false);
    log->ErrLog("Zwei\r\nZeilen", true);
    log->FinalState();
    // Prefilled so the check below proves the button overwrote the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    Child<QPushButton>("cmdClipbrd")->click();
    // Heading, then the file path, a blank line, and the log text as after FinalState, without a
    // trailing \r\n.
    const std::string expected = "Tavrik gibt folgende Hinweise beim Laden der Vantrel-Anlage\r\n"
                                 "/Anlagen/Bahnhof Süd.anl3\r\n\r\n"
                                 "Erste Notiz\r\n" + kRule + "\r\nZwei\r\nZeilen\r\n" + kRule;
    EXPECT_EQ(log->ClipboardText(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

TEST_F(ParseLogTest, EachLayoutGetsAFreshLog)
{
    platform.messages.answers = {true};
    // Calling Cancel() directly asks the same question as the button; the queued yes aborts the
    // load.
    log->Cancel();
    ASSERT_TRUE(LoadAborted());
    ASSERT_TRUE(log->HasErrors());
    // The first log is destroyed before the second is built, so every check below is about a new
    // dialog only.
    log.reset();

    FParseLog second;
    // Constructing the second log clears the abort flag left by the first, and starts it with no
    // text and a hidden hint.
    EXPECT_FALSE(LoadAborted());
    EXPECT_FALSE(second.HasErrors());
    EXPECT_FALSE(second.SomethingHappened());
    EXPECT_TRUE(second.LogText().empty());
    EXPECT_TRUE(second.findChild<QPlainTextEdit*>("txErrLog")->toPlainText().isEmpty());
    EXPECT_FALSE(second.findChild<QLabel*>("lblHinweis")->isVisibleTo(&second));
}

TEST_F(ParseLogTest, WhatTheUserSeesWhileReadingAndAfterANote)
{
    ShowNow(log.get());
    const QImage reading = log->grab().toImage();
    log->ErrLog("Der Abschnitt mit den Kameras fehlt.", false);
    log->ErrLog("FarbenFile 'BahnhofF.bmp' nicht vorhanden", false);
    log->FinalState();
    const QImage read = log->grab().toImage();
    EXPECT_FALSE(reading.isNull());
    // Opening the message area makes the grabbed image taller than the one taken while reading.
    EXPECT_GT(read.height(), reading.height());
    // Screenshots go into the current directory so the layout can be looked at; save returns true
    // only if the file was written.
    EXPECT_TRUE(reading.save(QDir::current().filePath("parselog-reading.png")));
    EXPECT_TRUE(read.save(QDir::current().filePath("parselog-note.png")));
    log->hide();
}
