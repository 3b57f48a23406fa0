/*
 * Checks how a timer stored as a whole number of units, with a divisor giving units per second, is
 * shown, typed and stepped. Each test fills a capsule through make_ with a key or typed text,
 * passes it to TimerEditor::Edit or EditByte, and then looks at the value, the result and the
 * capsule's output text. The value is passed by reference and changed in place, so each case
 * starts from a fresh one.
 */
#include "editor/values/TimerEditor.h"

#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class TimerEditorTest : public valuetest::ValueEditorTest {
protected:
    TimerEditorTest() : ValueEditorTest({"#GI_AppInd_TimerOff", "Off", "#End_Of_Ovl"}) {}
};

// The text has three decimals, padded on the left to seven characters, and then loses cut
// characters from its end. 100 at divisor 10 gives " 10.000", and a cut of 4 takes the point away
// as well, leaving " 10".
TEST_F(TimerEditorTest, TextCutsTrailingZeros)
{
    struct Case {
        int value, divisor, cut;
        const char* text;
    } cases[] = {
        {15, 10, 2, "  1.5"}, {10, 10, 2, "  1.0"},  {15, 10, 0, "  1.500"}, {7, 4, 0, "  1.750"},
        {100, 10, 4, " 10"},  {255, 1, 1, "255.00"}, {0, 10, 2, "  0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerEditor::Text(c.value, c.divisor, c.cut), c.text) << c.value << "/" << c.divisor;
}

// Seconds times the divisor are cut down to whole units: 1.49 x 10 = 14.9 gives 14. 300 seconds
// would be 3000 units and stops at 255, a minus sign has no effect, and text beginning with "of"
// in either case means 0. Text that is neither leaves the 42 alone.
TEST_F(TimerEditorTest, TypedSecondsBecomeUnits)
{
    struct Case {
        const char* typed;
        bool changed;
        int expected;
    } cases[] = {
        {"1.5", true, 15}, {"1.49", true, 14}, {"0.1", true, 1}, {"300", true, 255}, {"of", true, 0},
        {"OFF", true, 0},  {"Of 5", true, 0},  {"", false, 42},  {"x", false, 42},   {"-2", true, 20},
    };
    for (const Case& c : cases) {
        int value = 42;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = TimerEditor::Edit(host_.table, capsule, value, 10, true, 0);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
    }
}

// Key 0 stands for painting. A zero is shown as the table's off word only then and only if off is
// allowed; Enter (13) offers the number itself, without its padding and wholly selected, so that
// it can be edited.
TEST_F(TimerEditorTest, OffTextOnlyWhilePaintingAndWhenAllowed)
{
    struct Case {
        int key;
        bool offAllowed;
        const char* text;
    } cases[] = {{0, true, "Off"}, {0, false, "  0.000"}, {'x', true, "  0.000"}};
    for (const Case& c : cases) {
        int value = 0;
        cmcCellCapsule& capsule = make_.Key(c.key);
        TimerEditor::Edit(host_.table, capsule, value, 10, c.offAllowed, 0);
        EXPECT_EQ(capsule.outputText, c.text) << c.key;
    }
    int value = 0;
    cmcCellCapsule& capsule = make_.Key(13);
    EXPECT_EQ(TimerEditor::Edit(host_.table, capsule, value, 10, true, 0).answer, CellAnswer::kOpenEditor);
    EXPECT_EQ(Selection(capsule), (EditorRequest{"0.000", 0, 5}));
}

// Space adds one unit and backspace (8) takes one away, wrapping between 255 and 0. A digit, the
// point or the letter o instead opens the editor with that character as its text and the caret
// behind it.
TEST_F(TimerEditorTest, KeysStepWrapAndOpenTheEditor)
{
    struct Case {
        int value, key, expected;
    } cases[] = {{0, 8, 255}, {255, ' ', 0}, {7, ' ', 8}, {7, 8, 6}};
    for (const Case& c : cases) {
        int value = c.value;
        EXPECT_TRUE(TimerEditor::Edit(host_.table, make_.Key(c.key), value, 10, true, 0).changed);
        EXPECT_EQ(value, c.expected);
    }
    for (const int key : {'3', '.', 'o', 'O'}) {
        int value = 5;
        cmcCellCapsule& capsule = make_.Key(key);
        EXPECT_EQ(TimerEditor::Edit(host_.table, capsule, value, 10, true, 0).answer, CellAnswer::kOpenEditor);
        EXPECT_EQ(Selection(capsule), (EditorRequest{std::string(1, static_cast<char>(key)), 1, 0}));
    }
}

// With the divisors of the timer cells, which divide 1000, the text is exact; with 100 the
// typed number needs the half thousandth to come out whole (0.29 x 100 < 29).
TEST_F(TimerEditorTest, EveryByteRoundTripsThroughItsText)
{
    for (const int divisor : {1, 10, 100, 1000}) {
        for (int b = 0; b <= 255; ++b) {
            std::uint8_t value = static_cast<std::uint8_t>(b);
            cmcCellCapsule& shown = make_.Key(' ');
            shown.eventCode = 'x'; // not painting: no off text
            // The first call produces the text and the second types it back. For 29 at divisor 100
            // that is 0.290, which has to become 29 again and not 28.
            TimerEditor::EditByte(host_.table, shown, value, divisor, true);
            TimerEditor::EditByte(host_.table, make_.Typed(shown.outputText), value, divisor, true);
            ASSERT_EQ(value, b) << shown.outputText << " divisor " << divisor;
        }
    }
}

} // namespace
