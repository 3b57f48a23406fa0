/*
 * Two independent text converters: one rewrites newline escapes in place, the other packs hex
 * digits into bytes.
 */
#include "adjust/profile/Common.h"

#include "core/shared/HexText.h"

std::string ExpandNewLine(std::string text)
{
    // Comparing i + 1 avoids size() - 1, which would wrap on empty text.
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
        // A blank in second place is consumed too: "A 5F" gives 0A, 5F.
        bytes.push_back(static_cast<std::uint8_t>(ReadLeadingHex(std::string_view(text).substr(i, 2)).value));
        i += 2;
    }
    return bytes;
}
