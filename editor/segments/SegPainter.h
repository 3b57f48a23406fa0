#pragma once
#include <cstdint>
#include <span>

class QRect;

namespace platform {
class PaintCanvas;
}

namespace klonra {

class Segchar;
class cmcCellObj;

// Draws display texts as the radio shows them: each character as the lit segments of its
// glyph (segtext::GlyphOf), in the canvas's text colour, scaled to fit the columns and rows of
// the rectangle, and never outside it.
class SegPainter {
public:
    // The characters of bytes up to the first 0, at most length of them, in columns
    // min(columns, length) and rows of the rectangle. userGlyphs: the user glyph table for
    // codes 16..31, or none (drawn blank). Nothing is drawn without a column, a row or a
    // character area to scale.
    static void DrawText(platform::PaintCanvas& canvas, const QRect& rect, const Segchar& segchar,
                         std::span<const std::uint8_t> bytes, int length, int columns, int rows,
                         const std::uint8_t* userGlyphs);
    // The same characters in one row of a sheet cell, sized and placed like the cell's font
    // text (the canvas's font): as high as its ascent and standing on its baseline (a cell
    // laid out for several lines: from the first line's ascent down to the last line's
    // baseline), within the margins the text keeps from the cell's edges, and aligned as the
    // cell aligns its text. cell: the cell's layout, or none (one line, top left).
    static void DrawInCell(platform::PaintCanvas& canvas, const QRect& rect, const cmcCellObj* cell,
                           const Segchar& segchar, std::span<const std::uint8_t> bytes, int length, int columns,
                           const std::uint8_t* userGlyphs);
    // The characters in one row, as large as they fit in the rectangle while keeping margin
    // pixels from each of its sides: from its top left corner, or centred in it.
    static void DrawInBox(platform::PaintCanvas& canvas, const QRect& rect, int margin, bool centred,
                          const Segchar& segchar, std::span<const std::uint8_t> bytes, int length, int columns,
                          const std::uint8_t* userGlyphs);
};

} // namespace klonra
