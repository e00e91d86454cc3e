/*
 * Shows one track-style report in a modal dialog. The caption and title come from the report
 * type's constants, and the folder and the lines come from the report. The copy button puts the
 * report's own clipboard text on the clipboard. InstallGleisStilReportDialog wraps the dialog in a
 * handler that the model layer calls with each report.
 */
#include "app/GleisStilDuplDialog.h"

#include "model/ObjectTexte.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {

namespace {
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
}  // namespace

// report_ is held by reference, so the report must outlive the dialog; the handler below keeps
// this rule because its dialog lives only inside the call.
FGleisStilDupl::FGleisStilDupl(const CGleisStilReport& report, QWidget* owner)
    : QDialog(owner), report_(report)
{
    setWindowTitle(Q(CGleisStilReport::kCaption));

    auto* title = new QLabel(Q(CGleisStilReport::kTitle), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* dirCaption = new QLabel(Q(CGleisStilReport::kDirCaption), this);
    lblDir_ = new QLabel(Q(report.Dir()), this);
    lblDir_->setObjectName("lblDir");
    // The folder can be selected with the mouse but not edited.
    lblDir_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lstLines_ = new QListWidget(this);
    lstLines_->setObjectName("lstLines");
    for (const std::string& line : report.Lines()) lstLines_->addItem(Q(line));

    auto* buttons = new QDialogButtonBox(this);
    auto* cmdCopy = buttons->addButton(QStringLiteral("Kopie in die &Zwischenablage"), QDialogButtonBox::ActionRole);
    cmdCopy->setObjectName("cmdCopy");
    auto* cmdOk = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    connect(cmdCopy, &QPushButton::clicked, this, &FGleisStilDupl::CopyToClipboard);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(dirCaption);
    layout->addWidget(lblDir_);
    layout->addWidget(lstLines_, 1);
    layout->addWidget(buttons);
    resize(640, 420);
}

void FGleisStilDupl::CopyToClipboard()
{
    // Nothing is copied when no clipboard object is returned.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Q(report_.ClipboardText()));
}

CObjectTexte::ScopedReportHandler InstallGleisStilReportDialog(QWidget* owner)
{
    // The QPointer turns null once the owner is destroyed, so a later report opens its dialog
    // without a parent rather than over a destroyed window.
    return CObjectTexte::ScopedReportHandler([owner = QPointer<QWidget>(owner)](const CGleisStilReport& report) {
        FGleisStilDupl dialog(report, owner.data());
        dialog.exec();
    });
}

}  // namespace tavrik
