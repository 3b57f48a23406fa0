/*
 * Holds the message box, range limit and hex helpers, none of which keeps state of its own.
 */
#include "unit48/Common.h"

#include "adjust/profile/Common.h"
#include "core/shared/HexText.h"
#include "platform/MessageBoxService.h"

namespace xu48 {

int MsgBoxTitled(const std::string& text)
{
    return platform::MessageBoxes().Show(ExpandNewLine(text), kProductName,
                                         platform::MB_OK | platform::MB_ICONINFORMATION);
}

int Clamp(int lo, int hi, int value)
{
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return value;
}

std::string HexPair(std::uint8_t a, std::uint8_t b)
{
    // Each byte is padded to two digits, so 5 and 16 give "0510".
    return HexDigits(a, 2) + HexDigits(b, 2);
}

} // namespace xu48
