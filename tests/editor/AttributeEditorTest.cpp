/*
 * Hands AttributeEditor::Edit capsules holding a list choice or a key and checks the attribute
 * byte, the shown text and what reaches the host. Edit changes the byte in place through a
 * reference, so each case works on a local copy.
 */
#include "editor/values/AttributeEditor.h"

#include "core/cmcEvent.h"
#include "core/datCh.h"
#include "tests/editor/ValueEditorFixture.h"

using namespace klonra;

namespace {

constexpr std::uint8_t kA = datCh::kAttrByte329;
constexpr std::uint8_t kB = datCh::kAttrByte330;
constexpr std::uint8_t kE = datCh::kAttrByte328;
constexpr std::uint8_t kEOff = datCh::kAttrNo338;
constexpr std::uint8_t kBank = datCh::kAttrBankFlag;

class AttributeEditorTest : public valuetest::ValueEditorTest {
protected:
    AttributeEditorTest() : ValueEditorTest({"#End_Of_Ovl"}) {}
};

TEST_F(AttributeEditorTest, Choices)
{
    // Choices 3 and 4 swap kE and kEOff: one bit goes as the other comes, and kA stays. Choice 5
    // toggles, from 0 to kBank and from kBank | kA back to kA.
    struct Case {
        int cellId, index;
        std::uint8_t before, after;
        bool changed;
    } cases[] = {
        {Flex0, 1, kB, kA | kB, true}, {Flex0, 2, 0, kB, true},
        {Flex0, 3, kEOff, kE, true},   {Flex0, 4, kE | kA, kEOff | kA, true},
        {Flex0, 5, 0, kBank, true},    {Flex0, 5, kBank | kA, kA, true},
        {Flex0, 6, kA, kA, false},     {Flex0, 0, kA, kA, false},
        {Flex1, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The host is shared by the cases, so events of the previous one would otherwise be
        // counted again.
        host_.events.clear();
        std::uint8_t attributes = c.before;
        const EditResult result = AttributeEditor::Edit(host_, make_.Choice(c.cellId, c.index), attributes);
        EXPECT_EQ(result.changed, c.changed) << c.index;
        EXPECT_EQ(attributes, c.after) << c.index;
        // The order counts: the rebuild of the nodes comes before the refresh of the title.
        const std::vector<int> events =
            c.changed ? std::vector<int>{EvRebuildBankNodes, EvRefreshBankTitle} : std::vector<int>{};
        EXPECT_EQ(host_.events, events) << c.index;
    }
}

TEST_F(AttributeEditorTest, ShowsTheLettersAndEnterOpensTheList)
{
    // kEOff overrides kE, so both together show nothing, and kBank has no letter of its own.
    struct Case {
        std::uint8_t attributes;
        const char* text;
    } cases[] = {{0, ""}, {kA | kB | kE, "ABE"}, {kE | kEOff, ""}, {kB | kBank, "B"}, {kA | kE, "AE"}};
    for (const Case& c : cases) {
        std::uint8_t attributes = c.attributes;
        cmcCellCapsule& capsule = make_.Key(0);
        AttributeEditor::Edit(host_, capsule, attributes);
        EXPECT_EQ(capsule.outputText, c.text);
    }
    std::uint8_t attributes = 0;
    EXPECT_EQ(AttributeEditor::Edit(host_, make_.Key(13), attributes).answer, CellAnswer::kPopupOpened);
    ASSERT_EQ(host_.popups.size(), 1u);
    EXPECT_EQ(host_.popups[0].list, "GI_Sheet_Sel_Mch_Atr");
    EXPECT_EQ(host_.popups[0].cellId, Flex0);
    EXPECT_FALSE(AttributeEditor::Edit(host_, make_.Key(' '), attributes).changed);
}

} // namespace
