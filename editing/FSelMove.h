#pragma once
// FSelMove: "Selektierte Objekte verschieben". Moves the selection by exact
// amounts in metres east-west, north-south and up-down, as often as the user
// likes while the dialog is open. Each accepted "Verschieben" raises Move with
// the three amounts in centimetres; the window moves the selection and draws
// the plan before the signal returns. The dialog shows the selection's extent
// (the box given to Init, shifted by every move, never measured anew) and the
// sum of the moves made since it opened. "Fertig", Esc and the close box
// close it.
//
// The amounts are not compared with the layout's area: a move may take
// objects outside the layout. A pasted negative amount moves against the
// chosen direction.

#include "core/Geometry.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavrik {

class FSelMove : public QDialog {
    Q_OBJECT

public:
    explicit FSelMove(QWidget* owner = nullptr);
    ~FSelMove() override;

    // The selection's box (BoundingBox with no offset), shown as its extent.
    void Init(const CBox& box);

signals:
    // Move the selection by these amounts (cm): east, north, up positive.
    void Move(double dx, double dy, double dz);

private:
    // The parts of the dialog, made in the order of the tab chain.
    // `axis`: 0 east-west, 1 north-south, 2 up-down.
    void BuildAxisFrame(int axis);
    // The area the selection covers on the axis and the sum moved so far.
    void BuildAxisLabels(int axis);
    void ArrangeAxisFrame(int axis, QLabel* unit);
    void BuildButtons();
    void ArrangeParts();
    void ConnectSignals();

    void cmdMove_Click();
    void cmdClear_Click();
    // Every field holds a usable number; else the first that does not gets
    // the message and the focus.
    bool CheckMeters();
    void ShowSums();
    void ShowAreas();
    void ShowArea(int axis, float from, float to);

    CBox box_;
    std::array<double, 3> sums_{};

    std::array<QLineEdit*, 3> txtMeter_{};
    std::array<QRadioButton*, 6> rbDir_{};
    std::array<QGroupBox*, 3> fraDir_{};
    std::array<QLabel*, 3> lblAreaHead_{};
    std::array<QLabel*, 3> lblAreaVon_{};
    std::array<QLabel*, 3> lblAreaBis_{};
    std::array<QLabel*, 3> lblSumme_{};
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdMove_ = nullptr;
    QPushButton* cmdDone_ = nullptr;
    QLabel* lblHinweis_ = nullptr;
};

}  // namespace tavrik
