/*
 * Checks the editing of a row of hexadecimal digits packed two to a byte. Edit gets the bytes, the
 * number of digits and whether letters count; it drops what is not allowed, cuts or pads the rest
 * to the full length and writes the bytes back. Enter and space open the whole text, an allowed
 * digit starts a new one.
 */
#include "editor/values/HexStringEditor.h"

#include "tests/editor/ValueEditorFixture.h"

#include <array>
#include <cstdint>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class HexStringEditorTest : public valuetest::ValueEditorTest {
protected:
    HexStringEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(HexStringEditorTest, TypedDigitsArePaddedInFrontAndCut)
{
    // Without letters 1a2 loses its a and is stored like 12, as 00 12. Too many digits lose their
    // end, so 12345 gives 12 34, and an empty text writes zeros.
    struct Case {
        const char* typed;
        bool letters;
        std::array<std::uint8_t, 3> bytes;
        const char* text;
    } cases[] = {
        {"12", false, {0x00, 0x12, 0xEE}, "0012"},  {"12345", false, {0x12, 0x34, 0xEE}, "1234"},
        {"1a2", false, {0x00, 0x12, 0xEE}, "0012"}, {"1a2", true, {0x01, 0xA2, 0xEE}, "01A2"},
        {"", false, {0x00, 0x00, 0xEE}, "0000"},    {"fFfF", true, {0xFF, 0xFF, 0xEE}, "FFFF"},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 3> bytes = {0x55, 0x55, 0xEE}; // the third byte is not the string's
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        EXPECT_TRUE(HexStringEditor::Edit(capsule, std::span(bytes).first(2), 4, c.letters).changed);
        // Comparing all three bytes also shows that the edit stayed inside its two-byte span.
        EXPECT_EQ(bytes, c.bytes) << c.typed;
        EXPECT_EQ(capsule.outputText, c.text) << c.typed;
    }
}

TEST_F(HexStringEditorTest, KeysOpenTheEditor)
{
    struct Case {
        int key;
        bool letters;
        EditorRequest editor; // empty text: no editor
    } cases[] = {{' ', false, {"0012", 0, 4}}, {13, false, {"0012", 0, 4}},
                 {'7', false, {"7", 1, 0}},    {'a', false, {}},
                 {'a', true, {"a", 1, 0}},     {'g', true, {}}};
    // Four digits from bytes 00 12 keep their leading zeros, so the selection covers 0012.
    for (const Case& c : cases) {
        std::array<std::uint8_t, 2> bytes = {0x00, 0x12};
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = HexStringEditor::Edit(capsule, bytes, 4, c.letters);
        EXPECT_EQ(result.answer, c.editor.text.empty() ? CellAnswer::kDone : CellAnswer::kOpenEditor) << c.key;
        if (!c.editor.text.empty()) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

} // namespace
