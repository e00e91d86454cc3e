/*
 * Builds and drives the shared delete-by-list dialog. The constructor lays out the path, hint,
 * checkable list and buttons and connects them. FillList has the derived tool count and then fills
 * the list, and UpdateButtons keeps the buttons in line with the ticks. CmdDeleteClick asks, lets
 * the tool delete and counts afresh. The tool-specific steps are the virtual methods; Recount
 * clears the tool's counters before each new count.
 */
#include "tools/DeleteListDialog.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "tools/ToolDialogs.h"
#include "tools/ToolProtocol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrik {

namespace {

QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    // Auto-default is off, so no button becomes the dialog's default merely by getting the focus.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

DeleteListDialog::DeleteListDialog(QWidget* owner, const QString& objectName, const QString& caption,
                                   const QString& hint, const QString& listTitle)
    : QDialog(owner)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);

    txtAnlage_ = new TxtAnlage(std::string(), this);
    lblHinweis_ = new QLabel(hint, this);
    lblHinweis_->setObjectName(QStringLiteral("lblHinweis"));
    lblHinweis_->setWordWrap(true);
    lblLbTitle_ = new QLabel(listTitle, this);
    lblLbTitle_->setObjectName(QStringLiteral("lblLbTitle"));
    lbDel_ = new QListWidget(this);
    lbDel_->setObjectName(QStringLiteral("lbDel"));
    lbDel_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbDel_->setMinimumSize(300, 260);

    cmdSelAll_ = Button(QStringLiteral("Alle auswählen"), QStringLiteral("cmdSelAll"), this);
    cmdSelNone_ = Button(QStringLiteral("Alle abwählen"), QStringLiteral("cmdSelNone"), this);
    cmdDelete_ = Button(QStringLiteral("Löschen..."), QStringLiteral("cmdDelete"), this);
    cmdDone_ = Button(QStringLiteral("Fertig"), QStringLiteral("cmdDone"), this);
    // Nothing is ticked yet, so these buttons stay off until UpdateButtons finds ticks.
    cmdSelAll_->setEnabled(false);
    cmdSelNone_->setEnabled(false);
    cmdDelete_->setEnabled(false);

    // sideNotes_ sits above the selection buttons and rows_ is the top-level layout, so a tool can
    // add its own widgets to either after this constructor.
    sideNotes_ = new QVBoxLayout;
    auto* side = new QVBoxLayout;
    side->addLayout(sideNotes_);
    side->addWidget(cmdSelAll_);
    side->addWidget(cmdSelNone_);
    side->addStretch();
    side->addWidget(cmdDelete_);
    side->addWidget(cmdDone_);

    auto* list = new QVBoxLayout;
    list->addWidget(lblLbTitle_);
    list->addWidget(lbDel_, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(list, 1);
    body->addLayout(side);

    rows_ = new QVBoxLayout(this);
    rows_->addWidget(txtAnlage_);
    rows_->addWidget(lblHinweis_);
    rows_->addLayout(body, 1);

    // a click, a change of the current entry or of a tick
    connect(lbDel_, &QListWidget::itemChanged, this, [this] { UpdateButtons(); });
    connect(lbDel_, &QListWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(lbDel_, &QListWidget::itemClicked, this, [this] { UpdateButtons(); });
    connect(cmdSelAll_, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(cmdSelNone_, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { CmdDeleteClick(); });
    connect(cmdDone_, &QPushButton::clicked, this, &QDialog::accept);
}

void DeleteListDialog::Init(const std::string& filename) { txtAnlage_->SetPath(filename); }

void DeleteListDialog::FillList()
{
    std::vector<ListEntry> entries;
    {
        const WaitCursor hourglass;
        // Only the count runs under the hourglass; the hourglass is released before the list is
        // filled.
        entries = CountEntries();
    }
    // the list raises no signal while it fills; what shows follows below
    FillSortedList(*lbDel_, std::move(entries), /*checkable*/ true);
    // After filling, no entry is current, and the tool is told so.
    CurrentEntryChanged(nullptr);
}

void DeleteListDialog::UpdateButtons()
{
    if (const QListWidgetItem* current = lbDel_->currentItem()) {
        const int data = current->data(Qt::UserRole).toInt();
        CurrentEntryChanged(&data);
    } else {
        CurrentEntryChanged(nullptr);
    }
    // With 3 entries: 1 ticked enables all three buttons, 3 ticked disables "Alle auswählen", and
    // none ticked leaves only that button on. An empty list disables all three.
    int ticked = 0;
    for (int row = 0; row < lbDel_->count(); ++row)
        if (lbDel_->item(row)->checkState() == Qt::Checked) ++ticked;
    cmdSelAll_->setEnabled(ticked < lbDel_->count());
    cmdSelNone_->setEnabled(ticked > 0);
    cmdDelete_->setEnabled(ticked > 0);
}

std::vector<int> DeleteListDialog::TickedData() const
{
    std::vector<int> out;
    for (int row = 0; row < lbDel_->count(); ++row) {
        const QListWidgetItem* item = lbDel_->item(row);
        if (item->checkState() == Qt::Checked) out.push_back(item->data(Qt::UserRole).toInt());
    }
    return out;
}

std::int64_t DeleteListDialog::CountSelected() const
{
    std::int64_t n = 0;
    // Two ticked entries with counts 4 and 2 give 6, the number named in the question.
    for (const int data : TickedData()) n += CountOfEntry(data);
    return n;
}

void DeleteListDialog::Recount()
{
    // The tool's count fills its counters, which must be empty beforehand, so they are cleared
    // first.
    ClearCounts();
    FillList();
}

void DeleteListDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateButtons();
}

void DeleteListDialog::SelectAll(bool flag)
{
    {
        // one UpdateButtons for all ticks, not one per entry: a list of
        // signal names reaches thousands of entries
        const QSignalBlocker blocker(lbDel_);
        SelectAllItems(*lbDel_, flag);
    }
    UpdateButtons();
}

void DeleteListDialog::CmdDeleteClick()
{
    const std::int64_t n = CountSelected();
    if (!AskYesNo(FormatMsg("Sie sind im Begriff, %1 zu löschen!%mWollen Sie das wirklich??", {ObjectText(n)})))
        return;
    // Both buttons stay off while deleting. "Fertig" comes back at the end, but "Löschen..." only
    // through UpdateButtons, which finds no tick after the refill and leaves it off.
    cmdDelete_->setEnabled(false);
    cmdDone_->setEnabled(false);
    // the hourglass lives inside each action, so that an error report comes
    // with the normal pointer
    bool deleted = false;
    const bool done = GuardedAction(DeleteProcName(), [&] {
        const WaitCursor hourglass;
        RaiseDelete(TickedData());
        // This is set only once the tool's delete has returned, so a failure after it, in the
        // recount, does not trigger the second recount below.
        deleted = true;
        Recount();
        UpdateButtons();
    });
    if (!done && !deleted) {
        // the deletion failed midway: what the list shows must come from the
        // layout, not from before the deletion
        GuardedAction(DeleteProcName(), [&] {
            const WaitCursor hourglass;
            Recount();
            UpdateButtons();
        });
    }
    cmdDone_->setEnabled(true);
}

}  // namespace tavrik
