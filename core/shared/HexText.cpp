#include "core/shared/HexText.h"

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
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
