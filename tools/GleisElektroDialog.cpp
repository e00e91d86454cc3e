/*
 * Runs the track electrification tool. The dialog raises CountElektro into four per-system
 * counters and lists the chosen system's track styles with electrified and total counts. It raises
 * ChangeElektro to electrify a style's tracks or to remove the electrification.
 * ShowGleisElektroDialog connects both signals to the layout core, and Load must come after that.
 * From then on, choosing a system and then a style drives the count frame and the two action
 * buttons. Each change updates the counters either locally or by a full recount.
 */
#include "tools/GleisElektroDialog.h"

#include "core/FormatMsg.h"
#include "core/Numbers.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/TrackStyleChange.h"
#include "model/ObjectTexte.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolProtocol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrik {

namespace {

// Sets the object name and hands the widget back with its own type, so construction and naming fit
// in one expression.
template <typename W>
W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = Named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FGleisElektro::FGleisElektro(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FGleisElektro"));
    setWindowTitle(QStringLiteral("Strecken-Elektrifizierung"));
    setModal(true);

    txtAnlage_ = new TxtAnlage(std::string(), this);

    fraVorhanden_ =
        Named(new QGroupBox(QStringLiteral("bestehende Gleisstile ..."), this), QStringLiteral("fraVorhanden"));
    auto* systems = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        rbSystem_[static_cast<std::size_t>(i)] =
            Named(new QRadioButton(fraVorhanden_), QStringLiteral("rbSystem%1").arg(i + 1));
        // The buttons fill two columns, with systems 1 and 2 in the first row and 3 and 4 in the
        // second.
        systems->addWidget(rbSystem_[static_cast<std::size_t>(i)], i / 2, i % 2);
    }
    lbGleisstil_ = Named(new QListWidget(fraVorhanden_), QStringLiteral("lbGleisstil"));
    lbGleisstil_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbGleisstil_->setMinimumSize(340, 260);
    auto* left = new QVBoxLayout(fraVorhanden_);
    left->addLayout(systems);
    left->addWidget(lbGleisstil_, 1);

    fraCount_ = Named(new QGroupBox(this), QStringLiteral("fraCount"));
    label2_ = Named(new QLabel(QStringLiteral("Elektrifiziert:"), fraCount_), QStringLiteral("Label2"));
    lblElektro_ = Named(new QLabel(fraCount_), QStringLiteral("lblElektro"));
    label1_ = Named(new QLabel(QStringLiteral("Gesamt:"), fraCount_), QStringLiteral("Label1"));
    lblTotal_ = Named(new QLabel(fraCount_), QStringLiteral("lblTotal"));
    for (QLabel* l : {lblElektro_, lblTotal_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* counts = new QGridLayout(fraCount_);
    counts->addWidget(label2_, 0, 0);
    counts->addWidget(lblElektro_, 0, 1);
    counts->addWidget(label1_, 1, 0);
    counts->addWidget(lblTotal_, 1, 1);
    // The frame keeps its space while hidden, so showing the counts does not shift the buttons
    // below it.
    QSizePolicy keep = fraCount_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    fraCount_->setSizePolicy(keep);
    // The frame stays hidden until ShowCounts has a chosen style.
    fraCount_->setVisible(false);

    cmdElektroSet_ = Button(QStringLiteral("Elektrifizieren"), QStringLiteral("cmdElektroSet"), this);
    cmdElektroReset_ =
        Button(QStringLiteral("Elektrifizierung entfernen"), QStringLiteral("cmdElektroReset"), this);
    cmdDone_ = Button(QStringLiteral("Fertig"), QStringLiteral("cmdDone"), this);
    cmdElektroSet_->setEnabled(false);
    cmdElektroReset_->setEnabled(false);

    auto* right = new QVBoxLayout;
    right->addWidget(fraCount_);
    right->addWidget(cmdElektroSet_);
    right->addWidget(cmdElektroReset_);
    right->addStretch();
    right->addWidget(cmdDone_);

    auto* body = new QHBoxLayout;
    body->addWidget(fraVorhanden_, 1);
    body->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addLayout(body, 1);

    // Only the radio button being turned on reports, with systems numbered 1 to 4.
    for (int i = 0; i < 4; ++i)
        connect(rbSystem_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { if (on) RbSystemClick(i + 1); });
    connect(lbGleisstil_, &QListWidget::itemSelectionChanged, this, [this] { LbGleisstilClick(); });
    connect(cmdElektroSet_, &QPushButton::clicked, this, [this] { ApplyElektro(true); });
    connect(cmdElektroReset_, &QPushButton::clicked, this, [this] { ApplyElektro(false); });
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);
}

void FGleisElektro::Load()
{
    for (int i = 0; i < 4; ++i) {
        // The four counters are emptied before the count signal fills them.
        stilCount_[static_cast<std::size_t>(i)].Clear();
        rbSystem_[static_cast<std::size_t>(i)]->setText(
            ToQ(ObjectTexte().GleisSystem(static_cast<std::int16_t>(i + 1))));
    }
    {
        const WaitCursor hourglass;
        emit CountElektro(stilCount_);
    }
    // Checking an already checked button emits no toggled signal, so in that case the first system
    // is shown directly.
    if (rbSystem_[0]->isChecked())
        RbSystemClick(1);
    else
        rbSystem_[0]->setChecked(true);
}

void FGleisElektro::Init(const std::string& filename) { txtAnlage_->SetPath(filename); }

std::pair<std::int32_t, std::int32_t> FGleisElektro::GetCounts(const CEntryCounter& counter, std::int32_t stil)
{
    // Returns the pair (total, electrified) for the style, read from its two keys in the counter.
    return {CountOf(counter, ElekKeyAll(stil)), CountOf(counter, ElekKeyElectrified(stil))};
}

void FGleisElektro::FillGleisstile()
{
    // This is the current system's counter; its keys supply the entries that FillStilList sorts
    // into the list.
    const CEntryCounter* counter = StilCounterOf(stilCount_, sysId_);
    const auto system = static_cast<std::int16_t>(sysId_);
    FillStilList(*lbGleisstil_, counter, kNichtsAusgewaehlt, [&](std::int32_t pos) -> std::optional<ListEntry> {
        const std::int32_t key = counter->Key(pos);
        // Only even keys make entries, with key / 2 being the style. Key 6 lists style 3 with both
        // its counts, e.g. "(2/5)" for 2 of 5 tracks electrified.
        if (!IsEven(key)) return std::nullopt;
        const std::int32_t stil = key / 2;
        const auto [total, electrified] = GetCounts(*counter, stil);
        return ListEntry{ToQ(FormatMsg("%1 -- (%2/%3)",
                                       {ObjectTexte().GleisStil(system, static_cast<std::int16_t>(stil)),
                                        electrified, total})),
                         stil};
    });
}

void FGleisElektro::ShowCounts()
{
    bool set = false, reset = false;
    const std::optional<int> stil = ChosenData(*lbGleisstil_);
    const CEntryCounter* counter = StilCounterOf(stilCount_, sysId_);
    // Without a chosen style, or without a counter for the system, the frame hides and both
    // buttons stay off.
    if (!stil || !counter) {
        fraCount_->setVisible(false);
    } else {
        const auto [total, electrified] = GetCounts(*counter, *stil);
        lblTotal_->setText(QString::number(total));
        lblElektro_->setText(QString::number(electrified));
        fraCount_->setTitle(ToQ(ObjectTexte().GleisStil(static_cast<std::int16_t>(sysId_),
                                                         static_cast<std::int16_t>(*stil))));
        fraCount_->setVisible(true);
        // A negative style shows its counts but enables neither button. Otherwise 2/5 enables
        // both, 5/5 only the removal and 0/5 only the electrifying.
        if (*stil >= 0) {
            set = electrified < total;
            reset = electrified >= 1;
        }
    }
    cmdElektroSet_->setEnabled(set);
    cmdElektroReset_->setEnabled(reset);
}

void FGleisElektro::RbSystemClick(int system)
{
    sysId_ = system;
    FillGleisstile();
    ShowCounts();
}

void FGleisElektro::LbGleisstilClick()
{
    // the entry of the unstyled tracks (and the empty list's) shows nothing
    if (ChosenData(*lbGleisstil_) == kNichtsAusgewaehlt) {
        // The signal is blocked so that clearing the selection does not call this method again;
        // ShowCounts then hides the frame.
        const QSignalBlocker blocker(lbGleisstil_);
        lbGleisstil_->clearSelection();
    }
    ShowCounts();
}

void FGleisElektro::ApplyElektro(bool elektro)
{
    const std::optional<int> stil = ChosenData(*lbGleisstil_);
    // With nothing chosen or a negative style, nothing changes.
    if (!stil || *stil < 0) return;
    const bool done = GuardedAction(elektro ? "FGleisElektro.cmdElektroSet_Click" : "FGleisElektro.cmdElektroReset_Click",
                                    [&] {
                                        const WaitCursor hourglass;
                                        emit ChangeElektro(static_cast<qint16>(sysId_), static_cast<qint16>(*stil),
                                                           elektro);
                                    });
    if (!done) {
        // After a failed change, the counts are taken afresh from the layout instead of being
        // adjusted.
        Recount();
    } else if (CEntryCounter* counter = StilCounterOf(stilCount_, sysId_)) {
        // every track of the style is electrified now, or none
        const auto [total, electrified] = GetCounts(*counter, *stil);
        // The count is adjusted locally instead of recounting. With 2 of 5 electrified,
        // electrifying adds 3 (5/5) and removing adds -2 (0/5).
        counter->Add(ElekKeyElectrified(*stil), elektro ? total - electrified : -electrified);
        FillGleisstile();
    }
    // the same style again: after sorting it may stand elsewhere
    ChooseByData(*lbGleisstil_, *stil);
    ShowCounts();
}

void FGleisElektro::Recount()
{
    // The counters of all four systems are cleared, since the count signal receives all four.
    for (CEntryCounter& counter : stilCount_) counter.Clear();
    GuardedAction("FGleisElektro.Recount", [&] {
        const WaitCursor hourglass;
        emit CountElektro(stilCount_);
    });
    // The list is refilled even when the count failed.
    FillGleisstile();
}

void ShowGleisElektroDialog(QWidget* owner, FormAnlageCore& core, QPointer<FGleisElektro>& form)
{
    RunCountingDialog(owner, form, core.Filename(), true, [&core](FGleisElektro& dialog) {
        // The dialog is the context of both connections, so they end with it; the core, captured
        // by reference, must outlive the dialog.
        QObject::connect(&dialog, &FGleisElektro::CountElektro, &dialog,
                         [&core](StilCounters& counters) { CountElectrification(core, counters); });
        QObject::connect(&dialog, &FGleisElektro::ChangeElektro, &dialog,
                         [&core](qint16 systemId, qint16 stil, bool elektro) {
                             ChangeElectrification(core, core.EditHost(), systemId, stil, elektro);
                         });
    });
}

}  // namespace tavrik
