#pragma once
// The camera dialog "Kameras": reorders the cameras of a layout, renames
// them and sets or shifts the heights of several at once. Every change goes
// into the layout at once (CCameraEditor); the camera contacts follow the
// new order when the dialog closes, whichever way it closes (done()).

#include "layoutcore/ops/CameraEditor.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace tavrik {

class FormAnlageCore;
class TxtAnlage;

class FAnlCams final : public QDialog {
    Q_OBJECT

public:
    // `changed` marks the layout window as changed.
    FAnlCams(IFormAnlage& form, const CAnlVersion& version, const std::string& filename, std::function<void()> changed,
             QWidget* owner = nullptr);

    CCameraEditor& Editor() noexcept { return editor_; }
    // 1 order, 2 heights.
    int Tab() const noexcept { return mTab_; }

    // Every way of closing ends here ("&Fertig", Esc, the close box, the
    // owner or the program closing the dialog).
    void done(int result) override;
    // The renumbering of the contacts, once; done() calls it.
    void FinishClose();

private:
    // The parts of the dialog, made in the order of the tab chain.
    void BuildCameraSystemChoice();
    void BuildTabs();
    void BuildCameraLists();
    void BuildHints();
    void BuildOrderButtons();
    void BuildHeightFrame();
    void BuildHeightRangeLabel();
    void BuildNameRow();
    void BuildFooter();
    void ArrangeParts();
    // The order tab is the first one shown.
    void StartOnOrderTab();
    void ConnectSignals();
    void ConnectRangeAndTabs();
    void ConnectLists();
    void ConnectNameRow();
    void ConnectOrderButtons();
    void ConnectHeightFrame();

    void Init();
    void AdjustDesign();
    void FillCamList(QListWidget* list, int entry);
    void RefillList();
    QListWidget* CurrentList() const;
    void UpdateDisplay();
    void ShowRange(CCameraEditor::Range range);
    void TabClicked(int index);
    void EntryClicked(QListWidget* list, int row);
    void CamTextChanged();
    void SetText();
    void Move(int step);
    void SetHeights();
    void SelectAll(bool flag);
    std::vector<std::int32_t> TickedEntries() const;

    CCameraEditor editor_;
    int mTab_ = 1;

    TxtAnlage* txtAnlage_;
    QGroupBox* fraCamSystem_;
    QRadioButton* rbStatic_;
    QRadioButton* rbDynamic_;
    QTabBar* tabMain_;
    QListWidget* lbCams_;
    QListWidget* lbCheckCams_;
    QGroupBox* fraUpDown_;
    QPushButton* cmdUp_;
    QPushButton* cmdDown_;
    QGroupBox* fraHeight_;
    QRadioButton* rbAbsolute_;
    QRadioButton* rbRelative_;
    QLineEdit* txtHeight_;
    QPushButton* cmdHeight_;
    QPushButton* cmdSelAll_;
    QPushButton* cmdSelNone_;
    QLabel* lblHinweis1_;
    QLabel* lblHinweis2_;
    QLabel* lblHeight_;
    QPlainTextEdit* txtCamCount_;
    QLineEdit* txtCam_;
    QPushButton* cmdSettext_;
    QLabel* lblWarning_;
    QPushButton* cmdDone_;
};

// The layout window's "Kameras..." (mnuAnlCams): shows the dialog modally
// over `owner` and returns when it is closed; the contacts have then been
// renumbered where needed.
void ShowCamerasDialog(QWidget* owner, IFormAnlage& form, const CAnlage& doc, const std::string& filename,
                       std::function<void()> changed);
// The same for the layout window's core: its document, its path, and its
// changed mark set by every change. Nothing without a document.
void ShowCamerasDialog(QWidget* owner, FormAnlageCore& core);

}  // namespace tavrik
