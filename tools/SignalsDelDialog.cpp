/*
 * Builds the signal deletion dialog on top of DeleteListDialog, and the function that shows it.
 * The constructor adds the red "nicht im Bestand" flag, the side-effect note and the resource-pack
 * warning to the base layout. Load fills their texts, fixes the signal model folder and fills the
 * list. The base class drives the overrides: CountEntries raises CountSig into a name pool and a
 * counter and turns each counted name into a row keyed by its pool index. RaiseDelete maps ticked
 * indices back to names for DelSig, and ClearCounts empties pool and counter for the next count.
 */
#include "tools/SignalsDelDialog.h"

#include "core/FormatMsg.h"
#include "core/Settings.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SignalContactDelete.h"
#include "layoutcore/ops/SignalKontaktProcs.h"
#include "platform/WindowFit.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolProtocol.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrik {

namespace {

// Shown in place of a pooled name that is empty.
constexpr const char* kOhneNamen = "** <Signal ohne Namen>";

// A null background leaves the window colour and auto-fill untouched and only sets the text
// colour; with a background, auto-fill is switched on so the label paints its Window role.
void SetColors(QWidget* w, const QColor* background, const QColor& text)
{
    QPalette palette = w->palette();
    if (background) {
        palette.setColor(QPalette::Window, *background);
        w->setAutoFillBackground(true);
    }
    palette.setColor(QPalette::WindowText, text);
    w->setPalette(palette);
}

void Bold(QWidget* w)
{
    QFont font = w->font();
    font.setBold(true);
    w->setFont(font);
}

}  // namespace

FSignalsDel::FSignalsDel(QWidget* owner)
    : DeleteListDialog(owner, QStringLiteral("FSignalsDel"), QStringLiteral("Signale löschen"),
                       QStringLiteral("Beachten Sie, dass nur die Signale in dieser Liste erscheinen, deren "
                                      "Vorsignal an einem selektierten Gleis steht."),
                       QStringLiteral("Name -- (Anzahl)"))
{
    lblUnknown_ = new QLabel(this);
    lblUnknown_->setObjectName(QStringLiteral("lblUnknown"));
    lblUnknown_->setAlignment(Qt::AlignCenter);
    SetColors(lblUnknown_, nullptr, QColor(Qt::red));
    Bold(lblUnknown_);
    // keeps its place while hidden, so that the buttons do not jump
    QSizePolicy keep = lblUnknown_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblUnknown_->setSizePolicy(keep);
    lblUnknown_->setVisible(false);
    sideNotes_->addWidget(lblUnknown_);

    fraHinweisDel_ = new QGroupBox(QStringLiteral("Nebenwirkungen"), this);
    fraHinweisDel_->setObjectName(QStringLiteral("fraHinweisDel"));
    lblHinweisDel_ = new QLabel(fraHinweisDel_);
    lblHinweisDel_->setObjectName(QStringLiteral("lblHinweisDel"));
    lblHinweisDel_->setWordWrap(true);
    (new QVBoxLayout(fraHinweisDel_))->addWidget(lblHinweisDel_);
    rows_->addWidget(fraHinweisDel_);

    lblResPak_ = new QLabel(this);
    lblResPak_->setObjectName(QStringLiteral("lblResPak"));
    lblResPak_->setWordWrap(true);
    lblResPak_->setAlignment(Qt::AlignCenter);
    lblResPak_->setMargin(6);
    const QColor pakBackground(255, 128, 128);
    SetColors(lblResPak_, &pakBackground, QColor(128, 0, 0));
    Bold(lblResPak_);
    lblResPak_->setVisible(false);
    rows_->addWidget(lblResPak_);
}

FSignalsDel::~FSignalsDel() = default;

void FSignalsDel::Load()
{
    lblUnknown_->setText(DisplayLines(FormatMsg("nicht im%nBestand")));
    lblHinweisDel_->setText(DisplayLines(FormatMsg(
        "Wenn ein Signal gelöscht wird, werden auch alle Kontakte gelöscht, die das Signal schalten.%mEbenso "
        "werden in den Fahrplänen alle Einträge entfernt, die sich auf das Signal beziehen.")));
    // signalDir_ stays empty when the startup settings mark the resource base as absent.
    signalDir_ = Startup().gbNoResBase ? std::filesystem::path() : SignalModelDir(Startup().gtResBase);
    if (ResourcePakExists()) {
        lblResPak_->setText(DisplayLines(FormatMsg(
            "Da die Datei %1 nicht integriert worden ist, werden evtl. Signale zu Unrecht als 'nicht im Bestand' "
            "deklariert.%nWeitere Informationen finden Sie in der Kurzanleitung im Kapitel \"Technische "
            "Hinweise\".",
            {"RESOURCEN.PAK"})));
        lblResPak_->setVisible(true);
    } else {
        // without the warning the strip at the foot is cut off
        lblResPak_->setVisible(false);
    }
    // Runs after the warning's visibility is settled, so the size includes or leaves out that
    // strip before the dialog is placed.
    adjustSize();
    // at the main window's top left corner
    if (QWidget* owner = parentWidget()) PlaceAtOwnerCorner(*this, *owner);
    FillList();
    UpdateButtons();
}

std::int64_t FSignalsDel::SignalsUsed() const { return CountTotal(signalCount_); }

std::vector<ListEntry> FSignalsDel::CountEntries()
{
    // The pool is created here and dropped by ClearCounts, so each CountSig receives the empty
    // pool it expects.
    if (!signals_) signals_ = std::make_unique<CStringPack>();
    emit CountSig(*signals_, signalCount_);
    std::vector<ListEntry> entries;
    // Counter positions run from 1 to Count(); the reserve may overshoot because positions with no
    // count are skipped.
    entries.reserve(static_cast<std::size_t>(signalCount_.Count()));
    for (std::int32_t pos = 1; pos <= signalCount_.Count(); ++pos) {
        const std::int32_t count = signalCount_.Counter(pos);
        if (count <= 0) continue;
        const std::int32_t key = signalCount_.Key(pos);
        const std::string& name = signals_->GetString(key);
        // A signal named A counted 3 times becomes "A -- (3)", an unnamed one "** <Signal ohne
        // Namen> -- (3)"; the row's data is the pool key.
        entries.push_back({ToQ(FormatMsg("%1 -- (%2)", {name.empty() ? std::string(kOhneNamen) : name, count})), key});
    }
    return entries;
}

// data is the key that CountEntries stored with the row.
std::int64_t FSignalsDel::CountOfEntry(int data) const
{
    // a name's pool index is also its position in the counter
    return signalCount_.Counter(data);
}

std::string FSignalsDel::ObjectText(std::int64_t n) const
{
    // n == 1 gives "ein Signal", n == 4 gives "4 Signale".
    return n == 1 ? std::string("ein Signal") : FormatMsg("%1 Signale", {n});
}

void FSignalsDel::RaiseDelete(const std::vector<int>& ticked)
{
    std::vector<std::string> names;
    names.reserve(ticked.size());
    // The indices are pool keys from CountEntries, so signals_ must still hold that count's pool,
    // before any ClearCounts.
    for (const int index : ticked) names.push_back(signals_->GetString(index));
    emit DelSig(names);
}

void FSignalsDel::CurrentEntryChanged(const int* data)
{
    // The flag stays hidden with no current entry or no pool; otherwise it shows when the current
    // name's model is not installed in signalDir_.
    lblUnknown_->setVisible(data && signals_ && !SignalModelInstalled(signalDir_, signals_->GetString(*data)));
}

void FSignalsDel::ClearCounts()
{
    signals_.reset();
    signalCount_.Clear();
}

void ShowSignalsDelDialog(QWidget* owner, FormAnlageCore& core, QPointer<FSignalsDel>& form)
{
    RunCountingDialog(
        owner, form, core.Filename(), true,
        [&core](FSignalsDel& dialog) {
            QObject::connect(&dialog, &FSignalsDel::CountSig, &dialog,
                             [&core](CStringPack& names, CEntryCounter& signalCount) {
                                 CountSignals(core, names, signalCount);
                             });
            QObject::connect(&dialog, &FSignalsDel::DelSig, &dialog,
                             [&core](const std::vector<std::string>& names) {
                                 DeleteSignals(core, core.EditHost(), names);
                             });
        },
        [](FSignalsDel& dialog) {
            // A non-empty text is returned only when the count found no signal entry; an empty
            // string means there is nothing to report.
            return dialog.SignalsUsed() < 1 ? FormatMsg("Sorry,%maber es gibt keine Signale an den selektierten Gleisen.")
                                            : std::string();
        });
}

}  // namespace tavrik
