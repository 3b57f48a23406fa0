#pragma once
#include "platform/Control.h"

namespace klonra {

// Rectangles in screen pixels.
using PopupRect = platform::Rect;

// Where a pop-up list of the given size opens next to its cell, inside the work area: below
// the cell and 8 pixels in; above it when it does not fit below but fits above, else at the
// work area's bottom; moved left to end at the work area's right, or, when it lies over the
// cell from below and fits left of it, to end at the cell's left. A pop-up never starts
// left of or above the work area.
PopupRect PlacePopup(const PopupRect& cell, int width, int height, const PopupRect& workArea);

} // namespace klonra
