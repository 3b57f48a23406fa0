#pragma once
#include "platform/Canvas.h"

#include <QPalette>

namespace platform {

// A paint canvas on a QPainter that the caller has begun on a widget, an image or a printer,
// and keeps alive while the canvas is used. System colours resolve against the palette.
class QtPaintCanvas final : public PaintCanvas {
public:
    QtPaintCanvas(QPainter& painter, const QPalette& palette);

    int TextWidth(std::string_view text) const override;
    int TextHeight(std::string_view text) const override;
    void SetFont(const Font& font) override;
    const Font& CurrentFont() const override { return font_; }
    void SetTextColor(TColor color) override;
    void FillRect(const QRect& rect, TColor color) override;
    void TextOut(int x, int y, std::string_view text) override;
    void Line(int x1, int y1, int x2, int y2, TColor color, int width) override;
    void Polygon(const std::vector<QPoint>& points, TColor fill, TColor pen, int penWidth) override;
    int TextAscent() const override;
    double PixelRatio() const override;
    int LogicalDpiY() const override;
    void FillPolygons(const std::vector<std::vector<QPointF>>& polygons, const QRect& clip) override;
    QPainter* Painter() override { return &painter_; }

private:
    QPainter& painter_;
    QPalette palette_;
    Font font_;
};

} // namespace platform
