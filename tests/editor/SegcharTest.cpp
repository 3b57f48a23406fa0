// The display character: its segments read from the text table, its geometry and patterns.
#include "core/cmcGTex.h"
#include "editor/segments/SegText.h"
#include "editor/segments/Segchar.h"

#include <gtest/gtest.h>

#include <QRect>
#include <string>
#include <vector>

using namespace klonra;

namespace {

// A triangle line in the entry's format, shifted right by dx.
std::string Square(int count, int dx = 0)
{
    // Only x takes dx, so shifted squares stand side by side on the same rows.
    const auto p = [dx](int x, int y) { return "(" + std::to_string(x + dx) + "," + std::to_string(y) + ")"; };
    // The two triangles share the diagonal from (0,0) to (10,10) and fill a 10 x 10 square. The
    // text holds two triangles whatever count is, so only 2 and -2 give a well-formed line.
    return std::to_string(count) + "|" + p(0, 0) + p(10, 0) + p(10, 10) + "|" + p(0, 0) + p(10, 10) + p(0, 10);
}

// A broken line has to stay as an empty segment that cannot be edited: dropping it would move the
// later segments to other indices, and with them to other pattern bits.
TEST(Segchar, ReadsWellFormedLinesAndKeepsTheOthersInPlaceWithoutTriangles)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<int> triangles; // per segment
        std::vector<bool> editable;
        // The extent of the points, not their largest coordinate: x from 1 to 5 and y from 2 to 6
        // give 4 by 4. Without any triangle both are negative.
        int width, height;
    } cases[] = {
        {"two segments", {Square(2), Square(2, 20)}, {2, 2}, {true, true}, 30, 10},
        {"blanks around numbers", {" 1 | ( 1 , 2 ) (3,4)( 5 ,6 ) "}, {1}, {true}, 4, 4},
        {"comment and 0 lines are skipped, a blank one keeps its place",
         {"// about", Square(2), "0", "  ", Square(2, 20)},
         {2, 0, 2},
         {true, false, true},
         30,
         10},
        {"a negative count is a decoration", {Square(-2)}, {2}, {false}, 10, 10},
        {"the first # line ends the entry", {Square(2), " #next", Square(2, 20)}, {2}, {true}, 10, 10},
        {"count above the triangles", {"3|(0,0)(1,0)(1,1)|(0,0)(1,1)(0,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"count below the triangles", {"1|(0,0)(1,0)(1,1)|(0,0)(1,1)(0,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"a point not closed", {"1|(0,0)(1,0)(1,1", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"a point without comma", {"1|(0,0)(1 0)(1,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"two points only", {"1|(0,0)(1,0)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"text between points", {"1|(0,0)x(1,0)(1,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"text after the points", {"1|(0,0)(1,0)(1,1)x", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"a coordinate that is no number", {"1|(0,0)(a,0)(1,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"a count that is no number", {"two|(0,0)(1,0)(1,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"a huge count", {"-9223372036854775808|(0,0)(1,0)(1,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"a coordinate out of range", {"1|(0,0)(2000000,0)(1,1)", Square(2)}, {0, 2}, {false, true}, 10, 10},
        {"no lines", {}, {}, {}, -1999999998, -1999999998},
        {"only broken lines", {"1|(", "x"}, {0, 0}, {false, false}, -1999999998, -1999999998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Segchar segchar(c.lines);
        // Stops the test on a mismatch, because the loop below indexes the expected vectors by the
        // segment count.
        ASSERT_EQ(segchar.Count(), static_cast<int>(c.triangles.size()));
        for (int i = 0; i < segchar.Count(); ++i) {
            EXPECT_EQ(segchar.SegmentAt(i).TriangleCount(), c.triangles[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(segchar.SegmentAt(i).editable, c.editable[static_cast<std::size_t>(i)]) << i;
        }
        EXPECT_EQ(segchar.Width(), c.width);
        EXPECT_EQ(segchar.Height(), c.height);
        EXPECT_EQ(segchar.HasArea(), c.width > 0);
    }
}

TEST(Segchar, PointGeometry)
{
    // The long side runs along x + y = 10. Edges and corners count as inside: (5,5) lies on that
    // side, while (6,5) with a sum of 11 is just outside.
    const QPoint a(0, 0), b(10, 0), c(0, 10);
    struct Case {
        QPoint p;
        bool inside;
    } cases[] = {
        {{2, 2}, true},  {{5, 0}, true},   {{5, 5}, true},      {{0, 10}, true},
        {{6, 5}, false}, {{-1, 0}, false}, {{100, 100}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.p.x() << "," << row.p.y());
        EXPECT_EQ(dataTriangle::PointInTriangle(a, b, c, row.p), row.inside);
    }
    // Two equal points span no line, so the distance to the point itself is expected: 5 from (3,4)
    // to the origin.
    EXPECT_DOUBLE_EQ(dataTriangle::PointLineDistance({3, 4}, {3, 4}, {0, 0}), 5.0) << "coincident line points";
    EXPECT_DOUBLE_EQ(dataTriangle::PointLineDistance({0, 0}, {10, 0}, {4, -7}), 7.0);
    EXPECT_DOUBLE_EQ(dataTriangle::TriangleArea(a, b, c), 50.0);
    EXPECT_DOUBLE_EQ(dataTriangle::TriangleArea(a, a, c), 0.0);
}

TEST(Segchar, PatternsLightAndToggleSegments)
{
    std::vector<std::string> lines;
    // Segment i covers x from 20 * i to 20 * i + 10, which leaves a gap before the next. Segment 3
    // gets the negative count and becomes the decoration.
    for (int i = 0; i < 16; ++i)
        lines.push_back(Square(i == 3 ? -2 : 2, 20 * i));
    lines[5] = Square(2, 20 * 4); // overlaps segment 4
    lines.push_back("#");
    Segchar segchar(lines);
    ASSERT_EQ(segchar.Count(), 16);

    // The highest bit belongs to segment 0 and segment i has 0x8000 >> i, so segment 4 answers to
    // 0x0800.
    segchar.SetPattern(0x8000);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(segchar.SegmentAt(i).lit, i == 0) << i;
    segchar.SetPattern(0x0000);

    // The point is (5,5) within segment 1, on the diagonal of both its triangles. A toggle for
    // each triangle hit would cancel itself out; the segment must flip once.
    EXPECT_TRUE(segchar.ToggleAt(25, 5));
    EXPECT_EQ(segchar.Pattern(), 0x4000) << "segment 1";
    EXPECT_TRUE(segchar.ToggleAt(25, 5));
    EXPECT_EQ(segchar.Pattern(), 0x0000) << "and off again";
    EXPECT_FALSE(segchar.ToggleAt(65, 5)) << "a decoration is not edited";
    EXPECT_TRUE(segchar.ToggleAt(85, 5));
    EXPECT_EQ(segchar.Pattern(), 0x0800) << "of two segments on the point, the first only";
    EXPECT_FALSE(segchar.ToggleAt(1000, 5));
    EXPECT_EQ(segchar.Pattern(), 0x0800);
}

// The shipped segments are where the glyph patterns expect them: each listed character lights
// segments inside its region of the 60 x 100 character.
TEST(Segchar, TheShippedSegmentsMatchTheGlyphs)
{
    cmcGTex table;
    table.OpenFile(std::string(KLONRA_EDITOR_DATA) + "/Klonra.OVL");
    const Segchar segchar(table);
    // Fourteen segments leave the two lowest bits of a 16-bit pattern without a segment.
    ASSERT_EQ(segchar.Count(), 14);
    struct Case {
        char c;
        // A QRect takes a width and a height and contains its border points, so 61 wide from 0
        // reaches x = 60.
        QRect region;
    } cases[] = {
        {'-', QRect(0, 44, 61, 12)},  // the middle bar
        {'1', QRect(50, 0, 11, 101)}, // the right side
        {'_', QRect(0, 90, 61, 11)},  // the bottom
        {'\'', QRect(33, 7, 20, 40)}, // the upper right diagonal
        {',', QRect(7, 54, 20, 40)},  // the lower left diagonal
        {'!', QRect(24, 0, 12, 101)}, // the centre verticals
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.c);
        const std::uint16_t glyph = segtext::BuiltInGlyph(static_cast<std::uint8_t>(row.c));
        int lit = 0;
        for (int i = 0; i < segchar.Count(); ++i) {
            if (!segchar.Lights(glyph, i))
                continue;
            ++lit;
            // A rectangle is convex, so a triangle whose corners all lie in the region lies in it
            // entirely.
            for (const dataTriangle& triangle : segchar.SegmentAt(i).triangles)
                for (const QPoint& point : triangle.points)
                    EXPECT_TRUE(row.region.contains(point)) << "segment " << i;
        }
        // A glyph that lights nothing would skip every check above and pass unnoticed.
        EXPECT_GT(lit, 0);
    }
}

} // namespace
