/*
 * Decides whether a point lies in a triangle by comparing areas, each worked out as half of base
 * times height, with the height taken from the point-to-line distance.
 */
#include "editor/segments/dataTriangle.h"

#include <cmath>
#include <cstdint>

namespace klonra {

double dataTriangle::PointLineDistance(const QPoint& a, const QPoint& b, const QPoint& p)
{
    // Widened to 64 bits before subtracting, so that the differences cannot overflow int.
    const std::int64_t dx = std::int64_t{a.x()} - b.x();
    const std::int64_t dy = std::int64_t{a.y()} - b.y();
    if (dx == 0 && dy == 0)
        return std::hypot(static_cast<double>(p.x() - a.x()), static_cast<double>(p.y() - a.y()));
    // The cross product in whole numbers, so that points on the line give exactly 0.
    const std::int64_t cross = dy * (std::int64_t{b.x()} - p.x()) - dx * (std::int64_t{b.y()} - p.y());
    return static_cast<double>(cross < 0 ? -cross : cross) / std::sqrt(static_cast<double>(dx * dx + dy * dy));
}

double dataTriangle::TriangleArea(const QPoint& a, const QPoint& b, const QPoint& c)
{
    const double base = std::hypot(static_cast<double>(a.x() - b.x()), static_cast<double>(a.y() - b.y()));
    return base * PointLineDistance(a, b, c) * 0.5;
}

bool dataTriangle::PointInTriangle(const QPoint& a, const QPoint& b, const QPoint& c, const QPoint& p)
{
    // For (0,0), (4,0), (0,4) the area is 8: point (1,1) gives 4 + 2 + 2 = 8 and is inside, (3,3)
    // gives 4 + 6 + 6 = 16 and is not.
    return TriangleArea(a, b, c) + 0.01 >= TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p);
}

} // namespace klonra
