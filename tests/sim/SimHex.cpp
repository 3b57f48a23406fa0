/*
 * Converts between bytes and hex text by plain character arithmetic, with FromHex building on
 * HexValue digit by digit.
 */
#include "tests/sim/SimHex.h"

namespace sim {

int HexValue(char c, bool lowerOk)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (lowerOk && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string ToHex(std::span<const std::uint8_t> bytes, HexCase letterCase)
{
    const char* digits = letterCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

// An odd length is refused before `out` is touched, while a bad digit stops midway and leaves the
// pairs decoded so far. Empty text succeeds with an empty `out`.
bool FromHex(std::string_view text, bool lowerOk, std::vector<std::uint8_t>& out)
{
    if (text.size() % 2 != 0)
        return false;
    out.clear();
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i], lowerOk);
        const int low = HexValue(text[i + 1], lowerOk);
        if (high < 0 || low < 0)
            return false;
        // "A8" gives 10 * 16 + 8 = 168.
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

} // namespace sim
