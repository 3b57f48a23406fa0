#include "editor/values/BitFieldEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

class BitFieldEditorTest : public valuetest::ValueEditorTest {
protected:
    BitFieldEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

// Digits 1..7 sit in bits 7..1 of a byte whose bit 0 belongs to another setting; digits 1..10
// fill bits 9..0.
TEST_F(BitFieldEditorTest, KeysToggleOnlyTheDigitsOwnBits)
{
    struct Case {
        int first, last, value, key;
        bool changed;
        int expected;
    } cases[] = {
        {1, 7, 0x00, '1', true, 0x80},    {1, 7, 0x00, '7', true, 0x02},    {1, 7, 0x82, '7', true, 0x80},
        {1, 7, 0x01, '0', false, 0x01},   {1, 7, 0x01, '8', false, 0x01},   {0, 7, 0x00, '0', true, 0x80},
        {1, 10, 0x000, '0', true, 0x001}, {1, 10, 0x000, '1', true, 0x200}, {1, 7, 0x01, ' ', true, 0xFF},
        {1, 7, 0x81, ' ', true, 0x01},    {1, 7, 0x81, 8, true, 0x7F},      {1, 10, 0x400, ' ', true, 0x7FF},
        {1, 10, 0x401, 8, true, 0x7FE},
    };
    for (const Case& c : cases) {
        int value = c.value;
        const EditResult result = BitFieldEditor::Edit(host_, make_.Key(c.key), value, c.first, c.last, 2);
        EXPECT_EQ(result.changed, c.changed) << c.first << ".." << c.last << " key " << c.key;
        EXPECT_EQ(value, c.expected) << c.first << ".." << c.last << " key " << c.key;
    }
}

// One line: the sheet would lay out a second, empty line and push the digits out of the cell.
TEST_F(BitFieldEditorTest, ShowsEachDigitOrABlankOnOneLine)
{
    struct Case {
        int first, last, value;
        const char* text;
    } cases[] = {{1, 7, 0x83, "1_____7"}, {1, 10, 0x201, "1________0"}, {0, 3, 0x30, "__23"}};
    for (const Case& c : cases) {
        int value = c.value;
        cmcCellCapsule& capsule = make_.Key(0);
        BitFieldEditor::Edit(host_, capsule, value, c.first, c.last, 2);
        EXPECT_EQ(capsule.outputText, c.text);
        EXPECT_EQ(capsule.editValue1, 0);
        EXPECT_EQ(capsule.editValue2, 1);
    }
}

TEST_F(BitFieldEditorTest, TheDialogGetsAndReturnsThePatternWithTheFirstDigitInBit25)
{
    struct Case {
        int first, last, value, pattern;
    } cases[] = {{1, 7, 0x81, 1 << 25}, {1, 7, 0x02, 1 << 19}, {1, 10, 0x201, (1 << 25) | (1 << 16)}};
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_EQ(BitFieldEditor::Edit(host_, make_.Key(13), value, c.first, c.last, 2).answer,
                  CellAnswer::kPopupOpened);
        ASSERT_FALSE(host_.bitFields.empty());
        EXPECT_EQ(host_.bitFields.back().pattern, c.pattern) << c.value;
        EXPECT_EQ(host_.bitFields.back().first, c.first);
        EXPECT_EQ(host_.bitFields.back().last, c.last);
        EXPECT_EQ(host_.bitFields.back().mode, 2);

        // The same pattern back from the dialog into a value whose digits were all clear, in a
        // copy of the capsule that opened the dialog, Enter and all.
        int back = c.value & ~(c.last - c.first + 1 <= 8 ? 0xFE : 0x3FF);
        const int spare = back;
        cmcCellCapsule& returned = make_.Returned(std::to_string(c.pattern));
        returned.eventCode = 13;
        const EditResult result = BitFieldEditor::Edit(host_, returned, back, c.first, c.last, 2);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(result.answer, CellAnswer::kDone) << "the dialog does not open again";
        EXPECT_EQ(back, c.value) << "the spare bits " << spare << " stay";
    }
    // A pattern with bits beyond the digits changes no other bit.
    int value = 0x00;
    BitFieldEditor::Edit(host_, make_.Returned(std::to_string(0x3FFFFFF)), value, 1, 7, 2);
    EXPECT_EQ(value, 0xFE);
}

} // namespace
