#pragma once
// "Signale löschen": deletes signals by name from the selected tracks. The
// list shows each name found on the selected tracks with the number of its
// signal entries, and whether the simulator has the signal's model ("nicht
// im Bestand" for the current entry when not). The deletion takes with a
// signal the contacts that switch it and its timetable entries.
//
// The dialog counts through CountSig when it loads and after each deletion,
// and asks for each deletion through DelSig.

#include "core/Containers.h"
#include "core/StringPack.h"
#include "tools/DeleteListDialog.h"

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;

namespace tavrik {

class FormAnlageCore;

class FSignalsDel final : public DeleteListDialog {
    Q_OBJECT

public:
    explicit FSignalsDel(QWidget* owner = nullptr);
    ~FSignalsDel() override;

    // Loading, after the signals are connected: the signal model folder, the
    // packed-resources warning, the place at the main window's top left
    // corner, the count.
    void Load();

    // The number of signal entries found on the selected tracks.
    std::int64_t SignalsUsed() const;
    // The signal model folder, empty when the simulator has none.
    const std::filesystem::path& SignalDir() const noexcept { return signalDir_; }

signals:
    // Count the signal entries of the selected tracks into the empty pool and
    // counter.
    void CountSig(tavrik::CStringPack& names, tavrik::CEntryCounter& signalCount);
    // Delete the signal entries of these names from the selected tracks.
    void DelSig(const std::vector<std::string>& names);

private:
    std::vector<ListEntry> CountEntries() override;
    std::int64_t CountOfEntry(int data) const override;
    std::string ObjectText(std::int64_t n) const override;
    void RaiseDelete(const std::vector<int>& ticked) override;
    const char* DeleteProcName() const override { return "FSignalsDel.cmdDelete_Click"; }
    void CurrentEntryChanged(const int* data) override;
    void ClearCounts() override;

    // created on first use, released by each recount
    std::unique_ptr<CStringPack> signals_;
    CEntryCounter signalCount_;
    std::filesystem::path signalDir_;

    QLabel* lblUnknown_;
    QGroupBox* fraHinweisDel_;
    QLabel* lblHinweisDel_;
    QLabel* lblResPak_;
};

// The layout window's "Signale löschen..." (mnuSelSigDel): refused without
// the simulator's resource folder, and with a message when the selected
// tracks hold no signal; otherwise the dialog, modal over `owner`, counting
// and deleting through the window's core. `form` is the window's reference to
// the open dialog (FormSignalsDel).
void ShowSignalsDelDialog(QWidget* owner, FormAnlageCore& core, QPointer<FSignalsDel>& form);

}  // namespace tavrik
