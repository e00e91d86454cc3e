#pragma once
// Small pieces the dialogs share: labels and push buttons made with their
// object names (tests and the window find them by name), the row of buttons
// at the foot, and the hourglass.

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <initializer_list>

namespace tavrik {

inline QLabel* NamedLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// What Enter does with a button: the default button is pressed by Enter in
// any field of its dialog; any other button is not pressed by Enter even
// while it has the focus (that would surprise after a Tab to it).
enum class ButtonRole { Default, Plain };

inline QPushButton* NamedButton(const QString& text, const QString& name, QWidget* parent,
                                ButtonRole role = ButtonRole::Plain)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (role == ButtonRole::Default)
        button->setDefault(true);
    else
        button->setAutoDefault(false);
    return button;
}

// The row of buttons at a dialog's foot: right-aligned, in the order given.
inline QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

// The hourglass for the lifetime of the object, also when the work throws.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tavrik
