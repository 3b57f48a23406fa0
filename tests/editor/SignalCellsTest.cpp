// The DTMF, scan-list and user-tone cells through the cell behaviour, on a working image with the
// shipped text table and a stand-in host: what each cell shows and which image bits it sets.
#include "editor/values/FixedPointEditor.h"
#include "editor/values/TimerEditor.h"
#include "editor/values/ToneLengthEditor.h"
#include "tests/editor/CellsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace klonra;

namespace {

constexpr int kDtmfAt = 1000; // DTMF memory n: 21 bytes from here (name, digits, count)
constexpr int kDtmfSize = 21;
constexpr int kScanAt = 740; // scan list n: 26 bytes from here (name; mode and flag at +24)
constexpr int kScanSize = 26;
constexpr int kEncodeAt = 512; // user tone n: its encode word at 512 + 2n, its decode words at 542 + 4n
constexpr int kDecodeAt = 542;

class SignalCellsTest : public celltest::CellsFixture {
protected:
    void Typed(const std::string& definition, const std::string& text)
    {
        On(definition);
        Run(make_.Typed(text));
    }
    void Chosen(const std::string& definition, int index)
    {
        On(definition);
        Run(make_.Choice(Flex0, index));
    }
    int Word(int at) { return Byte(at) << 8 | Byte(at + 1); }
    // The shipped initial image of the model.
    void Model(int modelType)
    {
        const cmcEeprom initial = editortest::ReadInitialImage(modelType);
        std::copy_n(initial.Data(), workspace_.image.size(), workspace_.image.begin());
        workspace_.modelType = modelType;
    }
};

std::string Cell(const char* category, const char* id, int index = 0)
{
    return std::string("{(%") + category + "." + id + "[" + std::to_string(index) + "])}";
}

// The list cells on the image's own bits: each value lands on its bit, the rest of the byte
// kept, and shows its list text.
TEST_F(SignalCellsTest, ListCellsSetTheirBitOnly)
{
    struct Case {
        const char* category;
        const char* cell;
        int index;
        int byte;
        int mask; // the cell's bits within the byte
        const char* list;
    } cases[] = {
        {"CT_Null", "CL_ScanComm_PwrOnScan", 0, 339, 0x80, "GI_Sheet_Sel_Misc_OnOff"},
        {"CT_Null", "CL_ScanComm_AutoChCall_PmrOnly", 0, 338, 0x02, "GI_Sheet_Sel_Misc_OnOff"},
        {"CT_Scan", "CL_ScanList_DispText", 3, kScanAt + kScanSize * 3 + 24, 0x80, "GI_Sheet_Sel_Misc_OnOff2"},
        {"CT_Scan", "CL_ScanList_ScanMode", 9, kScanAt + kScanSize * 9 + 24, 0x0F, "GI_Sheet_Sel_ScanMode"},
        {"CT_Null", "CL_5TTx_PTTCallIna", 0, 339, 0x40, "GI_Sheet_Sel_Misc_OnOff"},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell(c.category, c.cell, c.index);
        for (const int value : {1, 0, c.mask == 0x0F ? 15 : 1}) {
            SCOPED_TRACE(cell + " value " + std::to_string(value));
            workspace_.image.fill(0);
            Byte(c.byte) = static_cast<std::uint8_t>(value == 0 ? ~c.mask : 0x50 & ~c.mask);
            const std::uint8_t others = static_cast<std::uint8_t>(Byte(c.byte) & ~c.mask);
            Chosen(cell, value);
            const int shift = c.mask == 0x0F ? 0 : std::countr_zero(static_cast<unsigned>(c.mask));
            EXPECT_EQ(Byte(c.byte), others | value << shift);
            const std::string text = values_.cache.ValueText(c.list, Flex0, value);
            EXPECT_NE(text, "error");
            EXPECT_EQ(Shown(cell), text);
        }
    }
}

// The timers on their bytes: a typed time in seconds stores units of 1/divisor second.
TEST_F(SignalCellsTest, TimersStoreTheirUnitsOnTheirByte)
{
    struct Case {
        const char* cell;
        int byte;
        const char* typed;
        int stored;
        int divisor;
    } cases[] = {
        {"CL_Dtmf_DtmfTimer", 353, "0.5", 50, 100},
        {"CL_Dtmf_FirstTimer", 354, "1.23", 123, 100},
        {"CL_Dtmf_MarkTimer", 355, "2.55", 255, 100},
        {"CL_ScanComm_StopTimer", 357, "12.3", 123, 10},
        {"CL_ScanComm_ResumeTimer", 358, "25.5", 255, 10},
        {"CL_2T_GroupTimer", 356, "12.3", 123, 10},
        {"CL_2T_ExoTimer", 372, "200", 200, 1},
        {"CL_2T_AutoTxTimer", 371, "30", 30, 1},
        {"CL_5TRx_LinkATimer", 350, "1.5", 150, 100},
        {"CL_5TRx_IdDecodeTimer", 359, "20", 200, 10},
        {"CL_5TRx_ExoTimer", 372, "200", 200, 1},
        {"CL_5TRx_AutoTxTimer", 371, "30", 30, 1},
        {"CL_5TTx_LongToneTimer", 351, "0.5", 50, 100},
        {"CL_5TTx_LinkRTimer", 347, "0.25", 25, 100},
        {"CL_5TTx_Link1Timer", 348, "1.23", 123, 100},
        {"CL_5TTx_Link2Timer", 349, "2.55", 255, 100},
        {"CL_5TTx_LeadOutDelayTimer", 352, "0.01", 1, 100},
        {"CL_5TTx_AbcDecTimer", 360, "12.3", 123, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        workspace_.image.fill(0);
        const std::string cell = Cell("CT_Null", c.cell);
        Typed(cell, c.typed);
        auto expected = workspace_.image;
        expected.fill(0);
        expected[static_cast<std::size_t>(c.byte)] = static_cast<std::uint8_t>(c.stored);
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(cell), TimerEditor::Text(c.stored, c.divisor, 0));
    }
}

// The names, the scan mode and the DTMF digits are fields of the memory's own record.
TEST_F(SignalCellsTest, RecordCellsStoreTheirMemorysFields)
{
    Typed(Cell("CT_Scan", "CL_ScanList_Text", 2), "FIRE");
    Typed(Cell("CT_DTMF", "CL_Dtmf_Text", 5), "HOME");
    Typed(Cell("CT_DTMF", "CL_Dtmf_Code", 5), "12A*#");
    const auto bytes = [this](int at, int count) {
        return std::vector<std::uint8_t>(workspace_.image.begin() + at, workspace_.image.begin() + at + count);
    };
    EXPECT_EQ(bytes(kScanAt + kScanSize * 2, 8), std::vector<std::uint8_t>({'F', 'I', 'R', 'E', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(bytes(kDtmfAt + kDtmfSize * 5, 8), std::vector<std::uint8_t>({'H', 'O', 'M', 'E', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(bytes(kDtmfAt + kDtmfSize * 5 + 8, 4), std::vector<std::uint8_t>({0x12, 0xAE, 0xF0, 0x00}));
    EXPECT_EQ(Byte(kDtmfAt + kDtmfSize * 5 + 20), 5);
    EXPECT_EQ(Shown(Cell("CT_DTMF", "CL_Dtmf_Code", 5)), "12A*#");
    // The neighbours keep theirs.
    EXPECT_EQ(Byte(kDtmfAt + kDtmfSize * 4 + 20), 0);
    EXPECT_EQ(Byte(kDtmfAt + kDtmfSize * 6), 0);
}

TEST_F(SignalCellsTest, DtmfMemoriesWithAUseAreNamed)
{
    struct Case {
        int modelType;
        int index;
        const char* shown;
    } cases[] = {
        {0, 0, "Autodial"},  {1, 0, "Autodial"}, {0, 1, "2"}, {0, 5, "6"},
        {0, 6, "Emergency"}, {0, 7, "Log/ID"},   {1, 6, "7"}, {1, 7, "8"},
    };
    for (const Case& c : cases) {
        workspace_.modelType = c.modelType;
        EXPECT_EQ(Shown(Cell("CT_DTMF", "CL_Dtmf_ChNo", c.index)), c.shown)
            << "model " << c.modelType << " index " << c.index;
    }
}

// A new encode frequency brings its decode window, 3 % either side and held within
// 400.0..3000.0 Hz; the tones beside it keep theirs.
TEST_F(SignalCellsTest, UserToneEncodeSetsItsDecodeWindow)
{
    struct Case {
        int index;
        const char* typed;
        int encode, low, high; // tenths of a hertz
    } cases[] = {
        {0, "1000", 10000, 9700, 10300},
        {14, "3000", 30000, 29100, 30000},
        {7, "400", 4000, 4000, 4120},
        {3, "1234.5", 12345, 11975, 12715},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        workspace_.image.fill(0);
        Typed(Cell("CT_UserTone", "CL_UTone_Encode", c.index), c.typed);
        auto expected = workspace_.image;
        expected.fill(0);
        for (const auto& [at, word] :
             {std::pair{kEncodeAt + 2 * c.index, c.encode}, std::pair{kDecodeAt + 4 * c.index, c.low},
              std::pair{kDecodeAt + 4 * c.index + 2, c.high}}) {
            expected[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(word >> 8);
            expected[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(word & 0xFF);
        }
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(Cell("CT_UserTone", "CL_UTone_Dec_Low", c.index)), FixedPointEditor::Text(c.low, 1, 1));
    }
}

// A decode low limit above the high one marks both limits and the user-tone node.
TEST_F(SignalCellsTest, AnUpsideDownDecodeWindowIsMarked)
{
    Typed(Cell("CT_UserTone", "CL_UTone_Encode", 4), "1000");
    const auto marked = [this] {
        return std::vector<bool>{indActiveCell::CellHasWarning(context_, CT_UserTone, CL_UTone_Dec_Low, 4),
                                 indActiveCell::CellHasWarning(context_, CT_UserTone, CL_UTone_Dec_High, 4),
                                 indActiveCell::CellHasWarning(context_, CT_Null, CL_Check_User_Tone_Encode, 0)};
    };
    EXPECT_EQ(marked(), std::vector<bool>({false, false, false}));
    Typed(Cell("CT_UserTone", "CL_UTone_Dec_Low", 4), "1040");
    EXPECT_EQ(Word(kDecodeAt + 16), 10400);
    EXPECT_EQ(marked(), std::vector<bool>({true, true, true}));
    Typed(Cell("CT_UserTone", "CL_UTone_Dec_High", 4), "1040");
    EXPECT_EQ(marked(), std::vector<bool>({false, false, false}));
}

// The timers of tones 0..8 and of the sixteenth tone on their bytes; the other tones have
// none: they show no value and a typed one changes nothing.
TEST_F(SignalCellsTest, UserToneTimersOnTheirOwnBytes)
{
    struct Case {
        const char* cell;
        int index;
        const char* typed;
        int byte; // -1: no timer
        int stored;
    } cases[] = {
        {"CL_UTone_TonePeriod", 0, "0.125", 602, 125},
        {"CL_UTone_TonePeriod", 8, "0.255", 610, 255},
        {"CL_UTone_TonePeriod", 15, "0.1", 629, 100},
        {"CL_UTone_NotoneTimer", 0, "0.1", 611, 10},
        {"CL_UTone_NotoneTimer", 3, "0.05", 614, 4},
        {"CL_UTone_NotoneTimer", 15, "0.3", 630, 30},
        {"CL_UTone_Length", 8, "0.11", 628, ToneLengthEditor::ByteOf(110)},
        {"CL_UTone_TonePeriod", 9, "0.1", -1, 0},
        {"CL_UTone_NotoneTimer", 14, "0.1", -1, 0},
        {"CL_UTone_Length", 9, "0.11", -1, 0},
        {"CL_UTone_Length", 15, "0.11", -1, 0},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell("CT_UserTone", c.cell, c.index);
        SCOPED_TRACE(cell);
        workspace_.image.fill(0);
        Typed(cell, c.typed);
        auto expected = workspace_.image;
        expected.fill(0);
        if (c.byte >= 0)
            expected[static_cast<std::size_t>(c.byte)] = static_cast<std::uint8_t>(c.stored);
        EXPECT_EQ(workspace_.image, expected);
        if (c.byte < 0) {
            EXPECT_EQ(Shown(cell), "----");
        }
    }
}

// The transmit rows 0..9 edit the frequencies and periods of 2-tone codes 1..10, and show
// what they hold; the common fixed-point bytes likewise.
TEST_F(SignalCellsTest, TwoToneTransmitRowsEditTheNextCode)
{
    struct Case {
        const char* category;
        const char* cell;
        int index;
        const char* typed;
        int byte;  // the stored value's first byte
        int width; // 1 or 2 (big-endian word)
        int stored;
        std::string shown;
    } cases[] = {
        {"CT_2ToneTX_Common", "CL_2TTx_Freq_1st", 0, "1000", 5292 + 14 + 8, 2, 10000,
         FixedPointEditor::Text(10000, 1, 1)},
        {"CT_2ToneTX_Common", "CL_2TTx_Freq_2nd", 9, "2500.5", 5292 + 140 + 10, 2, 25005,
         FixedPointEditor::Text(25005, 1, 1)},
        {"CT_2ToneTX_Common", "CL_2T_1st_Period", 0, "1.5", 612, 1, 15, TimerEditor::Text(15, 10, 2)},
        {"CT_2ToneTX_Common", "CL_2T_2nd_Period", 9, "25.5", 631, 1, 255, TimerEditor::Text(255, 10, 2)},
        {"CT_Null", "CL_2T_NotoneTimer", 0, "0.3", 611, 1, 30, FixedPointEditor::Text(30, 2, 3)},
        {"CT_Null", "CL_2T_BeepRepeatTimer", 0, "45", 367, 1, 45, FixedPointEditor::Text(45, 0, 3)},
        {"CT_Null", "CL_5TRx_BeepRepeatTimer", 0, "60", 367, 1, 60, FixedPointEditor::Text(60, 0, 3)},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell(c.category, c.cell, c.index);
        SCOPED_TRACE(cell);
        workspace_.image.fill(0);
        Typed(cell, c.typed);
        EXPECT_EQ(c.width == 2 ? Word(c.byte) : Byte(c.byte), c.stored);
        EXPECT_EQ(Shown(cell), c.shown);
    }
    // A code without a second tone shows none.
    Byte(5318 + 14 * 2) = 0x1F;
    EXPECT_EQ(Shown(Cell("CT_2ToneTX_Common", "CL_2TTx_Freq_2nd", 2)), "----  ");
}

constexpr int kCodeAt = 5754; // 2-tone code (LMR) or 5-tone receive code (PMR) n: 17 bytes from here
constexpr int kCodeSize = 17;
constexpr int kTxCodeAt = 5306; // 5-tone transmit code n, and the transmit side of 2-tone code n + 1
constexpr int kTxCodeSize = 14;

// The switches of the 2-tone and 5-tone codes, each on the shipped image of the model that
// uses it: a choice sets the bits of its field and no other bit of the image, and shows its
// list text.
TEST_F(SignalCellsTest, CodeSwitchesSetTheirBitsOnly)
{
    struct Case {
        int modelType;
        const char* category;
        const char* cell;
        int index;
        int value;
        int byte; // the field's byte
        int mask; // the field's bits in it
        int bits; // what they hold after the choice
        const char* list;
    } cases[] = {
        {0, "CT_2Tone_Code", "CL_2T_GroupCall", 1, 1, kCodeAt + kCodeSize, 0xFF, 0x01, "GI_Sheet_Sel_2TRxC_Group"},
        {0, "CT_2Tone_Code", "CL_2T_Bell", 2, 3, kCodeAt + kCodeSize * 2 + 15, 0x03, 0x03, "GI_Sheet_Sel_RxC_Bell"},
        {0, "CT_2Tone_Code", "CL_2T_ANS", 3, 1, kCodeAt + kCodeSize * 3 + 13, 0xFF, 0xFF, "GI_Sheet_Sel_Misc_OnOff2"},
        {0, "CT_2Tone_Code", "CL_2T_EXO", 4, 1, kCodeAt + kCodeSize * 4 + 15, 0x80, 0x80, "GI_Sheet_Sel_Misc_OnOff2"},
        {0, "CT_2Tone_Code", "CL_2T_Beep", 5, 6, kCodeAt + kCodeSize * 5 + 14, 0x07, 0x06, "GI_Sheet_Sel_RxC_Beep"},
        {0, "CT_2Tone_Code", "CL_2T_AutoTx", 6, 1, kCodeAt + kCodeSize * 6 + 15, 0x20, 0x20,
         "GI_Sheet_Sel_Misc_OnOff2"},
        {0, "CT_2Tone_Code", "CL_2T_Stun", 7, 2, kCodeAt + kCodeSize * 7 + 15, 0x18, 0x10, "GI_Sheet_Sel_RxC_Stun"},
        {0, "CT_2Tone_Code", "CL_2T_Scan", 8, 1, kCodeAt + kCodeSize * 8 + 14, 0x30, 0x10, "GI_Sheet_Sel_RxC_Scan"},
        // A single-tone code: the low nibble of its transmit entry's byte 12 becomes F.
        {0, "CT_2Tone_Code", "CL_2T_Code_Type", 10, 0, kTxCodeAt + kTxCodeSize * 9 + 12, 0x0F, 0x0F,
         "GI_Sheet_Sel_2TRxC_Type"},
        {1, "CT_RX_Code", "CL_5TRx_IdDec", 1, 1, kCodeAt + kCodeSize + 15, 0x40, 0x40, "GI_Sheet_Sel_Misc_OnOff2"},
        {1, "CT_RX_Code", "CL_5TRx_EmerCancel", 2, 1, kCodeAt + kCodeSize * 2 + 16, 0x80, 0x80,
         "GI_Sheet_Sel_Misc_OnOff2"},
        {1, "CT_RX_Code", "CL_5TRx_Exo", 3, 1, kCodeAt + kCodeSize * 3 + 15, 0x80, 0x80, "GI_Sheet_Sel_Misc_OnOff2"},
        {1, "CT_RX_Code", "CL_5TRx_Bell", 4, 2, kCodeAt + kCodeSize * 4 + 15, 0x03, 0x02, "GI_Sheet_Sel_RxC_Bell"},
        {1, "CT_RX_Code", "CL_5TRx_Beep", 5, 7, kCodeAt + kCodeSize * 5 + 14, 0x07, 0x07, "GI_Sheet_Sel_RxC_Beep"},
        {1, "CT_RX_Code", "CL_5TRx_AutoTx", 6, 1, kCodeAt + kCodeSize * 6 + 15, 0x20, 0x20, "GI_Sheet_Sel_Misc_OnOff2"},
        {1, "CT_RX_Code", "CL_5TRx_Aud", 7, 2, kCodeAt + kCodeSize * 7 + 14, 0xC0, 0x80, "GI_Sheet_Sel_RxC_Aud"},
        {1, "CT_RX_Code", "CL_5TRx_Stun", 8, 1, kCodeAt + kCodeSize * 8 + 15, 0x18, 0x08, "GI_Sheet_Sel_RxC_Stun"},
        {1, "CT_RX_Code", "CL_5TRx_Scan", 8, 2, kCodeAt + kCodeSize * 8 + 14, 0x30, 0x20, "GI_Sheet_Sel_RxC_Scan"},
        {1, "CT_TX_Code", "CL_5TTx_Update", 0, 1, kTxCodeAt + 12, 0x01, 0x01, "GI_Sheet_Sel_Misc_OnOff2"},
        {1, "CT_TX_Code", "CL_5TTx_AbcDec", 9, 1, kTxCodeAt + kTxCodeSize * 9 + 13, 0x80, 0x80,
         "GI_Sheet_Sel_Misc_OnOff2"},
        {1, "CT_TX_Code", "CL_5TTx_AbcAud", 30, 1, kTxCodeAt + kTxCodeSize * 30 + 13, 0x40, 0x40,
         "GI_Sheet_Sel_Misc_OnOff2"},
        // Select is kept inverted: the shipped image holds 1 (bit clear would be on).
        {1, "CT_TX_Code", "CL_5TTx_Sel", 31, 1, kTxCodeAt + kTxCodeSize * 31 + 13, 0x10, 0x00,
         "GI_Sheet_Sel_Misc_OnOff2"},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell(c.category, c.cell, c.index);
        SCOPED_TRACE(cell);
        Model(c.modelType);
        auto expected = workspace_.image;
        auto& field = expected[static_cast<std::size_t>(c.byte)];
        field = static_cast<std::uint8_t>((field & ~c.mask) | c.bits);
        Chosen(cell, c.value);
        EXPECT_EQ(workspace_.image, expected);
        const std::string text = values_.cache.ValueText(c.list, Flex0, c.value);
        EXPECT_NE(text, "error");
        EXPECT_EQ(Shown(cell), text);
    }
}

// The fields that code 0 lacks show "----" there and take no edit.
TEST_F(SignalCellsTest, CodeZeroHasNoToneCodeOrAutoTransmit)
{
    struct Case {
        int modelType;
        const char* category;
        const char* cell;
    } cases[] = {
        {0, "CT_2Tone_Code", "CL_2T_RxFreq_1st"}, {0, "CT_2Tone_Code", "CL_2T_RxFreq_2nd"},
        {0, "CT_2Tone_Code", "CL_2T_GroupCall"},  {0, "CT_2Tone_Code", "CL_2T_AutoTx"},
        {1, "CT_RX_Code", "CL_5TRx_RxCode"},      {1, "CT_RX_Code", "CL_5TRx_Abc"},
        {1, "CT_RX_Code", "CL_5TRx_AutoTx"},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell(c.category, c.cell, 0);
        SCOPED_TRACE(cell);
        Model(c.modelType);
        const auto before = workspace_.image;
        EXPECT_EQ(Shown(cell), "----");
        Typed(cell, "1");
        Chosen(cell, 1);
        EXPECT_EQ(workspace_.image, before);
    }
}

// A tone frequency, whichever row sets it, brings the decode window 3 % either side of it:
// low limit first, in tenths of a hertz, at 504 + 8n (first tone) and 508 + 8n (second).
TEST_F(SignalCellsTest, TwoToneFrequencySetsItsDecodeWindow)
{
    struct Case {
        const char* category;
        const char* cell;
        int index;
        const char* typed;
        int code; // the 2-tone code it belongs to
        bool first;
        int frequency, low, high;
    } cases[] = {
        {"CT_2Tone_Code", "CL_2T_RxFreq_1st", 1, "1000", 1, true, 10000, 9700, 10300},
        {"CT_2Tone_Code", "CL_2T_RxFreq_2nd", 10, "3300", 10, false, 33000, 32010, 33990},
        {"CT_2Tone_Code", "CL_2T_RxFreq_1st", 5, "250", 5, true, 2500, 2425, 2575},
        {"CT_2ToneTX_Common", "CL_2TTx_Freq_2nd", 2, "1234.5", 3, false, 12345, 11975, 12715},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell(c.category, c.cell, c.index);
        SCOPED_TRACE(cell);
        Model(0);
        Typed(cell, c.typed);
        auto expected = workspace_.image;
        Model(0);
        const int frequencyAt = kTxCodeAt + kTxCodeSize * (c.code - 1) + (c.first ? 8 : 10);
        const int windowAt = 504 + 8 * c.code + (c.first ? 0 : 4);
        for (const auto& [at, word] :
             {std::pair{frequencyAt, c.frequency}, std::pair{windowAt, c.low}, std::pair{windowAt + 2, c.high}}) {
            workspace_.image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(word >> 8);
            workspace_.image[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(word & 0xFF);
        }
        EXPECT_EQ(expected, workspace_.image);
        EXPECT_EQ(Shown(cell), FixedPointEditor::Text(c.frequency, 1, 1));
    }
    // Both rows show the code's frequency.
    Typed(Cell("CT_2Tone_Code", "CL_2T_RxFreq_1st", 4), "1500");
    EXPECT_EQ(Shown(Cell("CT_2ToneTX_Common", "CL_2TTx_Freq_1st", 3)), FixedPointEditor::Text(15000, 1, 1));
}

// Receive codes keep their group marks in byte 12; a typed '*' or 'G' is the group tone of
// byte 333, which the codes show as '*'. Transmit codes have no marks.
TEST_F(SignalCellsTest, FiveToneCodesUseTheGroupTone)
{
    Model(1);
    Byte(333) = 0x05;
    const auto bytes = [this](int at, int count) {
        return std::vector<std::uint8_t>(workspace_.image.begin() + at, workspace_.image.begin() + at + count);
    };
    Typed(Cell("CT_RX_Code", "CL_5TRx_RxCode", 2), "12+G");
    EXPECT_EQ(bytes(kCodeAt + kCodeSize * 2, 4), std::vector<std::uint8_t>({0x12, 0x05, 0xFF, 0xFF}));
    EXPECT_EQ(Byte(kCodeAt + kCodeSize * 2 + 12), 0x20);
    EXPECT_EQ(Shown(Cell("CT_RX_Code", "CL_5TRx_RxCode", 2)), "12+*");
    Typed(Cell("CT_TX_Code", "CL_5TTx_TxCode", 31), "12+G5");
    EXPECT_EQ(bytes(kTxCodeAt + kTxCodeSize * 31 + 8, 4), std::vector<std::uint8_t>({0x12, 0x55, 0xFF, 0xFF}));
    EXPECT_EQ(Shown(Cell("CT_TX_Code", "CL_5TTx_TxCode", 31)), "12**");
    // Another group tone shows the same digits as they are.
    Typed(Cell("CT_Null", "CL_5TTx_SpTone_Group"), "7");
    EXPECT_EQ(Byte(333), 7);
    EXPECT_EQ(Shown(Cell("CT_TX_Code", "CL_5TTx_TxCode", 31)), "1255");
}

// The transmit code offered for selection is only shown: typing on it or pressing keys on it
// changes nothing and opens no editor.
TEST_F(SignalCellsTest, SelectTransmitCodeNeverChangesTheImage)
{
    Model(1);
    Typed(Cell("CT_TX_Code", "CL_5TTx_TxCode", 4), "9876");
    const auto before = workspace_.image;
    const std::string cell = Cell("CT_TX_Code", "CL_Select_TX_Code", 4);
    EXPECT_EQ(Shown(cell), "9876");
    Typed(cell, "123");
    for (const int key : {13, int{' '}, 8, int{'5'}}) {
        On(cell);
        EXPECT_EQ(indActiveCell::cellBehaviour(&context_, make_.Key(key), 1), CellAnswer::kDone) << key;
    }
    EXPECT_EQ(workspace_.image, before);
    EXPECT_EQ(Shown(cell), "9876");
}

// The special tones are one hex digit each; the group and repeat tones end a code when F, so
// they refuse it.
TEST_F(SignalCellsTest, SpecialTonesAreHexDigits)
{
    struct Case {
        const char* cell;
        int byte;
        const char* typed;
        int stored;
    } cases[] = {
        {"CL_5TTx_SpTone_Group", 333, "E", 0x0E},  {"CL_5TTx_SpTone_Group", 333, "F", 0x03},
        {"CL_5TTx_SpTone_Repeat", 334, "a", 0x0A}, {"CL_5TTx_SpTone_Repeat", 334, "F", 0x03},
        {"CL_5TTx_SpTone_Link2", 335, "F", 0x0F},  {"CL_5TTx_SpTone_Link2", 335, "0", 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.typed);
        workspace_.image.fill(0);
        Byte(c.byte) = 0x03;
        Typed(Cell("CT_Null", c.cell), c.typed);
        auto expected = workspace_.image;
        expected.fill(0);
        expected[static_cast<std::size_t>(c.byte)] = static_cast<std::uint8_t>(c.stored);
        EXPECT_EQ(workspace_.image, expected);
    }
}

// Digits 1..7 on bits 7..1: a digit key toggles its bit, Space clears them all; the byte's
// bit 0 (a transmit code's update switch) is kept.
TEST_F(SignalCellsTest, DigitCellsToggleTheirDigitsBit)
{
    struct Case {
        const char* category;
        const char* cell;
        int index;
        int byte;
    } cases[] = {
        {"CT_Null", "CL_5TRx_CompareDigit", 0, 332},
        {"CT_Null", "CL_5TTx_DispDigit", 0, 331},
        {"CT_TX_Code", "CL_5TTx_InputDigit", 5, kTxCodeAt + kTxCodeSize * 5 + 12},
    };
    for (const Case& c : cases) {
        const std::string cell = Cell(c.category, c.cell, c.index);
        SCOPED_TRACE(cell);
        Model(1);
        Byte(c.byte) = 0x81; // digit 1 and bit 0
        auto expected = workspace_.image;
        expected[static_cast<std::size_t>(c.byte)] = 0x21;
        On(cell);
        Run(make_.Key('3'));
        On(cell);
        Run(make_.Key('1'));
        EXPECT_EQ(workspace_.image, expected);
        EXPECT_EQ(Shown(cell), "__3____");
        // Space clears the digits, and only them.
        On(cell);
        Run(make_.Key(' '));
        expected[static_cast<std::size_t>(c.byte)] = 0x01;
        EXPECT_EQ(workspace_.image, expected);
    }
}

// A user character's pattern, low byte first, and a tone pair's tones, each in its record.
TEST_F(SignalCellsTest, UserCharactersAndTonePairsStoreTheirRecord)
{
    On(Cell("CT_CEdit", "CL_CEdit", 5));
    Run(make_.Returned("4660")); // 0x1234
    EXPECT_EQ(Byte(480 + 10), 0x34);
    EXPECT_EQ(Byte(480 + 11), 0x12);
    EXPECT_EQ(Byte(480 + 12), 0x00);

    // A digital code 754 inverted: on, digital, inverted, code bits.
    Typed(Cell("CT_CTone", "CL_CTone_TX", 0), "754I");
    EXPECT_EQ(std::vector<int>({Byte(704), Byte(705), Byte(706), Byte(707)}), std::vector<int>({0, 0, 0x61, 0xEC}));
    Typed(Cell("CT_CTone", "CL_CTone_RX", 8), "023N");
    EXPECT_EQ(std::vector<int>({Byte(736), Byte(737)}), std::vector<int>({0x40, 0x13}));
    EXPECT_NE(Shown(Cell("CT_CTone", "CL_CTone_TX", 0)).find("754"), std::string::npos);
}

} // namespace
