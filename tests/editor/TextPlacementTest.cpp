// Where a line of a cell's text goes: inside the margins whatever its alignment, over the
// part in view when the cell's start has scrolled out of view, never as a fragment.
#include "editor/sheets/TextPlacement.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace klonra;

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kNone = kMin;
constexpr std::optional<int> kNotDrawn = std::nullopt;

struct Case {
    const char* what;
    TextAlign align;
    int left;
    int right;
    int width;
    int margin;
    int visibleLeft;
    bool wholeOnly;
    std::optional<int> x;
};

TEST(TextPlacementTest, EveryLineKeepsItsMarginOrIsSeenNotToFit)
{
    const Case cases[] = {
        // A W column is the text plus a margin on each side: every alignment fills it exactly.
        {"left, W column", TextAlign::kLeft, 100, 150, 42, 4, kNone, false, 104},
        {"centre, W column", TextAlign::kCentre, 100, 150, 42, 4, kNone, false, 104},
        {"right, W column", TextAlign::kRight, 100, 150, 42, 4, kNone, false, 104},
        {"right, wide cell", TextAlign::kRight, 100, 200, 42, 4, kNone, false, 154},
        {"centre, wide cell", TextAlign::kCentre, 100, 200, 42, 4, kNone, false, 129},
        // An odd room: the spare pixel goes to the right.
        {"centre, odd room", TextAlign::kCentre, 100, 200, 41, 4, kNone, false, 129},
        {"centre, odd room over the part in view", TextAlign::kCentre, -100, 201, 50, 4, 80, false, 115},
        {"left, part of a join at print scale 3", TextAlign::kLeft, 300, 450, 126, 12, kNone, true, 312},
        {"right, part of a join at print scale 3", TextAlign::kRight, 300, 450, 126, 12, kNone, true, 312},
        // Room for the text but not its margins: whole, as far from both edges as it can be.
        {"right, margins too narrow", TextAlign::kRight, 100, 150, 43, 4, kNone, false, 103},
        {"left, margins too narrow, part of a join", TextAlign::kLeft, 100, 150, 50, 4, kNone, true, 100},
        // Wider than the cell: starts at the margin, its end cut; left out over part of a join.
        {"centre, too wide", TextAlign::kCentre, 100, 236, 154, 4, kNone, false, 104},
        {"right, one pixel too wide", TextAlign::kRight, 100, 150, 51, 4, kNone, false, 104},
        {"one pixel too wide, part of a join", TextAlign::kLeft, 100, 150, 51, 4, kNone, true, kNotDrawn},
        // A group label scrolled partly beneath the frozen columns (they end at 80).
        {"group, start in view", TextAlign::kCentre, 60, 300, 50, 4, 80, false, 155},
        {"group, laid over the part in view", TextAlign::kCentre, -100, 200, 50, 4, 80, false, 115},
        {"group, room for it just", TextAlign::kCentre, -100, 138, 50, 4, 80, false, 84},
        {"group, too little in view", TextAlign::kCentre, -100, 137, 50, 4, 80, false, kNotDrawn},
        {"left value, too little in view", TextAlign::kLeft, 40, 100, 30, 4, 80, false, kNotDrawn},
        {"right value, start beneath the edge", TextAlign::kRight, 40, 115, 30, 4, 80, false, kNotDrawn},
        {"right value, still whole in view", TextAlign::kRight, 40, 130, 30, 4, 80, false, 96},
        // The first scrolling column, not scrolled: a too-wide value still shows its start.
        {"too wide at the frozen edge", TextAlign::kCentre, 80, 120, 50, 4, 80, false, 84},
        // Edges at the ends of int: every sum and difference still counts right.
        {"centre, a cell as wide as int", TextAlign::kCentre, kMin, kMax, 42, 4, kNone, false, -22},
        {"left, too wide at the top of int", TextAlign::kLeft, kMax - 10, kMax, 42, 4, kNone, false, kMax - 6},
        {"margins too narrow at the top of int, part of a join", TextAlign::kLeft, kMax - 45, kMax, 44, 4, kNone, true,
         kMax - 45},
        {"group over the part in view from the bottom of int", TextAlign::kCentre, kMin, kMax, 42, 4, kMax - 60, false,
         kMax - 51},
        {"left, beyond the top of int", TextAlign::kLeft, kMax - 2, kMax, 42, 4, kNone, false, kNotDrawn},
        // The edge of the part in view near the ends of int.
        {"left, the edge in view closer to the top of int than the margin", TextAlign::kLeft, kMax - 50, kMax, 1, 4,
         kMax - 2, false, kNotDrawn},
        {"left, too wide for the part in view at the top of int", TextAlign::kLeft, kMax - 100, kMax, 60, 4, kMax - 60,
         false, kNotDrawn},
        {"centre, the part in view from below zero to the top of int", TextAlign::kCentre, kMin, kMax, 42, 4, -20,
         false, 1073741792},
    };
    for (const Case& c : cases) {
        TextLine line;
        line.align = c.align;
        line.left = c.left;
        line.right = c.right;
        line.width = c.width;
        line.margin = c.margin;
        line.visibleLeft = c.visibleLeft;
        line.wholeOnly = c.wholeOnly;
        EXPECT_EQ(PlaceTextLine(line), c.x) << c.what;
    }
}

} // namespace
