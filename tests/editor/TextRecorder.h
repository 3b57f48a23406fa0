/*
 * Measuring and drawing calls go straight to the wrapped canvas, so a view lays out and paints as
 * it would without the recorder. FillRect and TextOut first append an entry to fills or lines and
 * then forward the call, so both lists keep paint order. Nothing here empties them: a test that
 * paints twice finds both passes unless it clears them in between. The wrapped canvas is held by
 * reference and has to outlive the recorder.
 */
#pragma once
// A paint canvas for tests that paints through another and remembers each line of text and
// each filled rectangle.
#include "platform/Canvas.h"

#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <string>
#include <string_view>
#include <vector>

namespace editortest {

// A canvas that paints through another and remembers where each line of text and each filled
// rectangle went.
class TextRecorder final : public platform::PaintCanvas {
public:
    struct Filled {
        QRect rect;
        platform::TColor color;
    };
    struct Written {
        int x;
        int width;
        std::string text;
        QRect clip; // where the line could show; null without a clip
    };
    explicit TextRecorder(platform::PaintCanvas& canvas) : canvas_(canvas) {}

    int TextWidth(std::string_view text) const override { return canvas_.TextWidth(text); }
    int TextHeight(std::string_view text) const override { return canvas_.TextHeight(text); }
    void SetFont(const platform::Font& font) override { canvas_.SetFont(font); }
    const platform::Font& CurrentFont() const override { return canvas_.CurrentFont(); }
    void SetTextColor(platform::TColor color) override { canvas_.SetTextColor(color); }
    void FillRect(const QRect& rect, platform::TColor color) override
    {
        fills.push_back({rect, color});
        canvas_.FillRect(rect, color);
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        // Empty text and text of blanks only is painted but not recorded, so lines holds just what
        // a reader could see.
        if (text.find_first_not_of(' ') != std::string_view::npos) {
            QPainter* painter = canvas_.Painter();
            // The clip is taken now because the painter's state may differ by the next call.
            // toAlignedRect rounds outward, so a fractional edge still counts as visible.
            const QRect clip =
                painter != nullptr && painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : QRect();
            // The width is measured in the font set at this moment, and the text is copied because
            // a string_view may not outlive the call.
            lines.push_back({x, canvas_.TextWidth(text), std::string(text), clip});
        }
        canvas_.TextOut(x, y, text);
    }
    void Line(int x1, int y1, int x2, int y2, platform::TColor color, int width) override
    {
        canvas_.Line(x1, y1, x2, y2, color, width);
    }
    void Polygon(const std::vector<QPoint>& points, platform::TColor fill, platform::TColor pen, int penWidth) override
    {
        canvas_.Polygon(points, fill, pen, penWidth);
    }
    int TextAscent() const override { return canvas_.TextAscent(); }
    double PixelRatio() const override { return canvas_.PixelRatio(); }
    int LogicalDpiY() const override { return canvas_.LogicalDpiY(); }
    void FillPolygons(const std::vector<std::vector<QPointF>>& polygons, const QRect& clip) override
    {
        canvas_.FillPolygons(polygons, clip);
    }
    QPainter* Painter() override { return canvas_.Painter(); }

    std::vector<Written> lines;
    std::vector<Filled> fills;

private:
    platform::PaintCanvas& canvas_;
};

} // namespace editortest
