/*
 * Builds the confirmation dialog shown before the selection is deleted: a read-only path field, a
 * frame of three per-kind counts, the list of trains on the selected tracks, a bold question, and
 * the "Ja" / "NEIN !" buttons. Init adds the given trains to the five name groups in rollies_,
 * shows the path and calls ShowDeleteCounts, which calls FillTrainList. The number of trains that
 * list returns is added to the object count, and that total picks the question's wording. OnOk is
 * the only place that clears cancelled_; "NEIN !" goes straight to QDialog::reject.
 */
#include "editing/FSelDelete.h"

#include "app/DialogParts.h"
#include "core/FormatMsg.h"
#include "core/Numbers.h"
#include "model/ObjectTexte.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {

namespace {

// Converts a UTF-8 std::string to a QString for the widgets.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

FSelDelete::FSelDelete(QWidget* owner) : QDialog(owner)
{
    setObjectName("FSelDelete");
    setWindowTitle(QStringLiteral("Selektierte Objekte Löschen"));
    setModal(true);

    txtAnlage_ = new QLineEdit(this);
    txtAnlage_->setObjectName("txtAnlage");
    txtAnlage_->setReadOnly(true);

    fraSelected_ = new QGroupBox(QStringLiteral(" Ausgewählte Objekte "), this);
    fraSelected_->setObjectName("fraSelected");
    lblCountGleise_ = NamedLabel({}, QStringLiteral("lblCountGleise"), fraSelected_);
    lblCountImmos_ = NamedLabel({}, QStringLiteral("lblCountImmos"), fraSelected_);
    lblCountGoods_ = NamedLabel({}, QStringLiteral("lblCountGoods"), fraSelected_);
    auto* counts = new QVBoxLayout(fraSelected_);
    counts->addWidget(lblCountGleise_);
    counts->addWidget(lblCountImmos_);
    counts->addWidget(lblCountGoods_);

    lblZugverband_ = new QLabel(QStringLiteral("Zugverbände"), this);
    lblZugverband_->setObjectName("lblZugverband");
    lbRollies_ = new QListWidget(this);
    lbRollies_->setObjectName("lbRollies");
    // the list only shows: a click marks nothing
    lbRollies_->setSelectionMode(QAbstractItemView::NoSelection);
    lbRollies_->setMinimumHeight(120);

    lblQuery_ = new QLabel(this);
    lblQuery_->setObjectName("lblQuery");
    QFont bold = lblQuery_->font();
    bold.setBold(true);
    lblQuery_->setFont(bold);

    cmdOk_ = NamedButton(QStringLiteral("Ja"), QStringLiteral("cmdOk"), this);
    cmdCancel_ = NamedButton(QStringLiteral("NEIN !"), QStringLiteral("cmdCancel"), this, ButtonRole::Default);
    connect(cmdOk_, &QPushButton::clicked, this, &FSelDelete::OnOk);
    // Rejecting leaves cancelled_ at its starting value, true.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addWidget(fraSelected_);
    layout->addWidget(lblZugverband_);
    layout->addWidget(lbRollies_);
    layout->addWidget(lblQuery_);
    layout->addLayout(ButtonRow({cmdOk_, cmdCancel_}));
    setMinimumWidth(420);
}

FSelDelete::~FSelDelete() = default;

void FSelDelete::RegisterRolli(std::int32_t gleisSystem, const std::string& zugName)
{
    // Systems 1 to 4 map to groups 0 to 3, so system 3 lands in group 2. Any other number, such as
    // 0, -1 or 7, goes to group 4, the fifth.
    const std::size_t group = gleisSystem >= 1 && gleisSystem <= 4 ? static_cast<std::size_t>(gleisSystem) - 1 : 4;
    rollies_[group].push_back(zugName);
}

void FSelDelete::Init(const std::string& path, const SelDeleteCounts& counts, const std::vector<TrainOnTrack>& trains)
{
    // These trains are added after any registered earlier through RegisterRolli, in the same
    // groups.
    for (const TrainOnTrack& t : trains) RegisterRolli(t.gleisSystemId, t.zugName);
    const QString text = Q(path);
    txtAnlage_->setText(text);
    // the end of a long path is what tells layouts apart
    txtAnlage_->setCursorPosition(static_cast<int>(text.size()));
    ShowDeleteCounts(counts);
}

void FSelDelete::ShowDeleteCounts(const SelDeleteCounts& counts)
{
    lblCountGleise_->setText(Q(FormatMsg(" %1 Gleise, Strassen etc.", {FormatInteger(counts.gleise)})));
    lblCountImmos_->setText(Q(FormatMsg(" %1 Immos, Bäume etc.", {FormatInteger(counts.immos)})));
    lblCountGoods_->setText(Q(FormatMsg(" %1 Ladegüter", {FormatInteger(counts.goods)})));
    // the trains go with their tracks, so they count as objects of the question
    const std::int64_t n = counts.objects + FillTrainList();
    // Traced through the three slots: n = 1 gives "dieses Objekt", n = 2 or 3 gives "diese
    // Objekte", and n = 5 gives "all diese Objekte".
    lblQuery_->setText(Q(FormatMsg("Wollen Sie %1diese%2 Objekt%3 wirklich löschen ?",
                                   {n > 3 ? "all " : "", n == 1 ? "s" : "", n > 1 ? "e" : ""})));
}

std::int64_t FSelDelete::FillTrainList()
{
    // Clearing first keeps a repeated call from stacking a second copy of the entries.
    lbRollies_->clear();
    std::int64_t listed = 0;
    for (std::size_t i = 0; i < rollies_.size(); ++i) {
        if (rollies_[i].empty()) continue;
        // The group index goes back to its system number, so the fifth group is headed with number
        // 5.
        const auto system = static_cast<std::int16_t>(i + 1);
        // Each non-empty group gets a header line with eight dashes on both sides of the system's
        // name.
        lbRollies_->addItem(Q(FormatMsg("%1 %2 %1", {std::string(8, '-'), ObjectTexte().GleisSystem(system)})));
        for (const std::string& name : rollies_[i]) {
            lbRollies_->addItem(Q(name));
            ++listed;
        }
    }
    // The list is empty only when every group is empty, because a non-empty group always adds its
    // header.
    if (lbRollies_->count() == 0) lbRollies_->addItem(QStringLiteral(">>>>>  Keine Zugverbände in der Auswahl"));
    // From two trains on, the count is appended to the label's current text, e.g. "Zugverbände (3
    // Stück)".
    if (listed >= 2)
        lblZugverband_->setText(Q(FormatMsg("%1 (%2 Stück)", {lblZugverband_->text().toStdString(), listed})));
    // Only train names are counted here, not the header lines.
    return listed;
}

void FSelDelete::OnOk()
{
    // Both buttons are disabled so that no second click can arrive while the deletion runs.
    cmdCancel_->setEnabled(false);
    cmdOk_->setEnabled(false);
    {
        // The wait cursor lasts only for this block, so it is gone before the dialog closes.
        WaitCursor wait;
        if (!confirmOnly_) emit Delete();
    }
    // This runs only after Delete has returned, so Cancelled reads false only once the window has
    // finished deleting.
    cancelled_ = false;
    accept();
}

}  // namespace tavrik
