// The row table of a sheet: it grows by half again past its end, and entries it grows with are
// multi-selectable rows of line 0.
#include "editor/sheets/clsSheeRowAtr.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

TEST(clsSheeRowAtr, WritingPastTheEndGrowsByHalfAgainWithNewEntriesMultiSelectable)
{
    clsSheeRowAtr rows;
    struct Step {
        int n;
        int capacity;
    } steps[] = {{0, 1}, {1, 2}, {2, 4}, {3, 4}, {4, 7}, {10, 16}, {5, 16}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.n);
        rows.Set(step.n, 100 + step.n, 0);
        EXPECT_EQ(rows.Capacity(), step.capacity);
        EXPECT_EQ(rows.Line(step.n), 100 + step.n);
        EXPECT_EQ(rows.Flags(step.n), 0);
    }
    // Entry 9 came with the growth for 10.
    EXPECT_EQ(rows.Line(9), 0);
    EXPECT_EQ(rows.Flags(9), clsSheeRowAtr::kMultiSelectable);
    EXPECT_EQ(rows.Flags(15), clsSheeRowAtr::kMultiSelectable);
    // Never written and past the end: a new entry, nothing grows.
    EXPECT_EQ(rows.Flags(40), clsSheeRowAtr::kMultiSelectable);
    EXPECT_EQ(rows.Capacity(), 16);
    rows.SetFlags(20, 0);
    EXPECT_EQ(rows.Capacity(), 31);
}

} // namespace
