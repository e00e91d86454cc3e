#pragma once
// The common frame of the tools that delete by a list of the selected tracks'
// objects (signals by name, contacts by group): the layout's path, a hint, a
// list with a check box per entry and its title, "Alle auswählen", "Alle
// abwählen", "Löschen...", "Fertig". The list is counted when the dialog
// loads and afresh after every deletion, so it always shows what the
// selected tracks hold; the dialog may delete several times before "Fertig".
//
// A tool derives from it and supplies the count (through its own count
// signal), the object text of the question and the deletion (through its own
// delete signal). The dialog never touches the layout.

#include "tools/ToolProtocol.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tavrik {

class TxtAnlage;

class DeleteListDialog : public QDialog {
    Q_OBJECT

public:
    // Shows the layout's path, its end visible.
    void Init(const std::string& filename);

protected:
    // `hint` above the list, `listTitle` its column heading.
    DeleteListDialog(QWidget* owner, const QString& objectName, const QString& caption, const QString& hint,
                     const QString& listTitle);

    // --- what a tool supplies ---
    // Raises the tool's count signal into its emptied counters and answers
    // the list's entries (text, key in the counters).
    virtual std::vector<ListEntry> CountEntries() = 0;
    // The count of an entry's key.
    virtual std::int64_t CountOfEntry(int data) const = 0;
    // The question's object text for n objects ("ein Signal", "3 Signale").
    virtual std::string ObjectText(std::int64_t n) const = 0;
    // Raises the tool's delete signal with the keys of the ticked entries, in
    // list order.
    virtual void RaiseDelete(const std::vector<int>& ticked) = 0;
    // The procedure named when a deletion fails ("FSignalsDel.cmdDelete_Click").
    virtual const char* DeleteProcName() const = 0;
    // Called by UpdateButtons first, with the current entry's key (none when
    // the list has no current entry).
    virtual void CurrentEntryChanged(const int* data) { (void)data; }

    // Counts and fills the list (FillList); no entry is ticked or current.
    void FillList();
    // Which buttons apply to the ticks.
    void UpdateButtons();
    // The sum of the counts of the ticked entries.
    std::int64_t CountSelected() const;
    // The keys of the ticked entries in list order.
    std::vector<int> TickedData() const;
    // The counts afresh from the layout, then the list.
    void Recount();

    void resizeEvent(QResizeEvent* event) override;

    TxtAnlage* txtAnlage_;
    QLabel* lblHinweis_;
    QLabel* lblLbTitle_;
    QListWidget* lbDel_;
    QPushButton* cmdSelAll_;
    QPushButton* cmdSelNone_;
    QPushButton* cmdDelete_;
    QPushButton* cmdDone_;
    // the column right of the list, above the buttons, for a tool's notes
    QVBoxLayout* sideNotes_;
    // the dialog's rows, for a tool's rows below the list
    QVBoxLayout* rows_;

private:
    void SelectAll(bool flag);
    void CmdDeleteClick();
    // Clears what a tool counted before a new count.
    virtual void ClearCounts() = 0;
};

}  // namespace tavrik
