#pragma once
// The process-wide view options, set by drawing tests. The options header
// cannot be included together with the drawing-surface headers (both define
// the colour packing), so the tests that draw reach the options through here.

#include <cstdint>

namespace tavrik::test {

// Drops the options, so that the next use reads the (test) settings again.
void ResetViewOptions();
void SetTrackMarks(bool on);
void SetGleisId(bool on);
void SetTrackColor(std::int16_t system, std::int32_t color);
void SetTrackVisible(std::int16_t system, bool visible);

}  // namespace tavrik::test
