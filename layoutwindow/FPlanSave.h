#pragma once
// "Plan speichern als Bitmap": the size of the exported plan in pixels. The
// width and height follow each other in the proportions of the window's plan
// while "Seitenverhältnis beibehalten" is ticked; "Originalgröße" gives the
// plan's own size back; the estimated file size shows below. "Speichern..."
// makes the export ready (its band picture is taken here, so that a size the
// memory cannot hold is refused while the dialog is open) and closes; the
// window then asks for the file and writes it.

#include "layoutcore/view/PlanExport.h"

#include <QColor>
#include <QDialog>

#include <cstdint>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrik {

class FormAnlageCore;
class TxtAnlage;

class FPlanSave final : public QDialog {
    Q_OBJECT

public:
    explicit FPlanSave(QWidget* owner = nullptr);
    ~FPlanSave() override;

    // Takes the window: its path, the proportions of its plan, its size.
    void Init(FormAnlageCore& core);

    // Left without the export made ready (Cancel, Esc, the close box, or
    // not yet saved).
    bool Cancelled() const noexcept { return cancelled_; }
    double ExportRatio() const noexcept { return exportRatio_; }
    // The export made ready by "Speichern..."; null while cancelled.
    std::unique_ptr<CPlanExport> TakeExport() { return std::move(export_); }

    // The plan's own size: the width of the window's picture, the height
    // from it in the proportions (also when the box is not ticked).
    void RestoreSize();
    // Size display, colours of too large values, lblMax, "Speichern...".
    void AdjustControls();
    void ShowBmpSize();

    // Where the band picture comes from (tests: a factory that fails).
    void SetBandFactory(PlanBandFactory factory) { factory_ = std::move(factory); }

    QLineEdit* WidthBox() const noexcept { return txtWidth_; }
    QLineEdit* HeightBox() const noexcept { return txtHeight_; }
    QCheckBox* RatioBox() const noexcept { return chkRatio_; }
    QLabel* MaxLabel() const noexcept { return lblMax_; }
    QLabel* SizeLabel() const noexcept { return lblSizeBmp_; }
    QPushButton* SaveButton() const noexcept { return cmdSave_; }
    QPushButton* RestoreButton() const noexcept { return cmdRestore_; }

    // The colours of a box whose value is too large.
    static QColor TooLargeBack() { return QColor(255, 192, 192); }
    static QColor TooLargeText() { return QColor(255, 64, 64); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtWidth_Change();
    void txtHeight_Change();
    void chkRatio_Click(bool checked);
    void cmdSave_Click();
    // Sets a box's text from the code; its change then leaves the other box alone.
    void SetByCode(QLineEdit* box, bool& byCode, const QString& text);
    void Colour(QLineEdit* box, bool tooLarge);

    FormAnlageCore* core_ = nullptr;
    TxtAnlage* txtAnlage_ = nullptr;
    QGroupBox* fraSize_ = nullptr;
    QLineEdit* txtWidth_ = nullptr;
    QLineEdit* txtHeight_ = nullptr;
    QLabel* lblMax_ = nullptr;
    QCheckBox* chkRatio_ = nullptr;
    QPushButton* cmdRestore_ = nullptr;
    QLabel* lblSizeBmp_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    bool cancelled_ = true;
    double exportRatio_ = 0;
    std::int64_t exportWidth_ = 0, exportHeight_ = 0;
    bool widthByCode_ = false, heightByCode_ = false;
    PlanBandFactory factory_;
    std::unique_ptr<CPlanExport> export_;
};

}  // namespace tavrik
