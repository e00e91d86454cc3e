// One QApplication for the whole test program: the dialogs, fonts, the
// clipboard and the printer need it. The tests run headless on the offscreen
// platform.
#include "tests/support/QtAppEnvironment.h"

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new tavrik::test::QtAppEnvironment("tavrik_tools_tests"));

}  // namespace
