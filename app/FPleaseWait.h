#pragma once
// The wait window: no title bar, one line "Moment bitte, Programm
// arbeitet...", shown over its owner while a long operation runs.

#include <QWidget>

namespace tavrik {

class FPleaseWait : public QWidget {
    Q_OBJECT

public:
    explicit FPleaseWait(QWidget* owner = nullptr);
};

}  // namespace tavrik
