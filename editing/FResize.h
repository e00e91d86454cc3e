#pragma once
// FResize: "Anlagengrösse verändern", the dialog of the resize. It shows
// the layout's current size and raster spacing, takes one change in whole
// metres per compass direction (positive grows the layout on that side,
// negative cuts that much off) and the height and colour of new terrain, and
// shows the size that the changes give while the user types. The strips that
// a shrink would cut off are previewed on the plan through the window's
// preview function; they stay while the dialog is hidden (the confirmation
// of the strips' objects is asked over them) and are erased when the dialog
// is destroyed.
//
// The dialog carries values: OK checks the input (CResizeInput) and keeps the
// values; OK, Cancel and the close box only hide it. The caller
// (ResizeDialogs.cpp) reads Request after the modal showing: the accepted
// values, or none when cancelled. The layout itself is never touched here.

#include "layoutcore/ops/ResizeInput.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace tavrik {

class FResize : public QDialog {
    Q_OBJECT

public:
    // Erases the strips shown (`shown`) and, unless `clearOnly`, draws those
    // of `changes` and records them in `shown` (the window's ShowShrinkingArea).
    using Preview = std::function<void(EdgeChanges& shown, const EdgeChanges& changes, bool clearOnly)>;

    // Loading: the caption ("<main caption> - Anlagengrösse verändern" when
    // the main window's caption is given), the hints and tooltips; Cancelled.
    explicit FResize(QWidget* owner = nullptr, const std::string& mainCaption = {});
    ~FResize() override;

    // The layout's path, density (raster points per cm) and extent (raster
    // points), whether the window's selection holds an object, the preview,
    // and the simulator's height limits (cm). Shows the sizes.
    void Init(const std::string& path, double density, std::int32_t extX, std::int32_t extY, bool hasSelection,
              Preview preview, std::int32_t heightMinCm, std::int32_t heightMaxCm);

    // True until OK was accepted.
    bool isCancelled() const noexcept { return cancelled_; }
    // The accepted values: edge changes in cm (west, north, east, south),
    // the height in cm and the colour of new terrain.
    void getNumbers(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom,
                    std::int32_t& newHeight, std::int32_t& newColor) const;
    // The same as one value; none when cancelled.
    std::optional<ResizeRequest> Request() const;

    // The changes whose strips the plan shows now.
    const EdgeChanges& ShownChanges() const noexcept { return shown_; }

    // OK's check: the first fault is shown (MsgError) and its field gets the
    // focus. True when the input can be taken.
    bool CheckInput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the dialog, made in the order of the tab chain; the rows
    // without a frame of their own come back as layouts for ArrangeParts.
    void BuildPathField();
    QLayout* BuildCurrentSize();
    void BuildHints();
    // A change field per compass direction, each with its arrow.
    QLayout* BuildCompassRose();
    QLayout* BuildNewSizeRow();
    void BuildSelectionWarning();
    // Height and colour of new terrain.
    void BuildNewTerrain();
    void BuildButtons();
    void ArrangeParts(QLayout* currentSize, QLayout* rose, QLayout* newSize);
    void ConnectSignals();

    void UpdateNewSize();
    void Ok();
    void PickSwatchColor();
    void SetSwatch(PackedColor colour);
    void ErasePreview();
    EdgeTexts Texts() const;

    std::unique_ptr<CResizeInput> input_;
    Preview preview_;
    bool hasSelection_ = false;
    bool cancelled_ = true;
    EdgeChanges shown_{};
    ResizeRequest accepted_;
    PackedColor colour_ = 0;

    QLineEdit* txtAnlage_ = nullptr;
    QLabel* lblWidth_ = nullptr;
    QLabel* lblHeight_ = nullptr;
    QLabel* lblExact_ = nullptr;
    std::array<QLabel*, 2> lblHinweis_{};
    std::array<QLabel*, 4> imgArrow_{};
    std::array<QLineEdit*, 4> txtNumber_{};
    QLabel* lblNewSize_ = nullptr;
    QLabel* lblWarnSel_ = nullptr;
    QGroupBox* fraDetails_ = nullptr;
    QLineEdit* txtHeight_ = nullptr;
    QLabel* lblLimits_ = nullptr;
    QLabel* lblColor_ = nullptr;
    QPushButton* cmdColor_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace tavrik
