/*
 * Shows the progress log while one layout is read: the file name on top, a log frame that appears
 * with the first message, and a bold note once any message is an error. While the reading runs,
 * only Cancel works. It asks for confirmation, then sets LoadAborted and logs the cancel as an
 * error. FinalState switches to the finished state: OK and the clipboard copy are enabled and
 * Cancel is disabled, and from then on Escape and the close box accept. logText_ keeps the same
 * lines as the text box, joined with CRLF, for the clipboard.
 */
#include "app/FParseLog.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "model/XmlIO.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

namespace tavrik {

namespace {

QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// CRLF both splits incoming messages into lines and ends each line in logText_.
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

FParseLog::FParseLog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Reading..."));

    fraFile_ = new QGroupBox(QStringLiteral("aktuelle Anlage"), this);
    fraFile_->setObjectName("fraFile");
    txtFile_ = new QLineEdit(fraFile_);
    txtFile_->setObjectName("txtFile");
    txtFile_->setReadOnly(true);
    auto* fileLayout = new QVBoxLayout(fraFile_);
    fileLayout->addWidget(txtFile_);

    // a group box takes "&" as a mnemonic mark: doubled it shows as one
    fraErrLog_ = new QGroupBox(QStringLiteral("Hinweise && Fehler"), this);
    fraErrLog_->setObjectName("fraErrLog");
    txErrLog_ = new QPlainTextEdit(fraErrLog_);
    txErrLog_->setObjectName("txErrLog");
    txErrLog_->setReadOnly(true);
    txErrLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txErrLog_->setMinimumHeight(220);
    auto* logLayout = new QVBoxLayout(fraErrLog_);
    logLayout->addWidget(txErrLog_);

    lblHinweis_ = new QLabel(QStringLiteral("Die Anlage wird wegen der Fehlerhinweise nicht bearbeitet."), this);
    lblHinweis_->setObjectName("lblHinweis");
    QFont bold = lblHinweis_->font();
    bold.setBold(true);
    lblHinweis_->setFont(bold);
    // Stays hidden until the first message that ErrLog marks as an error.
    lblHinweis_->hide();

    cmdClipbrd_ = new QPushButton(QStringLiteral("Kopie in die Zwischenablage"), this);
    cmdClipbrd_->setObjectName("cmdClipbrd");
    cmdOk_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOk_->setObjectName("cmdOk");
    cmdCancel_ = new QPushButton(QStringLiteral("Abbrechen..."), this);
    cmdCancel_->setObjectName("cmdCancel");
    // Return must not cancel the reading by accident
    for (QPushButton* b : {cmdClipbrd_, cmdOk_, cmdCancel_}) b->setAutoDefault(false);
    cmdClipbrd_->setEnabled(false);
    cmdOk_->setEnabled(false);
    connect(cmdClipbrd_, &QPushButton::clicked, this, &FParseLog::CopyToClipboard);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &FParseLog::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClipbrd_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraFile_);
    layout->addWidget(fraErrLog_, 1);
    layout->addWidget(lblHinweis_);
    layout->addLayout(buttons);

    // The height comes from the size hint, so the dialog starts only as tall as its visible parts
    // need.
    resize(560, sizeHint().height());
    // a fresh log: nothing logged, and the reading not cancelled
    LoadAborted() = false;
    hasErrors_ = false;
    // The log frame starts hidden, so at first the dialog shows only the file box and the buttons.
    ShowLogFrame(false);
}

FParseLog::~FParseLog() = default;

void FParseLog::SetFile(const QString& path)
{
    txtFile_->setText(path);
    // Placing the cursor at the end keeps the end of a long path, where the file name is, in view.
    txtFile_->setCursorPosition(static_cast<int>(path.size()));
}

QString FParseLog::File() const { return txtFile_->text(); }

void FParseLog::ShowLogFrame(bool show)
{
    fraErrLog_->setVisible(show);
    logShown_ = show;
    // The layout is activated before sizeHint is read, so the hint already reflects the frame
    // being shown or hidden; the height then follows it and the width stays.
    layout()->activate();
    resize(width(), sizeHint().height());
}

void FParseLog::AppendLine(const std::string& line)
{
    txErrLog_->appendPlainText(Q(line));
    // Every line is followed by CRLF in logText_; FinalState removes the last one.
    logText_ += line;
    logText_ += kLineBreak;
}

void FParseLog::ErrLog(const std::string& msg, bool isError)
{
    if (!logShown_) ShowLogFrame(true);
    if (isError) {
        hasErrors_ = true;
        lblHinweis_->show();
    }
    const std::string_view text = msg;
    std::size_t start = 0;
    // Worked example: "a\r\nb" gives the lines "a" and "b", followed by a line of kSeparatorLength
    // '=' signs. A message ending in CRLF adds an empty line before the separator.
    for (std::size_t cut; (cut = text.find(kLineBreak, start)) != std::string_view::npos; start = cut + kLineBreak.size())
        AppendLine(std::string(text.substr(start, cut - start)));
    AppendLine(std::string(text.substr(start)));
    AppendLine(std::string(kSeparatorLength, '='));
}

void FParseLog::FinalState()
{
    // Only the final CRLF is removed, so the copied text does not end with a line break.
    if (logText_.ends_with(kLineBreak)) logText_.resize(logText_.size() - kLineBreak.size());
    final_ = true;
    cmdOk_->setEnabled(true);
    cmdOk_->setDefault(true);
    cmdOk_->setFocus();
    cmdCancel_->setEnabled(false);
    cmdClipbrd_->setEnabled(true);
}

std::string FParseLog::ClipboardText() const
{
    // The file name is put in at %1 and the whole log at %2.
    return FormatMsg("Tavrik gibt folgende Hinweise beim Laden der Vantrel-Anlage%n%1%m%2",
                     {File().toStdString(), logText_});
}

void FParseLog::CopyToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a clipboard, the copy does nothing.
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setText(Q(ClipboardText()));
}

void FParseLog::Cancel()
{
    if (final_) return;
    // Answering no leaves the reading running and the dialog open.
    if (!AskYesNo("Einlesen der Anlage wirklich abbrechen?")) return;
    LoadAborted() = true;
    ErrLog("Sie haben das Einlesen der Anlage abgebrochen!", true);
}

void FParseLog::reject()
{
    // Escape reaches reject: once the reading is finished it closes the dialog as accepted, and
    // before that it is a request to cancel that keeps the dialog open.
    if (final_)
        accept();
    else
        Cancel();
}

void FParseLog::closeEvent(QCloseEvent* event)
{
    if (!final_) {
        // closing the log while the layout is read would leave the reading
        // without its log: it counts as cancelling
        event->ignore();
        Cancel();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tavrik
