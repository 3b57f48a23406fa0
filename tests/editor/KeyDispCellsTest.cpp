// The key, display and set-mode cells through the cell behaviour, on a working image with the
// shipped text table and a stand-in host: each shows and stores its own bits of the image.
#include "core/CellVocabulary.h"
#include "tests/editor/CellsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

// Bytes the cells leave alone keep this, so a cell that writes beside its bits shows.
constexpr std::uint8_t kFill = 0xA5;

class KeyDispCellsTest : public celltest::CellsFixture {
protected:
    void SetUp() override
    {
        CellsFixture::SetUp();
        workspace_.image.fill(kFill);
    }

    void On(const std::string& cellId) { CellsFixture::On(celltest::NullCell(cellId)); }
    std::string Shown(const std::string& cellId) { return CellsFixture::Shown(celltest::NullCell(cellId)); }
};

// Each list cell shows and sets its own bits of the image, and only those: value bit k lives
// at bits[k] (a byte and a bit of it). Cells on a whole byte try the values given.
TEST_F(KeyDispCellsTest, ListCellsShowAndStoreTheirBits)
{
    auto whole = [](int at) {
        std::vector<std::pair<int, int>> bits;
        for (int bit = 0; bit < 8; ++bit)
            bits.emplace_back(at, bit);
        return bits;
    };
    const std::vector<int> smTrKeys = {32, 65, 72};
    struct Case {
        const char* cell;
        const char* list;
        std::vector<std::pair<int, int>> bits;
        std::vector<int> values; // none: every value of the bits
    } cases[] = {
        {"CL_KDisp_Key_SmTr_LeftUp", "GI_Sheet_Sel_KDisp_Key_SmTr", whole(383), smTrKeys},
        {"CL_KDisp_Key_SmTr_LeftDn", "GI_Sheet_Sel_KDisp_Key_SmTr", whole(384), smTrKeys},
        {"CL_KDisp_Key_SmTr_P0", "GI_Sheet_Sel_KDisp_Key_SmTr", whole(385), smTrKeys},
        {"CL_KDisp_Key_SmTr_P1", "GI_Sheet_Sel_KDisp_Key_SmTr", whole(386), smTrKeys},
        {"CL_KDisp_Key_SmTr_P2", "GI_Sheet_Sel_KDisp_Key_SmTr", whole(387), smTrKeys},
        {"CL_KDisp_Key_SmTr_P3", "GI_Sheet_Sel_KDisp_Key_SmTr", whole(388), smTrKeys},
        {"CL_KDisp_HangAct_Moni", "GI_Sheet_Sel_Misc_OnOff", {{343, 7}}, {}},
        {"CL_KDisp_HangAct_Scan", "GI_Sheet_Sel_Misc_OnOff", {{343, 5}}, {}},
        {"CL_KDisp_HangAct_PrioA", "GI_Sheet_Sel_Misc_OnOff", {{343, 6}}, {}},
        {"CL_KDisp_RfPoSel", "GI_Sheet_Sel_KDisp_RfPwr", {{341, 2}}, {}},
        {"CL_KDisp_MrCode", "GI_Sheet_Sel_MrCode", {{337, 0}, {337, 1}}, {}},
        {"CL_KDisp_SmaKey", "GI_Sheet_Sel_KDisp_SmaKey", {{338, 6}}, {}},
        {"CL_SetM_Backlight", "GI_Sheet_Sel_SetM_Backlight", {{286, 0}, {286, 1}}, {}},
        {"CL_SetM_BeepOn", "GI_Sheet_Sel_Misc_OnOff", {{273, 7}}, {}},
        {"CL_SetM_AudioFilt", "GI_Sheet_Sel_SetM_AudioFilt", {{286, 2}, {286, 3}}, {}},
        {"CL_SetM_MicGain", "GI_Sheet_Sel_SetM_MicGain", whole(276), {0, 7, 15}},
        {"CL_USetM_Backlight", "GI_Sheet_Sel_UserSetEnable", {{320, 7}}, {}},
        {"CL_USetM_BeepOn", "GI_Sheet_Sel_UserSetEnable", {{320, 6}}, {}},
        {"CL_USetM_SqlLev", "GI_Sheet_Sel_UserSetEnable", {{320, 5}}, {}},
        {"CL_USetM_AfMinLev", "GI_Sheet_Sel_UserSetEnable", {{320, 4}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> values = c.values;
        if (values.empty())
            for (int value = 0; value < 1 << c.bits.size(); ++value)
                values.push_back(value);
        for (const int value : values) {
            SCOPED_TRACE(std::string(c.cell) + " value " + std::to_string(value));
            workspace_.image.fill(kFill);
            On(c.cell);
            Run(make_.Choice(Flex0, value));
            auto expected = workspace_.image;
            expected.fill(kFill);
            for (std::size_t k = 0; k < c.bits.size(); ++k) {
                auto& byte = expected[static_cast<std::size_t>(c.bits[k].first)];
                const int bit = 1 << c.bits[k].second;
                byte = static_cast<std::uint8_t>((value >> k & 1) != 0 ? byte | bit : byte & ~bit);
            }
            EXPECT_EQ(workspace_.image, expected);
            const std::string text = values_.cache.ValueText(c.list, Flex0, value);
            EXPECT_NE(text, "error");
            EXPECT_EQ(Shown(c.cell), text);
        }
    }
}

// The beep level is bits 0-3 plus 100 for bit 6; the beep's on bit beside them stays.
TEST_F(KeyDispCellsTest, BeepLevelSplitsIntoBit6AndTheLowBits)
{
    const struct {
        int chosen;
        std::uint8_t stored;
        const char* shown;
    } cases[] = {
        {103, 0xB0 | 0x40 | 3, "Level 3, high"},
        {115, 0xB0 | 0x40 | 15, "Level 15, high"},
        {12, 0xB0 | 12, "Level 12"},
        {0, 0xB0, "Level 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Byte(273) = 0xB0 | 0x4F;
        On("CL_SetM_BeepLev");
        Run(make_.Choice(Flex0, c.chosen));
        EXPECT_EQ(Byte(273), c.stored);
        EXPECT_EQ(Shown("CL_SetM_BeepLev"), c.shown);
    }
}

// A key's function comes from the model's list; one with a High/Low option opens the option
// list at once, and the option chosen lands in its bit of byte 342 and shows behind the text.
TEST_F(KeyDispCellsTest, KeyFunctionsWithAnOptionAskForHighOrLow)
{
    const struct {
        const char* cell;
        int at;
        int modelType;
        int function;
        int optionBit; // -1: no option
        const char* shown;
    } cases[] = {
        {"CL_KDisp_Key_Conv_LeftUp", 376, 0, '0', 5, "Output 1 Momentary /H"},
        {"CL_KDisp_Key_Conv_LeftDn", 377, 1, '4', 6, "Output 2 Toggle /H"},
        {"CL_KDisp_Key_Conv_P0", 378, 0, '2', 7, "Output 3 Momentary /H"},
        {"CL_KDisp_Key_Conv_P1", 379, 1, '3', 5, "Output 1 Toggle /H"},
        {"CL_KDisp_Key_Conv_P2", 380, 1, 75, -1, "Code Select"},
        {"CL_KDisp_Key_Conv_P3", 381, 0, 73, -1, "2-Tone Call"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        workspace_.image.fill(0);
        workspace_.modelType = c.modelType;
        values_.popups.clear();
        On(c.cell);
        Run(make_.Choice(Flex0, c.function));
        EXPECT_EQ(Byte(c.at), c.function);
        if (c.optionBit < 0) {
            EXPECT_TRUE(values_.popups.empty());
        } else {
            ASSERT_EQ(values_.popups.size(), 1U);
            EXPECT_EQ(values_.popups[0].list, "GI_Sheet_Sel_KDisp_KeyOpt_HL");
            Run(make_.Choice(FlexKeyOpt, 1));
            EXPECT_EQ(Byte(342), 1 << c.optionBit);
        }
        EXPECT_EQ(Shown(c.cell), c.shown);
    }
}

// The squelch and AF minimum levels are whole bytes 0..255, typed or stepped with wrapping.
TEST_F(KeyDispCellsTest, LevelBytesTakeTypedAndWrappedValues)
{
    constexpr int kSpace = 32;
    constexpr int kBackspace = 8;
    const struct {
        const char* cell;
        int at;
        std::uint8_t before;
        const char* typed; // none: the key
        int key;
        std::uint8_t after;
    } cases[] = {
        {"CL_SetM_SqlLev", 274, 0, "200", 0, 200},
        {"CL_SetM_SqlLev", 274, 255, nullptr, kSpace, 0},
        {"CL_SetM_AFMinLev", 275, 0, nullptr, kBackspace, 255},
        {"CL_SetM_AFMinLev", 275, 9, "17", 0, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + std::to_string(c.after));
        workspace_.image.fill(kFill);
        Byte(c.at) = c.before;
        On(c.cell);
        Run(c.typed != nullptr ? make_.Typed(c.typed) : make_.Key(c.key));
        auto expected = workspace_.image;
        expected.fill(kFill);
        expected[static_cast<std::size_t>(c.at)] = c.after;
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(c.cell), std::to_string(c.after));
    }
}

// The opening text fills its 8 characters with blanks and nothing around them.
TEST_F(KeyDispCellsTest, OpeningTextFillsItsEightCharacters)
{
    On("CL_KDisp_OpeningText");
    Run(make_.Typed("HELLO"));
    auto expected = workspace_.image;
    expected.fill(kFill);
    const std::string stored = "HELLO   ";
    std::copy(stored.begin(), stored.end(), expected.begin() + 5949);
    EXPECT_EQ(workspace_.image, expected);
}

} // namespace
