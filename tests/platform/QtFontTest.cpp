/*
 * Checks the conversion between a font's height in pixels and its size in points, then the mapping
 * of fonts and colours to Qt's types. Height and size are two views of one value through
 * pixelsPerInch, so setting either changes what the other returns.
 */
#include "platform/widgets/QtFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::Font;

TEST(Font, HeightAndPointSizeAreOneValue)
{
    Font font;
    font.SetSize(9);
    // Height is -(size * pixelsPerInch / 72): 9 * 96 / 72 = 12. At 600 below, 10 points give 83.3,
    // rounded to 83.
    EXPECT_EQ(font.Height(), -12);
    font.SetHeight(-16);
    EXPECT_EQ(font.Size(), 12);
    font.pixelsPerInch = 600; // a printer
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -83);
}

TEST(Font, ExtremeHeightsAndSizesSaturate)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Results that do not fit an int stop at kMax or -kMax; kMin itself has no positive
    // counterpart. Size is worked out from the stored height, so at 96 a size of kMax comes back
    // as kMax * 72 / 96 = 1610612735.
    struct Case {
        int pixelsPerInch;
        bool setSize; // else SetHeight
        int value;
        int height;
        int size;
    } cases[] = {
        {72, true, kMin, kMax, -kMax},
        {72, true, kMax, -kMax, kMax},
        {72, false, kMin, -kMax, kMax},
        {96, true, kMin, kMax, -1610612735},
        {96, true, kMax, -kMax, 1610612735},
        {96, false, kMin, -kMax, 1610612735},
        {1, false, -(1 << 30), -(1 << 30), kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelsPerInch << (c.setSize ? " size " : " height ") << c.value);
        Font font;
        font.pixelsPerInch = c.pixelsPerInch;
        if (c.setSize)
            font.SetSize(c.value);
        else
            font.SetHeight(c.value);
        EXPECT_EQ(font.Height(), c.height);
        EXPECT_EQ(font.Size(), c.size);
    }
}

TEST(QtFont, ColoursFixedAndFromThePalette)
{
    // Red is the lowest byte and blue the third, the reverse of the usual RGB order.
    EXPECT_EQ(platform::ToQColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::ToQColor(0x00FF8000), QColor(0, 0x80, 0xFF));
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::HighlightedText, QColor(7, 8, 9));
    // The top bit marks a system colour: the low byte then picks a palette role instead of giving
    // a red value.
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
    // A negative height is the character height, so its absolute value becomes the pixel size
    // directly.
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
    // Allows one pixel above the 20 asked for; the check after it rules out a font that is far too
    // small.
    EXPECT_LE(metrics.ascent() + metrics.descent(), 21);
    EXPECT_GT(c.pixelSize(), 10);

    // The largest heights a font text can give, either way of reading them.
    for (int height : {std::numeric_limits<int>::max(), -std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(height);
        Font huge;
        huge.SetHeight(height);
        EXPECT_EQ(platform::ToQFont(huge).pixelSize(), std::numeric_limits<int>::max());
    }
}

} // namespace
