/*
 * Checks how IntegerEditor turns typed text and single keys into a bounded integer. Each test
 * walks a table of cases: make_ builds a capsule holding the input, Edit or EditByte works on a
 * local value, and the test compares that value with the returned result or the text left in the
 * capsule.
 */
#include "editor/values/IntegerEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class IntegerEditorTest : public valuetest::ValueEditorTest {
protected:
    // Only the end line goes to the base class, as Edit takes no list name and no host.
    IntegerEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(IntegerEditorTest, TypedTextIsRoundedHalfAwayFromZeroAndHeld)
{
    struct Case {
        int low, high;
        const char* typed;
        bool changed;
        // Out-of-range numbers are clamped, so 24 in 12..23 gives 23. Characters that are not part
        // of a number are skipped, so "1x2" gives 12. Text without a digit is refused.
        int expected;
    } cases[] = {
        {12, 23, "24", true, 23},
        {12, 23, "5", true, 12},
        {12, 23, "17", true, 17},
        {0, 255, "2.5", true, 3},
        {0, 255, "2.49", true, 2},
        {-10, 10, "-2.5", true, -3},
        {0, 255, ".4", true, 0},
        {0, 255, "1x2", true, 12},
        {0, 255, " 7 ", true, 7},
        {0, 255, "-", false, 99},
        {0, 255, "abc", false, 99},
        {0, 255, "", false, 99},
        {0, 999999999, "12345678901", true, 123456789}, // 9 characters at most
    };
    for (const Case& c : cases) {
        // No row expects 99 from accepted text, so 99 afterwards means the value was left alone.
        int value = 99;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = IntegerEditor::Edit(capsule, value, c.low, c.high);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
        EXPECT_EQ(capsule.outputText, std::to_string(c.expected)) << c.typed;
    }
}

TEST_F(IntegerEditorTest, SpaceAndBackspaceStepAndWrapOrStop)
{
    struct Case {
        bool noWrap;
        int value;
        int key;
        int expected;
    } cases[] = {
        {false, 15, ' ', 16}, {false, 15, 8, 14},  {false, 23, ' ', 12},
        {false, 12, 8, 23},   {true, 23, ' ', 23}, {true, 12, 8, 12},
    };
    for (const Case& c : cases) {
        int value = c.value;
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = IntegerEditor::Edit(capsule, value, 12, 23, c.noWrap);
        EXPECT_EQ(value, c.expected) << c.value << " key " << c.key << " noWrap " << c.noWrap;
        // At a stop, as with 23 and space under noWrap, the value stays and changed must be false.
        EXPECT_EQ(result.changed, c.expected != c.value);
        EXPECT_EQ(capsule.outputText, std::to_string(c.expected));
    }
}

TEST_F(IntegerEditorTest, KeysThatOpenTheInPlaceEditor)
{
    struct Case {
        int low;
        int key;
        // Enter (13) offers the current value 7, while a digit replaces it. A minus opens the
        // editor only where low is below zero.
        EditorRequest editor; // empty text: no editor
    } cases[] = {
        {0, 13, {"7", 0, 1}}, {0, '5', {"5", 1, 0}}, {-5, '-', {"-", 1, 0}}, {0, '-', {}}, {0, 'x', {}},
    };
    for (const Case& c : cases) {
        int value = 7;
        cmcCellCapsule& capsule = make_.Key(c.key);
        const EditResult result = IntegerEditor::Edit(capsule, value, c.low, 10);
        EXPECT_EQ(result.answer, c.editor.text.empty() ? CellAnswer::kDone : CellAnswer::kOpenEditor) << c.key;
        if (!c.editor.text.empty()) {
            EXPECT_EQ(Selection(capsule), c.editor) << c.key;
        }
    }
}

TEST_F(IntegerEditorTest, ByteVariantStoresTheLowByte)
{
    std::uint8_t value = 0;
    EXPECT_TRUE(IntegerEditor::EditByte(make_.Typed("200"), value, 0, 255).changed);
    EXPECT_EQ(value, 200);
    // This step starts from the 200 stored by the typed text.
    EXPECT_TRUE(IntegerEditor::EditByte(make_.Key(' '), value, 0, 255).changed);
    EXPECT_EQ(value, 201);
}

} // namespace
