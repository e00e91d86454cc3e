#pragma once
// The key filter of a number field in the dialogs: every printable
// character typed goes through one of CInputChecker's filters (a refused key
// is swallowed; the checker beeps). Keys that print nothing (Delete, the
// arrows, Home/End, Tab, Enter, Esc) and Ctrl combinations (the clipboard
// among them) pass; pasted or dropped text is not filtered, the dialog's
// check on its action button catches it. A field that gets the focus selects
// its whole text.
//
//   new NumberFieldFilter(txtMeter, &CInputChecker::FilterRealPositiv);

#include "core/InputChecker.h"

#include <QObject>

#include <cstdint>

class QLineEdit;

namespace tavrik {

class NumberFieldFilter final : public QObject {
    Q_OBJECT

public:
    using Filter = std::int16_t (CInputChecker::*)(std::int16_t) const;

    // Installs itself on the field, which owns it.
    NumberFieldFilter(QLineEdit* field, Filter filter);

    // Whether typed text may go into a field with this filter.
    static bool KeysAllowed(const QString& typed, Filter filter);
    // Whether the filter lets the user's decimal separator through.
    static bool TakesDecimals(Filter filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Filter filter_;
};

}  // namespace tavrik
