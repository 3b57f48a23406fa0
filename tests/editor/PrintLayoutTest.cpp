/*
 * Checks the arithmetic that lays a sheet out on paper, with plain numbers and no printer or
 * window. Margins bound the page, the frame takes header and footer out of them, and what remains
 * is the content size that columns and rows are grouped into and the font is shrunk to fit. Each
 * test runs a table of cases through one function, and the functions share no state, so a failure
 * points to one step.
 */
#include "editor/app/PrintLayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

TEST(PrintLayout, MarginsEachAxisByItsOwnResolution)
{
    // Fields run left, top, right, bottom. 15 mm at 300 dpi is 15 / 25.4 × 300 = 177.2, so 177,
    // and the right edge is 2480 - 177 = 2303. At 254 dpi a millimetre is exactly 10 pixels, which
    // keeps the parsing cases free of rounding.
    struct Case {
        const char* name;
        const char* millimetres;
        int width, height, dpiX, dpiY;
        PrintMargins expected;
    } cases[] = {
        {"15 mm at 300 dpi", "15, 15, 15, 15", 2480, 3508, 300, 300, {177, 177, 2303, 3331}},
        {"one inch is the resolution", "25.4,25.4,25.4,25.4", 5100, 6600, 600, 600, {600, 600, 4500, 6000}},
        {"finer across", "15, 15, 15, 15", 4960, 3508, 600, 300, {354, 177, 4606, 3331}},
        {"finer down", "15, 15, 15, 15", 2480, 7016, 300, 600, {177, 354, 2303, 6662}},
        {"blanks around the numbers", " 10 ,20,  5,0", 2000, 3000, 254, 254, {100, 200, 1950, 3000}},
        {"decimals", "12.5, 0.5, 0, 0", 2000, 3000, 254, 254, {125, 5, 2000, 3000}},
        {"missing fields are 0", "10", 2000, 3000, 254, 254, {100, 0, 2000, 3000}},
        {"empty text", "", 2000, 3000, 254, 254, {0, 0, 2000, 3000}},
        {"unreadable field is 0", "abc, 10, x, 1", 2000, 3000, 254, 254, {0, 100, 2000, 2990}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrintMargins m = MarginsOf(c.millimetres, c.width, c.height, c.dpiX, c.dpiY);
        EXPECT_EQ(m.left, c.expected.left);
        EXPECT_EQ(m.top, c.expected.top);
        EXPECT_EQ(m.right, c.expected.right);
        EXPECT_EQ(m.bottom, c.expected.bottom);
    }
}

TEST(PrintLayout, ColumnGroupsKeepTiedColumnsTogether)
{
    const bool t = true;
    const bool f = false;
    // A group is its first column and its count. The fixed columns take up width on every page but
    // belong to no group: with 10 fixed and 80 available, 30 + 30 fits and a third 30 does not. A
    // true in tied binds a column to the one before it, so column 3 pulls column 2 to the next
    // page. A group holds at least one column even when that is too wide.
    struct Case {
        const char* name;
        std::vector<int> widths;
        std::vector<bool> tied;
        int fixed;
        int content;
        std::vector<PrintGroup> expected;
    } cases[] = {
        {"all on one page", {10, 20, 20, 20}, {f, f, f, f}, 1, 100, {{1, 3}}},
        {"one column a page", {10, 50, 50, 50}, {f, f, f, f}, 1, 100, {{1, 1}, {2, 1}, {3, 1}}},
        {"exactly the content width", {10, 45, 45, 45}, {f, f, f, f}, 1, 100, {{1, 2}, {3, 1}}},
        {"untied", {10, 30, 30, 30}, {f, f, f, f}, 1, 80, {{1, 2}, {3, 1}}},
        {"a tie moves its partner along", {10, 30, 30, 30}, {f, f, f, t}, 1, 80, {{1, 1}, {2, 2}}},
        {"all tied: one group however wide", {10, 50, 50, 50}, {f, f, t, t}, 1, 100, {{1, 3}}},
        {"a column wider than the page", {10, 500, 20}, {f, f, f}, 1, 100, {{1, 1}, {2, 1}}},
        {"no fixed columns", {50, 50, 50}, {f, f, f}, 0, 100, {{0, 2}, {2, 1}}},
        {"fixed columns wider than the page", {200, 10, 10}, {f, f, f}, 1, 100, {{1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnGroups(c.widths, c.tied, c.fixed, c.content), c.expected);
    }
}

TEST(PrintLayout, JoinedCellsOnAPagePrintAsOneSpan)
{
    // Row of a sheet: columns 0-1 joined ("Channel" over CH and A/B/E), 2-4 joined, 5 alone.
    const auto joinOf = [](int col) {
        if (col <= 1)
            return std::pair(0, 1);
        if (col <= 4)
            return std::pair(2, 4);
        return std::pair(col, col);
    };
    // A span is its position among the page's columns, its count there, the first sheet column of
    // its join, and whether the entire join is on the page. With columns 0, 3, 4, 5 the second
    // span starts at position 1 but names column 2, which is not printed.
    struct Case {
        const char* name;
        std::vector<int> cols;
        std::vector<PrintSpan> expected;
    } cases[] = {
        {"first page: each join whole", {0, 1, 2, 3, 4, 5}, {{0, 2, 0, true}, {2, 3, 2, true}, {5, 1, 5, true}}},
        {"later page: the fixed part of a join", {0, 5}, {{0, 1, 0, false}, {1, 1, 5, true}}},
        {"a join's tail after the fixed column", {0, 3, 4, 5}, {{0, 1, 0, false}, {1, 2, 2, false}, {3, 1, 5, true}}},
        {"columns that meet only on paper", {1, 2}, {{0, 1, 0, false}, {1, 1, 2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowSpans(c.cols, joinOf), c.expected);
    }
}

TEST(PrintLayout, RowGroupsFillThePageBelowTheFixedRows)
{
    // Same filling as for columns, without ties: 10 fixed + 10 + 10 = 30 fits in 35, and another
    // 10 would not.
    struct Case {
        const char* name;
        std::vector<int> heights;
        int fixed;
        int content;
        std::vector<PrintGroup> expected;
    } cases[] = {
        {"two rows a page", {10, 10, 10, 10, 10}, 1, 35, {{1, 2}, {3, 2}}},
        {"exactly the content height", {10, 10, 10, 10}, 1, 40, {{1, 3}}},
        {"a row taller than the page", {10, 100, 10}, 1, 50, {{1, 1}, {2, 1}}},
        {"no fixed rows", {30, 30, 30}, 0, 60, {{0, 2}, {2, 1}}},
        {"fixed rows taller than the page", {100, 10, 10}, 1, 50, {{1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowGroups(c.heights, c.fixed, c.content), c.expected);
    }
}

// measure: the group's size at a font height; the heights the sheet was measured at, in order.
TEST(PrintLayout, FontShrinksFromTheHeightInUseAtMostThreeTimes)
{
    // The sign of a font height only selects cell or character height, so sizes follow its
    // absolute value.
    const auto proportional = [](int h) { return GroupSize{10 * std::abs(h), 50}; };
    struct Case {
        const char* name;
        int height;
        int contentWidth, contentHeight;
        std::function<GroupSize(int)> measure;
        std::vector<int> measured;
    } cases[] = {
        {"fits at once", -20, 500, 500, proportional, {-20}},
        {"one shrink by the width", -20, 100, 100, proportional, {-20, -10}},
        {"by the height when that is tighter",
         -20,
         400,
         100,
         [](int h) {
             // At -20 the height is 200 against 100 while the width fits, so the height alone
             // halves the font.
             return GroupSize{100, 10 * std::abs(h)};
         },
         {-20, -10}},
        {"a cell height keeps its sign", 20, 100, 100, proportional, {20, 10}},
        {"each shrink from the last height",
         -40,
         600,
         100,
         [](int h) {
             // The fixed 500 does not scale, so one shrink is not enough: 40 × 600 / 900 gives 26,
             // 26 × 600 / 760 gives 20, 20 × 600 / 700 gives 17. At 17 it is still 670 wide, but
             // the third shrink is the last.
             return GroupSize{500 + 10 * std::abs(h), 50};
         },
         {-40, -26, -20, -17}},
        {"never fits: printed after three",
         -20,
         100,
         100,
         [](int h) {
             // 20 × 100 / 1020 gives 1, and the next step would give 0, so the height is held at
             // 1.
             return GroupSize{1000 + std::abs(h), 50};
         },
         {-20, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> measured;
        const int height = FittingFontHeight(c.height, c.contentWidth, c.contentHeight, [&](int h) {
            measured.push_back(h);
            return c.measure(h);
        });
        EXPECT_EQ(measured, c.measured);
        // The height returned must be one that was measured, even when it does not fit.
        EXPECT_EQ(height, c.measured.back());
    }
}

TEST(PrintLayout, FrameBarsAndGapsFollowTheTextHeight)
{
    // For 33, a is 4: the header bar is at 100 + 33 = 133 and content starts at 133 + 4 + 20 =
    // 157. From below, the footer text is at 900 - 33 - 1 = 866, its bar at 862, and content ends
    // at 842.
    struct Case {
        int textHeight;
        PageFrame expected;
    } cases[] = {
        // a = trunc(0.1 × text height + 1): bars a high, gaps 5a.
        {33, {4, 133, 866, 862, 157, 842}},
        {9, {1, 109, 890, 889, 115, 884}},
    };
    const PrintMargins margins{50, 100, 950, 900};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textHeight);
        const PageFrame f = FrameOf(margins, c.textHeight);
        EXPECT_EQ(f.bar, c.expected.bar);
        EXPECT_EQ(f.headerBarTop, c.expected.headerBarTop);
        EXPECT_EQ(f.footerTextTop, c.expected.footerTextTop);
        EXPECT_EQ(f.footerBarTop, c.expected.footerBarTop);
        EXPECT_EQ(f.contentTop, c.expected.contentTop);
        EXPECT_EQ(f.contentBottom, c.expected.contentBottom);
    }
}

} // namespace
