#pragma once
// Finding a dialog's control by its object name, as the window and the tests
// address them. Child: a missing control fails the test and gives null.
// Control: for a test that cannot go on without it, a missing control throws,
// which ends the test as failed with the control's name.
#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrik::test {

template <typename W = QLabel>
W* Child(const QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

template <typename W>
W& Control(const QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    if (!w) throw std::runtime_error("no control " + name.toStdString());
    return *w;
}

}  // namespace tavrik::test
