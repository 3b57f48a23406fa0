/*
 * Pins down how text becomes colours and fonts, and how one font is copied onto another. The
 * parsers write into an object the caller supplies, and whatever the text leaves out or spells
 * unknowably must keep the value that was there. ParseColor reports success as 0 while ParseFont
 * reports it as true, so the two results must not be read alike. The parser cases are tables run
 * in a loop with the input text as the trace, so a failure names its row.
 */
#include "core/ColorFontText.h"

#include <gtest/gtest.h>

using namespace klonra;

namespace {

using platform::Font;

TEST(ParseColor, AllNamesAndNothingElse)
{
    struct Case {
        const char* name;
        TColor value;
    } known[] = {
        {"clAqua", 0x00FFFF00},
        {"clBlack", 0x00000000},
        {"clBlue", 0x00FF0000},
        {"clDkGray", 0x00808080},
        {"clFuchsia", 0x00FF00FF},
        {"clGray", 0x00808080},
        {"clGreen", 0x00008000},
        {"clLime", 0x0000FF00},
        {"clLtGray", 0x00C0C0C0},
        {"clMaroon", 0x00000080},
        {"clNavy", 0x00800000},
        {"clOlive", 0x00008080},
        {"clPurple", 0x00800080},
        {"clRed", 0x000000FF},
        {"clSilver", 0x00C0C0C0},
        {"clTeal", 0x00808000},
        {"clWhite", 0x00FFFFFF},
        {"clYellow", 0x0000FFFF},
        {"clBackground", 0x80000001},
        {"clActiveCaption", 0x80000002},
        {"clInactiveCaption", 0x80000003},
        {"clMenu", 0x80000004},
        {"clWindow", 0x80000005},
        {"clWindowFrame", 0x80000006},
        {"clMenuText", 0x80000007},
        {"clWindowText", 0x80000008},
        {"clCaptionText", 0x80000009},
        {"clActiveBorder", 0x8000000A},
        {"clInactiveBorder", 0x8000000B},
        {"clAppWorkSpace", 0x8000000C},
        {"clHighlight", 0x8000000D},
        {"clHightlightText", 0x8000000E},
        {"clBtnFace", 0x8000000F},
        {"clBtnShadow", 0x80000010},
        {"clGrayText", 0x80000011},
        {"clBtnText", 0x80000012},
        {"clInactiveCaptionText", 0x80000013},
        {"clBtnHighlight", 0x80000014},
    };
    // Catches a row dropped from this table by accident; adding a colour name means changing the
    // number too.
    EXPECT_EQ(std::size(known), 38u);
    for (const Case& c : known) {
        SCOPED_TRACE(c.name);
        // The start value equals no entry of the table, so a parser that returned 0 without
        // writing the colour would fail here.
        TColor color = 0x12345678;
        EXPECT_EQ(ParseColor(c.name, color), 0);
        EXPECT_EQ(color, c.value);
    }
    // Matching is exact in case and blanks. The table above has the spelling clHightlightText, so
    // clHighlightText counts as unknown. The result is then 1 and the colour keeps its start
    // value.
    for (const char* unknown : {"clHighlightText", "clred", "clRed ", "", "Red"}) {
        SCOPED_TRACE(unknown);
        TColor color = 0x12345678;
        EXPECT_EQ(ParseColor(unknown, color), 1);
        EXPECT_EQ(color, 0x12345678u);
    }
}

TEST(ParseFont, FieldsChangeOnlyWhatTheyName)
{
    // These are the values a row expects back for the fields its text leaves empty.
    Font base;
    base.charset = 1;
    base.name = "Sans";
    base.color = clBlack;
    base.SetHeight(-12);
    base.style = Font::fsUnderline;

    // The text holds charset, name, colour, height, size, style and pitch, separated by commas.
    // %150 in the height field gives 12 * 150 / 100 = 18 with the sign kept, while a size of 12
    // gives -16, so the size field turns the sign. Fields act from left to right: in
    // ",,,-1000,%2147483647" the percentage applies to -1000 and saturates, which it would not do
    // from -12. "fsNothing+ fsBold" returns false but still sets bold.
    struct Case {
        const char* text;
        bool understood;
        int charset;
        const char* name;
        TColor color;
        int height;
        std::uint8_t style;
        Font::Pitch pitch;
    } cases[] = {
        {",,clRed", true, 1, "Sans", clRed, -12, Font::fsUnderline, Font::fpDefault},
        {"SHIFTJIS_CHARSET, Gothic", true, 128, "Gothic", clBlack, -12, Font::fsUnderline, Font::fpDefault},
        {"  ANSI_CHARSET  ", true, 0, "Sans", clBlack, -12, Font::fsUnderline, Font::fpDefault},
        {"ANSI_CHARSETx", false, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpDefault},
        {",,,%150", true, 1, "Sans", clBlack, -18, Font::fsUnderline, Font::fpDefault},
        {",,,-20", true, 1, "Sans", clBlack, -20, Font::fsUnderline, Font::fpDefault},
        {",,,0", true, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpDefault},
        {",,,,12", true, 1, "Sans", clBlack, -16, Font::fsUnderline, Font::fpDefault},
        {",,,,%200", true, 1, "Sans", clBlack, -24, Font::fsUnderline, Font::fpDefault},
        // Extremes saturate: a huge font of the sign asked for, never a wrapped value.
        {",,,-2147483648", true, 1, "Sans", clBlack, -2147483647, Font::fsUnderline, Font::fpDefault},
        {",,,,-2147483648", true, 1, "Sans", clBlack, 2147483647, Font::fsUnderline, Font::fpDefault},
        {",,,,2147483647", true, 1, "Sans", clBlack, -2147483647, Font::fsUnderline, Font::fpDefault},
        {",,,-1000,%2147483647", true, 1, "Sans", clBlack, -2147483647, Font::fsUnderline, Font::fpDefault},
        {",,,,,fsBold+fsItalic", true, 1, "Sans", clBlack, -12, Font::fsBold | Font::fsItalic, Font::fpDefault},
        {",,,,,fsNothing", false, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpDefault},
        {",,,,,fsNothing+ fsBold", false, 1, "Sans", clBlack, -12, Font::fsBold, Font::fpDefault},
        {",,,,,,fpFixed", true, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpFixed},
        {",,,,,,fpFixed,ignored,fields", true, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpFixed},
        {",,clNoColour,abc", false, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpDefault},
        {"", true, 1, "Sans", clBlack, -12, Font::fsUnderline, Font::fpDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh copy for each row, since the parser changes the font in place and the changes
        // would otherwise add up.
        Font font = base;
        EXPECT_EQ(ParseFont(c.text, font), c.understood);
        EXPECT_EQ(font.charset, c.charset);
        EXPECT_EQ(font.name, c.name);
        EXPECT_EQ(font.color, c.color);
        EXPECT_EQ(font.Height(), c.height);
        EXPECT_EQ(font.style, c.style);
        EXPECT_EQ(font.pitch, c.pitch);
    }

    Font small;
    small.SetHeight(12);
    // 12 * 1 / 100 is 0 in whole numbers, and a height of 0 is not kept but raised to 1.
    ParseFont(",,,%1", small);
    EXPECT_EQ(small.Height(), 1) << "a percentage giving 0 becomes 1";
}

TEST(CopyFont, TakesEverythingIncludingTheHeight)
{
    Font source;
    source.name = "Mono";
    source.SetHeight(-20);
    source.style = Font::fsBold;
    Font target;
    CopyFont(&target, &source);
    EXPECT_EQ(target, source);
    // A null pointer on either side makes the copy do nothing, so the target must still equal the
    // source afterwards.
    CopyFont(nullptr, &source);
    CopyFont(&target, nullptr);
    EXPECT_EQ(target, source);
}

} // namespace
