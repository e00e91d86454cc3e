/*
 * Builds the rotate dialog. A centre frame holds two metre fields and a hint. An angle frame holds
 * two checkable sense buttons with drawn arrow pictures, a degree field, and the running sum with
 * a small picture of its sense. Each edit of a centre field emits RotCenter as soon as both fields
 * hold usable numbers. "Rotieren" checks and trims the fields, emits Rotate with the angle negated
 * for clockwise, adds the angle to sum_ through AddRotation and redraws the sum. Every way of
 * closing passes through done, which raises Unload at most once.
 */
#include "editing/FSelRotate.h"

#include "app/DialogParts.h"
#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/Messages.h"
#include "core/Numbers.h"
#include "core/StringUtil.h"
#include "editing/NumberFieldFilter.h"
#include "editing/SelTransformValues.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

namespace tavrik {

namespace {

// Converts a UTF-8 std::string to a QString for the widgets.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Side in pixels of the sense buttons' pictures; the sum picture is half of this plus 4, which is
// 24.
constexpr int kPictureSize = 40;

// The trimmed text goes back into the field, only when it differs: writing a
// centre field raises RotCenter.
std::string TrimField(QLineEdit& field)
{
    const std::string text = field.text().toStdString();
    const std::string trimmed(Trim(text));
    if (trimmed != text) field.setText(Q(trimmed));
    return trimmed;
}

}  // namespace

QPixmap FSelRotate::SensePicture(bool clockwise, int size)
{
    QPixmap pixmap(size, size);
    // The transparent fill lets the button's own background show around the ring.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An 18% margin on each side: for size 40, m = 7.2 and the ring is 25.6 pixels across.
    const double m = size * 0.18;
    const QRectF ring(m, m, size - 2 * m, size - 2 * m);
    // The pen is size / 14 wide but never under 2 pixels; for 40 that is about 2.86.
    QPen pen(QColor(0, 0, 160), std::max(2.0, size / 14.0));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // a three-quarter circle open at the top right; the arrow at its end
    // points in the sense of the turn (angles in Qt run counter-clockwise)
    const int start = 60 * 16, span = 270 * 16;
    // Qt counts these angles in sixteenths of a degree. The arc runs from 60° through 270° to
    // 330°, which leaves the gap between 330° and 60°.
    p.drawArc(ring, start, span);
    // Travelling clockwise along the arc ends at 60° and counter-clockwise ends at 330°, so the
    // head sits at that end.
    const double endDeg = clockwise ? 60.0 : 330.0;
    const double rad = endDeg * M_PI / 180.0;
    const QPointF centre = ring.center();
    const double r = ring.width() / 2;
    // The sine is subtracted because screen y grows downward.
    const QPointF tip(centre.x() + r * std::cos(rad), centre.y() - r * std::sin(rad));
    // tangent in the sense of travel at the arrow's end
    const double sense = clockwise ? -1.0 : 1.0;
    // (-sin, -cos) is the direction of growing angle on screen, which is counter-clockwise;
    // `sense` flips it for clockwise.
    const QPointF along(-std::sin(rad) * sense, -std::cos(rad) * sense);
    // This is the outward radial unit vector, used to give the head its width.
    const QPointF across(std::cos(rad), -std::sin(rad));
    const double a = size * 0.2;
    QPainterPath head;
    // With a = 0.2 * size, which is 8 for size 40, the tip lies 0.6a ahead of the arc's end and
    // the base 0.5a behind it, 0.55a to each side.
    head.moveTo(tip + along * a * 0.6);
    head.lineTo(tip - along * a * 0.5 + across * a * 0.55);
    head.lineTo(tip - along * a * 0.5 - across * a * 0.55);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 160));
    p.drawPath(head);
    return pixmap;
}

FSelRotate::FSelRotate(QWidget* owner) : QDialog(owner)
{
    setObjectName("FSelRotate");
    setWindowTitle(QStringLiteral("Selektierte Objekte rotieren"));
    setModal(true);

    // the parts are made in the order of the tab chain
    BuildCenterFrame();
    BuildAngleFrame();
    BuildButtons();
    ArrangeParts();
    ConnectSignals();
    setMinimumWidth(380);
}

void FSelRotate::BuildCenterFrame()
{
    fraCenter_ = new QGroupBox(QStringLiteral("Rotations-Zentrum"), this);
    fraCenter_->setObjectName("fraCenter");
    const QString axes[2] = {QStringLiteral("X-Koordinate:"), QStringLiteral("Y-Koordinate:")};
    auto* centerGrid = new QGridLayout(fraCenter_);
    for (int i = 0; i < 2; ++i) {
        txtCenter_[i] = new QLineEdit(QStringLiteral("0"), fraCenter_);
        txtCenter_[i]->setObjectName(QStringLiteral("txtCenter") + QString::number(i));
        txtCenter_[i]->setAlignment(Qt::AlignRight);
        // Centre fields may be signed, while the degree field is filtered to positive reals; the
        // sense buttons supply the sign.
        new NumberFieldFilter(txtCenter_[i], &CInputChecker::FilterReal);
        centerGrid->addWidget(new QLabel(axes[i], fraCenter_), i, 0);
        centerGrid->addWidget(txtCenter_[i], i, 1);
    }
    centerGrid->addWidget(new QLabel(QStringLiteral("Angaben bitte in Metern"), fraCenter_), 2, 0, 1, 2);
    lblReminder_ = new QLabel(
        QStringLiteral("Mit der rechten Maustaste im Plan können Sie das Rotationszentrum setzen..."), fraCenter_);
    lblReminder_->setObjectName("lblReminder");
    lblReminder_->setWordWrap(true);
    centerGrid->addWidget(lblReminder_, 3, 0, 1, 2);
}

QToolButton* FSelRotate::BuildSenseButton(const char* name, const QString& text, bool clockwise)
{
    auto* button = new QToolButton(fraAngel_);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(QIcon(SensePicture(clockwise, kPictureSize)));
    button->setIconSize(QSize(kPictureSize, kPictureSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    // Both buttons share fraAngel_ as parent, so auto-exclusivity makes them act as a radio pair.
    button->setAutoExclusive(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return button;
}

void FSelRotate::BuildAngleFrame()
{
    fraAngel_ = new QGroupBox(QStringLiteral(" Winkel "), this);
    fraAngel_->setObjectName("fraAngel");
    rbLeft_ = BuildSenseButton("rbLeft", QStringLiteral("Drehen gegen Uhrzeiger Sinn"), false);
    rbRight_ = BuildSenseButton("rbRight", QStringLiteral("Drehen im Uhrzeiger Sinn"), true);
    // Clockwise is preselected.
    rbRight_->setChecked(true);

    txtDegrees_ = new QLineEdit(fraAngel_);
    txtDegrees_->setObjectName("txtDegrees");
    txtDegrees_->setAlignment(Qt::AlignRight);
    new NumberFieldFilter(txtDegrees_, &CInputChecker::FilterRealPositiv);
    lblSumme_ = new QLabel(fraAngel_);
    lblSumme_->setObjectName("lblSumme");
    QFont bold = lblSumme_->font();
    bold.setBold(true);
    lblSumme_->setFont(bold);
    picRot_ = new QLabel(fraAngel_);
    picRot_->setObjectName("picRot");
    // The sum picture stays hidden until a rotation leaves a non-zero sum.
    picRot_->setFixedSize(kPictureSize / 2 + 4, kPictureSize / 2 + 4);
    picRot_->hide();
    ArrangeAngleFrame();
}

void FSelRotate::ArrangeAngleFrame()
{
    auto* angleGrid = new QGridLayout(fraAngel_);
    angleGrid->addWidget(rbLeft_, 0, 0);
    angleGrid->addWidget(rbRight_, 0, 1);
    angleGrid->addWidget(new QLabel(QStringLiteral("Um wieviel Grad soll rotiert werden"), fraAngel_), 1, 0);
    angleGrid->addWidget(txtDegrees_, 1, 1);
    auto* sumRow = new QHBoxLayout;
    sumRow->addStretch(1);
    sumRow->addWidget(lblSumme_);
    sumRow->addWidget(picRot_);
    angleGrid->addLayout(sumRow, 2, 0, 1, 2);
}

void FSelRotate::BuildButtons()
{
    cmdRotate_ = NamedButton(QStringLiteral("&Rotieren"), QStringLiteral("cmdRotate"), this, ButtonRole::Default);
    cmdDone_ = NamedButton(QStringLiteral("&Fertig"), QStringLiteral("cmdDone"), this);
}

void FSelRotate::ArrangeParts()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraCenter_);
    layout->addWidget(fraAngel_);
    layout->addLayout(ButtonRow({cmdRotate_, cmdDone_}));
    // the dialog closes up when the hint is hidden
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FSelRotate::ConnectSignals()
{
    // textChanged also fires for setText from code, which Init relies on to report its centre.
    for (QLineEdit* center : txtCenter_) connect(center, &QLineEdit::textChanged, this, &FSelRotate::CenterChanged);
    // a click on a sense goes on to the angle
    for (QToolButton* sense : {rbLeft_, rbRight_})
        connect(sense, &QToolButton::clicked, this, [this] { txtDegrees_->setFocus(); });
    connect(cmdRotate_, &QPushButton::clicked, this, &FSelRotate::cmdRotate_Click);
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);
}

FSelRotate::~FSelRotate() = default;

void FSelRotate::Init(double x, double y)
{
    // each text raises RotCenter: the window's centre ends at the rounded values
    txtCenter_[0]->setText(Q(CenterText(x)));
    txtCenter_[1]->setText(Q(CenterText(y)));
    // The degree field starts from the same formatting as a zero centre value.
    txtDegrees_->setText(Q(CenterText(0)));
    // the hint is for a centre that was never set
    lblReminder_->setVisible(x == 0 && y == 0);
}

void FSelRotate::CenterChanged()
{
    // blanks around a pasted number count only once "Rotieren" has trimmed them
    auto usable = [](const QLineEdit& field) -> std::optional<double> {
        const std::string text = field.text().toStdString();
        // Both tests must pass. A half-typed field that fails them leaves the window's centre
        // where it was.
        if (!InputChecker().isReal(text)) return std::nullopt;
        return MetresToCm(text);
    };
    const std::optional<double> x = usable(*txtCenter_[0]);
    const std::optional<double> y = usable(*txtCenter_[1]);
    // The centre is reported only as a pair, in centimetres.
    if (x && y) emit RotCenter(*x, *y);
}

bool FSelRotate::CheckRotateInput()
{
    for (QLineEdit* field : txtCenter_) {
        // The x field is checked before y; the first bad field gets the focus before the message
        // appears.
        if (MetresToCm(TrimField(*field))) continue;
        field->setFocus();
        MsgError(FormatMsg("Die Koordinate ist keine gültige Zahl!%mBitte korrigieren Sie Ihre Eingabe."));
        return false;
    }
    // The angle is checked on its trimmed text, which TrimField has already written back into the
    // field.
    if (!PositiveDegrees(TrimField(*txtDegrees_))) {
        txtDegrees_->setFocus();
        MsgError(FormatMsg("Der Winkel ist keine gültige Zahl!%mBitte korrigieren Sie Ihre Eingabe."));
        return false;
    }
    return true;
}

void FSelRotate::cmdRotate_Click()
{
    if (!CheckRotateInput()) return;
    const WaitCursor wait;
    // The field was trimmed during the check, so it is read again here.
    double angle = *PositiveDegrees(txtDegrees_->text().toStdString());
    // Example: 90 with "Drehen im Uhrzeiger Sinn" checked emits Rotate(-90).
    if (rbRight_->isChecked()) angle = -angle;
    emit Rotate(angle);
    // The sum is updated only after the window has rotated and the signal has returned.
    sum_ = AddRotation(sum_, angle);
    ShowSum();
}

void FSelRotate::ShowSum()
{
    lblSumme_->setText(Q(RotSumText(sum_)));
    if (sum_ == 0.0) {
        picRot_->hide();
        return;
    }
    // A negative sum means clockwise, matching the sign given to Rotate; the picture is drawn at
    // the label's 24 pixels.
    picRot_->setPixmap(SensePicture(sum_ < 0, picRot_->width()));
    picRot_->show();
}

void FSelRotate::done(int result)
{
    // "Fertig" (accept), Esc (reject) and the close box all end here.
    QDialog::done(result);
    // The guard keeps Unload to one emission even if done runs again.
    if (unloaded_) return;
    unloaded_ = true;
    emit Unload();
}

}  // namespace tavrik
