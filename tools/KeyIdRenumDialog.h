#pragma once
// "Neu-Nummerierung Signale und Weichen": asks in which order the signals
// and switches of the whole layout get their new key ids, and raises Renum
// with it once on "OK"; the layout window carries the renumbering out
// (RenumberKeyIds, layoutcore/ops/KeyIdRenumber.h) while the dialog is still open.

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavrik {

class FormAnlageCore;
class TxtAnlage;

class FKeyIdRenum final : public QDialog {
    Q_OBJECT

public:
    explicit FKeyIdRenum(QWidget* owner = nullptr);

    // Shows the layout's path.
    void Init(const std::string& filename);
    // The chosen order: 1 signals first, 2 switches first.
    std::int16_t Order() const;

signals:
    void Renum(qint16 order);

private:
    void CmdOkClick();

    TxtAnlage* txtAnlage_;
    QLabel* label1_;
    QGroupBox* fraOrder_;
    std::array<QRadioButton*, 2> rbOrder_{};
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

// The layout window's "Signale/Weichen neu nummerieren..." (mnuAnlKeyIdRenum):
// the dialog, modal over `owner`; its Renum renumbers through the core.
// `form` is the window's reference to the open dialog (FormKeyIdRenum).
// `show` replaces the modal exec() (tests click through the dialog).
// True when the renumbering ran and went through.
bool ShowKeyIdRenumDialog(QWidget* owner, FormAnlageCore& core, QPointer<FKeyIdRenum>& form,
                          const std::function<void(FKeyIdRenum&)>& show = {});

}  // namespace tavrik
