#pragma once
// The load log: everything that reading a layout finds worth telling, shown
// while the layout is read — notes (the layout opens all the same) and errors
// (it does not open). It is the ILoadLog of the opening: install it as the
// load-log service for as long as the reading runs.
//
// Each opening makes a fresh log, which clears the process-wide abort flag of
// the reading. The log shows without blocking while the layout is read (only
// the file and the "Abbrechen..." button; the message area appears with the
// first message and the dialog grows by it). The opening then asks
// HasErrors and SomethingHappened, and when anything was logged calls
// FinalState and shows the log again, modally, until the user closes it with
// "OK".
//
// While reading, "Abbrechen...", Esc and the close box ask "Einlesen der
// Anlage wirklich abbrechen?"; Yes logs an error and sets the abort flag, so
// the reading stops before its next XML node. In the final state Esc and the
// close box count as "OK".
//
// Messages are appended line by line; the text is never rebuilt, so a layout
// with ten thousand notes costs linear time.

#include "core/Services.h"

#include <QDialog>

#include <string>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrik {

class FParseLog : public QDialog, public ILoadLog {
    Q_OBJECT

public:
    static constexpr int kSeparatorLength = 30;

    explicit FParseLog(QWidget* owner = nullptr);
    ~FParseLog() override;

    // The path of the layout being read (shown with its end visible).
    void SetFile(const QString& path);
    QString File() const;

    // Appends the message, split at each CR LF into lines, and a line of 30
    // "=". An error also sets HasErrors and shows the note that the layout
    // will not be opened.
    void ErrLog(const std::string& msg, bool isError) override;
    // At least one error was logged since the log was made.
    bool HasErrors() const noexcept { return hasErrors_; }
    // At least one message was logged since the log was made.
    bool SomethingHappened() const noexcept { return logShown_; }
    // From "reading" to "read": the text loses its last line break; "OK" and
    // the copy button are enabled, "Abbrechen..." is disabled.
    void FinalState();

    // The log as text, every line ended by CR LF (the last one without after
    // FinalState), UTF-8.
    const std::string& LogText() const noexcept { return logText_; }
    // "Tavrik gibt folgende Hinweise beim Laden der Vantrel-Anlage", the
    // layout's path, an empty line and the log; CR LF line breaks.
    std::string ClipboardText() const;
    // Replaces the clipboard's content by ClipboardText.
    void CopyToClipboard();
    // Asks whether to cancel the reading; on Yes logs it as an error and sets
    // the abort flag.
    void Cancel();

public slots:
    // Esc: cancel while reading, "OK" in the final state.
    void reject() override;

protected:
    // The close box: as Esc.
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows or hides the message area; the dialog grows or shrinks by it.
    void ShowLogFrame(bool show);
    void AppendLine(const std::string& line);

    QGroupBox* fraFile_;
    QLineEdit* txtFile_;
    QGroupBox* fraErrLog_;
    QPlainTextEdit* txErrLog_;
    QLabel* lblHinweis_;
    QPushButton* cmdClipbrd_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;

    std::string logText_;
    bool hasErrors_ = false;
    bool logShown_ = false;
    bool final_ = false;
};

}  // namespace tavrik
