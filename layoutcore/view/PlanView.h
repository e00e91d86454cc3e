#pragma once
// The controls of the plan as plain values: where the picture and the two
// scroll bars sit inside the plan frame, the scroll bars' positions and
// steps, the zoom list and the state of the view switches. The core computes
// them; the layout window's widgets mirror them (and nothing else), so the
// whole view arithmetic runs and is tested without widgets.
//
// Window geometry is in pixels of the screen (15 twips each at 96 dots per
// inch); plan geometry in centimetres of the layout, x east and y north.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrik {

// A rectangle of the window in pixels, relative to the plan frame.
struct PixelRect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What the plan frame offers: its inner size and the thickness of the two
// scroll bars (the vertical bar's width, the horizontal bar's height), which
// the toolkit decides.
struct PlanFrameSize {
    std::int32_t width = 0, height = 0;
    std::int32_t vertBarWidth = 0, horBarHeight = 0;
    bool operator==(const PlanFrameSize&) const = default;
};

// Where the picture and the bars go inside the frame. `shown` stays False
// until the first arrangement that leaves the picture at least a pixel on
// each side; the picture is hidden until then.
struct PlanPlacement {
    bool shown = false;
    PixelRect picture, vertBar, horBar;
    bool operator==(const PlanPlacement&) const = default;
};

enum class PlanScrollBar { Vertical, Horizontal };

// One scroll bar: a view position within 0…1000 (0 = north or west edge),
// whether it is shown, and its page and arrow steps.
struct ScrollBarState {
    static constexpr std::int16_t kMin = 0;
    static constexpr std::int16_t kMax = 1000;
    std::int16_t value = 0;
    bool visible = true;
    std::int16_t largeStep = 1;
    std::int16_t smallStep = 1;
    bool operator==(const ScrollBarState&) const = default;
};

// The zoom factors offered, their texts in the user's number format, the
// entry chosen (-1 for none) and whether a next or previous step exists
// (the toolbar's "ZoomIn"/"ZoomOut" and the popup's zoom entries).
struct ZoomListState {
    std::vector<float> values;
    std::vector<std::string> texts;
    std::int32_t selected = -1;
    bool canZoomIn = false;
    bool canZoomOut = false;
    std::int32_t LastIndex() const noexcept { return static_cast<std::int32_t>(values.size()) - 1; }
};

// The three view switches with their menu ticks and toolbar buttons.
struct ViewSwitchState {
    bool world = false;         // "Bodenbild" ticked, button "World" pressed
    bool worldEnabled = false;  // a usable colour bitmap
    bool names = false;         // "Namen zeigen" ticked, button "Names" pressed
    bool namesOffered = true;   // the plan is large enough for names: entry and button enabled
    bool signalMarkers = false; // "Vorsignale zeigen" ticked, button "Signals" pressed (not "signals": a Qt macro)
    bool operator==(const ViewSwitchState&) const = default;
};

// The rotation-centre marker: a small image above the picture (never drawn
// into it), centred on a plan point.
struct RotMarkerState {
    double x = 0, y = 0;
    bool visible = false;
    bool operator==(const RotMarkerState&) const = default;
};

}  // namespace tavrik
