/*
 * Dialog for the two visibility limits, upper and lower, each a height field in metres with an
 * "Aktiv" box and a hint line. Typing in a field ticks its box while the field holds text and
 * unticks it when emptied, but texts set from code can switch that off (SetFieldText). Init fills
 * fields and boxes from a HeightLimits. OK accepts only after CheckHeightInput passes, and
 * getFilter then turns the current texts and ticks into HeightLimits.
 */
#include "layoutwindow/FHeightFilter.h"

#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/Messages.h"
#include "editing/NumberFieldFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace tavrik {

namespace {

// Converts the UTF-8 strings from FormatMsg and the height helpers, passing their byte length
// explicitly.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

FHeightFilter::FHeightFilter(QWidget* owner) : QDialog(owner)
{
    setObjectName("FHeightFilter");
    setWindowTitle(QStringLiteral("Höhenfilter"));

    auto* label1 = new QLabel(QStringLiteral("Geben Sie die gewünschten Sichtgrenzen in Metern ein."), this);
    label1->setObjectName("Label1");

    const char* frameNames[] = {"fraTop", "fraBottom"};
    const QString frameTitles[] = {QStringLiteral("Obere Sichtgrenze"), QStringLiteral("Untere Sichtgrenze")};
    const char* unitNames[] = {"Label3", "Label4"};
    const char* where[] = {"oberhalb", "unterhalb"};
    auto* frames = new QHBoxLayout;
    // Index 0 is the upper limit and 1 the lower; the name arrays, txHeight_, chkActive_,
    // lblHinweis_ and the heights and flags of HeightLimits all use this order.
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QGroupBox(frameTitles[i], this);
        frame->setObjectName(QLatin1String(frameNames[i]));
        const QString index = QString::number(i);
        txHeight_[i] = new QLineEdit(frame);
        txHeight_[i]->setObjectName(QStringLiteral("txHeight") + index);
        new NumberFieldFilter(txHeight_[i], &CInputChecker::FilterReal);
        auto* unit = new QLabel(QStringLiteral("m"), frame);
        unit->setObjectName(QLatin1String(unitNames[i]));
        chkActive_[i] = new QCheckBox(QStringLiteral("Aktiv"), frame);
        chkActive_[i]->setObjectName(QStringLiteral("chkActive") + index);
        lblHinweis_[i] = new QLabel(
            Q(FormatMsg("Elemente, die %1 der angegebenen Höhe liegen, werden nicht angezeigt.", {where[i]})), frame);
        lblHinweis_[i]->setObjectName(QStringLiteral("lblHinweis") + index);
        lblHinweis_[i]->setWordWrap(true);

        auto* grid = new QGridLayout(frame);
        grid->addWidget(txHeight_[i], 0, 0);
        grid->addWidget(unit, 0, 1);
        grid->addWidget(chkActive_[i], 0, 2);
        grid->addWidget(lblHinweis_[i], 1, 0, 1, 3);
        grid->setColumnStretch(0, 1);
        frames->addWidget(frame);

        // The index is captured by value, so each field reports its own index to FieldChanged.
        connect(txHeight_[i], &QLineEdit::textChanged, this, [this, i] { FieldChanged(i); });
    }

    auto* label2 = new QLabel(QStringLiteral("Es werden nur aktivierte Sichtgrenzen berücksichtigt."), this);
    label2->setObjectName("Label2");

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName("cmdOK");
    // As default button, OK receives Enter in a field and so always runs the input check; Cancel
    // must not become default when it has focus.
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &FHeightFilter::Ok);
    // Esc and the close box reject the dialog as well: all three cancel
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addLayout(frames);
    layout->addWidget(label2);
    layout->addLayout(buttons);
    setMinimumWidth(520);
}

void FHeightFilter::Init(const HeightLimits& limits)
{
    for (int i = 0; i < 2; ++i) {
        // The box first follows the text, then the next line sets it from the stored flag, so the
        // flag wins: a stored height with an inactive flag shows its text with the box unticked.
        SetFieldText(i, Q(HeightFieldText(limits.heights[i])), true);
        chkActive_[i]->setChecked(limits.flags[i]);
    }
}

std::optional<HeightLimits> FHeightFilter::getFilter() const
{
    return HeightLimitsOfTexts({txHeight_[0]->text().toStdString(), txHeight_[1]->text().toStdString()},
                               {chkActive_[0]->isChecked(), chkActive_[1]->isChecked()});
}

bool FHeightFilter::CheckHeightInput()
{
    std::array<std::string, 2> texts = {txHeight_[0]->text().toStdString(), txHeight_[1]->text().toStdString()};
    const std::optional<HeightInputFault> fault =
        CheckHeightTexts(texts, {chkActive_[0]->isChecked(), chkActive_[1]->isChecked()});
    // the trimmed texts go back into the fields; the boxes keep what the user
    // set (trimming changes nothing the user meant)
    for (int i = 0; i < 2; ++i) SetFieldText(i, Q(texts[i]), false);
    if (!fault) return true;
    MsgError(fault->message);
    // A negative field means the fault belongs to no single field, so only the message is shown.
    if (fault->field >= 0) {
        txHeight_[fault->field]->setFocus();
        txHeight_[fault->field]->selectAll();
    }
    return false;
}

void FHeightFilter::Ok()
{
    if (!CheckHeightInput()) return;
    // Only this path clears cancelled_; Cancel, Esc and the close box go through reject and leave
    // it unchanged.
    cancelled_ = false;
    accept();
}

void FHeightFilter::FieldChanged(int i)
{
    if (boxesFollow_) chkActive_[i]->setChecked(!txHeight_[i]->text().trimmed().isEmpty());
}

void FHeightFilter::SetFieldText(int i, const QString& text, bool boxFollows)
{
    // An unchanged text is left alone, so no textChanged reaches FieldChanged and the box keeps
    // its state.
    if (txHeight_[i]->text() == text) return;
    // setText emits textChanged synchronously, so FieldChanged sees the temporary flag; the old
    // flag is restored right after.
    const bool saved = std::exchange(boxesFollow_, boxFollows);
    txHeight_[i]->setText(text);
    boxesFollow_ = saved;
}

}  // namespace tavrik
