#pragma once
// The report window of the problems found in the track-style files at
// start-up: the problem lines, the folder of the files, and a button that
// copies all of it to the clipboard.

#include "model/GleisStilReport.h"
#include "model/ObjectTexte.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrik {

class FGleisStilDupl : public QDialog {
    Q_OBJECT

public:
    explicit FGleisStilDupl(const CGleisStilReport& report, QWidget* owner = nullptr);

    // Puts the whole report on the clipboard, replacing its contents.
    void CopyToClipboard();

private:
    const CGleisStilReport& report_;
    QLabel* lblDir_;
    QListWidget* lstLines_;
};

// Makes InitGleisstile show its report in this window, modal over `owner`
// (the main window; the report is shown without owner once it is gone),
// while the answer lives.
[[nodiscard]] CObjectTexte::ScopedReportHandler InstallGleisStilReportDialog(QWidget* owner);

}  // namespace tavrik
