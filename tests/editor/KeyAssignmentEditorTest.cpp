/*
 * Checks how KeyAssignmentEditor edits a key function together with its High/Low option. The
 * function has its own byte, while the options of several functions share a second byte, one bit
 * each. A choice made on Flex0 sets the function and may open the option list; a choice on
 * FlexKeyOpt sets the option bit; other input steps through or opens the function list. The small
 * text table in the fixture supplies both lists.
 */
#include "editor/values/KeyAssignmentEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

class KeyAssignmentEditorTest : public valuetest::ValueEditorTest {
protected:
    // The order of the entries matters: stepping forward from 32 must reach 48. Functions 48 and
    // 52 carry an option and 65 does not, which gives the tests both kinds.
    KeyAssignmentEditorTest()
        : ValueEditorTest({
              "#GI_Sheet_Sel_Keys_T_Cells",
              "{S(%CT_Null.Flex0[32])}None",
              "{S(%CT_Null.Flex0[48])}Out 1",
              "{S(%CT_Null.Flex0[52])}Out 2 toggle",
              "{S(%CT_Null.Flex0[65])}Monitor",
              "#",
              "#GI_Sheet_Sel_KDisp_KeyOpt_HL_Cells",
              "{S(%CT_Null.FlexKeyOpt[0])}Low|{S(%CT_Null.FlexKeyOpt[1])}High",
              "#",
              "#End_Of_Ovl",
          })
    {
    }

    struct Redraws {
        std::vector<int> masks;
    } redraws_;

    // The capsule keeps a bare pointer to redraws_, so the recorder is a fixture member that lives
    // through the whole test. The lambda captures nothing and finds it through data.
    cmcCellCapsule& WithRedraw(cmcCellCapsule& capsule)
    {
        capsule.redrawData = &redraws_;
        capsule.redrawCallback = [](void* data, cmcCellCapsule&, int mask) {
            static_cast<Redraws*>(data)->masks.push_back(mask);
        };
        return capsule;
    }
};

TEST_F(KeyAssignmentEditorTest, FunctionsWithAnOptionKeepItInBits5To7)
{
    struct Case {
        // The bits repeat after three functions: '4' is 4 past '0', 4 % 3 is 1, and 5 + 1 gives
        // bit 6. '/' and '6' lie just outside the range and give -1.
        int function, bit;
    } cases[] = {{'0', 5}, {'1', 6}, {'2', 7}, {'3', 5}, {'4', 6}, {'5', 7}, {'/', -1}, {'6', -1}, {' ', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyAssignmentEditor::OptionBit(c.function), c.bit) << c.function;
    EXPECT_EQ(KeyAssignmentEditor::ModelList(0), "GI_Sheet_Sel_Keys_Conv_Lmr");
    EXPECT_EQ(KeyAssignmentEditor::ModelList(1), "GI_Sheet_Sel_Keys_Conv_Pmr");
}

TEST_F(KeyAssignmentEditorTest, ChoosingAFunctionWithAnOptionOpensTheOptionList)
{
    struct Case {
        int chosen;
        // 0x20 has only bit 5 set, so function 48 shows /H and starts its list at 1, while 52
        // reads bit 6 and gets /L and 0.
        std::uint8_t options;
        CellAnswer answer;
        int initialOption;
        const char* text;
    } cases[] = {
        {48, 0x20, CellAnswer::kPopupOpened, 1, "Out 1 /H"},
        {52, 0x20, CellAnswer::kPopupOpened, 0, "Out 2 toggle /L"},
        {65, 0xFF, CellAnswer::kDone, -1, "Monitor"},
    };
    for (const Case& c : cases) {
        host_.popups.clear();
        std::uint8_t function = 32;
        std::uint8_t options = c.options;
        cmcCellCapsule& capsule = make_.Choice(Flex0, c.chosen);
        const EditResult result = KeyAssignmentEditor::Edit(host_, capsule, function, options, "GI_Sheet_Sel_Keys_T");
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(function, c.chosen);
        // Choosing a function leaves the option byte alone; only a later choice in the option list
        // writes it.
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(result.answer, c.answer);
        EXPECT_EQ(capsule.outputText, c.text);
        if (c.answer == CellAnswer::kPopupOpened) {
            ASSERT_EQ(host_.popups.size(), 1u);
            EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_KDisp_KeyOpt_HL");
            EXPECT_EQ(host_.popups[0].cellId, FlexKeyOpt);
            EXPECT_EQ(host_.popups[0].initialIndex, c.initialOption);
        } else {
            EXPECT_TRUE(host_.popups.empty());
        }
    }
}

TEST_F(KeyAssignmentEditorTest, ChoosingAnOptionSetsItsBitAndRepaintsEveryCell)
{
    struct Case {
        int function;
        int option;
        // Function 52 owns bit 6, so High turns 0x00 into 0x40 and Low turns 0xFF into 0xBF, with
        // the other bits kept.
        std::uint8_t before, after;
        const char* text;
    } cases[] = {
        {52, 1, 0x00, 0x40, "Out 2 toggle /H"},
        {52, 0, 0xFF, 0xBF, "Out 2 toggle /L"},
        {48, 1, 0x00, 0x20, "Out 1 /H"},
    };
    for (const Case& c : cases) {
        redraws_.masks.clear();
        std::uint8_t function = static_cast<std::uint8_t>(c.function);
        std::uint8_t options = c.before;
        cmcCellCapsule& capsule = WithRedraw(make_.Choice(FlexKeyOpt, c.option));
        EXPECT_TRUE(KeyAssignmentEditor::Edit(host_, capsule, function, options, "GI_Sheet_Sel_Keys_T").changed);
        EXPECT_EQ(options, c.after);
        EXPECT_EQ(function, c.function);
        EXPECT_EQ(capsule.outputText, c.text);
        // Exactly one redraw is expected, and its mask is 0x20 even for function 52, whose option
        // bit is 0x40, so the mask does not follow the option.
        EXPECT_EQ(redraws_.masks, std::vector<int>{0x20});
    }
}

TEST_F(KeyAssignmentEditorTest, OtherwiseTheListEditorRuns)
{
    std::uint8_t function = 32;
    std::uint8_t options = 0;
    cmcCellCapsule& capsule = make_.Key(' ');
    EXPECT_TRUE(KeyAssignmentEditor::Edit(host_, capsule, function, options, "GI_Sheet_Sel_Keys_T").changed);
    EXPECT_EQ(function, 48);
    EXPECT_EQ(capsule.outputText, "Out 1 /L");
    EXPECT_TRUE(host_.popups.empty()) << "stepping opens no option list";
    EXPECT_EQ(KeyAssignmentEditor::Edit(host_, make_.Key(13), function, options, "GI_Sheet_Sel_Keys_T").answer,
              CellAnswer::kPopupOpened);
    ASSERT_EQ(host_.popups.size(), 1u);
    EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_Keys_T");
    // The initial index is the function code 48, not the entry's position in the list.
    EXPECT_EQ(host_.popups[0].initialIndex, 48);
}

} // namespace
