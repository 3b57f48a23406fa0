/*
 * Checks the editor of a five-tone code: up to seven digits in the nibbles of four bytes, high
 * nibble first, ended and padded with 0xF. A separate byte holds the group marks, and a null
 * pointer in its place means marks are not allowed. The repeat digit is chosen per call and shows
 * as `*`.
 */
#include "editor/values/FiveToneEditor.h"

#include "tests/editor/ValueEditorFixture.h"

#include <array>
#include <cstdint>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

using Code = std::array<std::uint8_t, 4>;

class FiveToneEditorTest : public valuetest::ValueEditorTest {
protected:
    FiveToneEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(FiveToneEditorTest, TypedDigitsWithGroupMarksAndTheRepeatDigit)
{
    // `G`, `*` and `e` in the cases below are all stored as this nibble.
    constexpr int kRepeat = 0xE;
    struct Case {
        const char* typed;
        bool marksAllowed;
        bool changed;
        Code code;
        // Bit 0x80 belongs to the first nibble, and each following nibble takes the next lower
        // bit. In `12+G` the plus comes third, so it sets 0x20 and its nibble is stored as 0.
        std::uint8_t marks;
        const char* text;
    } cases[] = {
        {"12+G", true, true, {0x12, 0x0E, 0xFF, 0xFF}, 0x20, "12+*"},
        {"FF12", true, true, {0x12, 0xFF, 0xFF, 0xFF}, 0x00, "12"},
        {"1+2", false, true, {0x12, 0xFF, 0xFF, 0xFF}, 0x01, "12"},
        {"123456789", true, true, {0x12, 0x34, 0x56, 0x7F}, 0x00, "1234567"},
        {"a*e", true, true, {0xAE, 0xEF, 0xFF, 0xFF}, 0x00, "A**"},
        {"", true, false, {0x34, 0xFF, 0xFF, 0xFF}, 0x01, "34"},
        {"xyz", true, true, {0xFF, 0xFF, 0xFF, 0xFF}, 0x00, ""},
    };
    // Empty text leaves code and marks alone, while `xyz`, without a usable character, clears
    // both. The leading `F`s of `FF12` are skipped, and digits after the seventh are cut so that
    // the last nibble stays 0xF.
    for (const Case& c : cases) {
        Code code = {0x34, 0xFF, 0xFF, 0xFF};
        std::uint8_t marks = 0x01; // a mark on the 8th nibble, which never shows
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = FiveToneEditor::Edit(capsule, code, c.marksAllowed ? &marks : nullptr, kRepeat);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(code, c.code) << c.typed;
        EXPECT_EQ(marks, c.marks) << c.typed;
        if (c.marksAllowed) {
            EXPECT_EQ(capsule.outputText, c.text) << c.typed;
        }

        // And back: the text shown types the same code.
        Code again{};
        std::uint8_t againMarks = 0;
        // A cleared code shows as empty text, which would change nothing when typed back and leave
        // `again` at zeros; typing `F` clears it to 0xF nibbles instead.
        FiveToneEditor::Edit(make_.Typed(capsule.outputText.empty() ? "F" : capsule.outputText), again,
                             c.marksAllowed ? &againMarks : nullptr, kRepeat);
        EXPECT_EQ(again, code) << c.typed;
    }
}

TEST_F(FiveToneEditorTest, DisplayStopsAtTheFirstEndNibble)
{
    Code code = {0x13, 0xF2, 0x00, 0x00};
    std::uint8_t marks = 0x80;
    cmcCellCapsule& capsule = make_.Key(0);
    // The nibbles are 1, 3, F, 2: the marked first one shows as `+`, the 3 equals the repeat digit
    // and shows as `*`, and F ends the text before the 2.
    FiveToneEditor::Edit(capsule, code, &marks, 3);
    EXPECT_EQ(capsule.outputText, "+*");
    FiveToneEditor::Edit(capsule, code, nullptr, 3);
    EXPECT_EQ(capsule.outputText, "1*");
}

TEST_F(FiveToneEditorTest, KeysOpenTheEditor)
{
    struct Case {
        int key;
        EditorRequest editor; // empty text: no editor
    } cases[] = {{' ', {"12", 0, 2}}, {13, {"12", 0, 2}}, {'g', {"g", 1, 0}}, {'#', {"#", 1, 0}},
                 {'+', {"+", 1, 0}},  {'F', {"F", 1, 0}}, {'x', {}}};
    for (const Case& c : cases) {
        Code code = {0x12, 0xFF, 0xFF, 0xFF};
        cmcCellCapsule& capsule = make_.Key(c.key);
        // Even with null marks, `+` opens the editor.
        const EditResult result = FiveToneEditor::Edit(capsule, code, nullptr, 9);
        EXPECT_EQ(result.answer, c.editor.text.empty() ? CellAnswer::kDone : CellAnswer::kOpenEditor) << c.key;
        if (!c.editor.text.empty()) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

} // namespace
