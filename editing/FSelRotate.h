#pragma once
// FSelRotate: "Selektierte Objekte rotieren". Turns the selection about the
// layout window's rotation centre by a number of degrees, as often as the
// user likes while the dialog is open, and edits the centre: every change of
// the centre's fields that leaves two usable numbers raises RotCenter, so the
// centre moves on the plan at once. Each accepted "Rotieren" raises Rotate
// with the angle (counter-clockwise positive); the window turns the selection
// and draws the plan before the signal returns. The dialog shows the sum of
// the turns made since it opened, kept inside (-360, 360), with a picture of
// its sense. Closing it ("Fertig", Esc, the close box) raises Unload once.
//
// The window connects to the signals before Init, which already raises
// RotCenter for the centre it shows.

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QToolButton;

namespace tavrik {

class FSelRotate : public QDialog {
    Q_OBJECT

public:
    explicit FSelRotate(QWidget* owner = nullptr);
    ~FSelRotate() override;

    // The rotation centre (cm): shown rounded to whole centimetres, which
    // become the window's centre through RotCenter. The hint on setting the
    // centre with the mouse shows only while the centre is (0, 0).
    void Init(double x, double y);

    // Our pictures of the two senses of rotation.
    static QPixmap SensePicture(bool clockwise, int size);

signals:
    void Rotate(double angle);
    void RotCenter(double x, double y);
    void Unload();

public slots:
    void done(int result) override;

private:
    // The parts of the dialog, made in the order of the tab chain.
    void BuildCenterFrame();
    // The two senses, the angle and the sum turned so far.
    void BuildAngleFrame();
    QToolButton* BuildSenseButton(const char* name, const QString& text, bool clockwise);
    void ArrangeAngleFrame();
    void BuildButtons();
    void ArrangeParts();
    void ConnectSignals();

    void cmdRotate_Click();
    void CenterChanged();
    // Trims the three fields (writing the trimmed text back) and checks them
    // in order; the first that holds no usable number gets the focus and
    // its message.
    bool CheckRotateInput();
    void ShowSum();

    double sum_ = 0.0;
    bool unloaded_ = false;

    std::array<QLineEdit*, 2> txtCenter_{};
    QGroupBox* fraCenter_ = nullptr;
    QLabel* lblReminder_ = nullptr;
    QGroupBox* fraAngel_ = nullptr;
    QToolButton* rbLeft_ = nullptr;
    QToolButton* rbRight_ = nullptr;
    QLineEdit* txtDegrees_ = nullptr;
    QLabel* lblSumme_ = nullptr;
    QLabel* picRot_ = nullptr;
    QPushButton* cmdRotate_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
};

}  // namespace tavrik
