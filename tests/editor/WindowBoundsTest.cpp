#include "editor/app/WindowBounds.h"

#include <gtest/gtest.h>

#include <climits>

using namespace klonra;

namespace {

// Stored bounds are pulled into the work area: 16 pixels inside on the right and bottom, the
// top not above it; sizes kept sane whatever the settings file held.
TEST(WindowBounds, PullIntoWorkArea)
{
    const WindowBounds area{0, 30, 1280, 994}; // a panel at the top
    struct Case {
        const char* name;
        WindowBounds stored;
        WindowBounds pulled;
    } cases[] = {
        {"inside", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"far right and below", {5000, 3000, 800, 600}, {1264, 1008, 800, 600}},
        {"above the work area", {100, -300, 800, 600}, {100, 30, 800, 600}},
        {"far left", {-5000, 100, 300, 200}, {-384, 100, 400, 200}},
        {"smaller than the minimum", {10, 40, 5, 5}, {10, 40, 400, 200}},
        {"huge size", {0, 30, INT_MAX, INT_MAX}, {0, 30, 32767, 32767}},
        {"extreme corner", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {-384, 30, 400, 200}},
        {"extreme other corner", {INT_MAX, INT_MAX, 800, 600}, {1264, 1008, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowBounds pulled = PullIntoWorkArea(c.stored, area, 400, 200);
        EXPECT_EQ(pulled.left, c.pulled.left);
        EXPECT_EQ(pulled.top, c.pulled.top);
        EXPECT_EQ(pulled.width, c.pulled.width);
        EXPECT_EQ(pulled.height, c.pulled.height);
    }
}

} // namespace
