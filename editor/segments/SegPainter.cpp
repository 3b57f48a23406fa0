#include "editor/segments/SegPainter.h"

#include "editor/segments/SegText.h"
#include "editor/segments/Segchar.h"

#include <QPainter>
#include <QPolygon>
#include <QRect>

#include <algorithm>
#include <cmath>

void SegPainter::DrawText(QPainter& painter, const QRect& rect, const Segchar& segchar,
                          std::span<const std::uint8_t> bytes, int length, int columns, int rows,
                          const std::uint8_t* userGlyphs)
{
    columns = std::min(columns, length);
    if (columns <= 0 || rows <= 0 || !segchar.HasArea() || rect.isEmpty())
        return;
    const int cellWidth = rect.width() / columns;
    const int cellHeight = rect.height() / rows;
    const double scale = std::min(0.8 * cellWidth / segchar.Width(), 0.8 * cellHeight / segchar.Height());
    const int advance = static_cast<int>(scale * segchar.Width() * 1.25);
    const int left = rect.left() + static_cast<int>(advance * 0.2 / 2);
    const int top = rect.top() + static_cast<int>(cellHeight * 0.2 / 2);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const QColor color = painter.pen().color();
    painter.setBrush(color);
    painter.setPen(color);
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < count && bytes[i] != 0; ++i) {
        const std::uint16_t glyph = segtext::GlyphOf(bytes[i], userGlyphs);
        const int x0 = left + advance * static_cast<int>(i % static_cast<std::size_t>(columns));
        const int y0 = top + cellHeight * static_cast<int>(i / static_cast<std::size_t>(columns));
        for (int s = 0; s < segchar.Count(); ++s) {
            if (!segchar.Lights(glyph, s))
                continue;
            for (const dataTriangle& triangle : segchar.SegmentAt(s).triangles) {
                QPolygon polygon;
                for (const QPoint& point : triangle.points)
                    polygon << QPoint(static_cast<int>((point.x() - segchar.MinX()) * scale) + x0,
                                      static_cast<int>((point.y() - segchar.MinY()) * scale) + y0);
                painter.drawPolygon(polygon);
            }
        }
    }
    painter.restore();
}
