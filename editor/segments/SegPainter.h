#pragma once
#include <cstdint>
#include <span>

class QPainter;
class QRect;
class Segchar;

// Draws display texts as the radio shows them: each character as the lit segments of its
// glyph (segtext::GlyphOf), in the painter's pen colour, scaled to fit the columns and rows of
// the rectangle, and never outside it.
class SegPainter {
public:
    // The characters of bytes up to the first 0, at most length of them, in columns
    // min(columns, length) and rows of the rectangle. userGlyphs: the user glyph table for
    // codes 16..31, or none (drawn blank). Nothing is drawn without a column, a row or a
    // character area to scale.
    static void DrawText(QPainter& painter, const QRect& rect, const Segchar& segchar,
                         std::span<const std::uint8_t> bytes, int length, int columns, int rows,
                         const std::uint8_t* userGlyphs);
};
