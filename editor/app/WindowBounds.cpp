/*
 * Limits the size first, then shifts the position against each edge of the work area, computing in
 * 64 bits so that extreme stored values cannot overflow.
 */
#include "editor/app/WindowBounds.h"

#include <algorithm>
#include <cstdint>

namespace klonra {

WindowBounds PullIntoWorkArea(WindowBounds bounds, const WindowBounds& workArea, int minWidth, int minHeight)
{
    constexpr std::int64_t kLargest = 32767;
    // clamp needs a minimum no greater than 32767.
    const std::int64_t width = std::clamp<std::int64_t>(bounds.width, minWidth, kLargest);
    const std::int64_t height = std::clamp<std::int64_t>(bounds.height, minHeight, kLargest);
    std::int64_t left = bounds.left;
    std::int64_t top = bounds.top;
    const std::int64_t right = std::int64_t{workArea.left} + workArea.width;
    const std::int64_t bottom = std::int64_t{workArea.top} + workArea.height;
    // On a work area from 0 to 1920, a left of 5000 becomes 1904.
    if (left > right - 16)
        left = right - 16;
    if (top > bottom - 16)
        top = bottom - 16;
    if (left + width < std::int64_t{workArea.left} + 16)
        left = std::int64_t{workArea.left} - width + 16;
    // Tested after the bottom edge, so the top wins when the work area is less than 16 pixels
    // high.
    if (top < workArea.top)
        top = workArea.top;
    return {static_cast<int>(std::clamp<std::int64_t>(left, -kLargest, kLargest)),
            static_cast<int>(std::clamp<std::int64_t>(top, -kLargest, kLargest)), static_cast<int>(width),
            static_cast<int>(height)};
}

} // namespace klonra
