#include "adjust/VbFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace adj;

TEST(VbFormat, FormatVb)
{
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        // Supply voltage: raw 200 of 255 on a 20 V scale.
        {200.0 * 20.0 / 255.0, "##0.#0V", "15.69V"},
        {0.0, "##0.#0V", "0.00V"},
        {-1.5, "##0.#0V", "-1.50V"},
        {123.456, "##0.#0V", "123.46V"},
        {1234.5, "##0.#0V", "1234.50V"}, // more integer digits than placeholders: shown whole
        {15.686, "##0.#0V", "15.69V"},
        // Rounding is decimal, half away from zero, on the value's 15 significant digits.
        {2.675, "##0.#0V", "2.68V"},
        {1.005, "##0.#0V", "1.01V"},
        {-2.675, "##0.#0V", "-2.68V"},
        {0.994, "##0.#0V", "0.99V"},
        {0.995, "##0.#0V", "1.00V"},
        {99.995, "##0.#0V", "100.00V"},
        // Temperature: no required integer digit.
        {-0.59, "###.#0'C", "-.59'C"},
        {0.5, "###.#0'C", ".50'C"},
        {0.0, "###.#0'C", ".00'C"},
        {25.004, "###.#0'C", "25.00'C"},
        {-12.345, "###.#0'C", "-12.35'C"},
        {-0.001, "###.#0'C", "-.00'C"}, // negative, rounding to zero: the sign stays
        {0.999, "###.#0'C", "1.00'C"},
        // Percent.
        {0.5, "0.00%", "50.00%"},
        {1.0, "0.00%", "100.00%"},
        {0.0, "0.00%", "0.00%"},
        {0.123456, "0.00%", "12.35%"},
        {0.00125, "0.00%", "0.13%"},
        {-0.004, "0.00%", "-0.40%"},
        // Six decimals.
        {350.0, "###0.#####0", "350.000000"},
        {0.0000005, "###0.#####0", "0.000001"},
        {0.0000004, "###0.#####0", "0.000000"},
        {0.00000005, "###0.#####0", "0.000000"},
        {9.9999996, "###0.#####0", "10.000000"},
        {-0.0000004, "###0.#####0", "-0.000000"},
        {1e15, "###0.#####0", "1000000000000000.000000"},
        // Frequencies.
        {146.52, "#000.#####0MHz", "146.520000MHz"},
        {50.1, "#000.#####0MHz", "050.100000MHz"},
        {5.0, "#000.#####0MHz", "005.000000MHz"},
        {0.0, "#000.#####0MHz", "000.000000MHz"},
        {1234.5, "#000.#####0MHz", "1234.500000MHz"},
        {999.9999996, "#000.#####0MHz", "1000.000000MHz"},
        {146.5249999, "#000.#####0MHz", "146.525000MHz"},
        {150.0125, "###0.#####0", "150.012500"},
        {350.0, "###0.##0", "350.000"},
        {6553.5, "###0.##0", "6553.500"},
        {0.4, "###0.##0", "0.400"},
        {12.3456, "###0.##0", "12.346"},
        // Decimals after the last "0" are dropped when zero; the point always shows.
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1.0, "0.0#", "1.0"},
        {1.0, "#.#", "1."},
        {0.0, "#.#", "."},
        {7.6, "0", "8"},
        {-7.5, "#", "-8"},
        // Literals on both sides; only the first run of placeholders is the number.
        {3.14159, "x=0.00 V", "x=3.14 V"},
        {0.25, "(0%)", "(25%)"},
        // Values that are not numbers.
        {std::numeric_limits<double>::quiet_NaN(), "##0.#0V", "NaN"},
        {std::numeric_limits<double>::infinity(), "##0.#0V", "Inf"},
        {-std::numeric_limits<double>::infinity(), "##0.#0V", "-Inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " \"" << c.pattern << '"');
        EXPECT_EQ(FormatVb(c.value, c.pattern), c.text);
    }
}

// Leaves digits in the stack below the caller, where the formatter's scratch buffers will lie:
// a formatter that reads past the end of what it wrote then finds digits there, every time.
[[gnu::noinline]] void DirtyStack()
{
    volatile char garbage[16384];
    for (std::size_t i = 0; i < sizeof garbage; ++i)
        garbage[i] = static_cast<char>('1' + i % 9);
}

// The expected text of a value given as a decimal integer and a count of decimals
// (value = mantissa / 10^scale), computed on the decimal digits alone.
std::string Reference(long long mantissa, int scale, std::size_t decimals, std::size_t minDecimals,
                      std::size_t minIntDigits)
{
    const bool negative = mantissa < 0;
    std::string digits = std::to_string(negative ? -mantissa : mantissa);
    if (digits.size() <= static_cast<std::size_t>(scale))
        digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    std::string integer = digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(scale));
    // Round half away from zero to the wanted decimals, carrying through the integer part.
    fraction.append(decimals > fraction.size() ? decimals - fraction.size() : 0, '0');
    const bool up = fraction.size() > decimals && fraction[decimals] >= '5';
    std::string kept = integer + fraction.substr(0, decimals);
    if (up) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(0, "1");
        else
            ++kept[i - 1];
    }
    integer = kept.substr(0, kept.size() - decimals);
    fraction = kept.substr(kept.size() - decimals);
    integer.erase(0, integer.find_first_not_of('0'));
    if (integer.size() < minIntDigits)
        integer.insert(0, minIntDigits - integer.size(), '0');
    while (fraction.size() > minDecimals && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + integer + "." + fraction;
}

// The numbers the adjust window shows, with the scratch space of the formatter full of digits
// beforehand, and random values of up to 15 significant digits checked against the decimal
// reference above: the text never takes anything from outside the value and the pattern.
TEST(VbFormat, TakesNothingButTheValueAndThePattern)
{
    struct Pattern {
        const char* text;
        std::size_t decimals, minDecimals, minIntDigits;
    } patterns[] = {
        {"##0.#0", 2, 2, 1}, {"###0.#####0", 6, 6, 1}, {"#000.#####0", 6, 6, 3}, {"###.#0", 2, 2, 0},
        {"0.0#", 2, 1, 1},   {"###0.##0", 3, 3, 1},    {"#.#", 1, 0, 0},         {"00.000", 3, 3, 2},
    };
    std::mt19937_64 random(20261217);
    for (int round = 0; round < 20000; ++round) {
        const Pattern& p = patterns[static_cast<std::size_t>(round) % std::size(patterns)];
        const int digits = 1 + static_cast<int>(random() % 15);
        long long limit = 1;
        for (int i = 0; i < digits; ++i)
            limit *= 10;
        long long mantissa = static_cast<long long>(random() % static_cast<unsigned long long>(limit));
        if (random() % 2 == 0)
            mantissa = -mantissa;
        const int scale = static_cast<int>(random() % 13);
        char text[64];
        std::snprintf(text, sizeof text, "%lldE-%d", mantissa, scale);
        const double value = std::strtod(text, nullptr);
        SCOPED_TRACE(testing::Message() << text << " \"" << p.text << '"');
        DirtyStack();
        const std::string formatted = FormatVb(value, p.text);
        // A value below 10^15 never needs more than 16 integer digits.
        ASSERT_LE(formatted.size(), std::strlen(p.text) + 17);
        ASSERT_EQ(formatted, Reference(mantissa, scale, p.decimals, p.minDecimals, p.minIntDigits));
    }
}

TEST(VbFormat, RightAlign)
{
    struct Case {
        const char* text;
        int width;
        const char* aligned;
    } cases[] = {
        {"350.000", 8, " 350.000"},
        {"6553.500", 8, "6553.500"},
        {"12345.000", 8, "12345.000"}, // longer: kept whole
        {"", 3, "   "},
        {"-1", 4, "  -1"},
        {"x", 0, "x"},
        {"x", -5, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.width);
        EXPECT_EQ(RightAlign(c.text, c.width), c.aligned);
    }
}

} // namespace
