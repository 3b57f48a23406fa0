/*
 * Checks how typed text becomes packed DTMF digits, high nibble first, with a separate count, and
 * how those digits are shown again. Each test hands `Edit` a capsule from `make_` that carries
 * typed text or a key. It then inspects the caller's array, the count and `outputText`, which that
 * one call updates together.
 */
#include "editor/values/DtmfDigitsEditor.h"

#include "tests/editor/ValueEditorFixture.h"

#include <array>
#include <cstdint>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class DtmfDigitsEditorTest : public valuetest::ValueEditorTest {
protected:
    DtmfDigitsEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(DtmfDigitsEditorTest, TypedDigitsReplaceAllNibbles)
{
    using Digits = std::array<std::uint8_t, 12>;
    // Two digits share a byte: `12*#` becomes 0x12, 0xEF because `*` is stored as 0xE and `#` as
    // 0xF. The dash and space in `a-b c` are dropped, leaving three digits.
    struct Case {
        const char* typed;
        Digits digits;
        int count;
        const char* text;
    } cases[] = {
        {"12*#", {0x12, 0xEF}, 4, "12*#"},
        {"a-b c", {0xAB, 0xC0}, 3, "ABC"},
        {"9", {0x90}, 1, "9"},
        {"", {}, 0, ""},
        {"123456789012345678901234567890",
         {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34},
         24,
         "123456789012345678901234"},
    };
    for (const Case& c : cases) {
        Digits digits;
        // Starting from all ones shows that the nibbles after the typed digits are cleared to
        // zero, even for empty text.
        digits.fill(0xFF);
        std::uint8_t count = 3;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        EXPECT_TRUE(DtmfDigitsEditor::Edit(capsule, digits, count, 24).changed);
        EXPECT_EQ(digits, c.digits) << c.typed;
        EXPECT_EQ(count, c.count) << c.typed;
        EXPECT_EQ(capsule.outputText, c.text);

        // And back: the text shown types the same digits.
        Digits again;
        std::uint8_t againCount = 0;
        DtmfDigitsEditor::Edit(make_.Typed(capsule.outputText), again, againCount, 24);
        EXPECT_EQ(again, digits) << c.typed;
    }
}

TEST_F(DtmfDigitsEditorTest, CountIsHeldAtTheMaximumAndDigitsBeyondItStay)
{
    std::array<std::uint8_t, 4> digits = {0x12, 0x34, 0x56, 0x78};
    std::uint8_t count = 9;
    cmcCellCapsule& capsule = make_.Key(0);
    DtmfDigitsEditor::Edit(capsule, digits, count, 6);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(capsule.outputText, "123456");
    DtmfDigitsEditor::Edit(make_.Typed("9"), digits, count, 6);
    // Six digits fill three bytes, so the single 9 clears the rest of those three, and 0x78 beyond
    // them survives.
    EXPECT_EQ(digits, (std::array<std::uint8_t, 4>{0x90, 0x00, 0x00, 0x78}));
}

TEST_F(DtmfDigitsEditorTest, KeysOpenTheEditor)
{
    struct Case {
        int key;
        // 0x1E shows as `1*`. Space and Enter (13) offer that whole text, a DTMF character starts
        // a new text with itself, and `g` opens nothing.
        EditorRequest editor; // empty text: no editor
    } cases[] = {{' ', {"1*", 0, 2}}, {13, {"1*", 0, 2}}, {'*', {"*", 1, 0}},
                 {'#', {"#", 1, 0}},  {'d', {"d", 1, 0}}, {'g', {}}};
    for (const Case& c : cases) {
        std::array<std::uint8_t, 2> digits = {0x1E, 0x00};
        std::uint8_t count = 2;
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = DtmfDigitsEditor::Edit(capsule, digits, count, 4);
        EXPECT_EQ(result.answer, c.editor.text.empty() ? CellAnswer::kDone : CellAnswer::kOpenEditor) << c.key;
        if (!c.editor.text.empty()) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

} // namespace
