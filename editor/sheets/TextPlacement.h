#pragma once
#include <optional>

namespace klonra {

// Room kept between a cell's text and each edge of its cell, in pixels on screen (times the
// print scale on paper). A W cell's column is its text plus this on both sides.
constexpr int kCellTextMargin = 4;

enum class TextAlign { kLeft, kCentre, kRight };

// One line of text to place in a cell whose edges are left and right (right just outside).
struct TextLine {
    TextAlign align = TextAlign::kLeft;
    int left = 0;
    int right = 0;
    int width = 0;  // of the line in its font
    int margin = 0; // kCellTextMargin times the scale
    // Where the grid shows the cell from: a cell scrolled partly out of view (beneath the
    // frozen columns, or past the grid's left edge) is seen from there on.
    int visibleLeft = 0;
    // The cell is only the part of a join that shows (beside the frozen columns once the grid
    // scrolls, or on one printed page): a line goes there whole or not at all.
    bool wholeOnly = false;
};

// Where the line starts, or nothing when it is not drawn.
//  - A line that fits its cell is aligned inside the margins.
//  - A line whose start is scrolled out of view is aligned over the part in view instead,
//    and not drawn when it does not fit there: a fragment of a label ("Fre" of "Frequency")
//    misleads.
//  - A line that fits its cell only without the margins is centred in it, whole.
//  - A line wider than its cell starts at the left margin, so its start reads and the cut at
//    the right edge shows that it does not fit, on screen and on paper; over only a part of
//    a join (wholeOnly) it is left out.
std::optional<int> PlaceTextLine(const TextLine& line);

} // namespace klonra
