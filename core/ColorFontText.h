#pragma once
// Colours and fonts of cells, written in the text table by name.
#include "platform/Font.h"

#include <string_view>

namespace klonra {

using platform::TColor;

constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clDkGray = 0x00808080;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clGray = 0x00808080;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clLtGray = 0x00C0C0C0;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clOlive = 0x00008080;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clTeal = 0x00808000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBackground = 0x80000001;
constexpr TColor clActiveCaption = 0x80000002;
constexpr TColor clInactiveCaption = 0x80000003;
constexpr TColor clMenu = 0x80000004;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowFrame = 0x80000006;
constexpr TColor clMenuText = 0x80000007;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clCaptionText = 0x80000009;
constexpr TColor clActiveBorder = 0x8000000A;
constexpr TColor clInactiveBorder = 0x8000000B;
constexpr TColor clAppWorkSpace = 0x8000000C;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHightlightText = 0x8000000E; // the name as the text table spells it
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clInactiveCaptionText = 0x80000013;
constexpr TColor clBtnHighlight = 0x80000014;

// 0 and the colour set when the name is one of the 38 colour names (exact, case-sensitive);
// 1 and the colour unchanged otherwise.
int ParseColor(std::string_view name, TColor& color);

// Changes the font by a font text of up to seven comma-separated fields (character set,
// face, colour, height, size, styles, pitch); an empty or unknown field keeps its attribute.
// True when every given field was understood.
bool ParseFont(std::string_view text, platform::Font& font);

// The target takes all attributes of the source, then explicitly its height; nothing
// happens when either is missing.
void CopyFont(platform::Font* target, const platform::Font* source);

} // namespace klonra
