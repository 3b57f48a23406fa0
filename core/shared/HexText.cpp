/*
 * Converts between hex digits and numbers in both directions. Reading rests on the two digit-value
 * functions, whose -1 ends a run or fails a check. Writing takes the low four bits first, so a
 * text is filled from its right end.
 */
#include "core/shared/HexText.h"

#include <algorithm>

int HexDigitValue(char c)
{
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return UpperHexDigitValue(c);
}

int UpperHexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsHexText(std::string_view text)
{
    // all_of is true for an empty range, so the empty text needs its own test.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; });
}

LeadingHex ReadLeadingHex(std::string_view text)
{
    LeadingHex hex;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        // Unsigned, so that a long run of digits wraps instead of overflowing.
        hex.value = hex.value << 4 | static_cast<std::uint32_t>(digit);
        ++hex.digits;
    }
    return hex;
}

char HexDigitChar(int nibble)
{
    return "0123456789ABCDEF"[nibble & 0xF];
}

std::string HexDigits(std::uint32_t value, int width)
{
    std::string text;
    // The body runs once even for value 0, which gives "0".
    do {
        text.insert(text.begin(), HexDigitChar(static_cast<int>(value & 0xF)));
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string LowHexDigits(std::uint32_t value, int width)
{
    // A negative width counts as 0 and gives an empty text; 0x1234 at width 2 gives "34".
    std::string text(static_cast<std::size_t>(std::max(width, 0)), '0');
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4)
        *digit = HexDigitChar(static_cast<int>(value & 0xF));
    return text;
}
