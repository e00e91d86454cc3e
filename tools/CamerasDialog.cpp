/*
 * Runs the modal camera dialog: one tab reorders the cameras of the chosen range with up and down
 * buttons, the other raises, lowers or sets the height of the ticked cameras, and renaming works
 * on both. Every change goes through the CCameraEditor member editor_, which holds the camera
 * data; the widgets only show its entry names and results. The constructor builds the widgets in
 * tab order, arranges them, connects the signals and only then calls Init, which chooses the first
 * range. mTab_ tells which tab is shown (1 order, 2 height) and CurrentList gives the list
 * belonging to it. Each slot runs inside Guarded, and closing calls editor_.Close both through
 * done and in ShowCamerasDialog.
 */
#include "tools/CamerasDialog.h"

#include "core/Messages.h"
#include "core/InputChecker.h"
#include "editing/NumberFieldFilter.h"
#include "layoutcore/FormAnlageCore.h"
#include "tools/ToolDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace tavrik {

namespace {
// A slot that fails costs that one action, never the layout: the error is
// reported and the dialog goes on.
template <typename F>
void Guarded(const char* procName, F&& action)
{
    // Only exceptions derived from std::exception are caught; the slot's name goes with the report
    // so that it points at the failed action.
    try {
        action();
    } catch (const std::exception& e) {
        ReportError(procName, e);
    }
}

template <typename W>
W* Named(W* widget, const char* name)
{
    // Returns the widget so that creating and naming fit into one expression.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent)
{
    // The button is made as a child of the given parent, which then owns it.
    auto* b = Named(new QPushButton(text, parent), name);
    // Enter in a text box must not close the dialog or run another button
    b->setAutoDefault(false);
    return b;
}
}  // namespace

FAnlCams::FAnlCams(IFormAnlage& form, const CAnlVersion& version, const std::string& filename,
                   std::function<void()> changed, QWidget* owner)
    : QDialog(owner), editor_(form, version, std::move(changed))
{
    setWindowTitle(QStringLiteral("Kameras"));
    setModal(true);

    // the parts are made in the order of the tab chain
    txtAnlage_ = new TxtAnlage(filename, this);
    BuildCameraSystemChoice();
    BuildTabs();
    BuildCameraLists();
    BuildHints();
    BuildOrderButtons();
    BuildHeightFrame();
    BuildHeightRangeLabel();
    BuildNameRow();
    BuildFooter();
    ArrangeParts();
    StartOnOrderTab();
    ConnectSignals();

    resize(520, 460);
    // Init runs after the signals are connected, so that checking rbStatic_ there fires its
    // toggled slot, which loads the static range.
    Init();
}

void FAnlCams::BuildCameraSystemChoice()
{
    fraCamSystem_ = Named(new QGroupBox(QStringLiteral("Kamerasystem"), this), "fraCamSystem");
    rbStatic_ = Named(new QRadioButton(QStringLiteral("&statisch"), fraCamSystem_), "rbStatic");
    rbDynamic_ = Named(new QRadioButton(QStringLiteral("&dynamisch"), fraCamSystem_), "rbDynamic");
    auto* systemLayout = new QHBoxLayout(fraCamSystem_);
    systemLayout->addWidget(rbStatic_);
    systemLayout->addWidget(rbDynamic_);
    systemLayout->addStretch();
}

void FAnlCams::BuildTabs()
{
    tabMain_ = Named(new QTabBar(this), "tabMain");
    tabMain_->addTab(QStringLiteral("&Reihenfolge ändern"));
    tabMain_->addTab(QStringLiteral("&Anheben/Absenken"));
    tabMain_->setExpanding(false);
}

void FAnlCams::BuildCameraLists()
{
    // both lists share one place; only one of them is shown
    lbCams_ = Named(new QListWidget(this), "lbCams");
    lbCheckCams_ = Named(new QListWidget(this), "lbCheckCams");
    txtCamCount_ = Named(new QPlainTextEdit(this), "txtCamCount");
    txtCamCount_->setReadOnly(true);
    txtCamCount_->setFocusPolicy(Qt::NoFocus);
    txtCamCount_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCamCount_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for exactly three lines plus 12 pixels of margin; without scroll bars or focus the box
    // only shows text and tabbing passes over it.
    txtCamCount_->setFixedHeight(txtCamCount_->fontMetrics().lineSpacing() * 3 + 12);
}

void FAnlCams::BuildHints()
{
    lblHinweis1_ =
        Named(new QLabel(QStringLiteral("Mit den Pfeil-Buttons ändern Sie die Reihenfolge der Kameras"), this),
              "lblHinweis1");
    lblHinweis2_ =
        Named(new QLabel(QStringLiteral("Wählen Sie die Kameras aus, deren Höhe Sie verändern wollen."), this),
              "lblHinweis2");
    for (QLabel* l : {lblHinweis1_, lblHinweis2_}) l->setWordWrap(true);
}

void FAnlCams::BuildOrderButtons()
{
    // this frame and the height frame share one place; only one is shown
    fraUpDown_ = Named(new QGroupBox(this), "fraUpDown");
    cmdUp_ = Button(QString(), "cmdUp", fraUpDown_);
    cmdUp_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdUp_->setToolTip(QStringLiteral("Kamera nach oben"));
    cmdDown_ = Button(QString(), "cmdDown", fraUpDown_);
    cmdDown_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdDown_->setToolTip(QStringLiteral("Kamera nach unten"));
    auto* upDownLayout = new QVBoxLayout(fraUpDown_);
    upDownLayout->addWidget(cmdUp_);
    upDownLayout->addWidget(cmdDown_);
    upDownLayout->addStretch();
}

void FAnlCams::BuildHeightFrame()
{
    fraHeight_ = Named(new QGroupBox(this), "fraHeight");
    rbAbsolute_ = Named(new QRadioButton(QStringLiteral("Absolute Höhe"), fraHeight_), "rbAbsolute");
    rbRelative_ = Named(new QRadioButton(QStringLiteral("Anheben  / Absenken"), fraHeight_), "rbRelative");
    // Relative change is the default way of applying a height.
    rbRelative_->setChecked(true);
    txtHeight_ = Named(new QLineEdit(QStringLiteral("0"), fraHeight_), "txtHeight");
    // digits, "-" and the user's decimal separator
    new NumberFieldFilter(txtHeight_, &CInputChecker::FilterReal);
    auto* lblBetrag = new QLabel(QStringLiteral("Betrag in Meter"), fraHeight_);
    cmdHeight_ = Button(QStringLiteral("&OK"), "cmdHeight", fraHeight_);
    cmdSelAll_ = Button(QStringLiteral("Alle"), "cmdSelAll", fraHeight_);
    cmdSelNone_ = Button(QStringLiteral("Keine"), "cmdSelNone", fraHeight_);
    auto* heightLayout = new QGridLayout(fraHeight_);
    heightLayout->addWidget(rbAbsolute_, 0, 0, 1, 2);
    heightLayout->addWidget(rbRelative_, 1, 0, 1, 2);
    heightLayout->addWidget(lblBetrag, 2, 0, 1, 2);
    heightLayout->addWidget(txtHeight_, 3, 0);
    heightLayout->addWidget(cmdHeight_, 3, 1);
    heightLayout->addWidget(cmdSelAll_, 4, 0);
    heightLayout->addWidget(cmdSelNone_, 4, 1);
}

void FAnlCams::BuildHeightRangeLabel()
{
    // The label appears with the first ticked camera; its room is kept from
    // the start so that nothing in the column moves under the pointer then.
    lblHeight_ = Named(new QLabel(DisplayLines(CCameraEditor::HeightRangeText(-100000, -100000)), this), "lblHeight");
    lblHeight_->setMinimumSize(lblHeight_->sizeHint());
    QSizePolicy keepRoom = lblHeight_->sizePolicy();
    // Keeps the label's room in the layout while it is hidden.
    keepRoom.setRetainSizeWhenHidden(true);
    lblHeight_->setSizePolicy(keepRoom);
    lblHeight_->setVisible(false);
}

void FAnlCams::BuildNameRow()
{
    txtCam_ = Named(new QLineEdit(this), "txtCam");
    cmdSettext_ = Button(QStringLiteral("&Text übernehmen"), "cmdSettext", this);
    // Stays disabled until the name text is edited for a current entry (see CamTextChanged).
    cmdSettext_->setEnabled(false);
}

void FAnlCams::BuildFooter()
{
    lblWarning_ = Named(new QLabel(QStringLiteral("Kameratext in vantrel evtl. nicht vollständig sichtbar!"), this),
                        "lblWarning");
    QPalette warn = lblWarning_->palette();
    // Dark red text marks the warning.
    warn.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblWarning_->setPalette(warn);
    lblWarning_->setVisible(false);
    cmdDone_ = Button(QStringLiteral("&Fertig"), "cmdDone", this);
}

void FAnlCams::ArrangeParts()
{
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(lbCams_, 1);
    listColumn->addWidget(lbCheckCams_, 1);
    listColumn->addWidget(txtCamCount_);
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(lblHinweis1_);
    sideColumn->addWidget(lblHinweis2_);
    sideColumn->addWidget(fraUpDown_);
    sideColumn->addWidget(fraHeight_);
    sideColumn->addWidget(lblHeight_);
    sideColumn->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(listColumn, 3);
    body->addLayout(sideColumn, 2);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(txtCam_, 1);
    nameRow->addWidget(cmdSettext_);
    auto* doneRow = new QHBoxLayout;
    doneRow->addWidget(lblWarning_);
    doneRow->addStretch(1);
    doneRow->addWidget(cmdDone_);
    // The main layout is set on the dialog, which then owns the nested layouts and widgets.
    auto* main = new QVBoxLayout(this);
    main->addWidget(txtAnlage_);
    main->addWidget(fraCamSystem_);
    main->addWidget(tabMain_);
    main->addLayout(body, 1);
    main->addLayout(nameRow);
    main->addLayout(doneRow);
}

void FAnlCams::StartOnOrderTab()
{
    // Hides the height tab's parts so the dialog opens showing the order tab's list, buttons and
    // hint.
    lbCheckCams_->setVisible(false);
    fraHeight_->setVisible(false);
    lblHinweis2_->setVisible(false);
}

void FAnlCams::ConnectSignals()
{
    ConnectRangeAndTabs();
    ConnectLists();
    ConnectNameRow();
    ConnectOrderButtons();
    ConnectHeightFrame();
    // Accepting goes through the overridden done, which closes the editor first.
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);
}

void FAnlCams::ConnectRangeAndTabs()
{
    // toggled fires for the button switched off as well as the one switched on; acting only on the
    // one switched on loads each range once.
    connect(rbStatic_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Guarded("FAnlCams.rbStatic_Click", [this] { ShowRange(CCameraEditor::Range::Static); });
    });
    connect(rbDynamic_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Guarded("FAnlCams.rbDynamic_Click", [this] { ShowRange(CCameraEditor::Range::Dynamic); });
    });
    connect(tabMain_, &QTabBar::currentChanged, this,
            [this](int index) { Guarded("FAnlCams.tabMain_Click", [this, index] { TabClicked(index); }); });
}

void FAnlCams::ConnectLists()
{
    for (QListWidget* list : {lbCams_, lbCheckCams_}) {
        // A changed current row and a click both reach EntryClicked; the click also covers the row
        // that is already current, for which no row change is signalled.
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            Guarded("FAnlCams.lbCams_Click", [this, list, row] { EntryClicked(list, row); });
        });
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
            Guarded("FAnlCams.lbCams_Click", [this, list, item] { EntryClicked(list, list->row(item)); });
        });
    }
    // Ticking or unticking an entry changes the ticked set, so the height range and counts are
    // shown again.
    connect(lbCheckCams_, &QListWidget::itemChanged, this,
            [this] { Guarded("FAnlCams.UpdateDisplay", [this] { UpdateDisplay(); }); });
}

void FAnlCams::ConnectNameRow()
{
    connect(txtCam_, &QLineEdit::textChanged, this, &FAnlCams::CamTextChanged);
    // Enter applies the name only while the button would take it.
    connect(txtCam_, &QLineEdit::returnPressed, this, [this] {
        if (cmdSettext_->isEnabled()) cmdSettext_->click();
    });
    connect(cmdSettext_, &QPushButton::clicked, this,
            [this] { Guarded("FAnlCams.cmdSettext_Click", [this] { SetText(); }); });
}

void FAnlCams::ConnectOrderButtons()
{
    // Up moves the current camera one row towards the start of the list, down one row towards its
    // end.
    connect(cmdUp_, &QPushButton::clicked, this, [this] { Guarded("FAnlCams.cmdUp_Click", [this] { Move(-1); }); });
    connect(cmdDown_, &QPushButton::clicked, this, [this] { Guarded("FAnlCams.cmdDown_Click", [this] { Move(+1); }); });
}

void FAnlCams::ConnectHeightFrame()
{
    connect(txtHeight_, &QLineEdit::textChanged, this,
            [this] { Guarded("FAnlCams.UpdateDisplay", [this] { UpdateDisplay(); }); });
    connect(txtHeight_, &QLineEdit::returnPressed, this, [this] {
        if (cmdHeight_->isEnabled()) cmdHeight_->click();
    });
    connect(cmdHeight_, &QPushButton::clicked, this,
            [this] { Guarded("FAnlCams.cmdHeight_Click", [this] { SetHeights(); }); });
    connect(cmdSelAll_, &QPushButton::clicked, this,
            [this] { Guarded("FAnlCams.cmdSelAll_Click", [this] { SelectAll(true); }); });
    connect(cmdSelNone_, &QPushButton::clicked, this,
            [this] { Guarded("FAnlCams.cmdSelNone_Click", [this] { SelectAll(false); }); });
}

void FAnlCams::Init()
{
    // With camera systems the static range is loaded through rbStatic_'s slot; without them the
    // choice is hidden and the whole range goes into the order list with its first entry current.
    if (editor_.HasCamSystems()) {
        rbStatic_->setChecked(true);  // shows the static system
    } else {
        AdjustDesign();
        editor_.ShowRange(CCameraEditor::Range::Whole);
        FillCamList(lbCams_, 0);
    }
    UpdateDisplay();
}

void FAnlCams::AdjustDesign()
{
    // the layouts move the tab strip and the lists up into the frame's place
    fraCamSystem_->setVisible(false);
}

// Any tab number other than 1 gives the check list.
QListWidget* FAnlCams::CurrentList() const { return mTab_ == 1 ? lbCams_ : lbCheckCams_; }

void FAnlCams::FillCamList(QListWidget* list, int entry)
{
    {
        // Signals are blocked while the list is rebuilt, so no row or item slot runs for a
        // half-filled list.
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& name : editor_.EntryNames()) {
            auto* item = new QListWidgetItem(ToQ(name));
            if (list == lbCheckCams_) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Check-list entries get an unticked box each time they are filled.
                item->setCheckState(Qt::Unchecked);
            }
            list->addItem(item);
        }
    }
    // an empty range has no current entry
    if (entry >= 0 && entry < list->count()) {
        list->setCurrentRow(entry);
    } else {
        txtCam_->clear();
        cmdSettext_->setEnabled(false);
    }
}

void FAnlCams::ShowRange(CCameraEditor::Range range)
{
    editor_.ShowRange(range);
    RefillList();
}

void FAnlCams::RefillList()
{
    FillCamList(CurrentList(), 0);
    // Focus is moved only when the dialog is shown; during Init it is not yet visible.
    if (isVisible()) CurrentList()->setFocus();
    UpdateDisplay();
}

void FAnlCams::TabClicked(int index)
{
    // The tab bar counts from 0, mTab_ from 1; clicking the tab already shown changes nothing.
    const int tab = index + 1;
    if (tab == mTab_) return;
    // mTab_ is set first so that CurrentList already gives the list being switched to.
    mTab_ = tab;
    // The list being left, whose entries are copied into the new current list.
    QListWidget* from = tab == 1 ? lbCheckCams_ : lbCams_;
    {
        // the check list's ticks start empty
        const QSignalBlocker block(CurrentList());
        CopyListBox(*from, *CurrentList(), tab == 2);
    }
    // The copy ran with signals blocked, so the name row is filled explicitly from the new list's
    // current row.
    EntryClicked(CurrentList(), CurrentList()->currentRow());
    const bool order = tab == 1;
    lbCams_->setVisible(order);
    fraUpDown_->setVisible(order);
    lblHinweis1_->setVisible(order);
    lbCheckCams_->setVisible(!order);
    fraHeight_->setVisible(!order);
    lblHinweis2_->setVisible(!order);
    // The height label shows on the height tab only while some entry is ticked.
    lblHeight_->setVisible(!order && !TickedEntries().empty());
    UpdateDisplay();
}

void FAnlCams::EntryClicked(QListWidget* list, int row)
{
    // Clicks on the hidden list and rows outside the list (such as -1 after clearing) are ignored.
    if (list != CurrentList() || row < 0 || row >= list->count()) return;
    txtCam_->setText(list->item(row)->text());
    UpdateDisplay();
    // Setting the text fired CamTextChanged, which enabled the button; it is disabled afterwards
    // so that only the user's own edits enable it.
    cmdSettext_->setEnabled(false);
}

void FAnlCams::CamTextChanged()
{
    // Renaming needs a current row; the warning shows whenever the editor reports it for the text
    // entered.
    cmdSettext_->setEnabled(CurrentList()->currentRow() >= 0);
    lblWarning_->setVisible(editor_.NameWarning(FromQ(txtCam_->text())));
}

std::vector<std::int32_t> FAnlCams::TickedEntries() const
{
    // Rows of the ticked entries, in ascending order.
    std::vector<std::int32_t> ticked;
    for (int i = 0; i < lbCheckCams_->count(); ++i)
        if (lbCheckCams_->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
    return ticked;
}

void FAnlCams::UpdateDisplay()
{
    QListWidget* list = CurrentList();
    const int count = list->count();
    if (mTab_ == 1) {
        const int current = list->currentRow();
        // Example: with 3 entries and row 2 current, up is enabled and down is not; with no
        // current row (-1) both are disabled.
        cmdUp_->setEnabled(current > 0);
        cmdDown_->setEnabled(current >= 0 && current < count - 1);
        txtCamCount_->setPlainText(DisplayLines(CCameraEditor::OrderCountText(count)));
        return;
    }
    const std::vector<std::int32_t> ticked = TickedEntries();
    // The editor gives the height range of the ticked entries or nothing; with nothing the label
    // is hidden and OK is disabled.
    if (auto range = editor_.HeightRange(ticked)) {
        lblHeight_->setText(DisplayLines(CCameraEditor::HeightRangeText(range->first, range->second)));
        lblHeight_->setVisible(true);
        // OK only for a height that it would take
        cmdHeight_->setEnabled(CCameraEditor::HeightCm(FromQ(txtHeight_->text())).has_value());
    } else {
        lblHeight_->setVisible(false);
        cmdHeight_->setEnabled(false);
    }
    cmdSelAll_->setEnabled(count > 0);
    cmdSelNone_->setEnabled(count > 0);
    txtCamCount_->setPlainText(
        DisplayLines(CCameraEditor::HeightCountText(count, static_cast<std::int32_t>(ticked.size()))));
}

void FAnlCams::SetText()
{
    QListWidget* list = CurrentList();
    const int row = list->currentRow();
    if (row < 0) return;
    const std::string name = FromQ(txtCam_->text());
    // A name the editor refuses is reported and left in the box for correcting; the list keeps the
    // old name.
    if (!editor_.SetName(row, name)) {
        MsgError(CCameraEditor::ForbiddenCharactersText());
        txtCam_->setFocus();
        return;
    }
    {
        // Signals are blocked so that changing the item's text fires no item slot.
        const QSignalBlocker block(list);
        list->item(row)->setText(txtCam_->text());
    }
    cmdSettext_->setEnabled(false);
}

void FAnlCams::Move(int step)
{
    const int i = lbCams_->currentRow();
    const int j = i + step;
    // The editor decides whether rows i and j can swap; only then are the two texts exchanged and
    // the current row follows the moved camera, e.g. i = 2 with step -1 moves it to row 1.
    switch (editor_.SwapCams(i, j)) {
    case CCameraEditor::MoveResult::Moved: {
        const QString text = lbCams_->item(i)->text();
        lbCams_->item(i)->setText(lbCams_->item(j)->text());
        lbCams_->item(j)->setText(text);
        lbCams_->setCurrentRow(j);
        break;
    }
    case CCameraEditor::MoveResult::NumberTooLarge: MsgError(editor_.RefusalText()); break;
    case CCameraEditor::MoveResult::NotPossible: break;
    }
    UpdateDisplay();
}

void FAnlCams::SetHeights()
{
    const std::string text = FromQ(txtHeight_->text());
    // The text is turned into whole centimetres; text the editor cannot read is reported and the
    // focus goes back to the box.
    const auto cm = CCameraEditor::HeightCm(text);
    if (!cm) {
        MsgError(CCameraEditor::InvalidNumberText(text));
        txtHeight_->setFocus();
        return;
    }
    // The ticked rows get the height as an absolute value or as a change, as the radio buttons
    // choose.
    editor_.SetHeights(TickedEntries(), *cm, rbAbsolute_->isChecked());
    UpdateDisplay();
}

void FAnlCams::SelectAll(bool flag)
{
    {
        // Signals are blocked so that ticking every item does not redraw once per item; one
        // UpdateDisplay follows.
        const QSignalBlocker block(lbCheckCams_);
        SelectAllItems(*lbCheckCams_, flag);
    }
    UpdateDisplay();
}

void FAnlCams::FinishClose()
{
    // Errors while closing the editor are reported and not passed on, so that closing the dialog
    // goes on.
    try {
        editor_.Close();
    } catch (const std::exception& e) {
        ReportError("FAnlCams.RenumCamContacts", e);
    }
}

void FAnlCams::done(int result)
{
    // The editor is closed before the dialog finishes.
    FinishClose();
    QDialog::done(result);
}

void ShowCamerasDialog(QWidget* owner, IFormAnlage& form, const CAnlage& doc, const std::string& filename,
                       std::function<void()> changed)
{
    // QPointer turns null when the dialog is deleted by others during exec, and stays null when
    // the constructor throws, so nothing is closed or deleted then.
    QPointer<FAnlCams> dialog;
    try {
        dialog = new FAnlCams(form, doc.Version(), filename, std::move(changed), owner);
        dialog->exec();
    } catch (const std::exception& e) {
        ReportError("FAnlage.mnuAnlCams_Click", e);
    }
    if (dialog) {
        // also when the event loop was left without closing the dialog
        dialog->FinishClose();
        // The dialog is deleted here since exec only hides it.
        delete dialog;
    }
}

void ShowCamerasDialog(QWidget* owner, FormAnlageCore& core)
{
    // Only with a loaded document; the changed callback marks the core as changed and holds it by
    // reference, which is valid because the modal call returns before the core can go.
    if (const CAnlage* doc = core.AnlageDoc())
        ShowCamerasDialog(owner, core, *doc, core.Filename(), [&core] { core.Changed(true); });
}

}  // namespace tavrik
