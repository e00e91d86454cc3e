#pragma once
// "Beschreibung der Anlage": the layout's description in an edit box. The
// dialog keeps whether the user edited the text while it was shown; the
// layout window stores the text only after an edited "OK". Text that holds
// characters a layout file cannot carry is not accepted as it is: "OK" asks
// whether to remove them (Yes) or to go back to the text (No).

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace tavrik {

class FormAnlageCore;
class TxtAnlage;

class FAnlDesc final : public QDialog {
    Q_OBJECT

public:
    explicit FAnlDesc(QWidget* owner = nullptr);

    // Shows the layout's path.
    void Init(const std::string& filename);
    // Puts the text (UTF-8, any line ends) into the edit box; not an edit.
    void SetDesc(const std::string& text);
    // The edit box's text, UTF-8 with LF line ends.
    std::string GetDesc() const;
    // False only after "OK".
    bool Cancelled() const noexcept { return cancelled_; }
    // Whether the user changed the text while the dialog was shown (typing a
    // character and deleting it again counts).
    bool Changed() const noexcept { return changed_; }

private:
    void TxtDescChange();
    void CmdOkClick();

    bool cancelled_ = true;
    bool changed_ = false;

    TxtAnlage* txtAnlage_;
    QPlainTextEdit* txtDesc_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

// The layout window's "Beschreibung..." (mnuAnlDesc): the description in
// the dialog, modal over `owner`; an edited "OK" stores the text with LF
// line ends and marks the layout changed. `show` replaces the modal exec()
// (tests type into the dialog). True when the text was stored; nothing
// happens for a layout without a description.
bool ShowDescriptionDialog(QWidget* owner, FormAnlageCore& core, const std::function<void(FAnlDesc&)>& show = {});

}  // namespace tavrik
