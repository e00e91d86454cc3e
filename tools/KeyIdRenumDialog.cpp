/*
 * Builds the modal dialog that asks for the renumbering order, and the free function that runs it.
 * The constructor lays out the path box, the two radio buttons (signals first preselected) and the
 * OK/cancel row. OK disables both buttons, emits Renum with the chosen order under a wait cursor
 * and a guarded action, then accepts. ShowKeyIdRenumDialog creates the dialog owned for the call
 * and connects Renum to RenumberKeyIds on the core before Init and the show. It returns a local
 * flag that only that slot sets, so a cancelled dialog returns false.
 */
#include "tools/KeyIdRenumDialog.h"

#include "app/DialogParts.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/KeyIdRenumber.h"
#include "platform/WindowFit.h"
#include "tools/OwnedDialog.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolProtocol.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrik {

FKeyIdRenum::FKeyIdRenum(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FKeyIdRenum"));
    setWindowTitle(QStringLiteral("Neu-Nummerierung Signale und Weichen"));
    setModal(true);

    txtAnlage_ = new TxtAnlage(std::string(), this);
    label1_ = new QLabel(
        QStringLiteral("In welcher Reihenfolge sollen die Signale und Weichen neu nummeriert werden?"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);

    fraOrder_ = new QGroupBox(QStringLiteral("Reihenfolge"), this);
    fraOrder_->setObjectName(QStringLiteral("fraOrder"));
    rbOrder_[0] = new QRadioButton(QStringLiteral("Zuerst die Signale, dann die Weichen"), fraOrder_);
    rbOrder_[1] = new QRadioButton(QStringLiteral("Zuerst die Weichen, dann die Signale"), fraOrder_);
    auto* orders = new QVBoxLayout(fraOrder_);
    for (std::size_t i = 0; i < rbOrder_.size(); ++i) {
        rbOrder_[i]->setObjectName(QStringLiteral("rbOrder%1").arg(i));
        orders->addWidget(rbOrder_[i]);
    }
    // Signals first is the default, so Order() yields kRenumSignaleZuerst unless the second button
    // is picked.
    rbOrder_[0]->setChecked(true);

    cmdOk_ = NamedButton(QStringLiteral("&OK"), QStringLiteral("cmdOk"), this, ButtonRole::Default);
    cmdCancel_ = NamedButton(QStringLiteral("Abbrechen"), QStringLiteral("cmdCancel"), this);
    QHBoxLayout* buttons = ButtonRow({cmdOk_, cmdCancel_});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addWidget(label1_);
    layout->addWidget(fraOrder_);
    layout->addLayout(buttons);

    connect(cmdOk_, &QPushButton::clicked, this, [this] { CmdOkClick(); });
    // Esc and the close box reject as "Abbrechen" does
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    FitCaption(*this);
}

void FKeyIdRenum::Init(const std::string& filename) { txtAnlage_->SetPath(filename); }

std::int16_t FKeyIdRenum::Order() const
{
    // The two radio buttons share one parent and are auto-exclusive, so testing the first one
    // decides the order.
    return rbOrder_[0]->isChecked() ? kRenumSignaleZuerst : kRenumWeichenZuerst;
}

void FKeyIdRenum::CmdOkClick()
{
    // Both buttons are disabled before the emit, so neither can be pressed again while the
    // connected slot works.
    cmdOk_->setEnabled(false);
    cmdCancel_->setEnabled(false);
    {
        const WaitCursor hourglass;
        // The slot is connected in the same thread and runs synchronously inside the emit, so the
        // renumbering has finished before accept() closes the dialog.
        GuardedAction("FKeyIdRenum.cmdOk_Click", [&] { emit Renum(Order()); });
    }
    accept();
}

bool ShowKeyIdRenumDialog(QWidget* owner, FormAnlageCore& core, QPointer<FKeyIdRenum>& form,
                          const std::function<void(FKeyIdRenum&)>& show)
{
    const OwnedDialog<FKeyIdRenum> dialog(new FKeyIdRenum(owner));
    bool done = false;
    // The lambda holds `done` and `core` by reference; this holds because the connection dies with
    // the dialog, which OwnedDialog deletes before this function returns.
    QObject::connect(dialog.get(), &FKeyIdRenum::Renum, dialog.get(),
                     [&core, &done](qint16 order) { done = RenumberKeyIds(core, core.EditHost(), order); });
    const FormReference<FKeyIdRenum> reference(form, dialog.get());
    dialog->Init(core.Filename());
    // A given `show` drives the dialog in place of exec(); either way `done` reports only what the
    // Renum slot returned.
    if (show)
        show(*dialog);
    else
        dialog->exec();
    return done;
}

}  // namespace tavrik
