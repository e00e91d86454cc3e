/*
 * Shows the models of the selected track-side objects as a checkable list and writes each tick
 * straight into the CGleisObjekte handed to Init, so that list, not the dialog, holds the choice.
 * Init must come before the dialog is shown, because FillList and UpdateOkButton do nothing useful
 * without it. FillList and LbObjectsItemChanged share the filling_ flag so that rebuilding the
 * rows never writes back into the model list. ShowGleisObjekteDialog collects the models, runs the
 * dialog and, only after "OK", releases the ticked models' objects through the core and then calls
 * afterRelease.
 */
#include "tools/GleisObjekteDialog.h"

#include "app/DialogParts.h"
#include "core/FormatMsg.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "layoutcore/ops/TrackObjectRelease.h"
#include "tools/OwnedDialog.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolProtocol.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrik {

FGleisObjekte::FGleisObjekte(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FGleisObjekte"));
    setWindowTitle(QStringLiteral("Gleisbegleitende Objekte"));
    setModal(true);

    txtAnlage_ = new TxtAnlage(std::string(), this);
    const std::array<QString, 3> hints = {
        QStringLiteral("Die mit einem Häkchen markierten gleisbegleitenden Objekte "
                       "werden in Immobilien umgewandelt - aber NUR in dieser Anlage!"),
        DisplayLines(FormatMsg("Objekte mit beweglichen Gleisen (Drehscheiben, Schiebebühnen"
                               " etc.) sind nach der Umwandlung in Immobilien nicht mehr befahrbar!%n"
                               "Sie sind deshalb nicht automatisch ausgewählt!")),
        QStringLiteral("Die Zahl in Klammern gibt die Anzahl der jeweils betroffenen Objekte wieder.")};
    for (std::size_t i = 0; i < lblHinweis_.size(); ++i) {
        lblHinweis_[i] = new QLabel(hints[i], this);
        lblHinweis_[i]->setObjectName(QStringLiteral("lblHinweis%1").arg(i));
        lblHinweis_[i]->setWordWrap(true);
    }
    lbObjects_ = new QListWidget(this);
    lbObjects_->setObjectName(QStringLiteral("lbObjects"));
    lbObjects_->setSelectionMode(QAbstractItemView::SingleSelection);
    chkFullPath_ = new QCheckBox(QStringLiteral("ganzen Pfad anzeigen"), this);
    chkFullPath_->setObjectName(QStringLiteral("chkFullPath"));
    cmdOk_ = NamedButton(QStringLiteral("&OK"), QStringLiteral("cmdOk"), this, ButtonRole::Default);
    cmdCancel_ = NamedButton(QStringLiteral("Ab&brechen"), QStringLiteral("cmdCancel"), this);
    QHBoxLayout* buttons = ButtonRow({cmdOk_, cmdCancel_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    for (QLabel* hint : lblHinweis_) layout->addWidget(hint);
    layout->addWidget(lbObjects_, 1);
    layout->addWidget(chkFullPath_);
    layout->addLayout(buttons);
    setMinimumSize(TwipsToPixels(*this, 3000, Qt::Horizontal), TwipsToPixels(*this, 4000, Qt::Vertical));
    resize(TwipsToPixels(*this, 6000, Qt::Horizontal), TwipsToPixels(*this, 6500, Qt::Vertical));

    connect(lbObjects_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { LbObjectsItemChanged(item); });
    connect(chkFullPath_, &QCheckBox::toggled, this, [this] { FillList(); });
    // cancelled_ is cleared only here, so closing by "Abbrechen", Escape or the window's close box
    // leaves Cancelled() true.
    connect(cmdOk_, &QPushButton::clicked, this, [this] {
        cancelled_ = false;
        accept();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the pointer is kept: the caller's list must outlive every later FillList or tick.
void FGleisObjekte::Init(const std::string& filename, CGleisObjekte& objects)
{
    objects_ = &objects;
    txtAnlage_->SetPath(filename);
    FillList();
    UpdateOkButton();
}

// Only a backslash separates folders, e.g. "Modelle\\Gleise\\Mast.gsb" shows as "Mast.gsb", while
// a path written with forward slashes stays whole.
std::string FGleisObjekte::ShownName(const std::string& path, bool fullPath)
{
    if (fullPath) return path;
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FGleisObjekte::FillList()
{
    if (!objects_) return;
    // Checked in LbObjectsItemChanged, so the rows being rebuilt are not taken as the user's
    // ticks.
    filling_ = true;
    const bool fullPath = chkFullPath_->isChecked();
    std::vector<ListEntry> entries;
    // Models are numbered from 1 to Count(); the number goes along as the entry's data, so after
    // sorting each row still finds its model through Qt::UserRole.
    for (std::int32_t i = 1; i <= objects_->Count(); ++i)
        entries.push_back(
            {ToQ(FormatMsg("%1 -- (%2)", {ShownName(objects_->Filename(i), fullPath), objects_->FileCount(i)})), i});
    FillSortedList(*lbObjects_, std::move(entries), true);
    {
        // Setting check states raises itemChanged; the blocker keeps these changes from reaching
        // LbObjectsItemChanged at all.
        const QSignalBlocker blocker(lbObjects_);
        for (int row = 0; row < lbObjects_->count(); ++row) {
            QListWidgetItem* item = lbObjects_->item(row);
            // The ticks come from the model list, so switching "ganzen Pfad anzeigen" rebuilds the
            // rows without losing them.
            const bool ticked = objects_->Selected(item->data(Qt::UserRole).toInt());
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
        lbObjects_->setCurrentRow(-1, QItemSelectionModel::Clear);
    }
    filling_ = false;
    UpdateOkButton();
}

// OK stays disabled until at least one model is ticked, and while no list has been given.
void FGleisObjekte::UpdateOkButton() { cmdOk_->setEnabled(objects_ && objects_->AnySelected()); }

void FGleisObjekte::LbObjectsItemChanged(QListWidgetItem* item)
{
    if (filling_ || !objects_ || !item) return;
    objects_->SetSelected(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    UpdateOkButton();
}

bool ShowGleisObjekteDialog(QWidget* owner, FormAnlageCore& core, const GleisObjekteOptions& options)
{
    // without the collection that released objects join there is nothing to offer
    if (!CanDetachTrackObjects(core)) return false;
    CGleisObjekte objects;
    CollectGleisObjekte(core, objects);
    bool released = false;
    {
        const OwnedDialog<FGleisObjekte> dialog(new FGleisObjekte(owner));
        dialog->Init(core.Filename(), objects);
        if (options.show)
            options.show(*dialog);
        else
            dialog->exec();
        // Also gives up when the dialog no longer exists after being shown.
        if (!dialog || dialog->Cancelled()) return false;
    }
    // The release runs after the dialog's block has closed; released stays false unless
    // DetachTrackObjects returns.
    GuardedAction("FAnlage.mnuSelLoesen_Click", [&] {
        const WaitCursor hourglass;
        released = DetachTrackObjects(core, core.EditHost(), objects);
    });
    // Runs after every "OK", even when nothing was released.
    if (options.afterRelease) options.afterRelease();
    return released;
}

}  // namespace tavrik
