#pragma once
// How well an icon stands apart from the background it is drawn on.
#include "tests/support/Palettes.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

namespace testsupport {

// The share (0 to 1) of the icon's drawn pixels that stand apart from the background: ink
// (at least half covered, at 3:1 or more against the background) and what ink encloses, as a
// white page stands apart from a white bar by its dark edge. The rest runs into the background
// and is lost to the eye. An icon without drawn pixels gives 0.
inline double LegibleShare(const QImage& icon, const QColor& background)
{
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    std::vector<bool> ink(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor colour = image.pixelColor(x, y);
            ink[static_cast<std::size_t>(y * width + x)] =
                colour.alpha() >= 128 && ContrastRatio(QColor(colour.rgb()), background) >= 3.0;
        }
    // What the background reaches from the icon's edges without crossing ink.
    std::vector<bool> reached(ink.size());
    std::vector<QPoint> open;
    for (int x = 0; x < width; ++x)
        open.insert(open.end(), {QPoint(x, 0), QPoint(x, height - 1)});
    for (int y = 0; y < height; ++y)
        open.insert(open.end(), {QPoint(0, y), QPoint(width - 1, y)});
    while (!open.empty()) {
        const QPoint p = open.back();
        open.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= width || p.y() >= height)
            continue;
        const auto at = static_cast<std::size_t>(p.y() * width + p.x());
        if (reached[at] || ink[at])
            continue;
        reached[at] = true;
        open.insert(open.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    int drawn = 0;
    int legible = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (image.pixelColor(x, y).alpha() == 0)
                continue;
            ++drawn;
            if (!reached[static_cast<std::size_t>(y * width + x)])
                ++legible;
        }
    return drawn == 0 ? 0.0 : static_cast<double>(legible) / drawn;
}

} // namespace testsupport
