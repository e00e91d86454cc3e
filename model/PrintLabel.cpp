#include "model/PrintLabel.h"

#include "model/PlanSurface.h"

namespace tavrik {

void PrintLabel(IPlanSurface& pic, std::string_view text, float x, float y)
{
    // The text is printed downwards from the current point; its height is
    // negative in a y-up scale, so subtracting it puts the top a line above y.
    pic.SetCurrentPoint(x - pic.TextWidth(text) / 2, y - pic.TextHeight(text));
    pic.Print(text);
}

}  // namespace tavrik
