#pragma once
// One QApplication for a whole test program (fonts, dialogs, message boxes,
// the clipboard and settings need it), made before the first test and
// destroyed after the last, while Qt's own globals still exist. The tests run
// headless on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// A test program registers it once:
//   [[maybe_unused]] const auto* const kEnvironment =
//       ::testing::AddGlobalTestEnvironment(new tavrik::test::QtAppEnvironment("tavrik_x_tests"));
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace tavrik::test {

class QtAppEnvironment final : public ::testing::Environment {
public:
    explicit QtAppEnvironment(std::string programName) : name_(std::move(programName)) {}

    void SetUp() override
    {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        argv_[0] = name_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

}  // namespace tavrik::test
