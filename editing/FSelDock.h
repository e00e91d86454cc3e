#pragma once
// FSelDock: the small non-modal dialog of the docking mode, owned by the main
// window and placed 40 twips right of and below its top left corner.
// "Andocken" raises Dock, "Abbrechen" hides the dialog and raises Cancel;
// either way the dialog then closes and deletes itself. Closing it by its
// frame or with Esc counts as "Abbrechen", so that the layout window always
// hears that the mode ended. Each event comes at most once.

#include "layoutcore/ops/Docker.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tavrik {

class FSelDock final : public QDialog, public IDockDialog {
    Q_OBJECT

public:
    // Places itself relative to `owner` (the main window; may be null).
    explicit FSelDock(QWidget* owner = nullptr);
    ~FSelDock() override;

    // lblMsg shows the text.
    void Fehler(const std::string& text) override;

    // Whether Dock or Cancel has been raised.
    bool Ended() const noexcept { return ended_; }

signals:
    void Dock();
    void Cancel();

public slots:
    // Esc (and any other rejection) is "Abbrechen".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnDock();
    void OnCancel();
    // Closes and deletes the dialog after its event.
    void Unload();

    QPushButton* cmdDock_;
    QPushButton* cmdCancel_;
    QLabel* lblMsg_;
    bool ended_ = false;
};

}  // namespace tavrik
