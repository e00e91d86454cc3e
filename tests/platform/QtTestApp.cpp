// One QApplication for the whole test program (fonts, message boxes and
// settings need it). The tests run headless on the offscreen platform.
#include "tests/support/QtAppEnvironment.h"

namespace {

[[maybe_unused]] const auto* const kEnvironment = tavrik::test::UseQtApp("tavrik_platform_tests");

}  // namespace
