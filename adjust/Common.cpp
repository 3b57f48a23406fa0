#include "adjust/Common.h"

#include "platform/MessageBoxService.h"

namespace {

int HexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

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
    int value = 0;
    int digits = 0;
    for (std::uint8_t b : bytes) {
        const int d = HexDigit(b);
        if (d < 0)
            break;
        value = value * 16 + d;
        ++digits;
    }
    if (digits == 4 && value >= 0x8000)
        value -= 0x10000;
    return value;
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
    static const char kDigits[] = "0123456789ABCDEF";
    const int v = value & 0xFF;
    return {kDigits[v >> 4], kDigits[v & 0xF]};
}

std::string ByteToAsciiHex(int value)
{
    return BytesToHex(TextToBytes(ByteToHex(value)));
}

bool IsHexBytes(const ByteString& bytes)
{
    if (bytes.empty())
        return false;
    for (std::uint8_t b : bytes) {
        if (HexDigit(b) < 0)
            return false;
    }
    return true;
}
