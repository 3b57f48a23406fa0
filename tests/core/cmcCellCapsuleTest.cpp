/*
 * Checks the record passed along with cell events: it can be reset and assigned as a whole. In
 * both operations the upper four flag bits belong to the object itself and survive, while the rest
 * is cleared or copied.
 */
#include "core/cmcCellCapsule.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

// Never called; the tests just need its address.
void Callback(void*, cmcCellCapsule&, int) {}

TEST(cmcCellCapsule, ResetClearsAllButTheUpperFlagBits)
{
    cmcCellCapsule capsule;
    EXPECT_EQ(capsule.eventCode, cmcCellCapsule::kEvaluate);
    EXPECT_EQ(capsule.flags, 0);
    capsule.eventCode = 13;
    capsule.flags = 0xFF;
    capsule.inputText = "123";
    capsule.request.jump = 1;
    capsule.selection.lowIndex = 4;
    capsule.redrawCallback = &Callback;
    capsule.Reset();
    EXPECT_EQ(capsule.eventCode, 0);
    // 0xFF keeps its upper half and loses the lower one.
    EXPECT_EQ(capsule.flags, 0xF0);
    EXPECT_TRUE(capsule.inputText.empty());
    EXPECT_EQ(capsule.request.jump, 0);
    EXPECT_EQ(capsule.selection.lowIndex, 0);
    EXPECT_EQ(capsule.redrawCallback, nullptr);
}

TEST(cmcCellCapsule, AssignCopiesAllButTheUpperFlagBits)
{
    cmcCellCapsule source;
    source.eventCode = 256;
    source.flags = 0x35;
    source.outputText = "146.000";
    source.request = {1, 2, 82, 7, 9, 0};
    source.reopenCallback = &Callback;
    cmcCellCapsule target;
    target.flags = 0xC2;
    EXPECT_EQ(&target.Assign(source), &target);
    // The upper half of 0xC2 joins the lower half of 0x35, giving 0xC5.
    EXPECT_EQ(target.flags, 0xC5);
    EXPECT_EQ(target.eventCode, 256);
    EXPECT_EQ(target.request.cellId, 82);
    EXPECT_EQ(target.reopenCallback, &Callback);
    // The target holds its own text, so this change must not reach it.
    source.outputText = "changed";
    EXPECT_EQ(target.outputText, "146.000");
}

} // namespace
