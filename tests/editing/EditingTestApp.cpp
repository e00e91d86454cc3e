// One QApplication for the whole test program: the dialogs, their fields and
// the key events sent to them need it. The tests run headless on the
// offscreen platform.
#include "tests/support/QtAppEnvironment.h"

namespace {

[[maybe_unused]] const auto* const kEnvironment = tavrik::test::UseQtApp("tavrik_editing_tests");

}  // namespace
