#pragma once
// FSelDelete: the question before the selection is deleted. It shows the
// layout's path, how many tracks, immovables and goods are selected, which
// trains stand on the selected tracks (they go with their tracks), grouped by
// track system, and a question whose wording follows the number of objects.
//
// The dialog carries values: the caller registers the trains (RegisterRolli)
// and gives the path and the counts (Init), connects to Delete and shows it
// modally. "Ja" disables both buttons, shows the hourglass, raises Delete (the
// window deletes while the dialog is still open), then closes the dialog;
// Cancelled is False from then on. "NEIN !", Esc and the close box close it
// with Cancelled True. "NEIN !" is the default button, so that Enter deletes
// nothing.
//
// For a caller that deletes by itself afterwards (shrinking the layout) the
// dialog only asks: with SetConfirmOnly, "Ja" raises no Delete.

#include "layoutcore/ops/SelectionDelete.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrik {

// What the dialog counts: the selected objects of every kind, and per kind.
struct SelDeleteCounts {
    std::int64_t objects = 0;
    std::int64_t gleise = 0;
    std::int64_t immos = 0;
    std::int64_t goods = 0;
};

class FSelDelete : public QDialog {
    Q_OBJECT

public:
    explicit FSelDelete(QWidget* owner = nullptr);
    ~FSelDelete() override;

    // A train standing on a selected track of that track system; listed under
    // its system (1 to 4), any other number in a fifth group after them. Call
    // before Init.
    void RegisterRolli(std::int32_t gleisSystem, const std::string& zugName);
    // Shows the path with its end visible, registers `trains`, and fills the
    // counts, the train list and the question.
    void Init(const std::string& path, const SelDeleteCounts& counts, const std::vector<TrainOnTrack>& trains = {});
    // False only once "Ja" was pressed.
    bool Cancelled() const noexcept { return cancelled_; }
    // "Ja" answers without raising Delete.
    void SetConfirmOnly(bool only) noexcept { confirmOnly_ = only; }

signals:
    // "Ja": delete the selection now.
    void Delete();

private:
    void OnOk();
    void ShowDeleteCounts(const SelDeleteCounts& counts);
    // Lists the registered trains by group; answers how many.
    std::int64_t FillTrainList();

    bool cancelled_ = true;
    bool confirmOnly_ = false;
    // names per group: track systems 1 to 4, then every other number
    std::array<std::vector<std::string>, 5> rollies_;

    QLineEdit* txtAnlage_;
    QGroupBox* fraSelected_;
    QLabel* lblCountGleise_;
    QLabel* lblCountImmos_;
    QLabel* lblCountGoods_;
    QLabel* lblZugverband_;
    QListWidget* lbRollies_;
    QLabel* lblQuery_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

}  // namespace tavrik
