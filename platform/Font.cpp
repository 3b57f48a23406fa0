#include "platform/Font.h"

#include <cmath>

namespace platform {
namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const double exact = static_cast<double>(a) * b / c;
    return static_cast<int>(std::lround(exact));
}

} // namespace

int Font::Size() const
{
    return -MulDiv(height_, 72, pixelsPerInch);
}

void Font::SetSize(int points)
{
    height_ = -MulDiv(points, pixelsPerInch, 72);
}

Font DefaultFont()
{
    return Font();
}

} // namespace platform
