#pragma once
// The about dialog ("Info"): the program's icon, title, version, a short
// description and the warning to keep backups; two hidden pictures show while
// a mouse button is held on the icon or on the author's line;
// "&Systeminfo..." starts the system-information program when the registry
// names one.

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tavrik {

class FAbout : public QDialog {
    Q_OBJECT

public:
    explicit FAbout(QWidget* owner = nullptr);

    static QString VersionText();  // "Version: 0.1.0"
    static QString WarningText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartSysInfo();
    // One text value of the registry; False when the key or the value is
    // missing (a value of another type is found, but empty).
    static bool GetKeyValue(const std::string& keyName, const std::string& valueName, std::string& value);

    QLabel* picIcon_;
    QLabel* imgTavrik_;
    QLabel* lblQuillo_;
    QLabel* imgQuillo_;
};

}  // namespace tavrik
