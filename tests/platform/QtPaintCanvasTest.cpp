// The painting canvas on a QPainter: colours by value and by system colour, text placed by its
// top-left corner in the font's colour, lines and polygons; and the icon image list.
#include "platform/widgets/QtImageList.h"
#include "platform/widgets/QtPaintCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// The low byte holds red and the third byte blue, so 0x000000FF is expected below as QColor(255,
// 0, 0) and 0x00FF0000 as QColor(0, 0, 255).
constexpr platform::TColor kRed = 0x000000FF;
constexpr platform::TColor kBlue = 0x00FF0000;
// The set top bit marks a system colour rather than a colour value; the first test expects it to
// be drawn in the palette's Highlight.
constexpr platform::TColor kSystemHighlight = 0x8000000D;

// Bounding box of the pixels of one colour.
QRect Extent(const QImage& image, QColor color)
{
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one, so the
    // first matching pixel sets the box. With no match it stays invalid, which the tests query
    // with isValid().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(QtPaintCanvas, FillsLinesAndPolygonsInTheirColours)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 20, 30));
    {
        // The block ends the painter before the pixels are read back from the image.
        QPainter painter(&image);
        platform::QtPaintCanvas canvas(painter, palette);
        canvas.FillRect(QRect(2, 3, 10, 5), kRed);
        canvas.FillRect(QRect(20, 3, 4, 4), kSystemHighlight);
        canvas.Line(0, 30, 9, 30, kBlue, 1);
        // Width 0 with a blue line colour must leave no outline: the blue extent checked below
        // holds the line alone.
        canvas.Polygon({{40, 10}, {50, 10}, {50, 20}, {40, 20}}, kRed, kBlue, 0);
    }
    // The corners at 40 and 50 fill pixels 40 to 49, hence a 10 by 10 square. The union is one box
    // around both red shapes, so white between them goes unnoticed.
    EXPECT_EQ(Extent(image, QColor(255, 0, 0)), QRect(2, 3, 10, 5) | QRect(40, 10, 10, 10));
    EXPECT_EQ(Extent(image, QColor(10, 20, 30)), QRect(20, 3, 4, 4)) << "a system colour takes the palette's";
    EXPECT_EQ(Extent(image, QColor(0, 0, 255)), QRect(0, 30, 10, 1)) << "both ends of a line are drawn";
}

TEST(QtPaintCanvas, WritesTextBelowAndRightOfItsCornerInTheFontColour)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QtPaintCanvas canvas(painter, QPalette());
    platform::Font font;
    font.SetHeight(-16);
    font.color = kBlue;
    canvas.SetFont(font);
    EXPECT_EQ(canvas.CurrentFont(), font);
    EXPECT_EQ(canvas.TextHeight("X"), painter.fontMetrics().height());
    EXPECT_GT(canvas.TextWidth("WWW"), canvas.TextWidth("W"));
    canvas.TextOut(10, 5, "HH");
    canvas.SetTextColor(kRed);
    canvas.TextOut(60, 5, "HH");
    painter.end();
    const QRect blue = Extent(image, QColor(0, 0, 255));
    ASSERT_TRUE(blue.isValid());
    EXPECT_GE(blue.left(), 10);
    EXPECT_GE(blue.top(), 5);
    EXPECT_LE(blue.bottom(), 5 + 16);
    // The first text must end before the second one starts at 60, and must not have turned red
    // with the later SetTextColor.
    EXPECT_LT(blue.right(), 60);
    EXPECT_TRUE(Extent(image, QColor(255, 0, 0)).isValid()) << "the new text colour";
    EXPECT_EQ(image.pixelColor(110, 35), QColor(255, 255, 255)) << "the background stays";
}

TEST(QtImageList, DrawsAnIconByIndexAndNothingOutsideTheList)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPixmap green(16, 16);
    green.fill(Qt::green);
    const platform::QtImageList images({QIcon(red), QIcon(green)});
    EXPECT_EQ(images.Count(), 2);
    EXPECT_EQ(images.Width(), 16);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::QtPaintCanvas canvas(painter, QPalette());
        images.Draw(canvas, 1, 3, 2);
        // Index 2 equals the count, so it is the first one past the end; -1 is the last one before
        // the start.
        images.Draw(canvas, 2, 20, 2);
        images.Draw(canvas, -1, 20, 2);
    }
    EXPECT_EQ(Extent(image, QColor(0, 255, 0)), QRect(3, 2, 16, 16));
    EXPECT_FALSE(Extent(image, QColor(255, 0, 0)).isValid());
    EXPECT_EQ(image.pixelColor(30, 10), QColor(255, 255, 255)) << "nothing for an index outside the list";
}

} // namespace
