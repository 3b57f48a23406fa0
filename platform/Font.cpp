#include "platform/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv (-1 when c is 0), but
// in 64 bits: two ints multiply without overflow.
long long MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return std::llround(static_cast<double>(a) * b / c);
}

// Heights and sizes stay inside -max..max of int, so a font text with an extreme value gives
// an extreme font instead of one of the wrong sign, and either one can be negated.
int Saturated(long long value)
{
    constexpr long long kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, -kMax, kMax));
}

} // namespace

void Font::SetHeight(int height)
{
    height_ = Saturated(height);
}

int Font::Size() const
{
    return Saturated(-MulDiv(height_, 72, pixelsPerInch));
}

void Font::SetSize(int points)
{
    height_ = Saturated(-MulDiv(points, pixelsPerInch, 72));
}

Font DefaultFont()
{
    return Font();
}

} // namespace platform
