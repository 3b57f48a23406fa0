#include "editor/values/TimerEditor.h"

#include "tests/editor/ValueEditorFixture.h"

namespace {

using valuetest::EditorRequest;
using valuetest::Selection;

class TimerEditorTest : public valuetest::ValueEditorTest {
protected:
    TimerEditorTest() : ValueEditorTest({"#GI_AppInd_TimerOff", "Off", "#End_Of_Ovl"}) {}
};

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

TEST_F(TimerEditorTest, TypedSecondsBecomeUnits)
{
    struct Case {
        const char* typed;
        bool changed;
        int expected;
    } cases[] = {
        {"1.5", true, 15}, {"1.49", true, 14}, {"0.1", true, 1},  {"300", true, 255}, {"of", true, 0},
        {"OFF", true, 0},  {"Of 5", true, 0},  {"", false, 42},   {"x", false, 42},   {"-2", true, 20},
    };
    for (const Case& c : cases) {
        int value = 42;
        cmcCellCapsule& capsule = make_.Typed(c.typed);
        const EditResult result = TimerEditor::Edit(host_.table, capsule, value, 10, true, 0);
        EXPECT_EQ(result.changed, c.changed) << c.typed;
        EXPECT_EQ(value, c.expected) << c.typed;
    }
}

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
    EXPECT_EQ(TimerEditor::Edit(host_.table, capsule, value, 10, true, 0).answer, EditResult::kOpenEditor);
    EXPECT_EQ(Selection(capsule), (EditorRequest{"0.000", 0, 5}));
}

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
        EXPECT_EQ(TimerEditor::Edit(host_.table, capsule, value, 10, true, 0).answer, EditResult::kOpenEditor);
        EXPECT_EQ(Selection(capsule), (EditorRequest{std::string(1, static_cast<char>(key)), 1, 0}));
    }
}

TEST_F(TimerEditorTest, ByteTimerRoundTrips)
{
    for (const char* typed : {"1.5", "25.5", "0.3"}) {
        std::uint8_t value = 0;
        cmcCellCapsule& first = make_.Typed(typed);
        TimerEditor::EditByte(host_.table, first, value, 10, false);
        const std::uint8_t stored = value;
        TimerEditor::EditByte(host_.table, make_.Typed(first.outputText), value, 10, false);
        EXPECT_EQ(value, stored) << typed << " shown as '" << first.outputText << "'";
        EXPECT_DOUBLE_EQ(stored / 10.0, std::stod(typed));
    }
}

} // namespace
