/*
 * Builds the move dialog. It has three axis frames, each holding a pair of direction radio
 * buttons, a metre field, the area the selection covers and the running sum, followed by a hint
 * and the buttons. cmdMove_Click checks all three fields before anything moves. It then converts
 * them to centimetres, negates the amount where the second button of a pair is checked, emits
 * Move, adds the amounts to sums_ and shifts box_ by the same amounts. This keeps the shown area
 * following the moves without measuring the selection again. Init must fill box_ before the dialog
 * is shown.
 */
#include "editing/FSelMove.h"

#include "app/DialogParts.h"
#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/StringUtil.h"
#include "editing/NumberFieldFilter.h"
#include "editing/SelTransformValues.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace tavrik {

namespace {

// Converts a UTF-8 std::string to a QString for the widgets.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

FSelMove::FSelMove(QWidget* owner) : QDialog(owner)
{
    setObjectName("FSelMove");
    setWindowTitle(QStringLiteral("Selektierte Objekte verschieben"));
    setModal(true);

    // the parts are made in the order of the tab chain
    for (int axis = 0; axis < 3; ++axis) BuildAxisFrame(axis);
    lblHinweis_ = NamedLabel(QStringLiteral("Geben Sie den jeweiligen Betrag in Metern an."),
                             QStringLiteral("lblHinweis"), this);
    BuildButtons();
    ArrangeParts();
    ConnectSignals();
    setMinimumWidth(460);
}

void FSelMove::BuildAxisFrame(int axis)
{
    // Frame titles are indexed by axis and direction titles by 2 * axis + k. For example, axis 1
    // gets buttons 2 "Norden" and 3 "Süden". The "&" marks each button's keyboard accelerator.
    const QString frameTitles[3] = {QStringLiteral("Ost - West"), QStringLiteral("Nord - Süd"),
                                    QStringLiteral("Anheben - Absenken")};
    const QString dirTitles[6] = {QStringLiteral("&Osten"),   QStringLiteral("&Westen"),
                                  QStringLiteral("&Norden"),  QStringLiteral("&Süden"),
                                  QStringLiteral("An&heben"), QStringLiteral("&Absenken")};
    const QString index = QString::number(axis);
    auto* frame = new QGroupBox(frameTitles[axis], this);
    frame->setObjectName(QStringLiteral("fraDir") + index);
    fraDir_[axis] = frame;
    for (int k = 0; k < 2; ++k) {
        const int b = 2 * axis + k;
        rbDir_[b] = new QRadioButton(dirTitles[b], frame);
        rbDir_[b]->setObjectName(QStringLiteral("rbDir") + QString::number(b));
    }
    // The first button of each pair is checked, so typed amounts count as east, north or up until
    // the user picks the other.
    rbDir_[2 * axis]->setChecked(true);

    txtMeter_[axis] = new QLineEdit(QStringLiteral("0"), frame);
    txtMeter_[axis]->setObjectName(QStringLiteral("txtMeter") + index);
    txtMeter_[axis]->setAlignment(Qt::AlignRight);
    // Typing in the field is filtered through CInputChecker::FilterRealPositiv.
    new NumberFieldFilter(txtMeter_[axis], &CInputChecker::FilterRealPositiv);
    auto* unit = new QLabel(QStringLiteral("m"), frame);
    BuildAxisLabels(axis);
    ArrangeAxisFrame(axis, unit);
}

void FSelMove::BuildAxisLabels(int axis)
{
    // The vertical frame heads its area row "Höhe"; the two horizontal frames use "Bereich".
    const QString heads[3] = {QStringLiteral("Bereich"), QStringLiteral("Bereich"), QStringLiteral("Höhe")};
    const QString index = QString::number(axis);
    QGroupBox* frame = fraDir_[axis];
    lblAreaHead_[axis] = NamedLabel(heads[axis], QStringLiteral("lblAreaHead") + index, frame);
    lblAreaVon_[axis] = NamedLabel({}, QStringLiteral("lblAreaVon") + index, frame);
    lblAreaBis_[axis] = NamedLabel({}, QStringLiteral("lblAreaBis") + index, frame);
    lblSumme_[axis] = NamedLabel({}, QStringLiteral("lblSumme") + index, frame);
    lblSumme_[axis]->setMinimumWidth(110);
    lblSumme_[axis]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblSumme_[axis]->font();
    bold.setBold(true);
    lblSumme_[axis]->setFont(bold);
}

void FSelMove::ArrangeAxisFrame(int axis, QLabel* unit)
{
    // Row 0 holds the two directions, the amount, the unit and the sum. Row 1 holds the head, the
    // "from" value and the "bis" value, which spans columns 2 to 4. Stretching column 2 gives
    // spare width to the amount field.
    auto* grid = new QGridLayout(fraDir_[axis]);
    grid->addWidget(rbDir_[2 * axis], 0, 0);
    grid->addWidget(rbDir_[2 * axis + 1], 0, 1);
    grid->addWidget(txtMeter_[axis], 0, 2);
    grid->addWidget(unit, 0, 3);
    grid->addWidget(lblSumme_[axis], 0, 4);
    grid->addWidget(lblAreaHead_[axis], 1, 0);
    grid->addWidget(lblAreaVon_[axis], 1, 1);
    grid->addWidget(lblAreaBis_[axis], 1, 2, 1, 3);
    grid->setColumnStretch(2, 1);
}

void FSelMove::BuildButtons()
{
    cmdClear_ = NamedButton(QStringLiteral("Eingaben &Löschen"), QStringLiteral("cmdClear"), this);
    // Enter in a field moves: the dialog is there to move
    cmdMove_ = NamedButton(QStringLiteral("&Verschieben"), QStringLiteral("cmdMove"), this, ButtonRole::Default);
    cmdDone_ = NamedButton(QStringLiteral("&Fertig"), QStringLiteral("cmdDone"), this);
}

void FSelMove::ArrangeParts()
{
    auto* frames = new QVBoxLayout;
    for (QGroupBox* frame : fraDir_) frames->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear_);
    // The stretch keeps "Eingaben Löschen" apart from the two buttons that act.
    buttons->addStretch(1);
    buttons->addWidget(cmdMove_);
    buttons->addWidget(cmdDone_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHinweis_);
    layout->addLayout(frames);
    layout->addLayout(buttons);
}

void FSelMove::ConnectSignals()
{
    // a click on a direction goes on to the amount of its pair
    for (int b = 0; b < 6; ++b)
        connect(rbDir_[b], &QRadioButton::clicked, this, [this, i = b / 2] { txtMeter_[i]->setFocus(); });
    connect(cmdClear_, &QPushButton::clicked, this, &FSelMove::cmdClear_Click);
    connect(cmdMove_, &QPushButton::clicked, this, &FSelMove::cmdMove_Click);
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);
}

FSelMove::~FSelMove() = default;

void FSelMove::Init(const CBox& box)
{
    // The box is a copy; each later move shifts this copy only.
    box_ = box;
    ShowAreas();
}

void FSelMove::cmdClear_Click()
{
    // Only the typed amounts reset; sums_ and box_ keep every move already made.
    for (QLineEdit* field : txtMeter_) field->setText(QStringLiteral("0"));
    txtMeter_[0]->setFocus();
}

bool FSelMove::CheckMeters()
{
    for (QLineEdit* field : txtMeter_) {
        const std::string text = field->text().toStdString();
        // An empty result from MetresToCm marks the text as unusable. Trim is applied only for the
        // text shown in the message.
        if (MetresToCm(text)) continue;
        MsgError(FormatMsg("Ungültige Zahl >%1< !%mBitte korrigieren Sie Ihre Eingabe.", {std::string(Trim(text))}));
        field->setFocus();
        return false;
    }
    return true;
}

void FSelMove::cmdMove_Click()
{
    // Every field is checked first, so a bad amount on one axis stops the move on all three.
    if (!CheckMeters()) return;
    const WaitCursor wait;
    std::array<double, 3> amounts{};
    for (int i = 0; i < 3; ++i) {
        // The dereference relies on CheckMeters having just accepted this same text.
        amounts[i] = *MetresToCm(txtMeter_[i]->text().toStdString());
        // west, south and down are the odd buttons
        if (rbDir_[2 * i + 1]->isChecked()) amounts[i] = -amounts[i];
    }
    // Example: "2" with Westen checked and zeros elsewhere gives Move(-200, 0, 0).
    emit Move(amounts[0], amounts[1], amounts[2]);
    // Sums grow only after the signal returns. So 2 m west followed by 0.5 m east shows -150 cm in
    // total on the first axis.
    for (int i = 0; i < 3; ++i) sums_[i] += amounts[i];
    ShowSums();
    // The box is moved in float, by the same amounts as the signal.
    box_.Move(static_cast<float>(amounts[0]), static_cast<float>(amounts[1]), static_cast<float>(amounts[2]));
    ShowAreas();
}

void FSelMove::ShowSums()
{
    for (int i = 0; i < 3; ++i) lblSumme_[i]->setText(Q(MoveSumText(i, sums_[i])));
}

void FSelMove::ShowAreas()
{
    // The vertical axis shows bottom to top, so each "from" value is the lower bound.
    ShowArea(0, box_.West(), box_.East());
    ShowArea(1, box_.North(), box_.South());
    ShowArea(2, box_.Bottom(), box_.Top());
}

void FSelMove::ShowArea(int axis, float from, float to)
{
    lblAreaVon_[axis]->setText(Q(AreaText(from)));
    // When the extent on an axis is flat (from equals to), only the single value is shown and the
    // "bis" label is blank.
    lblAreaBis_[axis]->setText(from == to ? QString() : Q(FormatMsg("bis %1", {AreaText(to)})));
}

}  // namespace tavrik
