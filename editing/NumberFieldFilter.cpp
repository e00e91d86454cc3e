#include "editing/NumberFieldFilter.h"

#include "core/Services.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace tavrik {

NumberFieldFilter::NumberFieldFilter(QLineEdit* field, Filter filter) : QObject(field), filter_(filter)
{
    field->installEventFilter(this);
}

bool NumberFieldFilter::TakesDecimals(Filter filter)
{
    return filter == &CInputChecker::FilterReal || filter == &CInputChecker::FilterRealPositiv;
}

bool NumberFieldFilter::KeysAllowed(const QString& typed, Filter filter)
{
    for (const QChar c : typed) {
        const QByteArray utf8 = QString(c).toUtf8();
        if (utf8.size() == 1) {
            if ((InputChecker().*filter)(static_cast<unsigned char>(utf8[0])) == 0) return false;  // it beeped
        } else if (!TakesDecimals(filter) || utf8.toStdString() != SepDecimal()) {
            // a character beyond ASCII is never part of a number, unless it is
            // the user's decimal separator in a field for decimals
            Services().messages->Beep();
            return false;
        }
    }
    return true;
}

bool NumberFieldFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field) {
        if (event->type() == QEvent::FocusIn) {
            // after the click that brought the focus has placed the cursor
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                                   !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
            if (printable && !KeysAllowed(typed, filter_)) return true;  // swallowed
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavrik
