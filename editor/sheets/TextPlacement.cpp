#include "editor/sheets/TextPlacement.h"

namespace klonra {
namespace {

int AlignedLeft(TextAlign align, int from, int right, int width, int margin)
{
    switch (align) {
    case TextAlign::kCentre:
        return from + (right - from - width) / 2;
    case TextAlign::kRight:
        return right - width - margin;
    case TextAlign::kLeft:
        break;
    }
    return from + margin;
}

bool Fits(int x, int width, int from, int right, int margin)
{
    return x >= from + margin && x + width <= right - margin;
}

} // namespace

std::optional<int> PlaceTextLine(const TextLine& line)
{
    const int x = AlignedLeft(line.align, line.left, line.right, line.width, line.margin);
    const bool partlyHidden = line.visibleLeft > line.left;
    if (partlyHidden && x < line.visibleLeft + line.margin) {
        const int from = line.visibleLeft;
        const int shown = AlignedLeft(line.align, from, line.right, line.width, line.margin);
        if (!Fits(shown, line.width, from, line.right, line.margin))
            return std::nullopt;
        return shown;
    }
    if (Fits(x, line.width, line.left, line.right, line.margin))
        return x;
    if (line.width <= line.right - line.left)
        return line.left + (line.right - line.left - line.width) / 2;
    if (line.wholeOnly)
        return std::nullopt;
    return line.left + line.margin;
}

} // namespace klonra
