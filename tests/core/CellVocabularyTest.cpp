/*
 * Checks the fixed vocabulary of cell names and categories, the record kind behind each category,
 * and the bank details that cells show. Lookups turn a name into a number and end the process with
 * exit code 3 when the name is unknown or belongs to the other set. Record kinds and bank details
 * also depend on the workspace, so those tests create a FakeWorkspace first. The current bank is
 * not stored here but asked for over the event bus, which needs both a registered bus and a
 * listener that answers.
 */
#include "core/CellVocabulary.h"

#include "core/cmcEvMan.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/FakeWorkspace.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

TEST(CellVocabulary, NamesAndNumbers)
{
    struct Case {
        const char* name;
        int id;
    } ids[] = {{"CL_Null", 0},
               {"Flex0", 1},
               {"CallSheet", 33},
               {"CL_CEdit", 215},
               {"CL_Mch_Text", 91},
               {"CL_UTone_Encode", 300},
               {"CL_Maker_SetModeAccess", 328},
               {"", 329}};
    for (const Case& c : ids) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellIdOf(c.name), c.id);
        // Ids from CL_NoCellId upward are not looked up in the name table, so the reverse check
        // stops before them.
        if (c.id < CL_NoCellId) {
            EXPECT_STREQ(kCellIdNames[c.id], c.name);
        }
    }
    EXPECT_EQ(CellIdOf("CL_PMenu_Edit"), CL_PMenu_Edit);
    // The literal numbers pin the enum itself. The line above only shows that name and constant
    // agree, which would still hold if both moved.
    EXPECT_EQ(CL_PMenu_Edit, 61);
    EXPECT_EQ(CL_PMenu_Insert, 68);

    EXPECT_EQ(CellCategoryOf("CT_Null"), 0);
    EXPECT_EQ(CellCategoryOf("CT_Mch"), 2);
    EXPECT_EQ(CellCategoryOf("CT_BankOp"), 12);
    EXPECT_EQ(CellCategoryOf(""), 13);
}

TEST(CellVocabularyDeathTest, UnknownNamesAndNamesOfTheOtherSetAreFatal)
{
    // Both sets loaded first, so a name of one set would be found in the shared table.
    CellIdOf("CL_Null");
    CellCategoryOf("CT_Null");
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
    // pattern is a regular expression matched against stderr, hence the escaped full stops.
    EXPECT_EXIT(CellIdOf("CL_NoSuchCell"), testing::ExitedWithCode(3),
                "Cannot use the specified cell\\.\n'CL_NoSuchCell'");
    EXPECT_EXIT(CellCategoryOf("CT_Nothing"), testing::ExitedWithCode(3),
                "Cannot use the specified category\\.\n'CT_Nothing'");
    EXPECT_EXIT(CellCategoryOf("CL_Mch_Text"), testing::ExitedWithCode(3), "specified category");
    EXPECT_EXIT(CellIdOf("CT_Mch"), testing::ExitedWithCode(3), "specified cell");
    EXPECT_EXIT(CellIdOf("cl_null"), testing::ExitedWithCode(3), "specified cell");
    // 14 and -1 lie just outside the accepted categories, 0 to 13.
    EXPECT_EXIT(DataKindOfCategory(14), testing::ExitedWithCode(3), "Unknown Cell Category\\. \\(14\\)");
    EXPECT_EXIT(DataKindOfCategory(-1), testing::ExitedWithCode(3), "Unknown Cell Category\\. \\(-1\\)");
}

TEST(CellVocabulary, RecordKindsOfTheCategories)
{
    testsupport::FakeWorkspace workspace;
    // Indexed by category. The order is not a plain shift: categories 9, 10 and 11 give kinds 10,
    // 11 and 9.
    const int kinds[] = {0, 0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 9, 12, 0};
    for (int category = 0; category <= 13; ++category) {
        SCOPED_TRACE(category);
        EXPECT_EQ(DataKindOfCategory(category), kinds[category]);
    }
    workspace.modelType = 1; // PMR: memory channels are kind 2, with no other step
    EXPECT_EQ(DataKindOfCategory(CT_Mch), 2);
    workspace.modelType = 2;
    EXPECT_EQ(DataKindOfCategory(CT_Mch), 0);

    EXPECT_EQ(kRecordKinds[7].firstIndex, 1);
    EXPECT_EQ(kRecordKinds[7].lastIndex, 8);
    EXPECT_TRUE(kRecordKinds[3].editable);
    EXPECT_FALSE(kRecordKinds[4].editable);
    EXPECT_EQ(kRecordKinds[10].lastIndex, 10);
}

TEST(CellVocabulary, BankInformation)
{
    testsupport::FakeWorkspace workspace;
    workspace.SetBankCount(0, 4);
    workspace.SetBankCount(1, 300); // two bytes, big-endian
    workspace.SetBankCount(7, 2);

    // Each first is the sum of the counts before it: bank 1 starts at 4 and ends at 4 + 300 - 1 =
    // 303, and bank 7 starts at 304. A bank out of range gives all zeros, including bank 0, so
    // callers must look at count before trusting the other fields.
    struct Case {
        int bank;
        BankInfo info;
    } cases[] = {
        {0, {0, 0, 3, 4}},     {1, {1, 4, 303, 300}},
        {2, {2, 304, 303, 0}}, // an empty bank: last is first - 1, so first..last holds no channel
        {7, {7, 304, 305, 2}}, {8, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        const BankInfo info = GetBankInfo(c.bank);
        EXPECT_EQ(info.bank, c.info.bank);
        EXPECT_EQ(info.first, c.info.first);
        EXPECT_EQ(info.last, c.info.last);
        EXPECT_EQ(info.count, c.info.count);
    }
}

// Stands in for the part of the program that knows the current bank. It replies through
// EventBus(), so the bus must already be set in CoreContext when the question is sent.
void AnswerBankOne(void*, const cmcEvent& event)
{
    if (event.type == EvAskCurrentBank)
        EventBus()->Answer(1, 0);
}

using CellVocabularyBusTest = testsupport::FakePlatformTest;

TEST_F(CellVocabularyBusTest, CurrentBankIsAskedOnTheBus)
{
    testsupport::FakeWorkspace workspace;
    workspace.SetBankCount(0, 4);
    workspace.SetBankCount(1, 6);
    EXPECT_EQ(GetCurrentBankInfo().count, 0) << "no bus";

    cmcEvMan bus;
    CoreContext().eventBus = &bus;
    EXPECT_EQ(GetCurrentBankInfo().count, 0) << "nobody answers";
    bus.AddListener(&AnswerBankOne, nullptr);
    const BankInfo info = GetCurrentBankInfo();
    EXPECT_EQ(info.bank, 1);
    EXPECT_EQ(info.first, 4);
    EXPECT_EQ(info.count, 6);
    // The bus is a local object, so the shared context must let go of it before it is destroyed,
    // or later code would follow a dangling pointer.
    CoreContext().eventBus = nullptr;
}

} // namespace
