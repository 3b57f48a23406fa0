/*
 * Checks the helpers that read a number from text, limit it, ask the user to confirm, and count
 * the channels in a range. The number tests walk small tables of cases. The message box is
 * answered from a queue filled beforehand, and the channel count runs on records first stored in a
 * fake workspace's image.
 */
#include "editor/values/ValueHelpers.h"

#include "core/BankTable.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "platform/MessageBoxService.h"
#include "tests/support/PlainFakePlatformTest.h"
#include "tests/support/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

class ValueHelpersTest : public testsupport::PlainFakePlatformTest {};

TEST_F(ValueHelpersTest, ParseRoundedRoundsHalvesAwayFromZero)
{
    // Reading stops at the first character that cannot continue the number, so "1.5x" gives 2 and
    // "1-2" gives 1. Text without a digit gives 0, and a tenth digit is dropped.
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"2.5", 3},
        {"-2.5", -3},
        {"3.5", 4},
        {"-0.5", -1},
        {"0.49", 0},
        {"1.5x", 2},
        {" 7 ", 7},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"1234567891", 123456789},
        {"1-2", 1},
        {"1.2.7", 1},
        {"+5", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRounded(c.text), c.expected) << c.text;
}

TEST_F(ValueHelpersTest, KeepCharsAndClampInt)
{
    // Digits stay whatever the second argument says; it lists the other characters to keep. The
    // minus goes because it is not listed.
    EXPECT_EQ(KeepChars("a1-b.2 c*", ".*"), "1.2*");
    EXPECT_EQ(KeepChars("x9y", ""), "9");

    struct Case {
        int value;
        bool changed;
        int expected;
    } cases[] = {{5, false, 5}, {-1, true, 0}, {11, true, 10}, {0, false, 0}, {10, false, 10}};
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_EQ(ClampInt(0, 10, value), c.changed) << c.value;
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(ValueHelpersTest, ConfirmBoxShowsTheBlockAsAWarningWithOkAndCancel)
{
    cmcGTex table;
    table.OpenLines({"#GI_Sys_AppTitle", "Klonra", "#GI_Mess_T", "Line one", "Line two", "#End_Of_Ovl"});
    // Answers are used up in this order, one for each box.
    fakes_.boxes.QueueAnswer(platform::IDOK);
    fakes_.boxes.QueueAnswer(platform::IDCANCEL);
    platform::MessageBoxService& boxes = fakes_.Services().Boxes();
    EXPECT_EQ(ConfirmBox(boxes, table, "GI_Mess_T"), platform::IDOK);
    EXPECT_EQ(ConfirmBox(boxes, table, "GI_Mess_T"), platform::IDCANCEL);
    ASSERT_EQ(fakes_.boxes.Shown().size(), 2u);
    EXPECT_EQ(fakes_.boxes.Shown()[0].text, "Line one\nLine two");
    EXPECT_EQ(fakes_.boxes.Shown()[0].caption, "Klonra");
    EXPECT_EQ(fakes_.boxes.Shown()[0].Buttons(), platform::MB_OKCANCEL);
    EXPECT_EQ(fakes_.boxes.Shown()[0].Icon(), platform::MB_ICONWARNING);
    fakes_.boxes.ClearShown();
}

TEST_F(ValueHelpersTest, CountValidChannelsOfTheModelsKind)
{
    testsupport::FakeWorkspace workspace;
    workspace.modelType = 1;
    datCh record(ImageSpan(workspace.image));
    for (const int channel : {0, 5, 127}) {
        record.Load(datCh::kKindMchPmr, channel);
        record.rxFreq = 145500000;
        record.SetInUse(true);
        record.Store();
    }
    struct Case {
        // Both ends count, so 5..5 finds one channel. A bound outside 0..127 gives -1, which
        // differs from 0 for a range with none in use.
        int first, last, expected;
    } cases[] = {{0, 127, 3}, {1, 4, 0}, {5, 5, 1}, {5, 127, 2}, {-1, 5, -1}, {0, 128, -1}, {128, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CountValidChannels(workspace, c.first, c.last), c.expected) << c.first << ".." << c.last;
}

} // namespace
