#pragma once
#include "platform/Font.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <string_view>
#include <vector>

class QPainter;

namespace platform {

// Text measurement in a drawing surface's current font, in pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight(std::string_view text) const = 0;
};

// A surface that cells paint on: a window on screen or a printer page, so that one painting
// routine serves both. Colours are TColor values (system colours resolve against the
// surface's palette); rectangles and points are in the surface's pixels.
class PaintCanvas : public Canvas {
public:
    // The font of text out and measurement; its colour is the text colour.
    virtual void SetFont(const Font& font) = 0;
    virtual const Font& CurrentFont() const = 0;
    virtual void SetTextColor(TColor color) = 0;
    virtual void FillRect(const QRect& rect, TColor color) = 0;
    // Writes one line with its top-left corner at (x, y), in the font's colour, leaving the
    // background under the characters as it is.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // A line from (x1, y1) to (x2, y2), both ends drawn.
    virtual void Line(int x1, int y1, int x2, int y2, TColor color, int width) = 0;
    // A closed polygon filled with fill and outlined with pen (penWidth 0: no outline).
    virtual void Polygon(const std::vector<QPoint>& points, TColor fill, TColor pen, int penWidth) = 0;
    // The font's height above its baseline.
    virtual int TextAscent() const = 0;
    // Device pixels to a pixel of the surface (2 on a screen of twice the resolution).
    virtual double PixelRatio() const = 0;
    // The surface's vertical resolution in dots per inch (a printer's exceeds a screen's).
    virtual int LogicalDpiY() const = 0;
    // Polygons filled and outlined one device pixel wide, in the colour text is written in,
    // drawn only within clip.
    virtual void FillPolygons(const std::vector<std::vector<QPointF>>& polygons, const QRect& clip) = 0;
    // The painter behind the canvas; the sheet hands it to the bit-field dialog's own drawing.
    virtual QPainter* Painter() = 0;
};

// Pictures of one size drawn by index: the image list of a form.
class ImageList {
public:
    virtual ~ImageList() = default;
    virtual int Count() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws picture index with its top-left corner at (x, y); nothing for an index outside
    // the list.
    virtual void Draw(PaintCanvas& canvas, int index, int x, int y) const = 0;
};

} // namespace platform
