#pragma once
// "Strecken-Elektrifizierung": electrifies the selected tracks of one style
// of one track system, or removes their electrification (bit 0 of a track's
// "data"). The list shows the styles of the selected tracks of the chosen
// system with their electrified and total counts. The dialog never touches
// the layout: it counts through CountElektro when it loads and asks for each
// change through ChangeElektro, then brings its counts up to date itself.

#include "layoutcore/ops/GleisStilProcs.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavrik {

class FormAnlageCore;
class TxtAnlage;

class FGleisElektro final : public QDialog {
    Q_OBJECT

public:
    // The entry of an empty list, and of the unstyled tracks: never chosen.
    static constexpr int kNichtsAusgewaehlt = -1;

    explicit FGleisElektro(QWidget* owner = nullptr);

    // Loading, after the signals are connected: the counts (CountElektro)
    // and track system 1.
    void Load();
    // Shows the layout's path.
    void Init(const std::string& filename);

    // (all tracks, electrified tracks) of a style, 0 for a key the counter
    // does not have.
    static std::pair<std::int32_t, std::int32_t> GetCounts(const CEntryCounter& counter, std::int32_t stil);

    const StilCounters& StilCount() const noexcept { return stilCount_; }
    int SysId() const noexcept { return sysId_; }

signals:
    // Fill the four empty counters from the selected tracks.
    void CountElektro(tavrik::StilCounters& counters);
    // Electrify (True) or free of electrification (False) every selected
    // track of that system and style.
    void ChangeElektro(qint16 systemId, qint16 stil, bool elektro);

private:
    void FillGleisstile();
    void ShowCounts();
    void ApplyElektro(bool elektro);
    void RbSystemClick(int system);
    void LbGleisstilClick();
    // After a failed change: the counts afresh from the layout.
    void Recount();

    StilCounters stilCount_;
    int sysId_ = 1;

    TxtAnlage* txtAnlage_;
    QGroupBox* fraVorhanden_;
    std::array<QRadioButton*, 4> rbSystem_{};
    QListWidget* lbGleisstil_;
    QGroupBox* fraCount_;
    QLabel* label2_;
    QLabel* lblElektro_;
    QLabel* label1_;
    QLabel* lblTotal_;
    QPushButton* cmdElektroSet_;
    QPushButton* cmdElektroReset_;
    QPushButton* cmdDone_;
};

// The layout window's "Elektrifizierung..." (mnuSelGleisElektro): refused
// without the simulator's resource folder; otherwise the dialog, modal over
// `owner`, counting and changing through the window's core. `form` is the
// window's reference to the open dialog (FormGleisElektro).
void ShowGleisElektroDialog(QWidget* owner, FormAnlageCore& core, QPointer<FGleisElektro>& form);

}  // namespace tavrik
