/*
 * Checks a cache that turns selection entries of a text table into value lists, one for each pair
 * of entry name and cell id. ValueText loads a missing list by itself, StepValue works only on a
 * list already loaded, and an explicit Load of a loaded pair ends the process. Each fixture line
 * is a row whose cells are separated by bars, with the cell id and value in braces and the shown
 * text behind them.
 */
#include "core/cmcFCache.h"

#include "core/CellIdNames.h"
#include "core/cmcGTex.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

class cmcFCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        table_.OpenLines({
            "#GI_Sel_Power_Cells",
            "{(%CL_Mch_RfPo[0])}Low|{(%CL_Mch_RfPo[5])}High",
            "{(%CL_Mch_RfPo[2])}Mid|{(%CL_Mch_Nar[9])}Other|{(%CL_Mch_RfPo[7]:Text wins)}ignored",
            "#",
            "#GI_Sel_Counted_Cells",
            "{(@ch0=10)(%CL_Mch_Tot[@ch0])}A|{(@ch0++)(%CL_Mch_Tot[@ch0])}B",
            "",
            "{(@ch0++)(%CL_Mch_Tot[@ch0])}C",
            "#",
            "#GI_Sel_Empty_Cells",
            "#",
            "#End_Of_Ovl",
        });
    }

    // Must be declared before cache_, which keeps its address.
    cmcGTex table_;
    cmcFCache cache_{&table_};
};

TEST_F(cmcFCacheTest, ValueTexts)
{
    EXPECT_EQ(cache_.ValueText("GI_Sel_Power", CL_Mch_RfPo, 5), "High");
    EXPECT_EQ(cache_.ValueText("GI_Sel_Power", CL_Mch_RfPo, 0), "Low");
    EXPECT_EQ(cache_.ValueText("GI_Sel_Power", CL_Mch_RfPo, 2), "Mid");
    // A text after the colon inside the braces replaces the one behind them.
    EXPECT_EQ(cache_.ValueText("GI_Sel_Power", CL_Mch_RfPo, 7), "Text wins");
    EXPECT_EQ(cache_.ValueText("GI_Sel_Power", CL_Mch_RfPo, 3), "error");
    EXPECT_EQ(cache_.ValueText("GI_Sel_Power", CL_Mch_Nar, 9), "Other") << "another cell id, another list";
    EXPECT_EQ(cache_.ValueText("GI_Sel_Empty", CL_Mch_RfPo, 0), "error");

    const cmcValueList* list = cache_.Find("GI_Sel_Power", CL_Mch_RfPo);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lineCount, 2);
    // The widest row counts in full, including its cell for another cell id: Text wins stands in
    // the third column although CL_Mch_RfPo has nothing in the second of that row.
    EXPECT_EQ(list->columnCount, 3);
}

TEST_F(cmcFCacheTest, StepValueInLayoutOrderWrappingAtTheEnds)
{
    // A marker that no list contains, to show that a failed step leaves out untouched.
    int out = -1;
    EXPECT_EQ(cache_.StepValue("GI_Sel_Power", CL_Mch_RfPo, 0, 1, out), 0) << "never shown: not loaded";
    EXPECT_EQ(out, -1);
    cache_.Load("GI_Sel_Power", CL_Mch_RfPo);

    // Position order is column first: Low(0), Mid(2) in column 0, High(5) in 1, Text wins(7) in 2.
    struct Case {
        int value;
        int step;
        int expected;
    } cases[] = {{0, 1, 2}, {2, 1, 5}, {5, 1, 7}, {7, 1, 0}, {0, -1, 7}, {3, 1, 0}, {3, -1, 7}, {0, 2, 5}, {2, -3, 7}};
    // Overshooting an end does not count on around: in the order 0, 2, 5, 7, three back from 2
    // would be 5 by modulo, but the result is the last value, 7. An unlisted value such as 3
    // enters at the first value going forward and at the last going back.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " step " + std::to_string(c.step));
        EXPECT_EQ(cache_.StepValue("GI_Sel_Power", CL_Mch_RfPo, c.value, c.step, out), 1);
        EXPECT_EQ(out, c.expected);
    }

    cache_.Load("GI_Sel_Empty", CL_Mch_RfPo);
    out = -1;
    EXPECT_EQ(cache_.StepValue("GI_Sel_Empty", CL_Mch_RfPo, 0, 1, out), 0) << "an empty list has nothing to step to";
    EXPECT_EQ(out, -1);
}

TEST_F(cmcFCacheTest, ChannelCountingCellsRecordTheirValuesOnce)
{
    EXPECT_EQ(cache_.ValueText("GI_Sel_Counted", CL_Mch_Tot, 10), "A");
    EXPECT_EQ(cache_.ValueText("GI_Sel_Counted", CL_Mch_Tot, 11), "B");
    // The counter runs on across rows: it is set to 10 for A, raised to 11 for B, and raised again
    // to 12 after the empty line.
    EXPECT_EQ(cache_.ValueText("GI_Sel_Counted", CL_Mch_Tot, 12), "C");
    EXPECT_EQ(cache_.Find("GI_Sel_Counted", CL_Mch_Tot)->lineCount, 3) << "the empty line is a row without cells";
}

TEST_F(cmcFCacheTest, LoadingAPairTwiceIsFatal)
{
    cache_.Load("GI_Sel_Power", CL_Mch_RfPo);
    // EXPECT_EXIT runs its statement in a child process, so the fatal exit leaves this test and
    // its cache alive.
    EXPECT_EXIT(cache_.Load("GI_Sel_Power", CL_Mch_RfPo), testing::ExitedWithCode(3), "Overlapped Hash2 table\\.");
    // The message shows the key really looked up: the given name with _Cells appended.
    EXPECT_EXIT(cache_.ValueText("GI_Sel_Missing", CL_Mch_RfPo, 0), testing::ExitedWithCode(3),
                "The index 'GI_Sel_Missing_Cells' was not found");
}

} // namespace
