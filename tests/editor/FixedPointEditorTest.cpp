/*
 * Checks how a whole number that stands for a fixed-point value is turned into text, typed in and
 * changed by keys. With one kept decimal the number counts tenths, so 600 means 60.0. Apart from
 * the direct calls to Text, the cases put a typed text or a key into a capsule from the fixture
 * and pass it to Edit, which changes the value through its reference and leaves the text and
 * selection in the capsule.
 */
#include "editor/values/FixedPointEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class FixedPointEditorTest : public valuetest::ValueEditorTest {
protected:
    FixedPointEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(FixedPointEditorTest, TextKeepsTheSignOfValuesBetweenMinusOneAndZero)
{
    // Surplus decimals are cut, not rounded: 12345 with three kept and two shown gives 12.34.
    // Asking for 0 shown decimals still gives one, and the part before the point is padded to at
    // least three characters, sign included.
    struct Case {
        int value, kept, shown;
        const char* text;
    } cases[] = {
        {600, 1, 1, " 60.0"},        {5, 0, 3, "  5.000"}, {-5, 1, 1, " -0.5"},
        {-500000, 6, 4, " -0.5000"}, {-15, 1, 1, " -1.5"}, {12345, 3, 2, " 12.34"},
        {0, 2, 2, "  0.00"},         {7, 2, 0, "  0.0"},   {-1234, 1, 1, "-123.4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedPointEditor::Text(c.value, c.kept, c.shown), c.text) << c.value;
}

TEST_F(FixedPointEditorTest, TypedNumberIsRoundedCutToTheStepAndHeld)
{
    // The bounds are in typed units, the step in kept ones: 12.34 becomes 123 tenths and is cut to
    // 120, while 2000 is held at 100 and stored as 1000. The cut goes towards zero, so -2.25 gives
    // -20.
    const FixedPointEditor::Format format{.keptDecimals = 1, .shownDecimals = 1, .low = -10, .high = 100, .step = 5};
    struct Case {
        const char* typed;
        bool changed;
        int expected;
    } cases[] = {
        {"12.34", true, 120}, {"2.25", true, 20}, {"-2.25", true, -20}, {"2000", true, 1000}, {"-50", true, -100},
        {"0.75", true, 5},    {"", false, 33},    {"abc", false, 33},   {" 7 ", true, 70},
    };
    for (const Case& c : cases) {
        // 33 is no multiple of the step, so a refused text can be told from one that stored
        // something.
        int value = 33;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = FixedPointEditor::Edit(capsule, value, format);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
    }
    // Halves and the bounds round half away from zero.
    const FixedPointEditor::Format halves{.keptDecimals = 1, .shownDecimals = 1, .low = -0.05, .high = 0.05};
    int value = 0;
    FixedPointEditor::Edit(make_.Typed("0.05"), value, halves);
    EXPECT_EQ(value, 1);
    // The lower bound is half a tenth below zero, so the held value ends at -1; cutting it would
    // leave 0.
    FixedPointEditor::Edit(make_.Typed("-9"), value, halves);
    EXPECT_EQ(value, -1);
}

TEST_F(FixedPointEditorTest, TypedTextRoundTrips)
{
    const FixedPointEditor::Format format{.keptDecimals = 2, .shownDecimals = 2, .low = -5, .high = 5};
    for (const char* typed : {"-0.5", "-4.25", "3.07", "0"}) {
        int value = 0;
        cmcCellCapsule& first = make_.Typed(typed);
        FixedPointEditor::Edit(first, value, format);
        const int stored = value;
        // -0.5 is stored as -50, and its whole part is 0, so the sign has to survive in the text
        // itself.
        FixedPointEditor::Edit(make_.Typed(first.outputText), value, format);
        EXPECT_EQ(value, stored) << typed << " shown as '" << first.outputText << "'";
    }
}

TEST_F(FixedPointEditorTest, SpaceStepsAndWrapsOnlyWithTheFlag)
{
    const FixedPointEditor::Format steps{
        .keptDecimals = 1, .shownDecimals = 1, .low = 0, .high = 10, .step = 5, .spaceSteps = true};
    struct Case {
        int value;
        int key;
        int expected;
    } cases[] = {{50, ' ', 55}, {50, 8, 45}, {100, ' ', 0}, {0, 8, 100}};
    // Key 8 is backspace and steps down. A space at the high end goes on to 0, and a backspace at
    // 0 goes on to 100.
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_TRUE(FixedPointEditor::Edit(make_.Key(c.key), value, steps).changed);
        EXPECT_EQ(value, c.expected) << c.value << " key " << c.key;
    }

    FixedPointEditor::Format noSteps = steps;
    noSteps.spaceSteps = false;
    int value = 50;
    cmcCellCapsule& capsule = make_.Key(' ');
    const EditResult result = FixedPointEditor::Edit(capsule, value, noSteps);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.answer, CellAnswer::kOpenEditor);
    // Start 0 and length 3 select the whole text, which comes without the blanks that Text puts in
    // front.
    EXPECT_EQ(Selection(capsule), (EditorRequest{"5.0", 0, 3}));
}

TEST_F(FixedPointEditorTest, KeysOpenTheEditor)
{
    const FixedPointEditor::Format format{.keptDecimals = 1, .shownDecimals = 1, .low = -100, .high = 100};
    struct Case {
        int key;
        EditorRequest editor;
    } cases[] = {{'.', {"60.0", 3, 0}}, {13, {"60.0", 0, 4}}, {'4', {"4", 1, 0}}, {'-', {"-", 1, 0}}};
    // A point keeps the value and puts the caret behind its point, at 3 in 60.0. Enter selects all
    // four characters, while a digit or a minus replaces the text.
    for (const Case& c : cases) {
        int value = 600;
        cmcCellCapsule& capsule = make_.Key(c.key);
        EXPECT_EQ(FixedPointEditor::Edit(capsule, value, format).answer, CellAnswer::kOpenEditor);
        EXPECT_EQ(Selection(capsule), c.editor) << c.key;
    }
}

} // namespace
