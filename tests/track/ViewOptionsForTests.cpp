/*
 * Forwards each test setting to the process-wide options object, so tests that draw change view
 * options without including the options header.
 */
#include "tests/track/ViewOptionsForTests.h"

#include "model/Options.h"

namespace tavrik::test {

void ResetViewOptions() { ResetOptions(); }
void SetTrackMarks(bool on) { Options().SetTrackMarks(on); }
void SetGleisId(bool on) { Options().SetGleisId(on); }
void SetTrackColor(std::int16_t system, std::int32_t color) { Options().SetTrackColor(system, color); }
void SetTrackVisible(std::int16_t system, bool visible) { Options().SetTrackVisible(system, visible); }

}  // namespace tavrik::test
