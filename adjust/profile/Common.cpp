#include "adjust/profile/Common.h"

namespace {

int HexValue(char c)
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

std::string ExpandNewLine(std::string text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n') {
            text[i] = '\r';
            text[i + 1] = '\n';
        }
    }
    return text;
}

ByteString HexToBytes(const std::string& text)
{
    ByteString bytes;
    std::size_t i = 0;
    while (text.size() - i >= 2) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const int digit = HexValue(text[k]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
        i += 2;
    }
    return bytes;
}
