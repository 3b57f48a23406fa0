#include "core/shared/HexText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace {

TEST(HexText, DigitValues)
{
    struct Case {
        char c;
        int value;
        int upper; // the value where only upper-case letters are digits
    };
    const Case cases[] = {
        {'0', 0, 0},
        {'9', 9, 9},
        {'a', 10, -1},
        {'f', 15, -1},
        {'A', 10, 10},
        {'F', 15, 15},
        // the neighbours of each range
        {'/', -1, -1},
        {':', -1, -1},
        {'`', -1, -1},
        {'g', -1, -1},
        {'@', -1, -1},
        {'G', -1, -1},
        {' ', -1, -1},
        {'%', -1, -1},
        {'\0', -1, -1},
        {'\xC8', -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c), c.value) << "character code " << static_cast<int>(c.c);
        EXPECT_EQ(UpperHexDigitValue(c.c), c.upper) << "character code " << static_cast<int>(c.c);
    }
}

TEST(HexText, TextOfHexDigitsOnly)
{
    struct Case {
        std::string_view text;
        bool hex;
    };
    const Case cases[] = {
        {"", false}, // no digit at all
        {"0", true},     {"09afAF", true}, {"c8", true},      {"1G", false}, {"G1", false},
        {" 26", false},  {"26 ", false},   {"0A\r\n", false}, {"-1", false}, {std::string_view("1\0", 2), false},
        {"\xC8", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHexText(c.text), c.hex) << c.text;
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
        {"G1", 0, 0},  // a non-digit first: nothing read
        {"1G", 1, 1},  // reading stops at the first non-digit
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

TEST(HexText, WrittenInUpperCase)
{
    struct Case {
        std::uint32_t value;
        int width;
        std::string_view text; // at least width digits
        std::string_view low;  // exactly width digits
    };
    const Case cases[] = {
        {0, 0, "0", ""}, // zero still has its digit, unless the field has no room
        {0, 2, "00", "00"},
        {0x5, 2, "05", "05"},
        {0xA, 1, "A", "A"},
        {0xfe, 2, "FE", "FE"},
        {0xC8, 6, "0000C8", "0000C8"},
        {0x1DFF, 4, "1DFF", "1DFF"},
        {0x2622, 1, "2622", "2"},
        {0x12345, 4, "12345", "2345"},
        {0xFFFFFFFF, 8, "FFFFFFFF", "FFFFFFFF"},
        {0x80000000, 2, "80000000", "00"},
        {0xFFFFFFF4, 2, "FFFFFFF4", "F4"}, // -12 as an int, cast
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDigits(c.value, c.width), c.text) << c.value << " in " << c.width;
        EXPECT_EQ(LowHexDigits(c.value, c.width), c.low) << c.value << " in " << c.width;
    }

    const std::pair<int, char> nibbles[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}, {0x1C, 'C'}};
    for (const auto& [nibble, digit] : nibbles)
        EXPECT_EQ(HexDigitChar(nibble), digit) << nibble; // only the low four bits count
}

} // namespace
