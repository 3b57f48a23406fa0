/*
 * Checks the editing of a single hexadecimal digit held in a byte. Edit reads the first typed
 * character, shows letters in upper case and takes F only when the caller allows it; keys that
 * cannot start a digit open no editor.
 */
#include "editor/values/HexDigitEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class HexDigitEditorTest : public valuetest::ValueEditorTest {
protected:
    HexDigitEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(HexDigitEditorTest, TheFirstTypedCharacterSetsTheDigit)
{
    struct Case {
        const char* typed;
        bool fAllowed;
        std::uint8_t expected;
        const char* text;
    } cases[] = {
        {"7", false, 7, "7"}, {"b", false, 11, "B"}, {"E", false, 14, "E"}, {"F", true, 15, "F"},
        {"f", false, 3, "3"}, {"x", false, 3, "3"},  {"", false, 3, "3"},   {"12", false, 1, "1"},
    };
    for (const Case& c : cases) {
        // Starts at 3, so a refused character shows as an unchanged digit. The edit reports a
        // change even then, and 12 gives 1 because only the first character is read.
        std::uint8_t value = 3;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        EXPECT_TRUE(HexDigitEditor::Edit(capsule, value, c.fAllowed).changed) << "any typed text counts";
        EXPECT_EQ(value, c.expected) << c.typed;
        EXPECT_EQ(Selection(capsule), (EditorRequest{c.text, 0, 1})) << c.typed;
    }
    // 16 is the first value past a single digit; it is shown as an empty text.
    std::uint8_t value = 16;
    cmcCellCapsule& capsule = make_.Key(0);
    HexDigitEditor::Edit(capsule, value, true);
    EXPECT_EQ(capsule.outputText, "");
}

TEST_F(HexDigitEditorTest, KeysOpenTheEditor)
{
    struct Case {
        int key;
        bool fAllowed;
        EditorRequest editor; // empty text: no editor
    } cases[] = {
        {' ', false, {"C", 0, 1}}, {13, false, {"C", 0, 1}}, {'a', false, {"a", 1, 0}},
        {'F', false, {}},          {'f', true, {"f", 1, 0}}, {'g', true, {}},
    };
    // 12 is offered as a capital C, while a typed a goes into the editor as it was typed.
    for (const Case& c : cases) {
        std::uint8_t value = 12;
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = HexDigitEditor::Edit(capsule, value, c.fAllowed);
        EXPECT_EQ(result.answer, c.editor.text.empty() ? CellAnswer::kDone : CellAnswer::kOpenEditor) << c.key;
        if (!c.editor.text.empty()) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

} // namespace
