#pragma once
// The timetable listing "Fahrpläne": every timetable of a layout with its
// trains and entries, shown in the dialog, copied to the clipboard as
// TAB-separated text or printed in fixed columns. Changes nothing in the
// layout.

#include "layoutcore/ops/TimetableListing.h"
#include "model/Anlage.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace tavrik {

class CNodeTimeTable;
class FormAnlageCore;
class TxtAnlage;

class FFahrplan final : public QDialog {
    Q_OBJECT

public:
    // Today's date and the time of day as the user's locale writes them.
    using Clock = std::function<std::pair<std::string, std::string>()>;

    FFahrplan(IFormAnlage& form, const CAnlage& doc, const std::string& filename, QWidget* owner = nullptr);

    // Replaces the clock of the heading (tests).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Reads the timetable and fills the listing box, or shows that there is
    // none. A timetable that cannot be read is reported; the box then shows
    // what was listed, and copying and printing stay disabled.
    void Init();

    // "Kopie in die Zwischenablage": the listing as TAB-separated text.
    bool CopyToClipboard();
    // "Drucken": the listing on the default printer.
    bool Print();
    // The listing on a given printer (a PDF file in tests).
    bool PrintTo(QPrinter& printer);

    // Whether a printer is installed.
    static bool PrinterInstalled();
    static Clock SystemClock();

private:
    CTimetableListing Listing() const;

    IFormAnlage& form_;
    const CAnlage& doc_;
    std::string filename_;
    std::shared_ptr<CNodeTimeTable> fahrplan_;
    Clock clock_;

    TxtAnlage* txtAnlage_;
    QLabel* lblTitle_[3];
    QPlainTextEdit* txFahrplan_;
    QPushButton* cmdOk_;
    QPushButton* cmdClipB_;
    QPushButton* cmdPrint_;
};

// The layout window's "Fahrpläne..." (mnuAnlTimetable): shows the wait
// window while the listing is built (`pleaseWait`, may be empty), then the
// dialog modally over `owner`.
void ShowTimetableDialog(QWidget* owner, IFormAnlage& form, const CAnlage& doc, const std::string& filename,
                         const std::function<void(bool)>& pleaseWait = {});
// The same for the layout window's core, with the shell's wait window unless
// another is given. Nothing without a document.
void ShowTimetableDialog(QWidget* owner, FormAnlageCore& core, const std::function<void(bool)>& pleaseWait = {});

}  // namespace tavrik
