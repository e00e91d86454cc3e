#pragma once
// "Kontakte löschen": deletes the contacts of the selected tracks by contact
// group. The list shows each group found on the selected tracks with the
// number of its contacts. Works without the simulator's resources.
//
// The dialog counts through CountContacts when it loads and after each
// deletion, and asks for each deletion through DelContacts.

#include "core/Containers.h"
#include "core/GrowableArray.h"
#include "tools/DeleteListDialog.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

class FormAnlageCore;

class FContactsDel final : public DeleteListDialog {
    Q_OBJECT

public:
    explicit FContactsDel(QWidget* owner = nullptr);

    // Loading, after the signals are connected: the count.
    void Load();

    // The number of contacts found on the selected tracks.
    std::int64_t ContactsUsed() const;

signals:
    // Count the contacts of the selected tracks by group into the empty counter.
    void CountContacts(tavrik::CEntryCounter& contactCount);
    // Delete the contacts of these groups from the selected tracks.
    void DelContacts(const tavrik::CArrayOfLong& kontaktGruppen);

private:
    std::vector<ListEntry> CountEntries() override;
    std::int64_t CountOfEntry(int data) const override;
    std::string ObjectText(std::int64_t n) const override;
    void RaiseDelete(const std::vector<int>& ticked) override;
    const char* DeleteProcName() const override { return "FContactsDel.cmdDelete_Click"; }
    void ClearCounts() override { contactCount_.Clear(); }

    CEntryCounter contactCount_;
};

// The layout window's "Kontakte löschen..." (mnuSelContactDel): with a
// message when the selected tracks hold no contact; otherwise the dialog,
// modal over `owner`, counting and deleting through the window's core.
// `form` is the window's reference to the open dialog (FormContactsDel).
void ShowContactsDelDialog(QWidget* owner, FormAnlageCore& core, QPointer<FContactsDel>& form);

}  // namespace tavrik
