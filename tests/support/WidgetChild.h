#pragma once
// Finding a dialog's control by its object name, as the window and the tests
// address them; a missing control fails the test and gives null.
#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavrik::test {

template <typename W = QLabel>
W* Child(const QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

}  // namespace tavrik::test
