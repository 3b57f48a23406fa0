/*
 * Checks the editing of a tone length stored in one byte as steps of 10.9375 ms and shown in
 * seconds. Typed text or a key from make_ goes through ToneLengthEditor::Edit, which changes the
 * byte in place and writes the text for the resulting value into the capsule.
 */
#include "editor/values/ToneLengthEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class ToneLengthEditorTest : public valuetest::ValueEditorTest {
protected:
    ToneLengthEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

// Seconds become the nearest step within 1 to 255: 1 s is 91.4 steps, stored as 91 and shown as
// 0.995. 3 s would be 274 steps and stops at 255, while 0 and negative numbers give 1. Text that
// is no number keeps the old byte.
TEST_F(ToneLengthEditorTest, TypedSecondsAreStoredInSteps)
{
    struct Case {
        const char* typed;
        std::uint8_t before;
        bool changed;
        std::uint8_t expected;
        const char* text;
    } cases[] = {
        {"1", 0, true, 91, "  0.995"},      {"3", 0, true, 255, "  2.789"}, {"0", 0, true, 1, "  0.011"},
        {"0.2625", 0, true, 24, "  0.263"}, // 24 x 10.9375 = 262.5 rounds away from zero
        {"-1", 0, true, 1, "  0.011"},      {"", 9, false, 9, "  0.098"},   {"x", 9, false, 9, "  0.098"},
    };
    for (const Case& c : cases) {
        std::uint8_t value = c.before;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = ToneLengthEditor::Edit(capsule, value);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
        EXPECT_EQ(capsule.outputText, c.text) << c.typed;
    }
}

TEST_F(ToneLengthEditorTest, EveryByteRoundTripsThroughItsText)
{
    // Starts at 1 because typing cannot store 0. Rounding to the nearest step matters here: 9
    // steps show as 0.098, which is 8.96 steps and has to come back as 9.
    for (int b = 1; b <= 255; ++b) {
        std::uint8_t value = static_cast<std::uint8_t>(b);
        cmcCellCapsule& shown = make_.Key(0);
        ToneLengthEditor::Edit(shown, value);
        ToneLengthEditor::Edit(make_.Typed(shown.outputText), value);
        ASSERT_EQ(value, b) << shown.outputText;
    }
}

// Stepping wraps between 255 and 1 and leaves out 0, though a stored 0 can still be stepped up to
// 1.
TEST_F(ToneLengthEditorTest, SpaceAndBackspaceStepAndWrap)
{
    struct Case {
        std::uint8_t value;
        int key;
        std::uint8_t expected;
    } cases[] = {{0, ' ', 1}, {91, ' ', 92}, {91, 8, 90}, {255, ' ', 1}, {1, 8, 255}};
    for (const Case& c : cases) {
        std::uint8_t value = c.value;
        EXPECT_TRUE(ToneLengthEditor::Edit(make_.Key(c.key), value).changed);
        EXPECT_EQ(value, c.expected) << int(c.value) << " key " << c.key;
    }
}

// The point keeps the present text and puts the caret behind its decimal point; Enter (13) selects
// all of it. A digit or minus sign replaces the text.
TEST_F(ToneLengthEditorTest, KeysOpenTheEditor)
{
    struct Case {
        int key;
        EditorRequest editor;
    } cases[] = {{'.', {"0.995", 2, 0}}, {13, {"0.995", 0, 5}}, {'2', {"2", 1, 0}}, {'-', {"-", 1, 0}}};
    for (const Case& c : cases) {
        std::uint8_t value = 91;
        cmcCellCapsule& capsule = make_.Key(c.key);
        EXPECT_EQ(ToneLengthEditor::Edit(capsule, value).answer, CellAnswer::kOpenEditor);
        EXPECT_EQ(Selection(capsule), c.editor) << c.key;
    }
}

} // namespace
