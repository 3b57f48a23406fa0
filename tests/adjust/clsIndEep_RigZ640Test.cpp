/*
 * Checks how channel records, the base frequency and the adjust parameters are decoded from the
 * image of a radio. Tests write raw bytes into the image through Write and read them back through
 * eep_, which refers to the same radio object, so a change is seen by the next call without any
 * reload. ParaLines cuts the parameter text into lines whose positions are fixed, and the tests
 * address lines by index. Invalid indexes for channel names and temperature borders are expected
 * to end the process.
 */
#include "adjust/clsIndEep_RigZ640.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace adj;

// Channel n starts at 1218 + 32 * n, so channel 39 starts at 2466.
constexpr int kRecord0 = 1218;
constexpr int kRecordSize = 32;

class clsIndEep_RigZ640Test : public testing::Test {
protected:
    // Stores the bytes at consecutive addresses from adr on. A failed assertion leaves this helper
    // but not the calling test, which carries on with an incomplete image.
    void Write(int adr, std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            ASSERT_EQ(radio_.eepImage().WriteByte(adr++, b), 0);
    }

    // The parameter text cut at CR LF; a CR or LF elsewhere fails the test.
    std::vector<std::string> ParaLines() const
    {
        const std::string text = eep_.DispParaText();
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            // Without this exit, adding 2 to npos would wrap around to position 1 and the loop
            // would start over.
            if (end == std::string::npos) {
                ADD_FAILURE() << "text does not end with CR LF";
                break;
            }
            std::string line = text.substr(start, end - start);
            // The cut is made at whole CR LF pairs, so a single CR or LF would remain inside a
            // line and is reported here.
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            lines.push_back(std::move(line));
            // Skips both characters of the line end; when the text ends there, the loop stops
            // without adding an empty line.
            start = end + 2;
        }
        return lines;
    }

    // Declared before eep_, which is constructed with a reference to it.
    clsCmcRadio radio_;
    clsIndEep_RigZ640 eep_{radio_};
};

// Bytes 0 to 3 hold the receive frequency in Hz, high byte first, and bytes 4 to 7 the transmit
// frequency: 08 BB B7 C0 is 146520000. The two low bits of byte 12 select the power and the top
// bit of byte 15 selects narrow. A channel appears when its receive field is not zero, whatever
// the transmit field holds.
TEST_F(clsIndEep_RigZ640Test, ChannelRecords)
{
    struct Case {
        const char* what;
        int ch;
        // Bytes not listed are expected to be 0.
        std::vector<std::pair<int, int>> bytes; // offset in the record, value
        // The complete 32-bit field, including the inhibit bit: 88 BB B7 C0 gives 0x88BBB7C0, not
        // the frequency without its top bit. It has to be unsigned to hold that.
        std::uint32_t rx;
        std::uint32_t tx;
        bool appear;
        // The top bit of the receive field. Such a channel still appears, even when the bits below
        // are all 0; the same bit in the transmit field does not count here.
        bool rxInhibit;
        // 3 is High and 2 is Low2, while 0 and 1 both give Low1. The upper six bits are masked
        // off, so 0xFE counts as 2 and 0xFC as 0.
        int power;
        // Depends on bit 7 of byte 15 alone: 0x7F there, with 0xFF in the bytes on both sides, is
        // still wide.
        bool narrow;
    } cases[] = {
        {"empty", 0, {}, 0, 0, false, false, clsIndEep_RigZ640::kPowerLow1, false},
        {"receive and transmit",
         0,
         {{0, 0x08}, {1, 0xBB}, {2, 0xB7}, {3, 0xC0}, {4, 0x1A}, {5, 0x95}, {6, 0x6B}, {7, 0x80}},
         146520000,
         446000000,
         true,
         false,
         clsIndEep_RigZ640::kPowerLow1,
         false},
        {"receive inhibited, frequency bits 0",
         1,
         {{0, 0x80}},
         0x80000000u,
         0,
         true,
         true,
         clsIndEep_RigZ640::kPowerLow1,
         false},
        {"receive inhibited with a frequency",
         2,
         {{0, 0x88}, {1, 0xBB}, {2, 0xB7}, {3, 0xC0}},
         0x88BBB7C0u,
         0,
         true,
         true,
         clsIndEep_RigZ640::kPowerLow1,
         false},
        {"only the low receive byte", 20, {{3, 0x01}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerLow1, false},
        {"transmit only, receive empty",
         21,
         {{4, 0x02}, {5, 0xFC}, {6, 0x77}, {7, 0x20}},
         0,
         50100000,
         false,
         false,
         clsIndEep_RigZ640::kPowerLow1,
         false},
        {"transmit inhibited",
         22,
         {{3, 0x01}, {4, 0x80}},
         1,
         0x80000000u,
         true,
         false,
         clsIndEep_RigZ640::kPowerLow1,
         false},
        {"High", 3, {{3, 1}, {12, 0x03}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerHigh, false},
        {"Low2", 4, {{3, 1}, {12, 0x02}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerLow2, false},
        {"Low1 by bit 0 alone", 5, {{3, 1}, {12, 0x01}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerLow1, false},
        {"other power bits ignored", 6, {{3, 1}, {12, 0xFC}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerLow1, false},
        {"Low2 among other bits", 7, {{3, 1}, {12, 0xFE}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerLow2, false},
        {"Narrow", 8, {{3, 1}, {15, 0x80}}, 1, 0, true, false, clsIndEep_RigZ640::kPowerLow1, true},
        {"Wide among other bits",
         9,
         {{3, 1}, {15, 0x7F}, {14, 0xFF}, {16, 0xFF}},
         1,
         0,
         true,
         false,
         clsIndEep_RigZ640::kPowerLow1,
         false},
        {"last channel",
         39,
         {{0, 0x08}, {1, 0xBB}, {2, 0xB7}, {3, 0xC0}, {4, 0x88}, {12, 0x03}, {15, 0x80}},
         146520000,
         0x88000000u,
         true,
         false,
         clsIndEep_RigZ640::kPowerHigh,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an image without the bytes of the one before. Channel 0 is filled by the
        // second case, for example, and the third expects it not to appear as the neighbour of
        // channel 1.
        radio_.eepImage().set_eeSize(clsCmcEeprom::kDefaultSize);
        const int adr = kRecord0 + kRecordSize * c.ch;
        for (const auto& [offset, value] : c.bytes)
            Write(adr + offset, {value});

        EXPECT_EQ(eep_.RigZ640Eep_GetChFreqRxReal(c.ch), c.rx);
        EXPECT_EQ(eep_.RigZ640Eep_GetChFreqTxReal(c.ch), c.tx);
        // Takes the address of the record instead of the channel number and must agree with the
        // call by channel, as must the two Check calls below.
        EXPECT_EQ(eep_.ReadFreqBlock(adr), c.rx);
        EXPECT_EQ(eep_.RigZ640Eep_GetChAppear(c.ch), c.appear);
        EXPECT_EQ(eep_.Check_MRCH(adr), c.appear);
        EXPECT_EQ(eep_.Check_Inh(adr), c.rxInhibit);
        EXPECT_EQ(eep_.RigZ640Eep_GetChRFPower(c.ch), c.power);
        EXPECT_EQ(eep_.RigZ640Eep_GetChMode(c.ch), c.narrow);
        // The neighbours see none of it.
        for (int other : {c.ch - 1, c.ch + 1}) {
            // The first and the last channel have one neighbour each.
            if (other < 0 || other >= clsIndEep_RigZ640::kChannelCount)
                continue;
            EXPECT_FALSE(eep_.RigZ640Eep_GetChAppear(other)) << other;
            EXPECT_EQ(eep_.RigZ640Eep_GetChFreqTxReal(other), 0u) << other;
            EXPECT_EQ(eep_.RigZ640Eep_GetChRFPower(other), clsIndEep_RigZ640::kPowerLow1) << other;
            EXPECT_FALSE(eep_.RigZ640Eep_GetChMode(other)) << other;
        }
    }
}

TEST_F(clsIndEep_RigZ640Test, ReadsTheImageAsItIsNow)
{
    // Asked before the write on purpose: a result remembered from this call would make the next
    // expectation fail.
    EXPECT_FALSE(eep_.RigZ640Eep_GetChAppear(5));
    Write(kRecord0 + kRecordSize * 5, {0x00, 0x00, 0x00, 0x10});
    EXPECT_TRUE(eep_.RigZ640Eep_GetChAppear(5));
    EXPECT_EQ(eep_.RigZ640Eep_GetChFreqRxReal(5), 0x10u);
    // Clears the one byte that was not 0, so the receive field is zero again and the channel
    // disappears.
    Write(kRecord0 + kRecordSize * 5 + 3, {0x00});
    EXPECT_FALSE(eep_.RigZ640Eep_GetChAppear(5));
}

TEST_F(clsIndEep_RigZ640Test, NegativeChannelNeverAppears)
{
    // Channel -1 would start at 1186. With a receive field there that is not zero, the answer can
    // be false only because the number itself is refused.
    Write(kRecord0 - kRecordSize, {0x80, 0x01, 0x02, 0x03}); // where channel -1 would lie
    EXPECT_FALSE(eep_.RigZ640Eep_GetChAppear(-1));
}

TEST_F(clsIndEep_RigZ640Test, ChannelNames)
{
    // A name is the index plus one, without leading zeros.
    EXPECT_EQ(eep_.RigZ640Eep_GetChName(0), "1");
    EXPECT_EQ(eep_.RigZ640Eep_GetChName(8), "9");
    EXPECT_EQ(eep_.RigZ640Eep_GetChName(9), "10");
    EXPECT_EQ(eep_.RigZ640Eep_GetChName(39), "40");
    // Names reach two indexes beyond channel 39: 41 is still accepted, while 42 ends the process
    // with code 3.
    EXPECT_EQ(eep_.RigZ640Eep_GetChName(41), "42");
    EXPECT_EXIT(eep_.RigZ640Eep_GetChName(42), testing::ExitedWithCode(3), "GetChName");
    EXPECT_EXIT(eep_.RigZ640Eep_GetChName(-1), testing::ExitedWithCode(3), "GetChName");
}

TEST(TempBorder, TableAndEnds)
{
    // The distance between borders changes between 8, 16 and 15, so the values are compared one by
    // one and not computed.
    const int borders[] = {0,   16,  24,  32,  40,  48,  64,  80,  96,  112, 128,
                           144, 160, 176, 192, 208, 216, 224, 232, 240, 255};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(TempBorder(i), borders[i]) << i;
    // Index 21 lies one past the table and is still answered, with 0; index 22 is the first one
    // refused above the table.
    EXPECT_EQ(TempBorder(21), 0);
    EXPECT_EXIT(TempBorder(22), testing::ExitedWithCode(3), "TempBorder");
    EXPECT_EXIT(TempBorder(-1), testing::ExitedWithCode(3), "TempBorder");
}

// The base frequency is a 16-bit number at addresses 92 and 93, high byte first, in steps of 100
// kHz. 0x0DAC is 3500, which gives 350000000 Hz and is printed as 350.000MHz.
TEST_F(clsIndEep_RigZ640Test, BaseFrequency)
{
    struct Case {
        int high;
        int low;
        // 64 bits are needed: 0xFFFF gives 65535 * 100000 = 6553500000, which is more than 32 bits
        // can hold.
        std::int64_t hz;
        const char* line;
    } cases[] = {
        {0x0D, 0xAC, 350000000, "              Base Frequency:  350.000MHz"},
        {0x00, 0x00, 0, "              Base Frequency:    0.000MHz"},
        {0x00, 0x01, 100000, "              Base Frequency:    0.100MHz"},
        {0x05, 0xB9, 146500000, "              Base Frequency:  146.500MHz"},
        {0xFF, 0xFF, 6553500000, "              Base Frequency: 6553.500MHz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write(92, {c.high, c.low});
        EXPECT_EQ(eep_.ReadBaseFreqBlock(), c.hz);
        const std::vector<std::string> lines = ParaLines();
        ASSERT_EQ(lines.size(), 110u);
        EXPECT_EQ(lines[46], c.line);
    }
}

TEST_F(clsIndEep_RigZ640Test, ParameterTextEdges)
{
    // Slant and initial values alternate from address 216 on: slant i at 216 + 2 * i, initial i at
    // 217 + 2 * i. Slants are signed, so 0xFF prints as -1; initial values are unsigned, so 0x80
    // prints as 128.
    Write(216, {0xFF, 0x80});
    // The last pair, for i = 19. 0x7F reads the same with and without a sign, so both lines show
    // 127.
    Write(254, {0x7F, 0x7F});
    Write(79, {0x00});
    // As a signed byte, 0x80 is the lowest possible value, -128, which fills the four-character
    // field.
    Write(68, {0x80});
    const std::vector<std::string> lines = ParaLines();
    ASSERT_EQ(lines.size(), 110u);
    // The text lists the 20 initial values from index 68 and then the 20 slants from index 88,
    // although they alternate in the image.
    EXPECT_EQ(lines[88], "            REF Slant 0:   -1");
    EXPECT_EQ(lines[68], "          REF Initial 0:  128");
    EXPECT_EQ(lines[107], "           REF Slant 19:  127");
    EXPECT_EQ(lines[87], "         REF Initial 19:  127");
    EXPECT_EQ(lines[0], "                POW HI Level:    0");
    EXPECT_EQ(lines[9], "                BPF T1 Level: -128");
}

TEST_F(clsIndEep_RigZ640Test, DispParaHandsTheWholeTextOnce)
{
    Write(79, {200});
    std::vector<std::string> received;
    eep_.RigZ640Eep_DispPara([&received](const std::string& text) { received.push_back(text); });
    // Checked first, because the lines below read element 0. It also shows that the text is not
    // handed over line by line.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], eep_.DispParaText());
    // rfind with start position 0 can match only at the beginning, so this tests the start of the
    // text.
    EXPECT_EQ(received[0].rfind("                POW HI Level:  200\r\n", 0), 0u);
}

// Every line for an image where byte a holds 3 × a (mod 256), so that each line shows a value
// of its own and signed and unsigned bytes differ.
TEST_F(clsIndEep_RigZ640Test, ParameterTextGolden)
{
    // Byte 79 becomes 237 and is printed as such, while byte 68 becomes 204 and is printed as -52
    // because its line is signed. Reading a neighbouring address would change a line by 3 or 6.
    for (int adr = 0; adr < 300; ++adr)
        Write(adr, {(3 * adr) & 0xFF});
    // Replaces the pattern in the two bytes of the base frequency, so its line shows the known
    // 350.000MHz.
    Write(92, {0x0D, 0xAC});

    // The order of the lines is part of the check. The REF Area rows do not follow the pattern of
    // the image: they show the fixed numbers that TempBorder returns for 0 to 20.
    const char* const golden[] = {
        "                POW HI Level:  237",
        "                POW L2 Level:  234",
        "                POW L1 Level:  231",
        "                 BAL W Level:   62",
        "                 BAL N Level:   65",
        "                 MOD W Level:  216",
        "                 MOD N Level:  219",
        "             CTCS/DTCS Level:  228",
        "                   SQL Level:   54",
        "                BPF T1 Level:  -52",
        "                BPF T2 Level:  -49",
        "                   AGC Start:   47",
        "                     AGC End:   50",
        "                   AGC Slant:   53",
        "       MOD Slant(Freq) Band0: -109",
        "       MOD Slant(Freq) Band1: -106",
        "       MOD Slant(Freq) Band2: -103",
        "       MOD Slant(Freq) Band3: -100",
        "       MOD Slant(Freq) Band4:  -97",
        "      Tone Slant(Freq) Band0:  -94",
        "      Tone Slant(Freq) Band1:  -91",
        "      Tone Slant(Freq) Band2:  -88",
        "      Tone Slant(Freq) Band3:  -85",
        "      Tone Slant(Freq) Band4:  -82",
        "       POW Slant(Freq) Band0:  -79",
        "       POW Slant(Freq) Band1:  -76",
        "       POW Slant(Freq) Band2:  -73",
        "       POW Slant(Freq) Band3:  -70",
        "       POW Slant(Freq) Band4:  -67",
        "       BAL Slant(Freq) Band0:   32",
        "       BAL Slant(Freq) Band1:   35",
        "       BAL Slant(Freq) Band2:   38",
        "       BAL Slant(Freq) Band3:   41",
        "       BAL Slant(Freq) Band4:   44",
        "        MOD Slant(Temp) Area:  -64",
        "       Tone Slant(Temp) Area:  -61",
        "        SQL Slant(Temp) Area:  -58",
        "        BAL Slant(Temp) Area:  -31",
        "       CTCSS Tone Correction:  240",
        "        DTCS Tone Correction:  243",
        "       LTR W Tone Correction:  246",
        "       LTR N Tone Correction:  249",
        "            MOD W Correction:  252",
        "            MOD N Correction:  255",
        "            BAL W Correction:   56",
        "            BAL N Correction:   59",
        "              Base Frequency:  350.000MHz",
        "             REF Area 0:    0",
        "             REF Area 1:   16",
        "             REF Area 2:   24",
        "             REF Area 3:   32",
        "             REF Area 4:   40",
        "             REF Area 5:   48",
        "             REF Area 6:   64",
        "             REF Area 7:   80",
        "             REF Area 8:   96",
        "             REF Area 9:  112",
        "            REF Area 10:  128",
        "            REF Area 11:  144",
        "            REF Area 12:  160",
        "            REF Area 13:  176",
        "            REF Area 14:  192",
        "            REF Area 15:  208",
        "            REF Area 16:  216",
        "            REF Area 17:  224",
        "            REF Area 18:  232",
        "            REF Area 19:  240",
        "            REF Area 20:  255",
        "          REF Initial 0:  139",
        "          REF Initial 1:  145",
        "          REF Initial 2:  151",
        "          REF Initial 3:  157",
        "          REF Initial 4:  163",
        "          REF Initial 5:  169",
        "          REF Initial 6:  175",
        "          REF Initial 7:  181",
        "          REF Initial 8:  187",
        "          REF Initial 9:  193",
        "         REF Initial 10:  199",
        "         REF Initial 11:  205",
        "         REF Initial 12:  211",
        "         REF Initial 13:  217",
        "         REF Initial 14:  223",
        "         REF Initial 15:  229",
        "         REF Initial 16:  235",
        "         REF Initial 17:  241",
        "         REF Initial 18:  247",
        "         REF Initial 19:  253",
        "            REF Slant 0: -120",
        "            REF Slant 1: -114",
        "            REF Slant 2: -108",
        "            REF Slant 3: -102",
        "            REF Slant 4:  -96",
        "            REF Slant 5:  -90",
        "            REF Slant 6:  -84",
        "            REF Slant 7:  -78",
        "            REF Slant 8:  -72",
        "            REF Slant 9:  -66",
        "           REF Slant 10:  -60",
        "           REF Slant 11:  -54",
        "           REF Slant 12:  -48",
        "           REF Slant 13:  -42",
        "           REF Slant 14:  -36",
        "           REF Slant 15:  -30",
        "           REF Slant 16:  -24",
        "           REF Slant 17:  -18",
        "           REF Slant 18:  -12",
        "           REF Slant 19:   -6",
        "               RSSI S1 Level:    2",
        "               RSSI S3 Level:    5",
    };
    // A change to the number of lines stops the build until this list is brought into step.
    static_assert(std::size(golden) == clsIndEep_RigZ640::kParaLineCount);
    const std::vector<std::string> lines = ParaLines();
    // Stops before the loop if the counts differ, since the loop indexes golden by the number of
    // lines received.
    ASSERT_EQ(lines.size(), std::size(golden));
    // A mismatch is reported with a number counted from 1, one more than the index the other tests
    // use for the same line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], golden[i]) << "line " << i + 1;
}

} // namespace
