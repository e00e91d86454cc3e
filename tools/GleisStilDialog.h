#pragma once
// "Gleisstil ändern": replaces a track style on the selected tracks of one
// track system. The left side lists the styles the selected tracks of a
// system carry, with their number of tracks; the right side the styles of the
// catalogue (read from the simulator's track-style files at start-up). The
// dialog never touches the layout: it counts through CountStyles when it
// loads and asks for each replacement through ChangeStyle, then keeps its
// counts up to date itself and writes a line into its log.

#include "layoutcore/ops/GleisStilProcs.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavrik {

class FormAnlageCore;
class TxtAnlage;

class FGleisStil final : public QDialog {
    Q_OBJECT

public:
    // The entry of an empty existing-style list; it can never be replaced.
    static constexpr int kNichtsAusgewaehlt = -99;

    explicit FGleisStil(QWidget* owner = nullptr);

    // Loading, after the signals are connected: the warning about packed
    // resources (or none), the place at the main window's top left corner,
    // the counts (CountStyles), the list formats, and track system 1.
    void Load();
    // Shows the layout's path.
    void Init(const std::string& filename);

    // The style of an id as the lists show it: empty for 0 and below; sorted
    // by id, right-aligned with blanks to IdWidth characters.
    std::string IdText(int id) const;

    const StilCounters& StilCount() const noexcept { return stilCount_; }
    int SysVorhanden() const noexcept { return sysVorhanden_; }
    int SysNeu() const noexcept { return sysNeu_; }
    // 0 by name, 1 by id.
    int SortBy() const noexcept { return sortBy_; }
    int IdWidth() const noexcept { return idWidth_; }

signals:
    // Fill the four empty counters from the selected tracks.
    void CountStyles(tavrik::StilCounters& counters);
    // Give every selected track of the system with the old style the new one.
    void ChangeStyle(qint16 systemId, qint16 stilOld, qint16 stilNew);

private:
    // The parts of the dialog, made in the order of the tab chain.
    void BuildSortChoice();
    // The existing styles on the left, the catalogue's on the right.
    void BuildSides();
    // Between the sides: the warnings and the replace button.
    void BuildReplaceColumn();
    // The log of the replacements and "Fertig".
    void BuildFooter();
    void BuildResourceWarning();
    void ArrangeParts();
    void ConnectSignals();

    void InitFormats();
    // Digits of the largest style id of the counts and the catalogue.
    int MaxIdWidth() const;
    void SetTitles();
    void FillVorhanden();
    void FillNeu();
    void ShowIdVorhanden();
    void ShowIdNeu();
    void UpdateControls();
    void RbVorhandenClick(int system);
    void RbNeuClick(int system);
    void RbSortClick(int sortBy);
    void CmdChangeClick();
    // After a failed replacement: the counts afresh from the layout.
    void Recount();

    StilCounters stilCount_;
    int sysVorhanden_ = 1;
    int sysNeu_ = 1;
    int sortBy_ = 0;
    int idWidth_ = 0;
    std::array<std::string, 2> titleVorhanden_, titleNeu_, formatVorhanden_, formatNeu_;

    TxtAnlage* txtAnlage_;
    QGroupBox* fraSort_;
    std::array<QRadioButton*, 2> rbSort_{};
    QGroupBox* fraVorhanden_;
    std::array<QRadioButton*, 4> rbVorhanden_{};
    std::array<QLabel*, 2> lblLbTitle_{};
    QListWidget* lbVorhanden_;
    QLabel* lblGleisIDVorh_;
    QGroupBox* fraNeu_;
    std::array<QRadioButton*, 4> rbNeu_{};
    QListWidget* lbNeu_;
    QLabel* lblGleisIDNeu_;
    QPushButton* cmdChange_;
    std::array<QLabel*, 2> lblDanger_{};
    QLabel* imgNoWay_;
    QComboBox* cbLog_;
    QPushButton* cmdDone_;
    QLabel* lblResPak_;
};

// The layout window's "Gleisstil ändern..." (mnuSelGleisStil): refused
// without the simulator's resource folder; otherwise the dialog, modal over
// `owner`, counting and replacing through the window's core. `form` is the
// window's reference to the open dialog (FormGleisStil).
void ShowGleisStilDialog(QWidget* owner, FormAnlageCore& core, QPointer<FGleisStil>& form);

}  // namespace tavrik
