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

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

FSelMove::FSelMove(QWidget* owner) : QDialog(owner)
{
    setObjectName("FSelMove");
    setWindowTitle(QStringLiteral("Selektierte Objekte verschieben"));
    setModal(true);

    const QString frameTitles[3] = {QStringLiteral("Ost - West"), QStringLiteral("Nord - Süd"),
                                    QStringLiteral("Anheben - Absenken")};
    const QString dirTitles[6] = {QStringLiteral("&Osten"),   QStringLiteral("&Westen"),
                                  QStringLiteral("&Norden"),  QStringLiteral("&Süden"),
                                  QStringLiteral("An&heben"), QStringLiteral("&Absenken")};
    const QString heads[3] = {QStringLiteral("Bereich"), QStringLiteral("Bereich"), QStringLiteral("Höhe")};

    auto* frames = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        const QString index = QString::number(i);
        auto* frame = new QGroupBox(frameTitles[i], this);
        frame->setObjectName(QStringLiteral("fraDir") + index);
        fraDir_[i] = frame;
        for (int k = 0; k < 2; ++k) {
            const int b = 2 * i + k;
            rbDir_[b] = new QRadioButton(dirTitles[b], frame);
            rbDir_[b]->setObjectName(QStringLiteral("rbDir") + QString::number(b));
            // a click on a direction goes on to the amount of its pair
            connect(rbDir_[b], &QRadioButton::clicked, this, [this, i] { txtMeter_[i]->setFocus(); });
        }
        rbDir_[2 * i]->setChecked(true);

        txtMeter_[i] = new QLineEdit(QStringLiteral("0"), frame);
        txtMeter_[i]->setObjectName(QStringLiteral("txtMeter") + index);
        txtMeter_[i]->setAlignment(Qt::AlignRight);
        new NumberFieldFilter(txtMeter_[i], &CInputChecker::FilterRealPositiv);
        auto* unit = new QLabel(QStringLiteral("m"), frame);

        lblAreaHead_[i] = NamedLabel(heads[i], QStringLiteral("lblAreaHead") + index, frame);
        lblAreaVon_[i] = NamedLabel({}, QStringLiteral("lblAreaVon") + index, frame);
        lblAreaBis_[i] = NamedLabel({}, QStringLiteral("lblAreaBis") + index, frame);
        lblSumme_[i] = NamedLabel({}, QStringLiteral("lblSumme") + index, frame);
        lblSumme_[i]->setMinimumWidth(110);
        lblSumme_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = lblSumme_[i]->font();
        bold.setBold(true);
        lblSumme_[i]->setFont(bold);

        auto* grid = new QGridLayout(frame);
        grid->addWidget(rbDir_[2 * i], 0, 0);
        grid->addWidget(rbDir_[2 * i + 1], 0, 1);
        grid->addWidget(txtMeter_[i], 0, 2);
        grid->addWidget(unit, 0, 3);
        grid->addWidget(lblSumme_[i], 0, 4);
        grid->addWidget(lblAreaHead_[i], 1, 0);
        grid->addWidget(lblAreaVon_[i], 1, 1);
        grid->addWidget(lblAreaBis_[i], 1, 2, 1, 3);
        grid->setColumnStretch(2, 1);
        frames->addWidget(frame);
    }

    lblHinweis_ = NamedLabel(QStringLiteral("Geben Sie den jeweiligen Betrag in Metern an."),
                             QStringLiteral("lblHinweis"), this);

    cmdClear_ = NamedButton(QStringLiteral("Eingaben &Löschen"), QStringLiteral("cmdClear"), this);
    // Enter in a field moves: the dialog is there to move
    cmdMove_ = NamedButton(QStringLiteral("&Verschieben"), QStringLiteral("cmdMove"), this, ButtonRole::Default);
    cmdDone_ = NamedButton(QStringLiteral("&Fertig"), QStringLiteral("cmdDone"), this);
    connect(cmdClear_, &QPushButton::clicked, this, &FSelMove::cmdClear_Click);
    connect(cmdMove_, &QPushButton::clicked, this, &FSelMove::cmdMove_Click);
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear_);
    buttons->addStretch(1);
    buttons->addWidget(cmdMove_);
    buttons->addWidget(cmdDone_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHinweis_);
    layout->addLayout(frames);
    layout->addLayout(buttons);
    setMinimumWidth(460);
}

FSelMove::~FSelMove() = default;

void FSelMove::Init(const CBox& box)
{
    box_ = box;
    ShowAreas();
}

void FSelMove::cmdClear_Click()
{
    for (QLineEdit* field : txtMeter_) field->setText(QStringLiteral("0"));
    txtMeter_[0]->setFocus();
}

bool FSelMove::CheckMeters()
{
    for (QLineEdit* field : txtMeter_) {
        const std::string text = field->text().toStdString();
        if (MetresToCm(text)) continue;
        MsgError(FormatMsg("Ungültige Zahl >%1< !%mBitte korrigieren Sie Ihre Eingabe.", {std::string(Trim(text))}));
        field->setFocus();
        return false;
    }
    return true;
}

void FSelMove::cmdMove_Click()
{
    if (!CheckMeters()) return;
    const WaitCursor wait;
    std::array<double, 3> amounts{};
    for (int i = 0; i < 3; ++i) {
        amounts[i] = *MetresToCm(txtMeter_[i]->text().toStdString());
        // west, south and down are the odd buttons
        if (rbDir_[2 * i + 1]->isChecked()) amounts[i] = -amounts[i];
    }
    emit Move(amounts[0], amounts[1], amounts[2]);
    for (int i = 0; i < 3; ++i) sums_[i] += amounts[i];
    ShowSums();
    box_.Move(static_cast<float>(amounts[0]), static_cast<float>(amounts[1]), static_cast<float>(amounts[2]));
    ShowAreas();
}

void FSelMove::ShowSums()
{
    for (int i = 0; i < 3; ++i) lblSumme_[i]->setText(Q(MoveSumText(i, sums_[i])));
}

void FSelMove::ShowAreas()
{
    ShowArea(0, box_.West(), box_.East());
    ShowArea(1, box_.North(), box_.South());
    ShowArea(2, box_.Bottom(), box_.Top());
}

void FSelMove::ShowArea(int axis, float from, float to)
{
    lblAreaVon_[axis]->setText(Q(AreaText(from)));
    lblAreaBis_[axis]->setText(from == to ? QString() : Q(FormatMsg("bis %1", {AreaText(to)})));
}

}  // namespace tavrik
