/*
 * Tests a point against a segment's triangles; without triangles nothing is hit.
 */
#include "editor/segments/Segment.h"

#include <algorithm>

namespace klonra {

bool Segment::Contains(int x, int y) const
{
    return std::ranges::any_of(triangles, [x, y](const dataTriangle& triangle) { return triangle.Contains(x, y); });
}

} // namespace klonra
