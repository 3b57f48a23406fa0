#pragma once
#include "platform/Canvas.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace testsupport {

// A paint canvas without a window library, for what cells paint: a grid of pixels that
// rectangles are filled into (in the colour as given), the font and text colour as set, and
// text of eight pixels a byte and twelve a line. Lines, polygons and text leave no trace.
class PixelCanvas final : public platform::PaintCanvas {
public:
    PixelCanvas(int width, int height, platform::TColor background)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background)
    {
    }

    platform::TColor Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    int TextWidth(std::string_view text) const override { return 8 * static_cast<int>(text.size()); }
    int TextHeight(std::string_view) const override { return 12; }
    void SetFont(const platform::Font& font) override { font_ = font; }
    const platform::Font& CurrentFont() const override { return font_; }
    void SetTextColor(platform::TColor color) override { font_.color = color; }
    void FillRect(const QRect& rect, platform::TColor color) override
    {
        const QRect inside = rect.intersected(QRect(0, 0, width_, height_));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                pixels_[Index(x, y)] = color;
    }
    void TextOut(int, int, std::string_view) override {}
    void Line(int, int, int, int, platform::TColor, int) override {}
    void Polygon(const std::vector<QPoint>&, platform::TColor, platform::TColor, int) override {}
    int TextAscent() const override { return 10; }
    double PixelRatio() const override { return 1.0; }
    int LogicalDpiY() const override { return 96; }
    void FillPolygons(const std::vector<std::vector<QPointF>>&, const QRect&) override {}
    QPainter* Painter() override { return nullptr; }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<platform::TColor> pixels_;
    platform::Font font_;
};

} // namespace testsupport
