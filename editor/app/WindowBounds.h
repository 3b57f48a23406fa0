#pragma once

namespace klonra {

// A window's bounds in pixels.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Pulls stored bounds into the desktop work area so that the window can be reached: at least
// 16 pixels inside on the right and bottom, and not above the work area's top. Sizes are
// kept between the minimum and 32767; the arithmetic cannot overflow whatever the file held.
WindowBounds PullIntoWorkArea(WindowBounds bounds, const WindowBounds& workArea, int minWidth, int minHeight);

} // namespace klonra
