#include "platform/widgets/QtFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

using platform::Font;

TEST(Font, HeightAndPointSizeAreOneValue)
{
    Font font;
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12);
    font.SetHeight(-16);
    EXPECT_EQ(font.Size(), 12);
    font.pixelsPerInch = 600; // a printer
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -83);
}

TEST(QtFont, ColoursFixedAndFromThePalette)
{
    EXPECT_EQ(platform::ToQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::ToQColor(0x00FF8000), QColor(0, 0x80, 0xFF));
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::HighlightedText, QColor(7, 8, 9));
    EXPECT_EQ(platform::ToQColor(0x80000005, palette), QColor(1, 2, 3)); // window
    EXPECT_EQ(platform::ToQColor(0x8000000F, palette), QColor(4, 5, 6)); // button face
    EXPECT_EQ(platform::ToQColor(0x8000000E, palette), QColor(7, 8, 9)); // highlight text
}

TEST(QtFont, FontAttributes)
{
    Font font;
    font.SetHeight(-15);
    font.style = Font::fsBold | Font::fsItalic | Font::fsStrikeOut;
    font.pitch = Font::fpFixed;
    const QFont q = platform::ToQFont(font);
    EXPECT_EQ(q.pixelSize(), 15);
    EXPECT_TRUE(q.bold());
    EXPECT_TRUE(q.italic());
    EXPECT_FALSE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_TRUE(q.fixedPitch());

    Font cell;
    cell.SetHeight(20); // a cell height: the characters come out no taller than it
    const QFont c = platform::ToQFont(cell);
    const QFontMetrics metrics(c);
    EXPECT_LE(metrics.ascent() + metrics.descent(), 21);
    EXPECT_GT(c.pixelSize(), 10);
}

} // namespace
