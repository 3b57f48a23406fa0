/*
 * Checks where a pop-up lands for a cell, by literal rectangles of left, top, width and height.
 * Vertical choice comes first, below, above, then the bottom of the work area, since it decides
 * whether the cell would be covered and the left side is tried.
 */
#include "editor/sheets/PopupPlacement.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

TEST(PopupPlacement, PlacePopup)
{
    const PopupRect area{0, 0, 1024, 768};
    // In the fifth case 150 + 20 + 700 passes 768, so top is 768 - 700 = 68; that covers the cell,
    // so left is 980 - 120 = 860.
    struct Case {
        const char* name;
        PopupRect cell;
        int width, height;
        int left, top;
    } cases[] = {
        {"below the cell, 8 pixels in", {100, 100, 80, 20}, 120, 200, 108, 120},
        {"near the bottom: above the cell", {100, 700, 80, 20}, 120, 200, 108, 500},
        {"fits neither: at the bottom of the work area", {100, 150, 80, 20}, 120, 700, 108, 68},
        {"near the right: ends at the work area's right", {980, 100, 40, 20}, 120, 200, 904, 120},
        {"over the cell from below and room on the left: left of the cell", {980, 150, 40, 20}, 120, 700, 860, 68},
        {"over the cell, no room on the left: the right edge", {90, 150, 40, 20}, 1000, 700, 24, 68},
        {"as wide as the work area", {500, 100, 40, 20}, 1024, 200, 0, 120},
        {"wider than the work area: never off its left edge", {500, 100, 40, 20}, 1100, 200, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PopupRect popup = PlacePopup(c.cell, c.width, c.height, area);
        EXPECT_EQ(popup.left, c.left);
        EXPECT_EQ(popup.top, c.top);
    }
    // A work area that does not start at 0 (a panel on the left and at the top).
    const PopupRect shifted{64, 32, 960, 736};
    // Larger than the area both ways, so both edges clamp to its origin, not to 0.
    const PopupRect popup = PlacePopup({70, 40, 40, 20}, 1200, 900, shifted);
    EXPECT_EQ(popup.left, 64);
    EXPECT_EQ(popup.top, 32);
}

} // namespace
