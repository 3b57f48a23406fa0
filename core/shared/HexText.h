#pragma once
// Reading hex digits, the one way every program does it.
#include <cstdint>
#include <string_view>

// The value of a hex digit of either case, -1 for any other character.
int HexDigitValue(char c);

// The hex digits at the start of a text, read as one number.
struct LeadingHex {
    std::uint32_t value = 0; // the low 32 bits when there are more than eight digits
    int digits = 0; // how many were read: reading stops at the first non-digit
};
LeadingHex ReadLeadingHex(std::string_view text);
