/*
 * Carries out the canvas's drawing calls on a borrowed QPainter, with fonts converted by ToQFont()
 * and colours by ToQColor() against the canvas's own palette. The current font and text colour
 * live in font_ and are mirrored in the painter, whose pen doubles as the text colour. Line(),
 * Polygon() and FillPolygons() therefore put back the pen they change.
 */
#include "platform/widgets/QtPaintCanvas.h"

#include "platform/QtText.h"
#include "platform/widgets/QtFont.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <QPolygonF>

namespace platform {

QtPaintCanvas::QtPaintCanvas(QPainter& painter, const QPalette& palette) : painter_(painter), palette_(palette)
{
    // Sets the painter to the default font_, so that text measured before the first SetFont()
    // matches CurrentFont().
    painter_.setFont(ToQFont(font_));
    painter_.setPen(ToQColor(font_.color, palette_));
}

int QtPaintCanvas::TextWidth(std::string_view text) const
{
    return painter_.fontMetrics().horizontalAdvance(ToQString(text));
}

int QtPaintCanvas::TextHeight(std::string_view) const
{
    return painter_.fontMetrics().height();
}

void QtPaintCanvas::SetFont(const Font& font)
{
    font_ = font;
    painter_.setFont(ToQFont(font_));
    painter_.setPen(ToQColor(font_.color, palette_));
}

void QtPaintCanvas::SetTextColor(TColor color)
{
    // The colour is part of the stored font, so CurrentFont() reports it and the next SetFont()
    // replaces it.
    font_.color = color;
    painter_.setPen(ToQColor(color, palette_));
}

void QtPaintCanvas::FillRect(const QRect& rect, TColor color)
{
    painter_.fillRect(rect, ToQColor(color, palette_));
}

void QtPaintCanvas::TextOut(int x, int y, std::string_view text)
{
    // The painter is shared, so its pen may have changed since; font_ decides the colour here.
    painter_.setPen(ToQColor(font_.color, palette_));
    // y is the top of the text, but drawText() takes the baseline: a y of 10 with an ascent of 12
    // draws at 22.
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), ToQString(text));
}

void QtPaintCanvas::Line(int x1, int y1, int x2, int y2, TColor color, int width)
{
    const QPen saved = painter_.pen();
    // Square caps lengthen the line by half its width at both ends: 2 beyond each end point for a
    // width of 4.
    painter_.setPen(QPen(ToQColor(color, palette_), width, Qt::SolidLine, Qt::SquareCap));
    painter_.drawLine(x1, y1, x2, y2);
    painter_.setPen(saved);
}

void QtPaintCanvas::Polygon(const std::vector<QPoint>& points, TColor fill, TColor pen, int penWidth)
{
    const QPen savedPen = painter_.pen();
    const QBrush savedBrush = painter_.brush();
    painter_.setBrush(ToQColor(fill, palette_));
    // A width of 0 has to become NoPen, because a QPen of width 0 still draws a one-pixel outline.
    painter_.setPen(penWidth > 0 ? QPen(ToQColor(pen, palette_), penWidth) : QPen(Qt::NoPen));
    painter_.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())));
    painter_.setPen(savedPen);
    painter_.setBrush(savedBrush);
}

int QtPaintCanvas::TextAscent() const
{
    return painter_.fontMetrics().ascent();
}

double QtPaintCanvas::PixelRatio() const
{
    // A painter that is not active has no device; the ratio is then 1.
    return painter_.device() != nullptr ? painter_.device()->devicePixelRatio() : 1.0;
}

int QtPaintCanvas::LogicalDpiY() const
{
    return painter_.device() != nullptr ? painter_.device()->logicalDpiY() : 0;
}

void QtPaintCanvas::FillPolygons(const std::vector<std::vector<QPointF>>& polygons, const QRect& clip)
{
    painter_.save();
    // Intersecting keeps a clip that the painter's owner has set; replacing it could paint outside
    // that area. restore() brings the old clip back.
    painter_.setClipRect(clip, Qt::IntersectClip);
    // The pen's colour: the text colour the canvas set, or one its painter's owner set since.
    const QColor color = painter_.pen().color();
    painter_.setBrush(color);
    // One device pixel wide: a wider outline closes the gaps between the segments of a small
    // character on a high-resolution screen.
    painter_.setPen(QPen(color, 0));
    // Drawn one by one, overlapping polygons add up; as a single path, the odd-even rule would
    // leave holes where they overlap.
    for (const std::vector<QPointF>& points : polygons)
        painter_.drawPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    painter_.restore();
}

} // namespace platform
