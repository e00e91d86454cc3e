#pragma once
// The view-options dialog ("Optionen Plan-Ansicht"): colour and visibility of
// each drawing category of the plan, the plan's background colour and the
// track-end marks. It edits one COptions: OK applies the values shown,
// "Einstellungen speichern" stores them for the next start without applying
// them, Cancel and the close box leave everything as it was. The dialog
// redraws nothing; whoever opened it redraws the plans afterwards.
//
// Rows 0 to 3 are the track systems 1 to 4, row 4 the immovables, row 5 the
// landscape elements, row 6 the goods. Each row shows its colour as two
// samples (thin and three pixels wide) on a box in the background colour.
// Colours are kept packed (red + 256 * green + 65536 * blue) exactly as
// COptions holds them, so that a value stays bit for bit unless the user
// picks another.

#include "model/Options.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavrik {

namespace optview_detail {
class CategorySample;
class TrackEndSample;
}  // namespace optview_detail

class FOptView : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 7;
    static constexpr int kGoodsRow = 6;

    // Filled from `options`; OK writes into it.
    explicit FOptView(COptions& options, QWidget* owner = nullptr);

    // The values the controls show now (what OK would apply and Save store).
    COptions::DialogValues Values() const;

    // What the user sees, for tests: the colour of a row's samples, the
    // background of a row's box, whether the track-end mark of the sample is
    // drawn.
    std::int32_t SampleColor(int row) const;
    std::int32_t BoxBackground(int row) const;
    bool TrackMarksShown() const;

    // The commands of the buttons (a double click on a row's box is the same
    // as its colour button).
    void PickRowColor(int row);
    void PickBackground();
    void Ok();
    // False (after the error report) when the store did not take every key.
    bool Save();

private:
    void Fill();

    COptions& options_;
    std::array<QLabel*, kRows> lblStrecke_{};
    std::array<optview_detail::CategorySample*, kRows> lblBgColor_{};
    std::array<QPushButton*, kRows> cmdColor_{};
    std::array<QCheckBox*, kRows> chkVisible_{};
    QCheckBox* cbTrackMarks_ = nullptr;
    optview_detail::TrackEndSample* trackMarkSample_ = nullptr;
};

// Makes COptions::AskUser show this dialog, modal and without owner, on the
// options asked about, while the answer lives (the program's start-up holds
// it for the whole run).
[[nodiscard]] COptions::ScopedAskUserHandler InstallViewOptionsDialog();

}  // namespace tavrik
