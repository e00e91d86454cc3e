#pragma once
// The height-filter dialog ("Höhenfilter"): the upper and the lower limit of
// the plan's heights in metres, each with its box "Aktiv". The dialog carries
// values only: the window hands it the layout's limits with Init, shows it
// modally, and when it was not cancelled takes the limits back with
// getFilter and sets them on the layout.
//
// Typing a limit checks its box, emptying the field unchecks it. OK checks
// the input first (see CheckHeightInput) and keeps the dialog open with the
// user's text when it is refused; Cancel, Esc and the close box cancel.

#include "layoutcore/ops/HeightLimits.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tavrik {

class FHeightFilter : public QDialog {
    Q_OBJECT

public:
    explicit FHeightFilter(QWidget* owner = nullptr);

    // Shows the limits: each field first (metres in the user's number
    // format), then its box, so that the box shows the limit's flag.
    void Init(const HeightLimits& limits);
    // True until OK was pressed with input that passed the check.
    bool isCancelled() const noexcept { return cancelled_; }
    // The limits of the fields and boxes; none when a field gives no height
    // (never after an accepted OK).
    std::optional<HeightLimits> getFilter() const;

    // OK's check: every field trimmed (written back) and a decimal number, a
    // height a float can hold in centimetres, the lower limit not above the
    // upper one while both are in force. False after an error message (the
    // focus on the field at fault).
    bool CheckHeightInput();

    QLineEdit* HeightField(int i) const { return txHeight_.at(i); }
    QCheckBox* ActiveBox(int i) const { return chkActive_.at(i); }

private:
    void Ok();
    // A field's text changed: by the user (its box follows) or by the program.
    void FieldChanged(int i);
    void SetFieldText(int i, const QString& text, bool boxFollows);

    std::array<QLineEdit*, 2> txHeight_{};
    std::array<QCheckBox*, 2> chkActive_{};
    std::array<QLabel*, 2> lblHinweis_{};
    bool cancelled_ = true;
    bool boxesFollow_ = true;
};

}  // namespace tavrik
