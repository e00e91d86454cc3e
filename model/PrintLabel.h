#pragma once
// Name and id labels on the plan.

#include <string_view>

namespace tavrik {

class IPlanSurface;

// Prints `text` centred horizontally on x and standing on y (its lower edge on
// y), in the surface's current colour. Widths and heights are measured by the
// surface in its own scale, so on the plan (negative scale height) the label
// lies north of y.
void PrintLabel(IPlanSurface& pic, std::string_view text, float x, float y);

}  // namespace tavrik
