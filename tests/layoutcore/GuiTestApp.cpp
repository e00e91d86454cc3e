// The one QGuiApplication of the test program: the pictures drawn through
// the Qt surface need it (fonts, images). The tests run offscreen.
#include "tests/support/QtAppEnvironment.h"

namespace {

[[maybe_unused]] const auto* const kGui = tavrik::test::UseQtApp<QGuiApplication>("tavrik_layoutcore_tests");

}  // namespace
