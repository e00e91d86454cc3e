#pragma once
// How the layout window runs the tool dialogs that count before they act
// (track styles, electrification, deleting signals or contacts), and the list
// and picture helpers those dialogs share.
//
// The protocol, in this order:
//   1. A tool that needs the simulator's resource folder refuses without one
//      (MsgNoResDir) and opens nothing.
//   2. The dialog is created and its count and change signals are connected
//      to the window. A signal emitted in a constructor reaches no slot, so a
//      dialog counts in Load(), never in its constructor.
//   3. The window's reference to the open dialog (FormGleisStil, ...) is set,
//      and Load() raises the count signal, which the window answers by filling
//      the dialog's counters from the selected tracks.
//   4. A tool that found nothing to work on refuses now: the dialog is
//      released, then an information message.
//   5. Init with the layout's path, the modal show; the reference is cleared
//      and the dialog released whichever way it ends.
// Each action of a dialog raises a change signal that the window carries out
// before the signal returns; the dialog then brings its counts up to date.

#include "core/Messages.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QListWidget;
class QWidget;

namespace tavrik {

// Whether the simulator's resource folder was found at start-up; shows
// MsgNoResDir when it was not.
bool ResourceFolderOrRefuse();

// The window's reference to its open tool dialog, set for the lifetime of the
// guard.
template <typename D>
class FormReference {
public:
    FormReference(QPointer<D>& ref, D* dialog) : ref_(ref) { ref_ = dialog; }
    ~FormReference() { ref_.clear(); }
    FormReference(const FormReference&) = delete;
    FormReference& operator=(const FormReference&) = delete;

private:
    QPointer<D>& ref_;
};

// Runs the protocol above for a dialog class D with a constructor D(QWidget*
// owner), Load() and Init(const std::string&). `connect(D&)` wires the
// dialog's signals to the window. `nothingToDo(D&)`, asked after Load(),
// answers the information message of a tool that found nothing to work on
// ("" when there is work); the dialog is then released and the message shown.
// Answers the dialog's result, QDialog::Rejected when the tool refused.
template <typename D, typename Connect, typename NothingToDo>
int RunCountingDialog(QWidget* owner, QPointer<D>& form, const std::string& filename, bool needsResourceFolder,
                      Connect&& connect, NothingToDo&& nothingToDo)
{
    if (needsResourceFolder && !ResourceFolderOrRefuse()) return QDialog::Rejected;
    std::string refusal;
    int result = QDialog::Rejected;
    {
        // owned here; the pointer follows the dialog should its owner take it down
        struct Owned {
            QPointer<D> dialog;
            ~Owned() { delete dialog.data(); }
        } owned{new D(owner)};
        std::forward<Connect>(connect)(*owned.dialog);
        FormReference<D> reference(form, owned.dialog.data());
        owned.dialog->Load();
        if (!owned.dialog) return QDialog::Rejected;
        refusal = std::forward<NothingToDo>(nothingToDo)(*owned.dialog);
        if (refusal.empty()) {
            owned.dialog->Init(filename);
            result = owned.dialog->exec();
        }
    }
    if (!refusal.empty()) MsgInfo(refusal);
    return result;
}

template <typename D, typename Connect>
int RunCountingDialog(QWidget* owner, QPointer<D>& form, const std::string& filename, bool needsResourceFolder,
                      Connect&& connect)
{
    return RunCountingDialog(owner, form, filename, needsResourceFolder, std::forward<Connect>(connect),
                             [](D&) { return std::string(); });
}

// Runs an action of a dialog; a failure is reported under `procName`
// ("FGleisStil.cmdChange_Click") and answered False, so that one failed
// action never takes the program down with the user's layouts.
template <typename F>
bool GuardedAction(const char* procName, F&& action)
{
    try {
        std::forward<F>(action)();
        return true;
    } catch (const std::exception& e) {
        ReportError(procName, e);
    } catch (...) {
        ReportError(procName, 0, "Unbekannter Fehler");
    }
    return false;
}

class CEntryCounter;

// --- lists -----------------------------------------------------------------------------------

// An entry of a tool list: its text and its item data (Qt::UserRole).
struct ListEntry {
    QString text;
    int data = 0;
};

// Sorts the entries by the user's collation without regard to case (not
// numerically: blanks in front of numbers give their order; entries that
// compare equal keep their order), and replaces the list's entries by them in
// one go. With `checkable` every entry gets an empty check box. No entry is
// chosen afterwards, and the list raises no selection signal while it fills.
void FillSortedList(QListWidget& list, std::vector<ListEntry> entries, bool checkable = false);

// Fills a list of the track styles of one track system from its counter: the
// entry that `entryAt` makes of each counter position (none skips it), sorted
// as FillSortedList does; the single entry "-- Nichts ausgewählt --" with
// `nothingData` when the system has no counter or no entry.
void FillStilList(QListWidget& list, const CEntryCounter* counter, int nothingData,
                  const std::function<std::optional<ListEntry>(std::int32_t pos)>& entryAt);

// The chosen (selected) entry's item data, or its text; none when nothing is
// chosen.
std::optional<int> ChosenData(const QListWidget& list);
QString ChosenText(const QListWidget& list);

// Chooses the first entry with that item data, as a click would; False, and
// nothing chosen, when no entry has it. A list refilled after a change is
// chosen again this way, never by position: sorting may have moved the entry.
bool ChooseByData(QListWidget& list, int data);

}  // namespace tavrik
