/*
 * Builds the "Gleisstil ändern" dialog and keeps its two sides in step: the left list shows the
 * counted styles of one track system, the right list the catalogue's styles of another or the same
 * system. Load fills the four counters through CountStyles, sets the list formats and selects
 * system 1, which in turn selects the same system on the right. Every selection change runs
 * UpdateControls, which enables the replace button and shows the warnings. A replacement is asked
 * for through ChangeStyle inside GuardedAction; on success the dialog moves the count from the old
 * style to the new one itself, on failure it counts everything again.
 */
#include "tools/GleisStilDialog.h"

#include "app/Pictures.h"
#include "core/FormatMsg.h"
#include "core/Settings.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/TrackStyleChange.h"
#include "model/ObjectTexte.h"
#include "platform/WindowFit.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolProtocol.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace tavrik {

namespace {

// Returns the widget, so a widget can be made, named and stored in one expression.
template <typename W>
W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QString Indexed(const char* name, int index) { return QString::fromLatin1(name) + QString::number(index); }

// A widget that keeps its place in the layout while hidden, so that the
// dialog does not jump when a warning comes and goes.
void KeepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// Either colour may be null to leave it as it is; a background needs autoFillBackground, or the
// label would not paint its Window colour.
void SetColors(QWidget* w, const QColor* background, const QColor* text)
{
    QPalette palette = w->palette();
    if (background) {
        palette.setColor(QPalette::Window, *background);
        w->setAutoFillBackground(true);
    }
    if (text) palette.setColor(QPalette::WindowText, *text);
    w->setPalette(palette);
}

// The widgets of one side of the dialog and the names they go by.
struct SideParts {
    std::array<QRadioButton*, 4>& systems;
    const char* systemName;
    QLabel*& title;
    int titleIndex;
    QListWidget*& list;
    const char* listName;
    QLabel*& id;
    const char* idName;
};

// One side of the dialog: the track systems, the list's title, the list and the id.
void FillSide(QGroupBox& frame, const SideParts& side)
{
    auto* layout = new QVBoxLayout(&frame);
    auto* systems = new QGridLayout;
    // Two columns: systems 1 and 2 in the first row, 3 and 4 in the second, named e.g.
    // "rbVorhanden1" to "rbVorhanden4".
    for (int i = 0; i < 4; ++i) {
        side.systems[static_cast<std::size_t>(i)] = Named(new QRadioButton(&frame), Indexed(side.systemName, i + 1));
        systems->addWidget(side.systems[static_cast<std::size_t>(i)], i / 2, i % 2);
    }
    layout->addLayout(systems);
    side.title = Named(new QLabel(&frame), Indexed("lblLbTitle", side.titleIndex));
    layout->addWidget(side.title);
    side.list = Named(new QListWidget(&frame), QString::fromLatin1(side.listName));
    side.list->setSelectionMode(QAbstractItemView::SingleSelection);
    side.list->setMinimumSize(320, 260);
    layout->addWidget(side.list, 1);
    side.id = Named(new QLabel(&frame), QString::fromLatin1(side.idName));
    side.id->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(side.id);
}

}  // namespace

FGleisStil::FGleisStil(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FGleisStil"));
    setWindowTitle(QStringLiteral("Gleisstil ändern"));
    setModal(true);

    // the parts are made in the order of the tab chain
    txtAnlage_ = new TxtAnlage(std::string(), this);
    BuildSortChoice();
    BuildSides();
    BuildReplaceColumn();
    BuildFooter();
    BuildResourceWarning();
    ArrangeParts();
    ConnectSignals();
}

void FGleisStil::BuildSortChoice()
{
    fraSort_ = Named(new QGroupBox(QStringLiteral("Sortiert nach ..."), this), QStringLiteral("fraSort"));
    rbSort_[0] = Named(new QRadioButton(QStringLiteral("Name"), fraSort_), Indexed("rbSort", 0));
    rbSort_[1] = Named(new QRadioButton(QStringLiteral("Gleis-ID"), fraSort_), Indexed("rbSort", 1));
    rbSort_[0]->setChecked(true);
    auto* sortLayout = new QHBoxLayout(fraSort_);
    sortLayout->addWidget(rbSort_[0]);
    sortLayout->addWidget(rbSort_[1]);
    sortLayout->addStretch();
}

void FGleisStil::BuildSides()
{
    fraVorhanden_ =
        Named(new QGroupBox(QStringLiteral("bestehende Gleisstile ..."), this), QStringLiteral("fraVorhanden"));
    FillSide(*fraVorhanden_, {rbVorhanden_, "rbVorhanden", lblLbTitle_[0], 0, lbVorhanden_, "lbVorhanden",
                              lblGleisIDVorh_, "lblGleisIDVorh"});
    fraNeu_ = Named(new QGroupBox(QStringLiteral("... werden ersetzt durch ..."), this), QStringLiteral("fraNeu"));
    FillSide(*fraNeu_, {rbNeu_, "rbNeu", lblLbTitle_[1], 1, lbNeu_, "lbNeu", lblGleisIDNeu_, "lblGleisIDNeu"});
}

void FGleisStil::BuildReplaceColumn()
{
    // between the two sides: the warnings and the button
    const QColor red(255, 0, 0);
    lblDanger_[0] = Named(new QLabel(QStringLiteral("Verschiedene Systeme !"), this), Indexed("lblDanger", 0));
    lblDanger_[0]->setAlignment(Qt::AlignCenter);
    SetColors(lblDanger_[0], nullptr, &red);
    QFont bold = lblDanger_[0]->font();
    bold.setBold(true);
    lblDanger_[0]->setFont(bold);
    lblDanger_[1] = Named(new QLabel(this), Indexed("lblDanger", 1));
    SetColors(lblDanger_[1], &red, nullptr);
    lblDanger_[1]->setFixedHeight(12);
    cmdChange_ = Named(new QPushButton(QStringLiteral("<< Ersetzen <<"), this), QStringLiteral("cmdChange"));
    cmdChange_->setAutoDefault(false);
    cmdChange_->setEnabled(false);
    imgNoWay_ = Named(new QLabel(this), QStringLiteral("imgNoWay"));
    imgNoWay_->setAlignment(Qt::AlignCenter);
    imgNoWay_->setToolTip(QStringLiteral("** Bewegliches Gleis in Gleisobjekt"));
    // All three start hidden; UpdateControls shows them as the selection needs.
    for (QWidget* w : {static_cast<QWidget*>(lblDanger_[0]), static_cast<QWidget*>(lblDanger_[1]),
                       static_cast<QWidget*>(imgNoWay_)}) {
        KeepPlaceWhenHidden(w);
        w->setVisible(false);
    }
}

void FGleisStil::BuildFooter()
{
    cbLog_ = Named(new QComboBox(this), QStringLiteral("cbLog"));
    cbLog_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbLog_->setMinimumContentsLength(40);
    KeepPlaceWhenHidden(cbLog_);
    cbLog_->setVisible(false);
    cmdDone_ = Named(new QPushButton(QStringLiteral("Fertig"), this), QStringLiteral("cmdDone"));
    cmdDone_->setAutoDefault(false);
}

void FGleisStil::BuildResourceWarning()
{
    lblResPak_ = Named(new QLabel(this), QStringLiteral("lblResPak"));
    lblResPak_->setWordWrap(true);
    lblResPak_->setAlignment(Qt::AlignCenter);
    lblResPak_->setMargin(6);
    const QColor pakBackground(255, 128, 128), pakText(128, 0, 0);
    SetColors(lblResPak_, &pakBackground, &pakText);
    lblResPak_->setVisible(false);
}

void FGleisStil::ArrangeParts()
{
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(lblDanger_[0]);
    middle->addWidget(lblDanger_[1]);
    middle->addWidget(cmdChange_);
    middle->addSpacing(12);
    middle->addWidget(imgNoWay_);
    middle->addStretch();

    auto* sides = new QHBoxLayout;
    sides->addWidget(fraVorhanden_, 1);
    sides->addLayout(middle);
    sides->addWidget(fraNeu_, 1);

    auto* foot = new QHBoxLayout;
    foot->addWidget(cbLog_, 1);
    foot->addWidget(cmdDone_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addWidget(fraSort_);
    layout->addLayout(sides, 1);
    layout->addLayout(foot);
    layout->addWidget(lblResPak_);
}

void FGleisStil::ConnectSignals()
{
    // toggled fires for the button that goes off as well as for the one that comes on; only the
    // one turned on acts, with its system number 1 to 4.
    for (int i = 0; i < 4; ++i) {
        connect(rbVorhanden_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { if (on) RbVorhandenClick(i + 1); });
        connect(rbNeu_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { if (on) RbNeuClick(i + 1); });
    }
    for (int i = 0; i < 2; ++i)
        connect(rbSort_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) { if (on) RbSortClick(i); });
    connect(lbVorhanden_, &QListWidget::itemSelectionChanged, this, [this] {
        ShowIdVorhanden();
        UpdateControls();
    });
    connect(lbNeu_, &QListWidget::itemSelectionChanged, this, [this] {
        ShowIdNeu();
        UpdateControls();
    });
    // A double click replaces only when the button would allow it, so it never gets round the
    // checks in UpdateControls.
    connect(lbNeu_, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdChange_->isEnabled()) cmdChange_->click();
    });
    connect(cmdChange_, &QPushButton::clicked, this, [this] { CmdChangeClick(); });
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);
}

void FGleisStil::Load()
{
    if (ResourcePakExists()) {
        lblResPak_->setText(DisplayLines(FormatMsg(
            "Sorry, aber die Bezeichnungen der Standard-Gleisstile kann nicht ermittelt werden, da die Datei %1 "
            "nicht entpackt worden ist.%nWeitere Informationen finden Sie in der Kurzanleitung im Kapitel "
            "\"Technische Hinweise\".",
            {"RESOURCEN.PAK"})));
        lblResPak_->setVisible(true);
    } else {
        // without the warning the strip at the foot is cut off
        lblResPak_->setVisible(false);
    }
    imgNoWay_->setPixmap(NoWayPicture());
    adjustSize();
    // at the main window's top left corner
    if (QWidget* owner = parentWidget()) PlaceAtOwnerCorner(*this, *owner);

    // The counters must be empty before CountStyles, which fills them rather than replacing them.
    for (int i = 0; i < 4; ++i) {
        stilCount_[static_cast<std::size_t>(i)].Clear();
        const QString name = ToQ(ObjectTexte().GleisSystem(static_cast<std::int16_t>(i + 1)));
        rbVorhanden_[static_cast<std::size_t>(i)]->setText(name);
        rbNeu_[static_cast<std::size_t>(i)]->setText(name);
    }
    {
        const WaitCursor hourglass;
        emit CountStyles(stilCount_);
    }
    // Comes after the counting because MaxIdWidth reads the counted style ids.
    InitFormats();
    // setChecked on a button that is already checked raises no toggled, so the handler is called
    // directly in that case.
    if (rbVorhanden_[0]->isChecked())
        RbVorhandenClick(1);
    else
        rbVorhanden_[0]->setChecked(true);
}

void FGleisStil::Init(const std::string& filename) { txtAnlage_->SetPath(filename); }

void FGleisStil::InitFormats()
{
    // Returns to sorting by name; index 0 of each title and format pair is by name, index 1 by id.
    sortBy_ = 0;
    titleVorhanden_ = {"Name -- Gleis-ID (Anzahl Gleise)", "Gleis-ID -- Name (Anzahl Gleise)"};
    titleNeu_ = {"Name -- Gleis-ID", "Gleis-ID -- Name"};
    formatVorhanden_ = {"%1 -- %2 (%3)", "%2 -- %1 (%3)"};
    formatNeu_ = {"%1 -- %2", "%2 -- %1"};
    idWidth_ = MaxIdWidth();
    SetTitles();
}

int FGleisStil::MaxIdWidth() const
{
    std::int32_t largest = 0;
    for (const CEntryCounter& counter : stilCount_)
        for (std::int32_t pos = 1; pos <= counter.Count(); ++pos) largest = std::max(largest, counter.Key(pos));
    for (std::int16_t system = 1; system <= 4; ++system)
        for (const CDictionary::Entry& e : ObjectTexte().GleisStilListe(system).Entries())
            largest = std::max(largest, e.key);
    // The width is the number of digits of the largest id, e.g. 1205 gives 4; with no positive id
    // it stays at 1, for "0".
    return static_cast<int>(std::to_string(largest).size());
}

std::string FGleisStil::IdText(int id) const
{
    // With idWidth_ 4 and sorting by id, 37 gives "  37", so ids of equal width compared as text
    // run in numeric order; sorting by name gives "37".
    std::string text = id > 0 ? std::to_string(id) : std::string();
    if (sortBy_ == 1 && static_cast<int>(text.size()) < idWidth_)
        text.insert(0, static_cast<std::size_t>(idWidth_) - text.size(), ' ');
    return text;
}

void FGleisStil::SetTitles()
{
    lblLbTitle_[0]->setText(ToQ(titleVorhanden_[static_cast<std::size_t>(sortBy_)]));
    lblLbTitle_[1]->setText(ToQ(titleNeu_[static_cast<std::size_t>(sortBy_)]));
}

void FGleisStil::FillVorhanden()
{
    const CEntryCounter* counter = StilCounterOf(stilCount_, sysVorhanden_);
    const auto system = static_cast<std::int16_t>(sysVorhanden_);
    FillStilList(*lbVorhanden_, counter, kNichtsAusgewaehlt, [&](std::int32_t pos) -> std::optional<ListEntry> {
        const std::int32_t count = counter->Counter(pos);
        // Styles with no tracks left, such as the old style after a replacement, drop out of the
        // list.
        if (count <= 0) return std::nullopt;
        const std::int32_t id = counter->Key(pos);
        return ListEntry{ToQ(FormatMsg(formatVorhanden_[static_cast<std::size_t>(sortBy_)],
                                       {ObjectTexte().GleisStil(system, static_cast<std::int16_t>(id)),
                                        IdText(id), count})),
                         id};
    });
    ShowIdVorhanden();
}

void FGleisStil::FillNeu()
{
    std::vector<ListEntry> entries;
    for (const CDictionary::Entry& e : ObjectTexte().GleisStilListe(static_cast<std::int16_t>(sysNeu_)).Entries())
        entries.push_back(
            {ToQ(FormatMsg(formatNeu_[static_cast<std::size_t>(sortBy_)], {e.value, IdText(e.key)})), e.key});
    FillSortedList(*lbNeu_, std::move(entries));
    ShowIdNeu();
}

void FGleisStil::ShowIdVorhanden()
{
    lblGleisIDVorh_->clear();
    // Only positive ids are shown on the left; the right side shows whatever id its entry carries.
    const std::optional<int> id = ChosenData(*lbVorhanden_);
    if (id && *id > 0) lblGleisIDVorh_->setText(ToQ(FormatMsg("ID: %1", {*id})));
}

void FGleisStil::ShowIdNeu()
{
    const std::optional<int> id = ChosenData(*lbNeu_);
    if (!id)
        lblGleisIDNeu_->clear();
    else
        lblGleisIDNeu_->setText(ToQ(FormatMsg("ID: %1", {*id})));
}

void FGleisStil::UpdateControls()
{
    bool replace = false, addStyle = false, noWay = false;
    // Nothing on the left chosen leaves the button off and both warnings for the chosen entry
    // hidden, but the "different systems" warning still follows the radio buttons.
    if (const std::optional<int> stilOld = ChosenData(*lbVorhanden_)) {
        // The entry -2 shows the "no way" picture, whose tooltip names a movable track in a track
        // object.
        noWay = *stilOld == -2;
        if (const std::optional<int> stilNew = ChosenData(*lbNeu_); stilNew && IsStilReplacement(*stilOld, *stilNew)) {
            replace = true;
            // Choosing the entry -1 on the left lights the red bar, as do differing systems.
            addStyle = *stilOld == -1;
        }
    }
    const bool systems = sysVorhanden_ != sysNeu_;
    cmdChange_->setEnabled(replace);
    lblDanger_[0]->setVisible(systems);
    lblDanger_[1]->setVisible(addStyle || systems);
    imgNoWay_->setVisible(noWay);
}

void FGleisStil::RbVorhandenClick(int system)
{
    sysVorhanden_ = system;
    // Picking a system on the left picks the same one on the right; as in Load, an already checked
    // button needs the direct call, since no toggled would come.
    if (rbNeu_[static_cast<std::size_t>(system - 1)]->isChecked())
        RbNeuClick(system);
    else
        rbNeu_[static_cast<std::size_t>(system - 1)]->setChecked(true);
    FillVorhanden();
    UpdateControls();
}

void FGleisStil::RbNeuClick(int system)
{
    sysNeu_ = system;
    FillNeu();
    UpdateControls();
}

void FGleisStil::RbSortClick(int sortBy)
{
    sortBy_ = sortBy;
    SetTitles();
    FillVorhanden();
    FillNeu();
    UpdateControls();
}

void FGleisStil::CmdChangeClick()
{
    const std::optional<int> stilOld = ChosenData(*lbVorhanden_);
    const std::optional<int> stilNew = ChosenData(*lbNeu_);
    // Checked again here because the click may also come from the double click on the right list.
    if (!stilOld || !stilNew || !IsStilReplacement(*stilOld, *stilNew)) return;
    // Built from the shown entries before anything changes, so the log names the styles as the
    // user saw them.
    const std::string logLine =
        FormatMsg("\"%1\" ersetzt durch \"%2\"", {FromQ(ChosenText(*lbVorhanden_)), FromQ(ChosenText(*lbNeu_))});
    const bool done = GuardedAction("FGleisStil.cmdChange_Click", [&] {
        const WaitCursor hourglass;
        emit ChangeStyle(static_cast<qint16>(sysVorhanden_), static_cast<qint16>(*stilOld),
                         static_cast<qint16>(*stilNew));
    });
    // After a failure the dialog does not know which tracks changed, so it counts afresh instead
    // of moving the count.
    if (!done) {
        Recount();
        return;
    }
    // the window replaced the style on every counted track: move the count over
    if (CEntryCounter* counter = StilCounterOf(stilCount_, sysVorhanden_)) {
        // E.g. old style 12 with 5 tracks and new style 30 with 2: afterwards 12 has 0 and drops
        // out of the list, 30 has 7.
        const std::int32_t n = CountOf(*counter, *stilOld);
        counter->Add(*stilOld, -n);
        counter->Add(*stilNew, n);
    }
    // The log is shown from its first line on and always points at the newest line.
    if (cbLog_->count() == 0) cbLog_->setVisible(true);
    cbLog_->addItem(ToQ(logLine));
    cbLog_->setCurrentIndex(cbLog_->count() - 1);
    FillVorhanden();
    UpdateControls();
}

void FGleisStil::Recount()
{
    // Cleared first, since CountStyles adds to the counters it is given.
    for (CEntryCounter& counter : stilCount_) counter.Clear();
    GuardedAction("FGleisStil.Recount", [&] {
        const WaitCursor hourglass;
        emit CountStyles(stilCount_);
    });
    FillVorhanden();
    UpdateControls();
}

void ShowGleisStilDialog(QWidget* owner, FormAnlageCore& core, QPointer<FGleisStil>& form)
{
    // The signals are connected to the core with the dialog as context, so the connections end
    // with the dialog.
    RunCountingDialog(owner, form, core.Filename(), true, [&core](FGleisStil& dialog) {
        QObject::connect(&dialog, &FGleisStil::CountStyles, &dialog,
                         [&core](StilCounters& counters) { CountTrackStyles(core, counters); });
        QObject::connect(&dialog, &FGleisStil::ChangeStyle, &dialog,
                         [&core](qint16 systemId, qint16 stilOld, qint16 stilNew) {
                             ChangeTrackStyle(core, core.EditHost(), systemId, stilOld, stilNew);
                         });
    });
}

}  // namespace tavrik
