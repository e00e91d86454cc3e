#pragma once
// "Gleisbegleitende Objekte": the models of the selected track-side objects,
// each with the number of selected objects of it; the user ticks the models
// whose objects become ordinary immovables. The dialog only keeps the ticks
// in the model list it was given; the layout window releases afterwards
// (DetachTrackObjects, layoutcore/ops/TrackObjectRelease.h).

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavrik {

class CGleisObjekte;
class FormAnlageCore;
class TxtAnlage;

class FGleisObjekte final : public QDialog {
    Q_OBJECT

public:
    explicit FGleisObjekte(QWidget* owner = nullptr);

    // Keeps the list (owned by the caller, filled by the window's
    // CollectGleisObjekte), shows the layout's path and the models.
    void Init(const std::string& filename, CGleisObjekte& objects);
    // True unless "OK" was clicked.
    bool Cancelled() const noexcept { return cancelled_; }

    // The name a model is shown by: the file name after the last backslash
    // (the whole path when it has none), or the whole path.
    static std::string ShownName(const std::string& path, bool fullPath);

private:
    void FillList();
    void UpdateOkButton();
    void LbObjectsItemChanged(QListWidgetItem* item);

    CGleisObjekte* objects_ = nullptr;
    bool cancelled_ = true;
    bool filling_ = false;

    TxtAnlage* txtAnlage_;
    std::array<QLabel*, 3> lblHinweis_{};
    QListWidget* lbObjects_;
    QCheckBox* chkFullPath_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

struct GleisObjekteOptions {
    // After a release: the window redraws its plan.
    std::function<void()> afterRelease;
    // The modal showing; exec() when empty (tests click through it).
    std::function<void(FGleisObjekte&)> show;
};

// The layout window's "Gleisobjekte lösen..." (mnuSelLoesen): refused with a
// message when the layout has no building collection 4; otherwise the
// dialog, modal over `owner`, and on "OK" the release of the ticked models'
// objects through the core, then afterRelease. True when released.
bool ShowGleisObjekteDialog(QWidget* owner, FormAnlageCore& core, const GleisObjekteOptions& options = {});

}  // namespace tavrik
