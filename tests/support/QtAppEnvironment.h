#pragma once
// One application object for a whole test program, made before the first
// test and destroyed after the last, while Qt's own globals still exist (a
// static one would go after them at exit). QApplication where the tests need
// widgets (dialogs, message boxes, the clipboard, settings), QGuiApplication
// where they only draw pictures (fonts, images). The tests run headless on
// the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// A test program registers it once:
//   [[maybe_unused]] const auto* const kEnvironment = tavrik::test::UseQtApp("tavrik_x_tests");
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavrik::test {

template <class A = QApplication>
class QtAppEnvironment final : public ::testing::Environment {
public:
    explicit QtAppEnvironment(std::string programName) : name_(std::move(programName)) {}

    void SetUp() override
    {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        argv_[0] = name_.data();
        app_ = std::make_unique<A>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<A> app_;
};

// Registers the test program's application object of class A.
template <class A = QApplication>
const ::testing::Environment* UseQtApp(std::string programName)
{
    return ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<A>(std::move(programName)));
}

// The application object the environment made; a test that runs without one
// fails here instead of crashing later.
template <class A = QApplication>
A& TheApp()
{
    auto* app = qobject_cast<A*>(QCoreApplication::instance());
    if (!app) throw std::logic_error("the test program registers no application object (UseQtApp)");
    return *app;
}

}  // namespace tavrik::test
