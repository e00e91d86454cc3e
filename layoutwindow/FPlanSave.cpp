/*
 * Builds the bitmap-size dialog and keeps its two size boxes, the ratio box and the enabled state
 * of "Speichern..." consistent. Init takes the window's core and plan ratio, then RestoreSize
 * fills the boxes. Each box's textChanged parses its value, may set the other box through
 * SetByCode, and ends in AdjustControls, which colours values above kPlanExportMax and renews the
 * file-size label. The by-code flags stop a box set by the code from rewriting the box the user
 * typed in. "Speichern..." builds the CPlanExport and its band before it accepts, so on failure
 * the dialog stays open.
 */
#include "layoutwindow/FPlanSave.h"

#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/InputChecker.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutwindow/SaveCommands.h"
#include "tools/ToolDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavrik {

namespace {

// Zero or a negative value gives an empty box, so a window without a plan picture shows no size.
QString SizeText(std::int64_t value) { return value > 0 ? QString::number(value) : QString(); }

}  // namespace

// The Qt band surfaces unless SetBandFactory replaces them.
FPlanSave::FPlanSave(QWidget* owner) : QDialog(owner), factory_(&MakeQtPlanBand)
{
    setObjectName("FPlanSave");
    setWindowTitle(QStringLiteral("Plan speichern als Bitmap"));
    setModal(true);

    txtAnlage_ = new TxtAnlage({}, this);
    txtAnlage_->setObjectName("txtAnlage");

    fraSize_ = new QGroupBox(QStringLiteral("Größe der Bitmap in Pixel"), this);
    fraSize_->setObjectName("fraSize");
    auto* label1 = new QLabel(QStringLiteral("Breite"), fraSize_);
    auto* label2 = new QLabel(QStringLiteral("Höhe"), fraSize_);
    txtWidth_ = new QLineEdit(fraSize_);
    txtWidth_->setObjectName("txtWidth");
    txtHeight_ = new QLineEdit(fraSize_);
    txtHeight_->setObjectName("txtHeight");
    for (QLineEdit* box : {txtWidth_, txtHeight_}) {
        box->setMaxLength(9);  // more digits only mean "too large"
        // Key presses in both boxes pass through eventFilter below.
        box->installEventFilter(this);
    }
    // Hidden until AdjustControls finds a value above kPlanExportMax.
    lblMax_ = new QLabel(QStringLiteral("max. %1").arg(kPlanExportMax), fraSize_);
    lblMax_->setObjectName("lblMax");
    lblMax_->setVisible(false);
    chkRatio_ = new QCheckBox(QStringLiteral("Seitenverhältnis beibehalten"), fraSize_);
    chkRatio_->setObjectName("chkRatio");
    chkRatio_->setChecked(true);
    cmdRestore_ = new QPushButton(QStringLiteral("Originalgröße"), fraSize_);
    cmdRestore_->setObjectName("cmdRestore");
    // Not auto-default, so Enter keeps pressing "Speichern..." even while this button has the
    // focus.
    cmdRestore_->setAutoDefault(false);
    auto* grid = new QGridLayout(fraSize_);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(txtWidth_, 0, 1);
    grid->addWidget(lblMax_, 0, 2, 2, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(txtHeight_, 1, 1);
    grid->addWidget(chkRatio_, 2, 0, 1, 2);
    grid->addWidget(cmdRestore_, 2, 2);

    lblSizeBmp_ = new QLabel(this);
    lblSizeBmp_->setObjectName("lblSizeBmp");
    cmdSave_ = new QPushButton(QStringLiteral("&Speichern..."), this);
    cmdSave_->setObjectName("cmdSave");
    cmdSave_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Ab&brechen"), this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addWidget(fraSize_);
    layout->addWidget(lblSizeBmp_);
    layout->addLayout(buttons);

    // textChanged comes for user input and for setText alike; the by-code flags tell the two
    // apart.
    connect(txtWidth_, &QLineEdit::textChanged, this, [this] { txtWidth_Change(); });
    connect(txtHeight_, &QLineEdit::textChanged, this, [this] { txtHeight_Change(); });
    // clicked is emitted only by the user, so a setChecked from the code does not recompute the
    // height.
    connect(chkRatio_, &QCheckBox::clicked, this, [this](bool checked) { chkRatio_Click(checked); });
    connect(cmdRestore_, &QPushButton::clicked, this, [this] { RestoreSize(); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Esc and the close box reject as well: Cancelled stays set
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Shows the label for 0 × 0 until Init gives a size.
    ShowBmpSize();
}

FPlanSave::~FPlanSave() = default;

void FPlanSave::Init(FormAnlageCore& core)
{
    core_ = &core;
    txtAnlage_->SetPath(core.Filename());
    // Example: a plan of 800 × 600 pixels gives 1.333…; no plan or a zero height keeps 0.
    exportRatio_ = 0;
    if (const IPlanSurface* plan = core.PlanSurface(); plan && plan->PixelHeight() > 0)
        exportRatio_ = static_cast<double>(plan->PixelWidth()) / plan->PixelHeight();
    RestoreSize();
}

void FPlanSave::RestoreSize()
{
    // Before Init core_ is null and both boxes are emptied.
    const IPlanSurface* plan = core_ ? core_->PlanSurface() : nullptr;
    const QString width = SizeText(plan ? plan->PixelWidth() : 0);
    if (txtWidth_->text() != width)
        txtWidth_->setText(width);  // the change computes the height when the box is ticked
    else
        txtWidth_Change();
    // With the box unticked, the width's change left the height alone, so the height is set here
    // from the ratio.
    if (!chkRatio_->isChecked())
        SetByCode(txtHeight_, heightByCode_, SizeText(PlanHeightForWidth(exportWidth_, exportRatio_)));
}

void FPlanSave::SetByCode(QLineEdit* box, bool& byCode, const QString& text)
{
    if (box->text() == text) return;  // no change, no notification to skip
    // textChanged is emitted inside setText, so this box's handler sees the flag still set and
    // leaves the other box alone.
    byCode = true;
    box->setText(text);
    byCode = false;
}

void FPlanSave::txtWidth_Change()
{
    // Parsed on every change, from the code too, so exportWidth_ always matches the box.
    exportWidth_ = PlanSizeValue(txtWidth_->text().toStdString());
    // A width set from the height: the flag is consumed and the height stays as typed; without it
    // height → width → height would rewrite the box being edited.
    if (widthByCode_) {
        widthByCode_ = false;
    } else if (chkRatio_->isChecked()) {
        SetByCode(txtHeight_, heightByCode_, SizeText(PlanHeightForWidth(exportWidth_, exportRatio_)));
    }
    AdjustControls();
}

void FPlanSave::txtHeight_Change()
{
    exportHeight_ = PlanSizeValue(txtHeight_->text().toStdString());
    if (heightByCode_) {
        heightByCode_ = false;
    } else if (chkRatio_->isChecked()) {
        SetByCode(txtWidth_, widthByCode_, SizeText(PlanWidthForHeight(exportHeight_, exportRatio_)));
    }
    AdjustControls();
}

void FPlanSave::chkRatio_Click(bool checked)
{
    // ticking it takes the height from the width again; unticking changes nothing
    if (checked) txtWidth_Change();
}

void FPlanSave::Colour(QLineEdit* box, bool tooLarge)
{
    QPalette p = box->palette();
    const QPalette normal = palette();
    // The dialog's own palette gives the normal colours, so a box returns to normal once its value
    // falls back within the limit.
    p.setColor(QPalette::Base, tooLarge ? TooLargeBack() : normal.color(QPalette::Base));
    p.setColor(QPalette::Text, tooLarge ? TooLargeText() : normal.color(QPalette::Text));
    box->setPalette(p);
}

void FPlanSave::AdjustControls()
{
    // Runs from the textChanged handlers, so errors are reported here rather than thrown into Qt's
    // signal dispatch.
    try {
        ShowBmpSize();
        const bool widthOk = exportWidth_ <= kPlanExportMax;
        const bool heightOk = exportHeight_ <= kPlanExportMax;
        Colour(txtWidth_, !widthOk);
        Colour(txtHeight_, !heightOk);
        lblMax_->setVisible(!widthOk || !heightOk);
        // A value below 1 only disables saving; only values above kPlanExportMax colour the box
        // and show lblMax.
        cmdSave_->setEnabled(widthOk && heightOk && exportWidth_ >= 1 && exportHeight_ >= 1);
    } catch (const std::exception& e) {
        ReportError("FPlanSave.AdjustControls", e);
    }
}

void FPlanSave::ShowBmpSize()
{
    QString text;
    try {
        text = QString::fromStdString(PlanBmpSizeText(exportWidth_, exportHeight_));
    } catch (const std::exception& e) {
        ReportError("FPlanSave.ShowBmpSize", e);
        // The label still appears, with "?" in place of the size.
        text = QStringLiteral("?");
    }
    lblSizeBmp_->setText(QStringLiteral("Größe der resultierenden bmp-Datei: %1").arg(text));
}

void FPlanSave::cmdSave_Click()
{
    // Does nothing before Init or while a size is out of range.
    if (!core_ || !cmdSave_->isEnabled()) return;
    try {
        // The enabled state has bounded both values to 1..kPlanExportMax before they are narrowed
        // to 32 bits.
        auto ready = std::make_unique<CPlanExport>(core_->ExportSource(), static_cast<std::int32_t>(exportWidth_),
                                                   static_cast<std::int32_t>(exportHeight_));
        ready->MakeBand(factory_);
        // export_ is set only after MakeBand returns, so a failure leaves it as it was and the
        // dialog open for a smaller size.
        export_ = std::move(ready);
    } catch (const TavrikError& e) {
        // Only a lack of memory gets the plain message; any other TavrikError goes to the error
        // report.
        if (e.Number() == err::OutOfMemory)
            MsgError(FormatMsg("Sorry,%mfür eine Bitmap dieser Größe reicht der Speicher nicht aus.%m"
                               "Verkleinern Sie die Maße der Bitmap.",
                               {}));
        else
            ReportError("FPlanSave.cmdSave_Click", e);
        return;
    } catch (const std::exception& e) {
        ReportError("FPlanSave.cmdSave_Click", e);
        return;
    }
    // The only place that clears cancelled_; reject leaves it true.
    cancelled_ = false;
    accept();
}

bool FPlanSave::eventFilter(QObject* watched, QEvent* event)
{
    // the size boxes take digits, Backspace and the clipboard keys only
    if ((watched == txtWidth_ || watched == txtHeight_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Clipboard shortcuts go through, so pasted text is not filtered here and reaches
        // PlanSizeValue through textChanged.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return QDialog::eventFilter(watched, event);
        // Keys without text (arrows, Delete) and control characters such as Backspace pass to the
        // box.
        if (!text.isEmpty() && text.at(0).unicode() >= 0x20) {
            const char16_t c = text.at(0).unicode();
            // Multi-character input and any character beyond ASCII are refused with a beep.
            if (text.size() != 1 || c > 0x7F) {
                Services().messages->Beep();
                return true;
            }
            // A single ASCII character goes to InputChecker's FilterIntPositiv; a result of 0
            // swallows the key.
            if (InputChecker().FilterIntPositiv(static_cast<std::int16_t>(c)) == 0) return true;  // it beeped
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tavrik
