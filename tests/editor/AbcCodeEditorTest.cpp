/*
 * Checks how one cell action, be it typed text, a list choice or a key, changes an integer code or
 * asks for more input. Edit changes the value in place and answers whether it is done, has opened
 * a popup or wants the text editor. The value is 0 for Off, 40 for Any and otherwise a code
 * number.
 */
#include "editor/values/AbcCodeEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class AbcCodeEditorTest : public valuetest::ValueEditorTest {
protected:
    // In the first list the item index is the value itself, except for item 1, which leads to the
    // second list, where the codes are chosen.
    AbcCodeEditorTest()
        : ValueEditorTest({
              "#GI_Sheet_Sel_RxC_AbcSel_Cells",
              "{S(%CT_Null.Flex0[0])}Off|{S(%CT_Null.Flex0[1])}Code...|{S(%CT_Null.Flex0[40])}Any",
              "#",
              "#GI_Sheet_Sel_RxC_AbcCode_Cells",
              "{S(%CT_Null.Flex1[1])}1|{S(%CT_Null.Flex1[2])}2",
              "#",
              "#End_Of_Ovl",
          })
    {
    }
};

TEST_F(AbcCodeEditorTest, TypedText)
{
    // A typed number is limited to 32, so typing 40 gives code 32 and not Any, which has the value
    // 40. Text that is not understood, or none, keeps the 7 and writes it back as the cell's text.
    struct Case {
        const char* typed;
        bool changed;
        int expected;
        const char* text;
    } cases[] = {
        {"of", true, 0, "Off"},   {"OFF", true, 0, "Off"}, {"5", true, 5, "5"}, {"40", true, 32, "32"},
        {" 12 ", true, 12, "12"}, {"x", false, 7, "7"},    {"", false, 7, "7"}, {"Off 5", true, 0, "Off"},
    };
    for (const Case& c : cases) {
        int value = 7;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = AbcCodeEditor::Edit(host_, capsule, value);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
        EXPECT_EQ(capsule.outputText, c.text) << c.typed;
    }
}

TEST_F(AbcCodeEditorTest, ChoicesAndTheCodeList)
{
    // Item 1 of Flex0 opens the code list and leaves the value alone, while index 2 of Flex1 is
    // code 2. Flex2 belongs to neither list and is ignored.
    struct Case {
        int cellId, index;
        bool changed;
        int expected;
        bool opensCodes;
    } cases[] = {
        {Flex0, 1, false, 7, true}, {Flex0, 40, true, 40, false}, {Flex0, 0, true, 0, false},
        {Flex1, 2, true, 2, false}, {Flex2, 3, false, 7, false},
    };
    for (const Case& c : cases) {
        // The host collects popups, so those of the row before must go for the count of one to
        // hold.
        host_.popups.clear();
        int value = 7;
        const EditResult result = AbcCodeEditor::Edit(host_, make_.Choice(c.cellId, c.index), value);
        EXPECT_EQ(result.changed, c.changed) << c.index;
        EXPECT_EQ(value, c.expected) << c.index;
        EXPECT_EQ(result.answer, c.opensCodes ? CellAnswer::kPopupOpened : CellAnswer::kDone);
        if (c.opensCodes) {
            ASSERT_EQ(host_.popups.size(), 1u);
            EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_RxC_AbcCode");
            EXPECT_EQ(host_.popups[0].cellId, Flex1);
            EXPECT_EQ(host_.popups[0].initialIndex, 7);
        }
    }
}

TEST_F(AbcCodeEditorTest, SteppingSkipsTheCodeListItem)
{
    // Space steps forward and backspace (8) steps back between 0 and 40, wrapping at both ends. A
    // code such as 7 is not a stop of its own: forward leads to 0, back to 40.
    struct Case {
        int value, key, expected;
    } cases[] = {{0, ' ', 40}, {40, 8, 0}, {40, ' ', 0}, {0, 8, 40}, {7, ' ', 0}, {7, 8, 40}};
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_TRUE(AbcCodeEditor::Edit(host_, make_.Key(c.key), value).changed);
        EXPECT_EQ(value, c.expected) << c.value << " key " << c.key;
    }
}

TEST_F(AbcCodeEditorTest, KeysOpenTheEditorOrTheList)
{
    for (const int key : {'5', '.', 'o', 'O'}) {
        int value = 7;
        cmcCellCapsule& capsule = make_.Key(key);
        EXPECT_EQ(AbcCodeEditor::Edit(host_, capsule, value).answer, CellAnswer::kOpenEditor);
        // The key that opened the editor becomes its first text, so the keystroke is not lost.
        EXPECT_EQ(Selection(capsule), (EditorRequest{std::string(1, static_cast<char>(key)), 1, 0}));
    }
    // Code 7 has no item in the first list, so Enter (13) opens it at item 1, the way to the
    // codes; 0 and 40 have items of their own.
    struct Case {
        int value, initialIndex;
    } cases[] = {{7, 1}, {40, 40}, {0, 0}};
    for (const Case& c : cases) {
        host_.popups.clear();
        int value = c.value;
        EXPECT_EQ(AbcCodeEditor::Edit(host_, make_.Key(13), value).answer, CellAnswer::kPopupOpened);
        ASSERT_EQ(host_.popups.size(), 1u);
        EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_RxC_AbcSel");
        EXPECT_EQ(host_.popups[0].initialIndex, c.initialIndex);
    }
}

} // namespace
