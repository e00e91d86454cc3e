#pragma once
// A modal tool dialog owned by the function that shows it. The dialog has
// the window as its Qt parent (so that it is centred over it and modal to
// it); should the window be taken down while the dialog is open, the pointer
// follows and the dialog is not deleted twice.

#include <QPointer>

namespace tavrik {

template <typename D>
class OwnedDialog {
public:
    explicit OwnedDialog(D* dialog) : dialog_(dialog) {}
    ~OwnedDialog() { delete dialog_.data(); }
    OwnedDialog(const OwnedDialog&) = delete;
    OwnedDialog& operator=(const OwnedDialog&) = delete;

    D* get() const { return dialog_.data(); }
    D* operator->() const { return dialog_.data(); }
    D& operator*() const { return *dialog_; }
    explicit operator bool() const { return !dialog_.isNull(); }

private:
    QPointer<D> dialog_;
};

}  // namespace tavrik
