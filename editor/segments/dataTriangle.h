#pragma once
#include <QPoint>

#include <array>

namespace klonra {

// One triangle of a display segment, in the glyph's own coordinates, with its number within
// the segment. The plane geometry of the segment character lives here too.
class dataTriangle {
public:
    dataTriangle() = default;
    dataTriangle(const QPoint& a, const QPoint& b, const QPoint& c, int triangleNumber)
        : points{a, b, c}, number(triangleNumber)
    {
    }

    bool Contains(int x, int y) const { return PointInTriangle(points[0], points[1], points[2], QPoint(x, y)); }

    // The distance from p to the line through a and b; from a to p when a and b coincide.
    static double PointLineDistance(const QPoint& a, const QPoint& b, const QPoint& p);
    static double TriangleArea(const QPoint& a, const QPoint& b, const QPoint& c);
    // Inside or on the edge: the three triangles p forms with the edges add up to no more
    // than the triangle, allowing for rounding.
    static bool PointInTriangle(const QPoint& a, const QPoint& b, const QPoint& c, const QPoint& p);

    std::array<QPoint, 3> points;
    int number = 0;
};

} // namespace klonra
