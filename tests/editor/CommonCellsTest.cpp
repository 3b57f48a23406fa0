// The common, extended and maker-setting cells through the cell behaviour, on a working image
// with the shipped text table and a stand-in host.
#include "core/CellVocabulary.h"
#include "core/cmcEvent.h"
#include "tests/editor/CellsFixture.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

// Lets the tests name a cell by its id alone, and gives them an image with known contents. Most of
// the tests copy the image, apply the expected change to the copy and compare the two whole, so a
// stray write to any byte fails.
class CommonCellsTest : public celltest::CellsFixture {
protected:
    void SetUp() override
    {
        // The base setup has to come first, so that the pattern replaces whatever it left in the
        // image. 0x5A and 0xA5 are complements: bit 3 is set in byte 340 and clear in byte 309,
        // for example.
        CellsFixture::SetUp();
        // Every bit that a cell must leave alone is set in some byte and clear in another.
        for (std::size_t k = 0; k < workspace_.image.size(); ++k)
            workspace_.image[k] = k % 2 == 0 ? 0x5A : 0xA5;
    }

    // This overload and the next hide the fixture's functions of the same name, so the calls
    // inside must be qualified to reach them.
    void On(const std::string& cellId) { CellsFixture::On(celltest::NullCell(cellId)); }
    std::string Shown(const std::string& cellId) { return CellsFixture::Shown(celltest::NullCell(cellId)); }
    // Writes straight into the image, past the cell's own storing code, to set up bytes that
    // typing might never produce. There is no bounds check: the offset plus the number of bytes
    // must stay within the image.
    void Put(int at, const std::vector<std::uint8_t>& bytes)
    {
        for (std::size_t k = 0; k < bytes.size(); ++k)
            workspace_.image[static_cast<std::size_t>(at) + k] = bytes[k];
    }
};

// Settings that the radio ignores beside another one's value are painted grey: the scrambler's
// beside its other type, the external PTT's beside the foot switch and the other way round.
TEST_F(CommonCellsTest, SettingsTheRadioIgnoresArePaintedGrey)
{
    struct Case {
        const char* cell;
        int at;
        int bit;
        bool set;
        bool grey;
    };
    // One bit can work in opposite directions: bit 1 of byte 343 greys the external PTT cells when
    // clear and the foot switch keys when set. The two selector cells, CL_Comm_Scrm_Type and
    // CL_Exp_Select_ExPttFtsw, must stay in the normal colour, or the user couldn't tell that the
    // choice is still open.
    const Case cases[] = {
        {"CL_Comm_Scrm_SyncCapture", 309, 3, true, true}, {"CL_Comm_Scrm_SyncCapture", 309, 3, false, false},
        {"CL_Comm_Scrm_GroupCode", 309, 3, true, true},   {"CL_Comm_Scrm_TStartTiming", 309, 3, true, true},
        {"CL_Comm_Scrm_Type", 309, 3, true, false},       {"CL_Exp_ExPttDelay", 343, 1, false, true},
        {"CL_Exp_ExPttDelay", 343, 1, true, false},       {"CL_Exp_ToneMuteExPtt", 343, 1, false, true},
        {"CL_Exp_EpttFtsw_C", 343, 1, true, true},        {"CL_Exp_EpttFtsw_C", 343, 1, false, false},
        {"CL_Exp_EpttFtsw_S", 343, 1, true, true},        {"CL_Exp_Select_ExPttFtsw", 343, 1, false, false},
    };
    testsupport::PixelCanvas canvas(8, 8, 0xFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + (c.set ? " bit set" : " bit clear"));
        std::uint8_t& byte = workspace_.image[static_cast<std::size_t>(c.at)];
        // Shifts bind tighter than | and &, so the mask is built first. Byte 309 starts as 0xA5:
        // setting bit 3 gives 0xAD, clearing it leaves 0xA5. Each row sets its own bit, so the
        // order of the rows doesn't matter.
        byte = static_cast<std::uint8_t>(c.set ? byte | 1 << c.bit : byte & ~(1 << c.bit));
        // The canvas is shared by all rows, so the font is reset before each one; otherwise the
        // grey of an earlier row could pass for the result of this one.
        canvas.SetFont(platform::DefaultFont());
        On(c.cell);
        cmcCellCapsule& capsule = make_.Key(0);
        capsule.paintCanvas = &canvas;
        // Calls the behaviour directly with the canvas in the capsule. The check then reads the
        // font colour that painting left on the canvas, not the pixels.
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        EXPECT_EQ(canvas.CurrentFont().color, c.grey ? platform::kIgnoredTextColor : platform::DefaultFont().color);
    }
}

// Each list cell shows and sets its bits of the image, and only those: value bit k lives at
// bits[k] (a byte and a bit of it).
TEST_F(CommonCellsTest, ListCellsShowAndStoreTheirBits)
{
    // The order of the pairs matters and they may lie in different bytes. For CL_Exp_DimIgsw,
    // value 1 sets bit 7 of byte 340 and clears bit 4 of byte 286; value 2 does the reverse.
    struct Case {
        const char* cell;
        const char* list;
        std::vector<std::pair<int, int>> bits;
    } cases[] = {
        {"CL_Comm_PwrOnPassword", "GI_Sheet_Sel_Misc_OnOff", {{341, 5}}},
        {"CL_Comm_SetModeAccess", "GI_Sheet_Sel_Comm_SetModeAccess", {{339, 3}}},
        {"CL_Comm_Tot_ID_Out", "GI_Sheet_Sel_Misc_OnOff", {{339, 5}}},
        {"CL_Comm_Tot_Beep", "GI_Sheet_Sel_Misc_OnOff", {{339, 4}}},
        {"CL_Comm_Ctcss_ToneBurst", "GI_Sheet_Sel_Comm_Ctcss_BurstType", {{338, 3}}},
        {"CL_Comm_Ctcss_RxAfFilt", "GI_Sheet_Sel_Comm_RxAfSw", {{338, 2}}},
        {"CL_Comm_Scrm_Type", "GI_Sheet_Sel_Comm_Scrm_Type", {{309, 3}}},
        {"CL_Comm_Scrm_SyncCapture", "GI_Sheet_Sel_Comm_Scrm_SyncCapture", {{309, 6}, {309, 7}}},
        {"CL_Comm_Scrm_GroupCode", "GI_Sheet_Sel_Comm_Scrm_GroupCode", {{309, 0}, {309, 1}}},
        {"CL_Comm_Scrm_TStartTiming", "GI_Sheet_Sel_Comm_Scrm_ToneStartTiming", {{309, 4}, {309, 5}}},
        {"CL_Comm_TRDataOut", "GI_Sheet_Sel_Comm_SetModeAccess", {{339, 2}}},
        {"CL_Exp_DtcsInv_Tx", "GI_Sheet_Sel_Exp_DtcsInv", {{337, 7}}},
        {"CL_Exp_DtcsInv_Rx", "GI_Sheet_Sel_Exp_DtcsInv", {{337, 6}}},
        {"CL_Exp_RxExo_On", "GI_Sheet_Sel_Misc_OnOff", {{343, 3}}},
        {"CL_Exp_ToneMuteExPtt", "GI_Sheet_Sel_Misc_OnOff", {{343, 2}}},
        {"CL_Exp_Select_ExPttFtsw", "GI_Sheet_Sel_Exp_ExPttFtsw_Select", {{343, 1}}},
        {"CL_Exp_DimIgsw", "GI_Sheet_Sel_Exp_DimIgsw", {{340, 7}, {286, 4}}},
        {"CL_Exp_ClShift", "GI_Sheet_Sel_Exp_ClShift", {{340, 0}, {340, 1}}},
        {"CL_Maker_SqlDelay_Op", "GI_Sheet_Sel_Misc_OnOff_I", {{11, 7}}},
        {"CL_Maker_Dtcs_TxPolar", "GI_Sheet_Sel_Maker_DtcsPolar", {{11, 6}}},
        {"CL_Maker_Dtcs_RxPolar", "GI_Sheet_Sel_Maker_DtcsPolar", {{11, 5}}},
        {"CL_Maker_MchPitch", "GI_Sheet_Sel_Maker_MchPitch", {{11, 0}}},
        {"CL_Maker_SetModeAccess", "GI_Sheet_Sel_Misc_Enable", {{11, 3}}},
    };
    for (const Case& c : cases) {
        // Tries each value that the bits can hold: two for one bit, four for two. The image isn't
        // reset in between, so the expected copy is taken anew from the current image before each
        // choice.
        for (int value = 0; value < 1 << c.bits.size(); ++value) {
            SCOPED_TRACE(std::string(c.cell) + " value " + std::to_string(value));
            auto expected = workspace_.image;
            On(c.cell);
            Run(make_.Choice(Flex0, value));
            for (std::size_t k = 0; k < c.bits.size(); ++k) {
                auto& byte = expected[static_cast<std::size_t>(c.bits[k].first)];
                const int bit = 1 << c.bits[k].second;
                byte = static_cast<std::uint8_t>((value >> k & 1) != 0 ? byte | bit : byte & ~bit);
            }
            EXPECT_EQ(workspace_.image, expected);
            const std::string text = values_.cache.ValueText(c.list, Flex0, value);
            // Without this check, a list or value that has no text could still pass, with "error"
            // on both sides of the comparison below.
            EXPECT_NE(text, "error");
            EXPECT_EQ(Shown(c.cell), text);
        }
    }
}

// The scrambler type repaints every cell; the external PTT choice has every cell repainted
// through the event; the other list cells ask for neither.
TEST_F(CommonCellsTest, ChoicesThatGreyOtherCellsRepaintThemAll)
{
    const struct {
        const char* cell;
        int at;
        int bit;
        bool redrawAll;
        std::vector<int> events;
    } cases[] = {
        {"CL_Comm_Scrm_Type", 309, 3, true, {}},
        {"CL_Exp_Select_ExPttFtsw", 343, 1, false, {EvRedrawAll}},
        {"CL_Exp_ToneMuteExPtt", 343, 2, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The fixture's event log grows over the rows. Clearing it lets the comparison below
        // demand exactly this row's events, and none at all where the list is empty.
        values_.events.clear();
        // Takes the opposite of the stored bit, so that the choice is a real change. From the 0xA5
        // in byte 343, bit 1 is clear and gives value 1, while bit 2 is set and gives value 0.
        const int value = (workspace_.image[static_cast<std::size_t>(c.at)] >> c.bit & 1) ^ 1;
        On(c.cell);
        Run(make_.Choice(Flex0, value));
        EXPECT_EQ((mask & indActiveCell::kRedrawAll) != 0, c.redrawAll);
        EXPECT_EQ(values_.events, c.events);
    }
}

// A byte timer: typed seconds land in units of its divisor, 0 shows the off text only where
// off is allowed, and typed "off" clears the byte.
TEST_F(CommonCellsTest, TimerCellsStoreTheirByteInTheirUnits)
{
    // The divisor is the number of units in a second: with 100, one unit is 10 ms and the byte
    // reaches 2.55 s. The off column affects the text alone; typing "off" stores 0 in either case.
    const struct {
        const char* cell;
        int at;
        int divisor;
        bool off;
    } cases[] = {
        {"CL_Comm_AtResetTimer_A", 368, 1, true},
        {"CL_Comm_AtResetTimer_B", 369, 1, true},
        {"CL_Comm_InactiveTimer", 370, 1, false},
        {"CL_Comm_Tot_Timer", 364, 1, false},
        {"CL_Comm_Tot_PenaltyTimer", 365, 1, true},
        {"CL_Comm_LockoutPenaltyTimer", 366, 1, true},
        {"CL_Comm_Ctcss_ReverseBurst", 346, 100, true},
        {"CL_Exp_ScanTimer_Fast", 344, 1000, false},
        {"CL_Exp_ScanTimer_Slow", 345, 100, false},
        {"CL_Exp_Emer_SwOnTimer", 361, 10, false},
        {"CL_Exp_Emer_SwOffTimer", 362, 10, false},
        {"CL_Exp_Emer_StartRepeat", 363, 1, false},
        {"CL_Exp_RxExo_Delay", 373, 10, true},
        {"CL_Exp_ExPttDelay", 374, 10, true},
        {"CL_Maker_SqlDelay_ResetTimer", 26, 1000, false},
        {"CL_Maker_Sql_SigDetTimer", 24, 1000, false},
        {"CL_Maker_Sql_NoiseDetTimer", 25, 1000, false},
        {"CL_Maker_Pll_TxFastTimer", 27, 1000, false},
        {"CL_Maker_Pll_RxFastTimer", 28, 1000, false},
        {"CL_Maker_MuteTimer_Tx", 29, 1000, false},
        {"CL_Maker_MuteTimer_Rx", 30, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        auto expected = workspace_.image;
        On(c.cell);
        Run(make_.Typed("1.2"));
        // This is 1.2 times the divisor in whole numbers: 1 gives 1, 10 gives 12, 100 gives 120
        // and 1000 gives 1200. The last exceeds a byte and is held at 255, which shows as 0.255 s;
        // the first loses its fraction and shows as 1.000.
        const int units = c.divisor * 6 / 5;
        expected[static_cast<std::size_t>(c.at)] = static_cast<std::uint8_t>(std::min(units, 255));
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(c.cell), units > 255 ? "  0.255" : c.divisor == 1 ? "  1.000" : "  1.200");

        On(c.cell);
        Run(make_.Typed("off"));
        // The expected copy still holds the bytes from the first entry, so it needs just this one
        // change.
        expected[static_cast<std::size_t>(c.at)] = 0;
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(c.cell), c.off ? "Off" : "  0.000");
    }
}

// The cells of their own kind: a typed text stores these bytes and leaves the others.
TEST_F(CommonCellsTest, TypedValuesStoreTheirBytes)
{
    // Passwords are stored as two decimal digits per byte, padded with zeros on the left. Comments
    // fill 16 bytes, padded with blanks or cut. The tone is stored as 307200 divided by the
    // frequency, so 100 Hz gives 3072, or 0x0C00. Beep frequencies are stored times ten within 400
    // to 3000 Hz. The Dtcs decode byte is 11 below the number shown. IF and reference frequencies
    // are 32-bit values in Hz, high byte first; a negative IF is in two's complement, so -0.5 MHz
    // is 0xFFF85EE0.
    const struct {
        const char* cell;
        std::string typed;
        int at;
        std::vector<std::uint8_t> bytes;
        std::string shown;
    } cases[] = {
        {"CL_Comm_UserPassword", "12", 304, {0x00, 0x12}, "0012"},
        {"CL_Comm_UserPassword", "9A87", 304, {0x09, 0x87}, "0987"}, // digits only
        {"CL_Comm_DealerPasscode", "123456", 306, {0x12, 0x34, 0x56}, "123456"},
        {"CL_Comm_CloneComment1",
         "HELLO",
         448,
         {'H', 'E', 'L', 'L', 'O', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
         "HELLO"},
        {"CL_Comm_CloneComment2",
         "ABCDEFGHIJKLMNOPQ",
         464,
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'},
         "ABCDEFGHIJKLMNOP"},
        {"CL_Exp_UserCtcss", "100", 634, {0x0C, 0x00}, "100.0"},
        {"CL_Exp_UserCtcss", "10", 634, {0x14, 0x00}, " 60.0"},    // held at 60.0 Hz
        {"CL_Exp_UserCtcss", "250.3", 634, {0x04, 0xCB}, "250.4"}, // divider 1227, which gives back 250.4 Hz
        {"CL_Exp_BeepFreq_Low", "1000", 314, {0x27, 0x10}, "1000"},
        {"CL_Exp_BeepFreq_High", "5000", 316, {0x75, 0x30}, "3000"},
        {"CL_Exp_BeepFreq_High", "100", 316, {0x0F, 0xA0}, "400"},
        {"CL_Maker_CtcssDec_Attack", "200", 32, {200}, "200"},
        {"CL_Maker_CtcssDec_Release", "7", 33, {7}, "7"},
        {"CL_Maker_CtcssDec_PS", "255", 34, {255}, "255"},
        {"CL_Maker_Dtcs_Decode", "15", 35, {4}, "15"},
        {"CL_Maker_Dtcs_Decode", "24", 35, {12}, "23"},
        {"CL_Maker_IfFreq", "-0.5", 16, {0xFF, 0xF8, 0x5E, 0xE0}, " -0.5000"},
        {"CL_Maker_IfFreq", "45.06", 16, {0x02, 0xAF, 0x68, 0x90}, " 45.0500"}, // 25 kHz steps
        {"CL_Maker_IfFreq", "150", 16, {0x05, 0xF5, 0x7F, 0x58}, " 99.9750"},
        {"CL_Maker_Pll_Reference", "12.8", 20, {0x00, 0xC3, 0x50, 0x00}, " 12.8000"},
        {"CL_Maker_Pll_Reference", "-5", 20, {0x00, 0x00, 0x00, 0x00}, "  0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " typed " + c.typed);
        // Rows for the same cell run one after another on the same image, so the copy is taken per
        // row. Bytes that the row doesn't list must keep what earlier rows left there.
        auto expected = workspace_.image;
        On(c.cell);
        Run(make_.Typed(c.typed));
        for (std::size_t k = 0; k < c.bytes.size(); ++k)
            expected[static_cast<std::size_t>(c.at) + k] = c.bytes[k];
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(c.cell), c.shown);
    }
}

// What cells show of bytes as a radio may hold them.
TEST_F(CommonCellsTest, CellsShowTheImageBytes)
{
    // The reverse direction of the typed values. A divider of 0 has to be handled, since the tone
    // is 307200 divided by it. The IF bytes 0xFFFF9E58 are -25000 Hz and must keep their sign, and
    // the passcode keeps its leading zero.
    const struct {
        const char* cell;
        int at;
        std::vector<std::uint8_t> bytes;
        std::string shown;
    } cases[] = {
        {"CL_Exp_UserCtcss", 634, {0x00, 0x00}, "307200.0"}, // divider 0 taken as 1
        {"CL_Maker_Dtcs_Decode", 35, {1}, "12"},
        {"CL_Maker_IfFreq", 16, {0xFF, 0xFF, 0x9E, 0x58}, " -0.0250"},
        {"CL_Maker_IfFreq", 16, {0xFE, 0xA6, 0x63, 0x70}, "-22.6500"},
        {"CL_Comm_DealerPasscode", 306, {0x09, 0x87, 0x65}, "098765"},
        {"CL_Exp_EpttFtsw_C", 382, {65}, "Monitor"},
        {"CL_Exp_EpttFtsw_S", 389, {66}, "Scan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Put(c.at, c.bytes);
        EXPECT_EQ(Shown(c.cell), c.shown);
    }
}

// Painting a clone comment writes characters outside 32..126 back as blanks.
TEST_F(CommonCellsTest, PaintingACloneCommentBlanksUnprintableCharacters)
{
    for (const auto& [cell, at] : {std::pair{"CL_Comm_CloneComment1", 448}, std::pair{"CL_Comm_CloneComment2", 464}}) {
        SCOPED_TRACE(cell);
        // The bytes test both ends of the printable range: 0x1F and 0x7F lie just outside and
        // become blanks, while the blank (32) and '~' (126) lie just inside and stay. The last
        // byte, 0x00, shows that the cleaning covers all 16 positions.
        Put(at, {'A', 0x01, 'B', 0xFF, 0x7F, 'C', ' ', '~', 0x1F, ' ', ' ', ' ', ' ', ' ', ' ', 0x00});
        auto expected = workspace_.image;
        const std::vector<std::uint8_t> clean{'A', ' ', 'B', ' ', ' ', 'C', ' ', '~',
                                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        for (std::size_t k = 0; k < clean.size(); ++k)
            expected[static_cast<std::size_t>(at) + k] = clean[k];
        // Has to run before the image is compared, because showing the cell is what rewrites the
        // bytes. The trailing blanks stay in the image but are left out of the text.
        EXPECT_EQ(Shown(cell), "A B  C ~");
        EXPECT_EQ(workspace_.image, expected);
    }
}

// Choosing a function stores it in the key's byte; a function with an option also sets the
// option's bit in the shared option byte.
TEST_F(CommonCellsTest, FootSwitchKeysStoreTheChosenFunction)
{
    const struct {
        const char* cell;
        int at;
    } cases[] = {{"CL_Exp_EpttFtsw_C", 382}, {"CL_Exp_EpttFtsw_S", 389}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        auto expected = workspace_.image;
        On(c.cell);
        // The choice carries the function's number, not its place in the list, and 66 is stored as
        // it is. The comparison of the whole image allows no change outside the key's own byte for
        // this function.
        Run(make_.Choice(Flex0, 66));
        expected[static_cast<std::size_t>(c.at)] = 66;
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(c.cell), "Scan");
    }
}

} // namespace
