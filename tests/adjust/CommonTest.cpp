/*
 * Pins down the text and hex helpers of the adjust utility, mostly at their edges: odd lengths,
 * characters that are no hex digits, negative numbers and empty input. The last test runs on the
 * fake platform, whose scripted boxes record what MsgBoxTitled shows.
 */
#include "adjust/Common.h"

#include "platform/MessageBoxService.h"
#include "tests/support/FakePlatformTest.h"

#include <gtest/gtest.h>

namespace {

using namespace adj;

ByteString Bytes(std::initializer_list<int> values)
{
    ByteString b;
    for (int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

TEST(Common, HexToBytes)
{
    // Blanks between pairs are skipped and a lone last digit is dropped. Within a pair, reading
    // stops at the first character that is no hex digit: "1G" gives 01, "G1" gives 00, and "E 8"
    // gives 0E.
    struct Case {
        const char* text;
        ByteString bytes;
    } cases[] = {
        {"", {}},
        {"E", {}},
        {"E 8", Bytes({0x0E})},
        {" 26 22", Bytes({0x26, 0x22})},
        {"FE FE EE EF", Bytes({0xFE, 0xFE, 0xEE, 0xEF})},
        {"FEFEEEEF", Bytes({0xFE, 0xFE, 0xEE, 0xEF})},
        {"fe0a", Bytes({0xFE, 0x0A})},
        {"G1", Bytes({0x00})},
        {"1G", Bytes({0x01})},
        {"E8262201000130 46", Bytes({0xE8, 0x26, 0x22, 0x01, 0x00, 0x01, 0x30, 0x46})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexToBytes(c.text), c.bytes);
    }
}

TEST(Common, ExpandNewLine)
{
    EXPECT_EQ(ExpandNewLine("no backslash"), "no backslash");
    // The input holds a backslash and a letter n, two characters, which become CR LF. Only the
    // small n counts, and a backslash at the very end stays.
    EXPECT_EQ(ExpandNewLine("a\\nb"), "a\r\nb");
    EXPECT_EQ(ExpandNewLine("a\\Nb"), "a\\Nb");
    EXPECT_EQ(ExpandNewLine("end\\"), "end\\");
    EXPECT_EQ(ExpandNewLine("\\n\\n"), "\r\n\r\n");
}

TEST(Common, HexNumbersAndDigits)
{
    EXPECT_EQ(HexBytesToInt(TextToBytes("1DFF")), 7679);
    // Four digits are read as a signed 16-bit number, so FFFF is -1, while the two digits FF below
    // stay 255.
    EXPECT_EQ(HexBytesToInt(TextToBytes("FFFF")), -1);
    EXPECT_EQ(HexBytesToInt(TextToBytes("8000")), -32768);
    EXPECT_EQ(HexBytesToInt(TextToBytes("FF")), 255);
    EXPECT_EQ(HexBytesToInt(TextToBytes("1dff")), 7679);
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(15), "0F");
    // Only the low byte is written: -10 is 256 - 10 = 246, which is F6.
    EXPECT_EQ(ByteToHex(-10), "F6");
    EXPECT_EQ(ByteToAsciiHex(0), "3030");
    // The hex digits are themselves written as character codes: 15 is "0F", and the codes of 0 and
    // F are 30 and 46.
    EXPECT_EQ(ByteToAsciiHex(15), "3046");
    EXPECT_EQ(ByteToAsciiHex(-10), "4636");
    EXPECT_EQ(BytesToHex({}), "");
    EXPECT_EQ(BytesToHex(Bytes({0x0B, 0x35, 0x41})), "0B3541");
    EXPECT_TRUE(IsHexBytes(TextToBytes("0aF9")));
    EXPECT_FALSE(IsHexBytes(TextToBytes("1G")));
    // Empty input is refused, although it holds no wrong digit.
    EXPECT_FALSE(IsHexBytes({}));
}

using CommonBoxTest = testsupport::FakePlatformTest;

TEST_F(CommonBoxTest, MsgBoxTitledShowsAStopBoxWithTheTitle)
{
    EXPECT_EQ(MsgBoxTitled("line one\\nline two"), platform::IDOK);
    const auto& boxes = fakes_.boxes;
    // Stops the test here if no box was shown, as the lines below index the first one.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "line one\r\nline two");
    EXPECT_EQ(boxes.Shown()[0].caption, "Klonra ADJ Rev.1.0");
    EXPECT_EQ(boxes.Shown()[0].Icon(), static_cast<unsigned>(platform::MB_ICONERROR));
    EXPECT_EQ(boxes.Shown()[0].Buttons(), static_cast<unsigned>(platform::MB_OK));
}

} // namespace
