/*
 * Builds the read-only timetable dialog and the functions that show it. The constructor keeps the
 * document's timetable node, cast from doc.Fahrplan() and null when it is no CNodeTimeTable,
 * together with the clock. Init sorts the timetables, lists them in box mode into the text box,
 * and enables copy and print only when a listing came out. CopyToClipboard and PrintTo each build
 * a fresh CTimetableListing through Listing(), which stamps the heading with the clock's date and
 * time. ShowTimetableDialog keeps a wait window up while the dialog is built and initialised, and
 * hides it before the modal exec, on errors too.
 */
#include "tools/TimetableDialog.h"

#include "app/ShellServices.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"
#include "tools/PrinterSurface.h"
#include "tools/ToolDialogs.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QTime>
#include <QVBoxLayout>

#include <vector>

namespace tavrik {

namespace {
// Point size of the listing font on screen; the titles and the box share it, so the columns line
// up.
constexpr double kScreenPoints = 10;

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
}  // namespace

FFahrplan::FFahrplan(IFormAnlage& form, const CAnlage& doc, const std::string& filename, QWidget* owner)
    : QDialog(owner),
      form_(form),
      doc_(doc),
      filename_(filename),
      fahrplan_(std::dynamic_pointer_cast<CNodeTimeTable>(doc.Fahrplan())),
      clock_(SystemClock())
{
    setWindowTitle(QStringLiteral("Fahrpläne"));
    setModal(true);

    txtAnlage_ = new TxtAnlage(filename, this);
    const QFont font = ListingFont(kScreenPoints);
    // Three heading lines over the box listing; their leading spaces indent them to the listing's
    // columns.
    static const char* const kTitles[3] = {"Fahrplan", "   Zugverband", "       Uhrzeit   Signal Effekt      Route"};
    for (int i = 0; i < 3; ++i) {
        lblTitle_[i] = new QLabel(QString::fromUtf8(kTitles[i]), this);
        lblTitle_[i]->setObjectName(QStringLiteral("lblTitle%1").arg(i));
        lblTitle_[i]->setTextFormat(Qt::PlainText);
        lblTitle_[i]->setFont(font);
    }
    txFahrplan_ = new QPlainTextEdit(this);
    txFahrplan_->setObjectName(QStringLiteral("txFahrplan"));
    txFahrplan_->setReadOnly(true);
    txFahrplan_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txFahrplan_->setFont(font);
    // the column titles stand over the columns of the listing
    const int textLeft = txFahrplan_->frameWidth() + static_cast<int>(txFahrplan_->document()->documentMargin());
    for (QLabel* l : lblTitle_) l->setContentsMargins(textLeft, 0, 0, 0);

    auto* fraButtons = new QWidget(this);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    cmdOk_ = Button(QStringLiteral("&OK"), "cmdOk", fraButtons);
    cmdOk_->setDefault(true);
    cmdClipB_ = Button(QStringLiteral("Kopie in die &Zwischenablage"), "cmdClipB", fraButtons);
    cmdPrint_ = Button(QStringLiteral("&Drucken"), "cmdPrint", fraButtons);
    // Enabled here from the default printer alone; Init sets the final state after listing.
    cmdPrint_->setEnabled(!QPrinterInfo::defaultPrinter().isNull());
    auto* buttons = new QHBoxLayout(fraButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(cmdClipB_);
    buttons->addWidget(cmdPrint_);
    buttons->addWidget(cmdOk_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    for (QLabel* l : lblTitle_) layout->addWidget(l);
    layout->setSpacing(2);
    layout->addWidget(txFahrplan_, 1);
    layout->addSpacing(6);
    layout->addWidget(fraButtons);

    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdClipB_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { Print(); });

    // At 96 dpi the minimum is 3000*96/1440+0.5 = 200.5, giving 200 pixels wide, and
    // 2600*96/1440+0.5 = 173.8, giving 173 high.
    setMinimumSize(TwipsToPixels(*this, 3000, Qt::Horizontal), TwipsToPixels(*this, 2600, Qt::Vertical));
    resize(720, 560);
}

FFahrplan::Clock FFahrplan::SystemClock()
{
    return [] {
        const QLocale locale = QLocale::system();
        // the long time format without the time zone
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        // Drops every 't', so a format such as "HH:mm:ss t" becomes "HH:mm:ss " and trimmed()
        // removes the trailing space.
        timeFormat.remove(QLatin1Char('t'));
        return std::pair{FromQ(locale.toString(QDate::currentDate(), QLocale::ShortFormat)),
                         FromQ(locale.toString(QTime::currentTime(), timeFormat.trimmed()))};
    };
}

bool FFahrplan::PrinterInstalled() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

CTimetableListing FFahrplan::Listing() const
{
    // The clock is read on each call, so every copy or print carries the time it was made.
    auto [date, time] = clock_();
    // When the routes node is no CNodeOptions, the dynamic_cast yields null and that null is
    // passed on.
    return CTimetableListing(*fahrplan_, dynamic_cast<const CNodeOptions*>(doc_.Routen().get()), form_,
                             {filename_, date, time});
}

void FFahrplan::Init()
{
    txtAnlage_->SetPath(filename_);
    const WaitCursor hourglass;
    std::vector<std::string> lines;
    bool listed = false;
    try {
        // Scanning and sorting come before the count test, and both happen only when the node
        // exists.
        if (fahrplan_) {
            fahrplan_->ScanAttributes();
            fahrplan_->SortFps();
        }
        // A missing node or zero timetables gives the "no timetable" text, and listed stays false,
        // so copy and print stay disabled.
        if (!fahrplan_ || fahrplan_->FahrplanCount() == 0) {
            txFahrplan_->setPlainText(DisplayLines(NoTimetableText()));
        } else {
            Listing().BuildListing(CTimetableListing::Mode::Box, lines);
            txFahrplan_->setPlainText(ToQ(CTimetableListing::BoxText(lines)));
            listed = true;
        }
    } catch (const std::exception& e) {
        // lines holds what BuildListing appended before the throw, so the box shows the partial
        // listing while listed stays false.
        txFahrplan_->setPlainText(ToQ(CTimetableListing::BoxText(lines)));
        ReportError("FFahrplan.Init", e);
    }
    cmdClipB_->setEnabled(listed);
    cmdPrint_->setEnabled(listed && PrinterInstalled());
}

bool FFahrplan::CopyToClipboard()
{
    // Calls made without a listing do nothing and return false.
    if (!cmdClipB_->isEnabled()) return false;
    std::string text;
    try {
        const WaitCursor hourglass;
        std::vector<std::string> lines;
        Listing().BuildListing(CTimetableListing::Mode::Clipboard, lines);
        text = CTimetableListing::ClipboardText(lines);
    } catch (const std::exception& e) {
        ReportError("FFahrplan.cmdClipB_Click", e);
        return false;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString qtext = ToQ(text);
    if (clipboard) {
        // The clipboard is cleared first; reading the text back afterwards shows whether the copy
        // took.
        clipboard->clear();
        clipboard->setText(qtext);
    }
    if (!clipboard || clipboard->text() != qtext) {
        MsgError("Die Fahrpläne konnten nicht in die Zwischenablage kopiert werden.");
        return false;
    }
    return true;
}

bool FFahrplan::Print()
{
    if (!cmdPrint_->isEnabled()) return false;
    QPrinter printer(QPrinter::HighResolution);
    // Without a default printer, the first available printer is chosen.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty()) printer.setPrinterName(names.first());
    }
    return PrintTo(printer);
}

bool FFahrplan::PrintTo(QPrinter& printer)
{
    if (!fahrplan_) return false;
    const WaitCursor hourglass;
    PrinterSurface surface(printer);
    if (!surface.Begin()) {
        MsgError("Der Drucker kann nicht angesprochen werden.\r\nDie Fahrpläne wurden nicht gedruckt.");
        return false;
    }
    try {
        // A false result is reported without Abort; the surface's destructor still ends an active
        // painter.
        if (!Listing().BuildListing(surface)) {
            MsgError("Der Ausdruck der Fahrpläne ist fehlgeschlagen.");
            return false;
        }
    } catch (const std::exception& e) {
        // After an exception the job is dropped before the error is reported.
        surface.Abort();
        ReportError("FFahrplan.cmdPrint_Click", e);
        return false;
    }
    return true;
}

void ShowTimetableDialog(QWidget* owner, IFormAnlage& form, const CAnlage& doc, const std::string& filename,
                         const std::function<void(bool)>& pleaseWait)
{
    // the wait window goes whichever way this ends
    struct WaitWindow {
        const std::function<void(bool)>& show;
        bool shown = false;
        void Show()
        {
            if (show) show(true);
            shown = true;
        }
        void Hide()
        {
            if (shown && show) show(false);
            shown = false;
        }
        ~WaitWindow() { Hide(); }
    } wait{pleaseWait};

    // The QPointer becomes null if the dialog is destroyed along with its owner during exec, and
    // then the delete below deletes nothing.
    QPointer<FFahrplan> dialog;
    try {
        wait.Show();
        // If construction throws, dialog stays null.
        dialog = new FFahrplan(form, doc, filename, owner);
        dialog->Init();
        wait.Hide();
        dialog->exec();
    } catch (const std::exception& e) {
        wait.Hide();
        ReportError("FAnlage.mnuAnlTimetable_Click", e);
    }
    delete dialog;
}

void ShowTimetableDialog(QWidget* owner, FormAnlageCore& core, const std::function<void(bool)>& pleaseWait)
{
    const CAnlage* doc = core.AnlageDoc();
    if (!doc) return;
    // An empty pleaseWait is replaced by the shell's PleaseWait, so this overload always has a
    // wait window to show.
    if (pleaseWait)
        ShowTimetableDialog(owner, core, *doc, core.Filename(), pleaseWait);
    else
        ShowTimetableDialog(owner, core, *doc, core.Filename(), [](bool show) { PleaseWait(show); });
}

}  // namespace tavrik
