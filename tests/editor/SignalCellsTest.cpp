// The DTMF, scan-list and user-tone cells through the cell behaviour, on a working image with the
// shipped text table and a stand-in host: what each cell shows and which image bits it sets.
#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcContext.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/cells/indActiveCell.h"
#include "editor/values/FixedPointEditor.h"
#include "editor/values/TimerEditor.h"
#include "editor/values/ToneLengthEditor.h"
#include "platform/ProgramPath.h"
#include "tests/editor/FakeCellHost.h"
#include "tests/editor/ValueEditorFixture.h"
#include "tests/support/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kDtmfAt = 1000; // DTMF memory n: 21 bytes from here (name, digits, count)
constexpr int kDtmfSize = 21;
constexpr int kScanAt = 740; // scan list n: 26 bytes from here (name; mode and flag at +24)
constexpr int kScanSize = 26;
constexpr int kEncodeAt = 512; // user tone n: its encode word at 512 + 2n, its decode words at 542 + 4n
constexpr int kDecodeAt = 542;

std::vector<std::string> ShippedLines()
{
    std::ifstream file(platform::ProgramFolder() + "/Klonra.OVL", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class SignalCellsTest : public testsupport::FakePlatformTest {
protected:
    void SetUp() override
    {
        Globals().cellHost = &host_;
        Globals().valueHost = &values_;
        CoreContext().textTable = &values_.table;
    }
    void TearDown() override
    {
        CoreContext().textTable = nullptr;
        Globals().valueHost = nullptr;
        Globals().cellHost = nullptr;
    }

    std::uint8_t& Byte(int at) { return workspace_.image[static_cast<std::size_t>(at)]; }
    static void Run(cmcCellCapsule& capsule) { indActiveCell::cellBehaviour(nullptr, capsule, 1); }
    cmcCellCapsule& On(const std::string& definition)
    {
        make_.cell = cmcCellObj();
        make_.cell.Parse(definition, nullptr, nullptr, false);
        return make_.Key(0);
    }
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
    std::string Shown(const std::string& definition)
    {
        cmcCellCapsule& capsule = On(definition);
        indActiveCell::cellBehaviour(nullptr, capsule, 0);
        return capsule.outputText;
    }

    testsupport::FakeWorkspace workspace_;
    celltest::FakeCellHost host_;
    valuetest::FakeValueEditorHost values_{ShippedLines()};
    valuetest::CapsuleMaker make_;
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
        {0, 0, "Autodial"}, {1, 0, "Autodial"}, {0, 1, "2"},    {0, 5, "6"},
        {0, 6, "Emergency"}, {0, 7, "Log/ID"},  {1, 6, "7"},    {1, 7, "8"},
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
        for (const auto& [at, word] : {std::pair{kEncodeAt + 2 * c.index, c.encode},
                                       std::pair{kDecodeAt + 4 * c.index, c.low},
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
    const auto marked = [] {
        return std::vector<bool>{indActiveCell::CellHasWarning(CT_UserTone, CL_UTone_Dec_Low, 4),
                                 indActiveCell::CellHasWarning(CT_UserTone, CL_UTone_Dec_High, 4),
                                 indActiveCell::CellHasWarning(CT_Null, CL_Check_User_Tone_Encode, 0)};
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
        {"CT_2ToneTX_Common", "CL_2TTx_Freq_1st", 0, "1000", 5292 + 14 + 8, 2, 10000, FixedPointEditor::Text(10000, 1, 1)},
        {"CT_2ToneTX_Common", "CL_2TTx_Freq_2nd", 9, "2500.5", 5292 + 140 + 10, 2, 25005, FixedPointEditor::Text(25005, 1, 1)},
        {"CT_2ToneTX_Common", "CL_2T_1st_Period", 0, "1.5", 612, 1, 15, TimerEditor::Text(15, 10, 2)},
        {"CT_2ToneTX_Common", "CL_2T_2nd_Period", 9, "25.5", 631, 1, 255, TimerEditor::Text(255, 10, 2)},
        {"CT_Null", "CL_2T_NotoneTimer", 0, "0.3", 611, 1, 30, FixedPointEditor::Text(30, 2, 3)},
        {"CT_Null", "CL_2T_BeepRepeatTimer", 0, "45", 367, 1, 45, FixedPointEditor::Text(45, 0, 3)},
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

} // namespace
