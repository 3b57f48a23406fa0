#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A colour: 0x00BBGGRR for a fixed colour, 0x800000nn for system colour nn (resolved against
// the desktop palette when painted).
using TColor = std::uint32_t;

constexpr TColor kSystemColorFlag = 0x80000000u;

constexpr bool IsSystemColor(TColor color)
{
    return (color & 0xFF000000u) == kSystemColorFlag;
}

// Text of a setting the radio ignores beside another setting's value: a grey between the
// desktop's text and window colours, readable on the window colour yet plainly not text.
constexpr TColor kIgnoredTextColor = kSystemColorFlag | 0x40u;
// The same grey made for the button face (the current cell while its grid has no focus): on a
// dark desktop the face is lighter than the window, and the window's grey fades on it.
constexpr TColor kIgnoredButtonTextColor = kSystemColorFlag | 0x41u;

// A font as the cell definitions describe it. Height and point size are one value seen two
// ways: a negative height is the character height in pixels, a positive one the cell
// height; Size() = -Height * 72 / PixelsPerInch, rounded.
class Font {
public:
    enum Style : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    enum Pitch : std::uint8_t { fpDefault = 0, fpFixed = 1, fpVariable = 2 };

    int charset = 1;            // DEFAULT_CHARSET
    std::string name;           // face name; empty for the desktop's default face
    TColor color = 0x80000008u; // clWindowText
    std::uint8_t style = 0;
    Pitch pitch = fpDefault;
    int pixelsPerInch = 96;

    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);

    bool operator==(const Font& other) const = default;

private:
    int height_ = -12; // 9 points at 96 pixels per inch
};

// The font cells start from when they name no font of their own.
Font DefaultFont();

} // namespace platform
