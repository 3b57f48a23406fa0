/*
 * Drives the list and bit editors without a window: make_ builds a cell capsule carrying a key, a
 * typed text or a popup choice, and the editor gets it together with the fake host and the value.
 * The editor changes the value in place, writes the text to show into the capsule and reports
 * through its EditResult whether the value changed and what the cell should do next. Popups are
 * not opened but recorded in host_.popups, where the tests look them up. The lists come from a
 * small text table given to the fixture, except in the last test, which reads the shipped one.
 */
#include "editor/values/ListEditor.h"

#include "editor/values/BitEditor.h"
#include "tests/editor/ValueEditorFixture.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

// Layout order, column first: Off(0), Two(2), Five(5).
class ListEditorTest : public valuetest::ValueEditorTest {
protected:
    // Each line is a row of the list and "|" parts its columns, so reading the first list column
    // by column gives Off, Two, Five. An item's value is the index in its brackets. The Flex1 item
    // on the same sheet checks that an editor asked for Flex0 passes over it. The Enable/Disable
    // list supplies the texts the BitEditor tests expect.
    ListEditorTest()
        : ValueEditorTest({
              "#GI_Sheet_Sel_T_Cells",
              "{S(%CT_Null.Flex0[0])}Off|{S(%CT_Null.Flex0[5])}Five",
              "{S(%CT_Null.Flex0[2])}Two|{S(%CT_Null.Flex1[9])}Other list",
              "#",
              "#GI_Sheet_Sel_Num_Cells",
              "{S(%CT_Null.Flex0[0])}Off",
              "{S(%CT_Null.Flex0[1])}5 ms",
              "{S(%CT_Null.Flex0[2])}9 ms",
              "{S(%CT_Null.Flex0[3])}20 ms",
              "#",
              "#GI_Sheet_Sel_UserSetEnable_Cells",
              "{S(%CT_Null.Flex0[0])}Disable|{S(%CT_Null.Flex0[1])}Enable",
              "#",
              "#End_Of_Ovl",
          })
    {
    }
};

TEST_F(ListEditorTest, ShowsTheTextOfTheValueSelectedWhole)
{
    // No item has the value 3, and 9 exists only under Flex1, so both show "error".
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "Off"}, {5, "Five"}, {2, "Two"}, {3, "error"}, {9, "error"}};
    for (const Case& c : cases) {
        int value = c.value;
        // Key 0 stands for no key: the call only fills in the text and must report no change.
        cmcCellCapsule& capsule = make_.Key(0);
        const EditResult result = ListEditor::Edit(host_, capsule, value, "GI_Sheet_Sel_T");
        EXPECT_FALSE(result.changed);
        // The two numbers are where the selection starts and how long it is: "Five" gives 0 and 4.
        EXPECT_EQ(Selection(capsule), (EditorRequest{c.text, 0, static_cast<int>(std::string(c.text).size())}))
            << c.value;
    }
}

TEST_F(ListEditorTest, SpaceAndBackspaceStepInLayoutOrderAndWrap)
{
    // Space steps forward and Backspace (8) back. From 5, Space wraps to 0 and does not stop at
    // the Flex1 item that follows in the layout. The value 7 has no item, so Space leads to the
    // first one, 0, and Backspace to the last, 5.
    struct Case {
        int value;
        int key;
        int expected;
    } cases[] = {
        {0, ' ', 2}, {2, ' ', 5}, {5, ' ', 0}, {0, 8, 5},
        {5, 8, 2},   {7, ' ', 0}, {7, 8, 5}, // a value without an item stands behind the last one
    };
    for (const Case& c : cases) {
        int value = c.value;
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = ListEditor::Edit(host_, capsule, value, "GI_Sheet_Sel_T");
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(value, c.expected) << c.value << " key " << c.key;
        // The capsule must already show the new value's text after the same call, not the text
        // from before the step.
        EXPECT_EQ(capsule.outputText, host_.cache.ValueText("GI_Sheet_Sel_T", Flex0, c.expected));
    }
}

TEST_F(ListEditorTest, EnterOpensThePopupListAtTheValueOrTheGivenItem)
{
    int value = 5;
    // With no cell id or item given, the popup is for Flex0 and starts at the current value, 5.
    EditResult result = ListEditor::Edit(host_, make_.Key(13), value, "GI_Sheet_Sel_T");
    EXPECT_EQ(result.answer, CellAnswer::kPopupOpened);
    EXPECT_FALSE(result.changed);
    // Key 256 opens the list as Enter does. The cell id and item passed here take the place of the
    // defaults, so the popup starts at 9 although the value is still 5.
    result = ListEditor::Edit(host_, make_.Key(256), value, "GI_Sheet_Sel_T", Flex1, 9);
    EXPECT_EQ(result.answer, CellAnswer::kPopupOpened);
    // Must stop the test on failure, as the lines below index both entries.
    ASSERT_EQ(host_.popups.size(), 2u);
    EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_T");
    EXPECT_EQ(host_.popups[0].cellId, Flex0);
    EXPECT_EQ(host_.popups[0].initialIndex, 5);
    EXPECT_EQ(host_.popups[1].cellId, Flex1);
    EXPECT_EQ(host_.popups[1].initialIndex, 9);
}

TEST_F(ListEditorTest, APopupChoiceComesFirstAndOnlyFromTheListCellId)
{
    // The capsules are all made before the first is used, so make_ has to keep each one alive and
    // separate. A choice counts only when it comes with a parent cell of the list's own id: 9 from
    // Flex1 and the bare text "5" both leave the value at 0.
    struct Case {
        const char* what;
        cmcCellCapsule* capsule;
        bool changed;
        int expected;
    } cases[] = {
        {"choice of the list", &make_.Choice(Flex0, 5), true, 5},
        {"choice of another list cell", &make_.Choice(Flex1, 9), false, 0},
        {"picked without a parent cell", &make_.Returned("5"), false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        const EditResult result = ListEditor::Edit(host_, *c.capsule, value, "GI_Sheet_Sel_T");
        EXPECT_EQ(result.changed, c.changed) << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
        EXPECT_EQ(result.answer, CellAnswer::kDone) << c.what << ": the Enter that opened the list acts no more";
    }
    EXPECT_TRUE(host_.popups.empty());
}

TEST_F(ListEditorTest, KeysActOnlyOnAGrid)
{
    int value = 0;
    cmcCellCapsule& capsule = make_.Key(' ');
    // With a grid the same Space would step the value from 0 to 2.
    capsule.grid = nullptr;
    EXPECT_FALSE(ListEditor::Edit(host_, capsule, value, "GI_Sheet_Sel_T").changed);
    EXPECT_EQ(value, 0);
}

TEST_F(ListEditorTest, TypedListTakesTheNearestNumberedItem)
{
    // Every case starts at 3. Text matching the start of "Off" in either case picks 0, while "ON"
    // matches nothing and keeps 3. For numbers the nearest item wins: 15 is 5 away from 20 but 6
    // from 9, so it gives 3; 7 is 2 away from both 5 and 9, and the lower one, item 1, is taken.
    // Numbers past the last item end there, and -3 and "abc" fall to Off.
    struct Case {
        const char* typed;
        bool changed;
        int expected;
    } cases[] = {
        {"OFF", true, 0},  {"of", true, 0}, {"ON", false, 3}, {"O", true, 0},  {"7", true, 1},
        {" 15 ", true, 3}, {"9", true, 2},  {"100", true, 3}, {"-3", true, 0}, {"abc", true, 0},
    };
    for (const Case& c : cases) {
        int value = 3;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = ListEditor::EditTyped(host_, capsule, value, "GI_Sheet_Sel_Num");
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
        // The cell shows the item's own text, not what was typed: "7" becomes "5 ms".
        EXPECT_EQ(capsule.outputText, host_.cache.ValueText("GI_Sheet_Sel_Num", Flex0, c.expected)) << c.typed;
    }
}

TEST_F(ListEditorTest, TypedListOpensTheEditorOnANumberKeyAndStepsOnSpace)
{
    for (const int key : {'7', 'o', 'O'}) {
        int value = 0;
        cmcCellCapsule& capsule = make_.Key(key);
        EXPECT_EQ(ListEditor::EditTyped(host_, capsule, value, "GI_Sheet_Sel_Num").answer, CellAnswer::kOpenEditor);
        // The key that opened the editor is already its text, with the caret behind it and nothing
        // selected, so the next key adds to it instead of replacing it.
        EXPECT_EQ(Selection(capsule), (EditorRequest{std::string(1, static_cast<char>(key)), 1, 0}));
    }
    int value = 0;
    EXPECT_TRUE(ListEditor::EditTyped(host_, make_.Key(' '), value, "GI_Sheet_Sel_Num").changed);
    EXPECT_EQ(value, 1);
    // The value carries over from the Space step, so this choice moves it from 1 to 3.
    EXPECT_TRUE(ListEditor::EditTyped(host_, make_.Choice(Flex0, 3), value, "GI_Sheet_Sel_Num").changed);
    EXPECT_EQ(value, 3);
}

TEST_F(ListEditorTest, TypedListRoundTripsEveryItem)
{
    for (const int item : {0, 1, 2, 3}) {
        const std::string text = host_.cache.ValueText("GI_Sheet_Sel_Num", Flex0, item);
        // No item has -1, so the right value can only have come from reading the text, unit
        // included.
        int value = -1;
        cmcCellCapsule& capsule = make_.Typed(text);
        ListEditor::EditTyped(host_, capsule, value, "GI_Sheet_Sel_Num");
        EXPECT_EQ(value, item);
        EXPECT_EQ(capsule.outputText, text);
    }
}

TEST_F(ListEditorTest, BitEditorWorksOnOneBitCountedFromBit7)
{
    // Bit 0 is 0x80 of the first byte, bit 8 is 0x80 of the second and bit 15 its 0x01. Bit 9 is
    // therefore 0x40 of the second byte, and clearing it turns 0xFF into 0xBF. With only two items
    // in the list, Space and Backspace both flip the bit.
    struct Case {
        int bit;
        int key;
        std::array<std::uint8_t, 2> before;
        std::array<std::uint8_t, 2> after;
        const char* text;
    } cases[] = {
        {0, 0, {0x80, 0x00}, {0x80, 0x00}, "Enable"},    {8, 0, {0x80, 0x00}, {0x80, 0x00}, "Disable"},
        {0, ' ', {0x80, 0x00}, {0x00, 0x00}, "Disable"}, {15, ' ', {0x00, 0x00}, {0x00, 0x01}, "Enable"},
        {9, 8, {0xFF, 0xFF}, {0xFF, 0xBF}, "Disable"},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 2> bytes = c.before;
        cmcCellCapsule& capsule = make_.Key(c.key);
        BitEditor::Edit(host_, capsule, bytes, c.bit);
        EXPECT_EQ(bytes, c.after) << "bit " << c.bit;
        EXPECT_EQ(capsule.outputText, c.text) << "bit " << c.bit;
    }
}

TEST_F(ListEditorTest, BitEditorLeavesBitsOutsideItsArrayAlone)
{
    // The array is the first two bytes of the buffer; the byte behind it belongs to another field.
    for (const int bit : {16, 23, -1}) {
        // Bits 16 and 23 would be the first and last bit of the third byte. It starts as 0xFF, so
        // flipping either would show.
        std::array<std::uint8_t, 3> buffer = {0x00, 0x00, 0xFF};
        cmcCellCapsule& capsule = make_.Key(' ');
        capsule.outputText = "untouched";
        const EditResult result = BitEditor::Edit(host_, capsule, std::span(buffer).first(2), bit);
        EXPECT_FALSE(result.changed) << bit;
        EXPECT_EQ(buffer, (std::array<std::uint8_t, 3>{0x00, 0x00, 0xFF})) << bit;
        EXPECT_EQ(capsule.outputText, "untouched") << bit;
    }
}

// The lists the editors name are in the shipped table, with the values the editors rely on.
TEST_F(ListEditorTest, ShippedListsHoldTheValuesTheEditorsUse)
{
    // A host of its own, because host_ holds only the short lists given to the fixture.
    valuetest::FakeValueEditorHost shipped;
    std::vector<int> codes;
    for (int code = 1; code <= 32; ++code)
        codes.push_back(code);
    struct Case {
        const char* list;
        int cellId;
        std::vector<int> values; // at least these
    } cases[] = {
        {"GI_Sheet_Sel_UserSetEnable", Flex0, {0, 1}},
        {"GI_Sheet_Sel_KDisp_KeyOpt_HL", FlexKeyOpt, {0, 1}},
        {"GI_Sheet_Sel_Mch_Atr", Flex0, {1, 2, 3, 4, 5}},
        {"GI_Sheet_Sel_RxC_AbcSel", Flex0, {0, 1}},
        {"GI_Sheet_Sel_RxC_AbcCode", Flex1, codes},
        {"GI_Sheet_Sel_Keys_Conv_Lmr", Flex0, {32, 48, 49, 50, 51, 52, 53}},
        {"GI_Sheet_Sel_Keys_Conv_Pmr", Flex0, {32, 48, 49, 50, 51, 52, 53}},
    };
    for (const Case& c : cases) {
        // "error" is the text of a value that has no item in the list.
        for (const int value : c.values)
            EXPECT_NE(shipped.cache.ValueText(c.list, c.cellId, value), "error") << c.list << " " << value;
        for (const std::string part : {"_Style", "_BasicCell"})
            EXPECT_FALSE(shipped.table.GetLine(std::string(c.list) + part, 0).starts_with("#")) << c.list << part;
    }
    EXPECT_EQ(shipped.table.GetText("GI_AppInd_TimerOff"), "Off");
}

} // namespace
