#include "editor/segments/SegPainter.h"

#include "core/cmcCellObj.h"
#include "editor/segments/SegText.h"
#include "editor/segments/Segchar.h"
#include "editor/sheets/TextPlacement.h"

#include "platform/Canvas.h"

#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace klonra {

namespace {

// How the characters fill a rectangle: the scale of the segment character, the advance from
// one character to the next and the height of a row.
struct Fit {
    double scale = 0;
    int advance = 0;
    int rowHeight = 0;
};

// Columns are at least 1 and the character has an area.
Fit FitIn(const QRect& rect, const Segchar& segchar, int columns, int rows)
{
    Fit fit;
    const int cellWidth = rect.width() / columns;
    fit.rowHeight = rect.height() / rows;
    fit.scale = std::min(0.8 * cellWidth / segchar.Width(), 0.8 * fit.rowHeight / segchar.Height());
    fit.advance = static_cast<int>(fit.scale * segchar.Width() * 1.25);
    return fit;
}

// A length in the canvas's pixels cut down to whole device pixels.
double Snapped(double length, double ratio)
{
    return std::trunc(length * ratio) / ratio;
}

// The characters that are drawn: up to the first 0, at most length of them.
std::size_t Drawn(std::span<const std::uint8_t> bytes, int length)
{
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(std::max(length, 0)));
    return static_cast<std::size_t>(std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), 0) -
                                    bytes.begin());
}

// The characters of bytes in columns from (left, top), a row of them rowHeight high, drawn
// only within clip.
void DrawFrom(platform::PaintCanvas& canvas, int left, int top, const Fit& fit, const QRect& clip,
              const Segchar& segchar, std::span<const std::uint8_t> bytes, int length, int columns,
              const std::uint8_t* userGlyphs)
{
    // Points fall on device pixels, which on a high-resolution screen are finer than the
    // canvas's pixels.
    const double ratio = canvas.PixelRatio();
    std::vector<std::vector<QPointF>> polygons;
    const std::size_t count = Drawn(bytes, length);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t glyph = segtext::GlyphOf(bytes[i], userGlyphs);
        const int x0 = left + fit.advance * static_cast<int>(i % static_cast<std::size_t>(columns));
        const int y0 = top + fit.rowHeight * static_cast<int>(i / static_cast<std::size_t>(columns));
        for (int s = 0; s < segchar.Count(); ++s) {
            if (!segchar.Lights(glyph, s))
                continue;
            for (const dataTriangle& triangle : segchar.SegmentAt(s).triangles) {
                std::vector<QPointF>& polygon = polygons.emplace_back();
                for (const QPoint& point : triangle.points)
                    polygon.emplace_back(Snapped((point.x() - segchar.MinX()) * fit.scale, ratio) + x0,
                                         Snapped((point.y() - segchar.MinY()) * fit.scale, ratio) + y0);
            }
        }
    }
    canvas.FillPolygons(polygons, clip);
}

// The characters of DrawText, drawn only within clip.
void DrawClipped(platform::PaintCanvas& canvas, const QRect& rect, const QRect& clip, const Segchar& segchar,
                 std::span<const std::uint8_t> bytes, int length, int columns, int rows, const std::uint8_t* userGlyphs)
{
    columns = std::min(columns, length);
    if (columns <= 0 || rows <= 0 || !segchar.HasArea() || rect.isEmpty())
        return;
    const Fit fit = FitIn(rect, segchar, columns, rows);
    const int left = rect.left() + static_cast<int>(fit.advance * 0.2 / 2);
    const int top = rect.top() + static_cast<int>(fit.rowHeight * 0.2 / 2);
    DrawFrom(canvas, left, top, fit, clip, segchar, bytes, length, columns, userGlyphs);
}

} // namespace

void SegPainter::DrawText(platform::PaintCanvas& canvas, const QRect& rect, const Segchar& segchar,
                          std::span<const std::uint8_t> bytes, int length, int columns, int rows,
                          const std::uint8_t* userGlyphs)
{
    DrawClipped(canvas, rect, rect, segchar, bytes, length, columns, rows, userGlyphs);
}

void SegPainter::DrawInCell(platform::PaintCanvas& canvas, const QRect& rect, const cmcCellObj* cell,
                            const Segchar& segchar, std::span<const std::uint8_t> bytes, int length, int columns,
                            const std::uint8_t* userGlyphs)
{
    columns = std::min(columns, length);
    if (columns <= 0 || !segchar.HasArea() || rect.isEmpty())
        return;
    const std::uint8_t flags = cell != nullptr ? cell->layoutFlags : 0;
    int lines = 1;
    if (cell != nullptr) {
        const std::string& sample = cell->GetDispText();
        lines += static_cast<int>(std::count(sample.begin(), sample.end(), '\n'));
    }
    // The sheet's text margins, which grow with a printer's resolution.
    const int scale = std::max(1, canvas.LogicalDpiY() / 120);
    const int margin = kCellTextMargin * scale;

    // The text block as the sheet places it, and the glyphs' place in it.
    const int lineHeight = canvas.TextHeight({});
    const int ascent = canvas.TextAscent();
    const int blockHeight = lines * lineHeight;
    int blockTop = rect.top() + scale;
    switch (flags & cmcCellObj::kAlignVMask) {
    case cmcCellObj::kAlignMiddle:
        blockTop = rect.top() + (rect.height() + 1 - blockHeight) / 2;
        break;
    case cmcCellObj::kAlignBottom:
        blockTop = rect.top() + rect.height() - blockHeight - scale;
        break;
    default:
        break;
    }
    const int baseline = blockTop + (lines - 1) * lineHeight + ascent;
    // As high as the font's ascent rather than its capitals: a segment character of capital
    // height has no room between its segments, and its B, D and 8 fill in.
    const int glyphHeight = (lines - 1) * lineHeight + std::max(1, ascent);
    // DrawText fills four fifths of a row's height with a character, a tenth below and above.
    const int rowHeight = static_cast<int>(std::ceil(glyphHeight / 0.8));
    QRect area(rect.left() + margin, baseline - glyphHeight - static_cast<int>(rowHeight * 0.1),
               rect.width() - 2 * margin, rowHeight);
    if (area.width() < columns)
        return;

    const Fit fit = FitIn(area, segchar, columns, 1);
    const int textWidth =
        fit.advance * static_cast<int>(std::min(Drawn(bytes, length), static_cast<std::size_t>(columns)));
    switch (flags & cmcCellObj::kAlignHMask) {
    case cmcCellObj::kAlignCentre:
        area.translate((area.width() - textWidth) / 2, 0);
        break;
    case cmcCellObj::kAlignRight:
        area.translate(area.width() - textWidth, 0);
        break;
    default:
        break;
    }
    DrawClipped(canvas, area, area.intersected(rect), segchar, bytes, length, columns, 1, userGlyphs);
}

void SegPainter::DrawInBox(platform::PaintCanvas& canvas, const QRect& rect, int margin, bool centred,
                           const Segchar& segchar, std::span<const std::uint8_t> bytes, int length, int columns,
                           const std::uint8_t* userGlyphs)
{
    columns = std::min(columns, length);
    const QRect inner = rect.adjusted(margin, margin, -margin, -margin);
    // A filled segment inks the pixel its right and bottom edges fall on too.
    const int room = inner.width() - 1;
    const int height = inner.height() - 1;
    if (columns <= 0 || !segchar.HasArea() || room < 1 || height < 1)
        return;
    // As high as the box allows, unless the columns are too wide for it: the last of them
    // needs only its character, not the gap behind it.
    Fit fit;
    fit.scale =
        std::min(static_cast<double>(height) / segchar.Height(), room / (segchar.Width() * (1 + 1.25 * (columns - 1))));
    fit.advance = static_cast<int>(fit.scale * segchar.Width() * 1.25);
    fit.rowHeight = height;
    int left = inner.left();
    int top = inner.top();
    if (centred) {
        const int shown = static_cast<int>(std::min(Drawn(bytes, length), static_cast<std::size_t>(columns)));
        const int glyphWidth = static_cast<int>(fit.scale * segchar.Width());
        const int glyphHeight = static_cast<int>(fit.scale * segchar.Height());
        left += (room - (shown - 1) * fit.advance - glyphWidth) / 2;
        top += (height - glyphHeight) / 2;
    }
    DrawFrom(canvas, left, top, fit, inner, segchar, bytes, length, columns, userGlyphs);
}

} // namespace klonra
