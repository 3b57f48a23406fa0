/*
 * Converts between numbers, raw bytes and hex text, and shows the error box; the functions keep no
 * state and build on one another, as ByteToAsciiHex does on ByteToHex, TextToBytes and BytesToHex.
 */
#include "adjust/Common.h"

#include "core/shared/HexText.h"
#include "platform/MessageBoxService.h"

#include <string_view>

namespace adj {

int MsgBoxTitled(const std::string& text)
{
    return platform::MessageBoxes().Show(ExpandNewLine(text), kAdjTitle, platform::MB_OK | platform::MB_ICONERROR);
}

ByteString TextToBytes(const std::string& text)
{
    return ByteString(text.begin(), text.end());
}

int HexBytesToInt(const ByteString& bytes)
{
    const LeadingHex hex = ReadLeadingHex(std::string(bytes.begin(), bytes.end()));
    // Only four digits carry a sign: "FFFE" is 65534 - 65536 = -2, while "FF" stays 255.
    if (hex.digits == 4 && hex.value >= 0x8000)
        return static_cast<int>(hex.value) - 0x10000;
    return static_cast<int>(hex.value);
}

std::string BytesToHex(const ByteString& bytes)
{
    std::string text;
    for (std::uint8_t b : bytes)
        text += ByteToHex(b);
    return text;
}

std::string ByteToHex(int value)
{
    // The unsigned cast lets a negative value give its low byte: -1 gives "FF".
    return LowHexDigits(static_cast<std::uint32_t>(value), 2);
}

std::string ByteToAsciiHex(int value)
{
    return BytesToHex(TextToBytes(ByteToHex(value)));
}

bool IsHexBytes(const ByteString& bytes)
{
    return IsHexText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace adj
