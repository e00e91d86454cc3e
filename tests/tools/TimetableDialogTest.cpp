// The timetable dialog: what it shows, what it enables, the clipboard, and a
// printout into a PDF file (there is no printer on the build machines).
#include "layoutcore/FormAnlageCore.h"
#include "scenery/TimeTable.h"
#include "tests/support/WidgetChild.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/TimetableDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Timetable "Früh" with train 7 and n entries a minute apart.
std::string Layout(int entries)
{
    // The times run 60 * (entries - j), so entries are stored latest first. With two entries that
    // is 120 then 60, while the listing shows 00:01:00 first.
    std::string tt = R"(<TimeTable TimeTableItems="1" VehicleItems="1" VehicleId_0="7" TableId_0="1" TTId_0="1" )"
                     R"(TTName_0="Früh" TTCount_0=")" +
                     std::to_string(entries) + "\"";
    for (int j = 0; j < entries; ++j) {
        const std::string k = "_0_" + std::to_string(j) + "=\"";
        tt += " TTTime" + k + std::to_string(60 * (entries - j)) + "\" TTSignal" + k + "12\" TTEffect" + k +
              "1\" TTRoute" + k + "0\"";
    }
    // Train 7 gets the name "Eilzug" from pool 1, the name the listing prints under the timetable.
    return R"(<Anlage><Fuhrpark FuhrparkID="1"><Zugverband ZugID="7" name="Eilzug"/></Fuhrpark>)" + tt + "/></Anlage>";
}

class TimetableDialogTest : public ToolsTest {
protected:
    std::unique_ptr<FFahrplan> Open(const std::string& xml)
    {
        EXPECT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        auto d = std::make_unique<FFahrplan>(f.form, *f.doc, "/Anlagen/Test.anl3");
        // A fixed clock makes the date and time in the clipboard header predictable.
        d->SetClock([] { return std::pair<std::string, std::string>{"01.02.2025", "12:34:56"}; });
        d->Init();
        return d;
    }
};

}  // namespace

TEST_F(TimetableDialogTest, ListsTheTimetablesSortedByTime)
{
    auto d = Open(Layout(2));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Fahrpläne"));
    EXPECT_EQ(Child<QLineEdit>(*d, "txtAnlage")->text(), QStringLiteral("/Anlagen/Test.anl3"));
    EXPECT_EQ(Child<QLabel>(*d, "lblTitle2")->text(), QStringLiteral("       Uhrzeit   Signal Effekt      Route"));
    EXPECT_EQ(
        Child<QPlainTextEdit>(*d, "txFahrplan")->toPlainText(),
        QStringLiteral("Früh\n   Eilzug\n       00:01:00   0012  Fahrt       \n       00:02:00   0012  Fahrt       "));
    EXPECT_TRUE(Child<QPushButton>(*d, "cmdClipB")->isEnabled());
    // printing is offered where the system knows a printer (the build machines know none)
    const bool printerKnown = !QPrinterInfo::availablePrinterNames().isEmpty();
    // Printing is enabled exactly when the system reports at least one printer.
    EXPECT_EQ(Child<QPushButton>(*d, "cmdPrint")->isEnabled(), printerKnown);
    EXPECT_TRUE(f.platform.messages.shown.empty());
    EXPECT_GE(d->minimumWidth(), 150);
    d->show();
    EXPECT_TRUE(d->grab().save(QStringLiteral("timetable-dialog.png")));
}

TEST_F(TimetableDialogTest, WithoutTimetablesNothingCanBeCopiedOrPrinted)
{
    const std::string noTimetable = "\n\n\t\tFür diese Anlage ist bisher\n\n\t\tkein Fahrplan erstellt.";
    // An empty timetable element and a missing one both lead to the same notice.
    for (const std::string& xml : {std::string(R"(<Anlage><TimeTable TimeTableItems="0" VehicleItems="0"/></Anlage>)"),
                                   std::string("<Anlage/>")}) {
        auto d = Open(xml);
        EXPECT_EQ(Child<QPlainTextEdit>(*d, "txFahrplan")->toPlainText(), QString::fromUtf8(noTimetable)) << xml;
        EXPECT_FALSE(Child<QPushButton>(*d, "cmdClipB")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(*d, "cmdPrint")->isEnabled());
        EXPECT_FALSE(d->CopyToClipboard());
    }
}

TEST_F(TimetableDialogTest, AMalformedTimetableIsReportedAndNotOffered)
{
    // TTCount_0 is missing. The report names the procedure and the attribute, and leaves the box
    // empty with both buttons off.
    auto d = Open(R"(<Anlage><TimeTable TimeTableItems="1" VehicleItems="0" TTId_0="1" TTName_0="A"/></Anlage>)");
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    const std::string& report = f.platform.messages.shown[0].text;
    EXPECT_NE(report.find("Prozedur: FFahrplan.Init"), std::string::npos) << report;
    EXPECT_NE(report.find("TTCount_0"), std::string::npos) << report;
    EXPECT_TRUE(Child<QPlainTextEdit>(*d, "txFahrplan")->toPlainText().isEmpty());
    EXPECT_FALSE(Child<QPushButton>(*d, "cmdClipB")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*d, "cmdPrint")->isEnabled());
}

TEST_F(TimetableDialogTest, CopiesTheListingToTheClipboard)
{
    auto d = Open(Layout(1));
    // Pre-filled, so the check proves the clipboard was overwritten.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    Child<QPushButton>(*d, "cmdClipB")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral(
                  "Fahrpläne der Anlage 'Test'\r\n\r\n/Anlagen/Test.anl3\r\n01.02.2025\t12:34:56\r\n\r\n"
                  "\tZug\tUhrzeit\tSignal\tEffekt\tRoute\r\n\r\nFrüh\r\n\tEilzug\r\n\t\t00:01:00\t0012\tFahrt\t\r\n"));
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(TimetableDialogTest, PrintsALongListingIntoAPdfFileOnSeveralPages)
{
    auto d = Open(Layout(150));
    const QString file =
        QDir::temp().filePath(QStringLiteral("tavrik-fahrplan-%1.pdf").arg(QCoreApplication::applicationPid()));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // PrintTo writes into the PDF through a QPrinter set to file output. The printer is
        // destroyed at the closing brace, before the file is read.
        ASSERT_TRUE(d->PrintTo(printer));
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    pdf.close();
    QFile::remove(file);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // 150 entries at 9 points do not fit one page
    EXPECT_GE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 3);
    EXPECT_TRUE(f.platform.messages.shown.empty());
}

TEST_F(TimetableDialogTest, TheMenuOfAWindowShowsTheWaitWindowWhileTheListingIsBuilt)
{
    FormAnlageCore core;
    ASSERT_TRUE(core.ReadLayout(Layout(3)).ok);
    core.SetFilename("/Anlagen/Drei.anl3");
    std::vector<bool> wait;
    QString listed, path;
    // Fires inside the modal loop, reads what the dialog shows, then closes it with OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FFahrplan*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        listed = Child<QPlainTextEdit>(*d, "txFahrplan")->toPlainText();
        path = Child<QLineEdit>(*d, "txtAnlage")->text();
        Child<QPushButton>(*d, "cmdOk")->click();
    });
    ShowTimetableDialog(nullptr, core, [&](bool show) { wait.push_back(show); });
    // The wait window is shown once before the dialog and hidden once after.
    EXPECT_EQ(wait, (std::vector<bool>{true, false}));
    EXPECT_TRUE(listed.startsWith(QStringLiteral("Früh\n   Eilzug\n"))) << listed.toStdString();
    EXPECT_EQ(path, QStringLiteral("/Anlagen/Drei.anl3"));
    // Viewing the timetables does not mark the layout as changed.
    EXPECT_FALSE(core.IsChanged());
}
