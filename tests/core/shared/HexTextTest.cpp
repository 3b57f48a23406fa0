#include "core/shared/HexText.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(HexText, DigitValues)
{
    struct Case {
        char c;
        int value;
    };
    const Case cases[] = {
        {'0', 0},
        {'9', 9},
        {'a', 10},
        {'f', 15},
        {'A', 10},
        {'F', 15},
        // the neighbours of each range
        {'/', -1},
        {':', -1},
        {'`', -1},
        {'g', -1},
        {'@', -1},
        {'G', -1},
        {' ', -1},
        {'%', -1},
        {'\0', -1},
        {'\xC8', -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDigitValue(c.c), c.value) << "character code " << static_cast<int>(c.c);
}

TEST(HexText, LeadingDigitsReadAsOneNumber)
{
    struct Case {
        std::string_view text;
        std::uint32_t value;
        int digits;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"E", 0xE, 1},
        {"fe", 0xFE, 2},
        {"c8", 0xC8, 2},
        {"1DFF", 0x1DFF, 4},
        {"1dff", 0x1DFF, 4},
        {"8000", 0x8000, 4},
        {"G1", 0, 0}, // a non-digit first: nothing read
        {"1G", 1, 1}, // reading stops at the first non-digit
        {" 26", 0, 0}, // a blank is no digit
        {"0A\r\n", 0x0A, 2},
        {"FFFFFFFF", 0xFFFFFFFF, 8},
        {"123456789", 0x23456789, 9}, // the low 32 bits of a longer run
    };
    for (const Case& c : cases) {
        const LeadingHex hex = ReadLeadingHex(c.text);
        EXPECT_EQ(hex.value, c.value) << c.text;
        EXPECT_EQ(hex.digits, c.digits) << c.text;
    }
}

} // namespace
