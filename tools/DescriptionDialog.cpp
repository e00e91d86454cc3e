/*
 * Runs the layout description dialog. FAnlDesc shows the path and the text and, through
 * textChanged, tracks whether the visible dialog was edited. On OK it checks an edited text for
 * control characters. ShowDescriptionDialog loads the text from the core and runs the dialog. Only
 * after an edited OK does it write the text back through the core's edit host.
 */
#include "tools/DescriptionDialog.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/DescriptionText.h"
#include "layoutcore/ops/LayoutDescription.h"
#include "tools/OwnedDialog.h"
#include "tools/ToolDialogs.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tavrik {

namespace {
constexpr const char* kCaption = "Beschreibung der Anlage";
constexpr const char* kSteuerzeichen =
    "Die Beschreibung enthält %1 Steuerzeichen, die in einer Anlagendatei nicht stehen dürfen.%mSollen sie "
    "entfernt werden?";
}  // namespace

FAnlDesc::FAnlDesc(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FAnlDesc"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setModal(true);

    txtAnlage_ = new TxtAnlage(std::string(), this);
    txtDesc_ = new QPlainTextEdit(this);
    txtDesc_->setObjectName(QStringLiteral("txtDesc"));
    // Ctrl+A selects the whole text: the edit box's own shortcut
    cmdOk_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel_ = new QPushButton(QStringLiteral("Ab&brechen"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Enter belongs to the edit box: no default button
    for (QPushButton* b : {cmdOk_, cmdCancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addWidget(txtDesc_, 1);
    layout->addLayout(buttons);
    // The minimum and initial sizes are given in twips and converted per axis with TwipsToPixels.
    setMinimumSize(TwipsToPixels(*this, 3000, Qt::Horizontal), TwipsToPixels(*this, 2500, Qt::Vertical));
    resize(TwipsToPixels(*this, 7500, Qt::Horizontal), TwipsToPixels(*this, 5000, Qt::Vertical));

    connect(txtDesc_, &QPlainTextEdit::textChanged, this, [this] { TxtDescChange(); });
    connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOkClick(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        // Esc and the close box also reject, but they leave cancelled_ at its initial true.
        cancelled_ = true;
        reject();
    });
}

void FAnlDesc::Init(const std::string& filename) { txtAnlage_->SetPath(filename); }

void FAnlDesc::SetDesc(const std::string& text) { txtDesc_->setPlainText(ToQ(LfLineEnds(text))); }

std::string FAnlDesc::GetDesc() const
{
    // the raw text: toPlainText would also turn non-breaking spaces into blanks
    QString text = txtDesc_->document()->toRawText();
    // toRawText ends each line with a separator character, and each one becomes LF, so lines "a"
    // and "b" come back as "a\nb".
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    return FromQ(text);
}

void FAnlDesc::TxtDescChange()
{
    // filling the box before the dialog shows is no edit
    if (!isVisible() || changed_) return;
    // The star is added once, and changed_ then stays set even if the text is restored.
    setWindowTitle(windowTitle() + QStringLiteral(" *"));
    changed_ = true;
}

void FAnlDesc::CmdOkClick()
{
    // An unchanged text is accepted without the control-character check.
    if (changed_) {
        const std::string text = GetDesc();
        if (const std::int32_t count = CountSteuerzeichen(text); count > 0) {
            // No keeps the dialog open at the text. Yes puts the cleaned text into the box, which
            // GetDesc then returns.
            if (!AskYesNo(FormatMsg(kSteuerzeichen, {count}))) return;
            txtDesc_->setPlainText(ToQ(RemoveSteuerzeichen(text)));
        }
    }
    cancelled_ = false;
    accept();
}

bool ShowDescriptionDialog(QWidget* owner, FormAnlageCore& core, const std::function<void(FAnlDesc&)>& show)
{
    // Without a description there is nothing to edit, and no dialog is shown.
    if (!HasDescription(core)) return false;
    std::string text;
    {
        const OwnedDialog<FAnlDesc> dialog(new FAnlDesc(owner));
        dialog->Init(core.Filename());
        dialog->SetDesc(Description(core));
        if (show)
            show(*dialog);
        else
            dialog->exec();
        if (!dialog || dialog->Cancelled() || !dialog->Changed()) return false;
        // The text is read while the dialog still exists. It is stored only after the dialog's
        // scope ends, again with LF line ends.
        text = dialog->GetDesc();
    }
    SetDescription(core, core.EditHost(), LfLineEnds(text));
    return true;
}

}  // namespace tavrik
