#pragma once
// The folder chooser ("Auswahl Verzeichnis"): a list of the mounted volumes
// and a folder list in which the user opens folders (double click or Enter).
// The result is the folder opened in the list; a folder that is only
// highlighted is not chosen.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavrik {

class FDirPicker : public QDialog {
    Q_OBJECT

public:
    explicit FDirPicker(QWidget* owner = nullptr);

    void SetHint(const QString& hint);
    // Opens the folder in the list and shows its volume; a folder that cannot
    // be opened leaves both lists where they are (False).
    bool SetFolder(const QString& folder);
    // The volumes offered (their root folders); the mounted volumes unless a
    // test sets others.
    void SetDrives(const QStringList& roots);

    // True unless the dialog was left with OK.
    bool Cancel() const { return cancel_; }
    // The chosen folder; empty unless the dialog was left with OK.
    const QString& gtPath() const { return gtPath_; }
    // The folder opened in the list.
    const QString& CurrentFolder() const { return current_; }

    // The mounted volumes worth offering, "/" first.
    static QStringList MountedVolumes();

private:
    void OpenFolder(const QString& folder);
    void DriveChanged(int index);
    void ItemActivated(QListWidgetItem* item);
    void Accept();
    int DriveIndexOf(const QString& folder) const;
    void SelectDrive(int index);

    QLabel* lblHinweis_;
    QComboBox* cbDrive_;
    QLabel* lblFolder_;
    QListWidget* lbDir_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
    QString current_;
    QString gtPath_;
    bool cancel_ = true;
    bool settingDrive_ = false;
};

}  // namespace tavrik
