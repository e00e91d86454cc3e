/*
 * Supplies the contact-group part of the shared delete-list dialog. The dialog raises
 * CountContacts to have the selected tracks' contacts counted by group into contactCount_. Each
 * group with a positive count becomes a list entry keyed by its group code. Deleting raises
 * DelContacts with the ticked codes. ShowContactsDelDialog wires both signals to the layout core's
 * counting and deleting, so the dialog itself never touches the layout.
 */
#include "tools/ContactsDelDialog.h"

#include "core/FormatMsg.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/SignalContactDelete.h"
#include "layoutcore/ops/SignalKontaktProcs.h"
#include "model/ObjectTexte.h"
#include "tools/ToolDialogs.h"

namespace tavrik {

FContactsDel::FContactsDel(QWidget* owner)
    : DeleteListDialog(owner, QStringLiteral("FContactsDel"), QStringLiteral("Kontakte löschen"),
                       QStringLiteral("Beachten Sie, dass nur die Kontakte berücksichtigt werden, die zu einem "
                                      "selektierten Gleis gehören."),
                       QStringLiteral("Kontakt-Typ -- (Anzahl)"))
{
}

void FContactsDel::Load()
{
    FillList();
    UpdateButtons();
}

std::int64_t FContactsDel::ContactsUsed() const { return CountTotal(contactCount_); }

std::vector<ListEntry> FContactsDel::CountEntries()
{
    emit CountContacts(contactCount_);
    std::vector<ListEntry> entries;
    // The counter's positions run from 1 to Count(). Groups with no contact on the selected tracks
    // are skipped, so a group holding 3 contacts shows as its group text followed by " -- (3)".
    for (std::int32_t pos = 1; pos <= contactCount_.Count(); ++pos) {
        const std::int32_t count = contactCount_.Counter(pos);
        if (count <= 0) continue;
        const std::int32_t code = contactCount_.Key(pos);
        entries.push_back({ToQ(FormatMsg("%1 -- (%2)", {ObjectTexte().KontaktGruppe(code), count})), code});
    }
    return entries;
}

// List entries carry group codes rather than counter positions, so the code is looked up again.
std::int64_t FContactsDel::CountOfEntry(int data) const { return contactCount_.Counter(contactCount_.Find(data)); }

std::string FContactsDel::ObjectText(std::int64_t n) const
{
    return n == 1 ? std::string("einen Kontakt") : FormatMsg("%1 Kontakte", {n});
}

void FContactsDel::RaiseDelete(const std::vector<int>& ticked)
{
    CArrayOfLong gruppen;
    // The array is sized for the ticked codes up front, and the codes go in in list order.
    gruppen.Size(static_cast<std::int32_t>(ticked.size()), 10);
    for (const int code : ticked) gruppen.Add(code);
    emit DelContacts(gruppen);
}

void ShowContactsDelDialog(QWidget* owner, FormAnlageCore& core, QPointer<FContactsDel>& form)
{
    // contacts need none of the simulator's resources
    RunCountingDialog(
        owner, form, core.Filename(), false,
        [&core](FContactsDel& dialog) {
            QObject::connect(&dialog, &FContactsDel::CountContacts, &dialog,
                             [&core](CEntryCounter& contactCount) { CountContacts(core, contactCount); });
            QObject::connect(&dialog, &FContactsDel::DelContacts, &dialog,
                             [&core](const CArrayOfLong& gruppen) { DeleteContacts(core, core.EditHost(), gruppen); });
        },
        [](FContactsDel& dialog) {
            // This is the message for selected tracks without any contact; with at least one
            // contact the text stays empty.
            return dialog.ContactsUsed() < 1
                       ? FormatMsg("Sorry,%maber es gibt keine Kontakte an den selektierten Gleisen.")
                       : std::string();
        });
}

}  // namespace tavrik
