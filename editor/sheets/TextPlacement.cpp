#include "editor/sheets/TextPlacement.h"

#include <cstdint>
#include <limits>

namespace klonra {
namespace {

// Edges and widths come from program data and may lie anywhere in int: every sum and
// difference is taken in 64 bits, where none of them can overflow.
using Wide = std::int64_t;

Wide AlignedLeft(TextAlign align, Wide from, Wide right, Wide width, Wide margin)
{
    switch (align) {
    case TextAlign::kCentre:
        // The spare pixel of an odd room goes to the right, as a W column's margins leave it.
        return from + (right - from - width) / 2;
    case TextAlign::kRight:
        return right - width - margin;
    case TextAlign::kLeft:
        break;
    }
    return from + margin;
}

bool Fits(Wide x, Wide width, Wide from, Wide right, Wide margin)
{
    return x >= from + margin && x + width <= right - margin;
}

std::optional<int> Placed(Wide x)
{
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(x);
}

} // namespace

std::optional<int> PlaceTextLine(const TextLine& line)
{
    const Wide left = line.left;
    const Wide right = line.right;
    const Wide width = line.width;
    const Wide margin = line.margin;
    const Wide x = AlignedLeft(line.align, left, right, width, margin);
    const bool partlyHidden = line.visibleLeft > line.left;
    if (partlyHidden && x < Wide{line.visibleLeft} + margin) {
        const Wide from = line.visibleLeft;
        const Wide shown = AlignedLeft(line.align, from, right, width, margin);
        if (!Fits(shown, width, from, right, margin))
            return std::nullopt;
        return Placed(shown);
    }
    if (Fits(x, width, left, right, margin))
        return Placed(x);
    if (width <= right - left)
        return Placed(left + (right - left - width) / 2);
    if (line.wholeOnly)
        return std::nullopt;
    return Placed(left + margin);
}

} // namespace klonra
