#pragma once
// Drawing whole track systems as the plan's track layers do. The layout
// window draws each shown track system in its colour with PaintGleisSystem;
// PaintAllGleisSysteme does the whole track part of the plan at once (the
// window's layers without the window, for measurements and exports).

#include <cstdint>

namespace tavrik {

class CNodeGleisSys;
class IFormAnlage;
class IPlanSurface;

// Every drawable child of the track system, in order: made active, drawn
// with line width 3 when selected and 1 otherwise. The line width is 1
// afterwards; the colour is the caller's. Answers the number drawn: those
// with a known position (the others draw nothing).
std::int32_t PaintGleisSystem(CNodeGleisSys& system, IPlanSurface& pic);

// The track systems 1 to 4 of the layout window that the view options show,
// each in its colour. The surface's colour is restored and its line width is
// 1 afterwards. Answers the number of objects drawn (with a known position).
std::int32_t PaintAllGleisSysteme(IFormAnlage& form, IPlanSurface& pic);

}  // namespace tavrik
