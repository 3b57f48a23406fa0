#include "unit48/Common.h"

#include "adjust/profile/Common.h"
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
    static const char kDigits[] = "0123456789ABCDEF";
    return {kDigits[a >> 4], kDigits[a & 0xF], kDigits[b >> 4], kDigits[b & 0xF]};
}

} // namespace xu48
