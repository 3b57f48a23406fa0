/*
 * Checks how TextEditor::Edit moves text between a cell capsule and a fixed field of eight bytes.
 * Each test builds a capsule with make_, passes it in with a fresh field, then looks at the field
 * and at what Edit left in the capsule. Typed or returned text rewrites the field, while a key can
 * ask for an editor, whose text and selection are read back through Selection.
 */
#include "editor/values/TextEditor.h"

#include "tests/editor/ValueEditorFixture.h"

#include <array>
#include <cstdint>

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class TextEditorTest : public valuetest::ValueEditorTest {
protected:
    TextEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}

    static std::string Field(const std::array<std::uint8_t, 8>& field) { return {field.begin(), field.end()}; }
};

TEST_F(TextEditorTest, TypedOrReturnedTextFillsTheField)
{
    struct Case {
        const char* what;
        cmcCellCapsule* capsule;
        bool changed;
        const char* field;
        const char* text;
    } cases[] = {
        {"typed", &make_.Typed("Hi"), true, "Hi      ", "Hi"},
        {"cut", &make_.Typed("Hello World!"), true, "Hello Wo", "Hello Wo"},
        {"cleared", &make_.Typed(""), true, "        ", ""},
        {"handed back", &make_.Returned("Yo"), true, "Yo      ", "Yo"},
        {"a pop-up choice", &make_.Choice(Flex0, 1), false, "ABC     ", "ABC"},
    };
    for (const Case& c : cases) {
        // Refilled for every case, so the pop-up choice, which must change nothing, is seen to
        // leave ABC in place.
        std::array<std::uint8_t, 8> field = {'A', 'B', 'C', ' ', ' ', ' ', ' ', ' '};
        const EditResult result = TextEditor::Edit(*c.capsule, field);
        EXPECT_EQ(result.changed, c.changed) << c.what;
        EXPECT_EQ(Field(field), c.field) << c.what;
        EXPECT_EQ(Selection(*c.capsule), (EditorRequest{c.text, 0, static_cast<int>(std::string(c.text).size())}))
            << c.what;
    }
}

TEST_F(TextEditorTest, BytesOutsidePrintableBecomeBlanksInTheField)
{
    // The bytes 0x07, 0x7F, 0xE9 and 0x00 each turn into a blank; the output text then drops the
    // trailing blanks but keeps the inner one.
    std::array<std::uint8_t, 8> field = {'A', 0x07, 'B', 0x7F, 0xE9, ' ', 0x00, ' '};
    cmcCellCapsule& capsule = make_.Key(0);
    TextEditor::Edit(capsule, field);
    EXPECT_EQ(Field(field), "A B     ");
    EXPECT_EQ(capsule.outputText, "A B");
}

TEST_F(TextEditorTest, KeysOpenTheEditor)
{
    struct Case {
        int key;
        // The numbers are selection start and length: a blank, 8 or 13 opens on AB with both
        // letters selected, while x replaces the text and leaves the caret behind it.
        EditorRequest editor; // empty text: no editor
    } cases[] = {{' ', {"AB", 0, 2}}, {8, {"AB", 0, 2}}, {13, {"AB", 0, 2}}, {'x', {"x", 1, 0}}, {0x7F, {}}};
    for (const Case& c : cases) {
        std::array<std::uint8_t, 8> field = {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '};
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = TextEditor::Edit(capsule, field);
        EXPECT_EQ(result.answer, c.editor.text.empty() ? CellAnswer::kDone : CellAnswer::kOpenEditor) << c.key;
        if (!c.editor.text.empty()) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

} // namespace
