#pragma once
// The settings dialog ("Einstellungen"): the folder in which the open dialog
// for layouts starts ("Settings" / "PathAnlagen"). OK stores the folder as
// typed (trimmed; never tested), an empty text removes the setting so that
// the simulator's layouts folder serves again. A store that fails keeps the
// dialog open.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tavrik {

class FOptSettings : public QDialog {
    Q_OBJECT

public:
    explicit FOptSettings(QWidget* owner = nullptr);

    // Writes or removes the setting; False (after the error report) when the
    // store failed.
    bool SaveEntries();

private:
    void LoadEntries();
    void Browse();
    void Ok();

    const std::string errPrefix_;
    QTabWidget* tabMain_;
    QLineEdit* txtAnlagenPath_;
    QPushButton* cmdAnlagenPath_;
};

}  // namespace tavrik
