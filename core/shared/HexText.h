#pragma once
// Reading and writing hex digits, the one way every program does it.
#include <cstdint>
#include <string>
#include <string_view>

// The value of a hex digit of either case, -1 for any other character.
int HexDigitValue(char c);

// The value of an upper-case hex digit, -1 for any other character, a lower-case letter too.
int UpperHexDigitValue(char c);

// True when the text is one or more hex digits of either case, and nothing else.
bool IsHexText(std::string_view text);

// The hex digits at the start of a text, read as one number.
struct LeadingHex {
    std::uint32_t value = 0; // the low 32 bits when there are more than eight digits
    int digits = 0;          // how many were read: reading stops at the first non-digit
};
LeadingHex ReadLeadingHex(std::string_view text);

// The upper-case hex digit of the low four bits of nibble.
char HexDigitChar(int nibble);

// value in upper-case hex, with zeros in front up to width digits; a value that needs more
// digits keeps them all (as printf's "%0*X" writes it).
std::string HexDigits(std::uint32_t value, int width);

// The low width digits of value in upper-case hex, exactly that many: for a field of fixed width.
std::string LowHexDigits(std::uint32_t value, int width);
