#pragma once
#include "editor/segments/dataTriangle.h"

#include <vector>

namespace klonra {

// One segment of the display character: the triangles it is filled with, the line of the
// text-table entry it was read from, whether it is lit, and whether the character editor
// offers it (a decoration is drawn in texts but not edited).
class Segment {
public:
    bool Contains(int x, int y) const;
    int TriangleCount() const { return static_cast<int>(triangles.size()); }

    std::vector<dataTriangle> triangles;
    int line = 0;
    bool lit = false;
    bool editable = false;
};

} // namespace klonra
