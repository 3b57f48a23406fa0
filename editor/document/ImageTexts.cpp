/*
 * Turns fixed byte areas of an image into one-line texts, with a blank or an asterisk in place of
 * each unprintable byte.
 */
#include "editor/document/ImageTexts.h"

#include "core/TextRoutines.h"
#include "core/cmcEeprom.h"

namespace klonra {

namespace {

std::string CommentHalf(const cmcEeprom& image, int first)
{
    std::string text;
    for (int a = first; a < first + 16; ++a) {
        const std::uint8_t byte = image.GetByte(a);
        text += IsPrintable(byte) ? static_cast<char>(byte) : ' ';
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    return text;
}

} // namespace

std::string CloneComment(const cmcEeprom& image)
{
    // Each half is trimmed before the two are joined, so "AB" in the first and "CD" in the second
    // give "ABCD".
    std::string comment = CommentHalf(image, 448) + CommentHalf(image, 464);
    while (!comment.empty() && comment.back() == ' ')
        comment.pop_back();
    return comment;
}

std::string BankLabel(ImageSpan image, int bank)
{
    std::string label = std::to_string(bank + 1) + ": ";
    for (int i = 0; i < 8; ++i) {
        // Bank 2 takes bytes 656 to 663, and its label starts with "3: ".
        const std::uint8_t byte = GetImageByte(image, 640 + 8 * bank + i);
        label += IsPrintable(byte) ? static_cast<char>(byte) : '*';
    }
    return label;
}

} // namespace klonra
