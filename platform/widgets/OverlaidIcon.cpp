/*
 * Builds an icon whose engine holds two icons and draws the second over the first in the same
 * rectangle. Direct painting enters at paint(); pixmap requests go through scaledPixmap(), which
 * runs the same paint() on a transparent pixmap. Sizes are reported from the image alone, so the
 * mark has no say in them.
 */
#include "platform/widgets/OverlaidIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace platform {

namespace {

class OverlaidIconEngine final : public QIconEngine {
public:
    OverlaidIconEngine(QIcon image, QIcon mark) : image_(std::move(image)), mark_(std::move(mark)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        image_.paint(painter, rect, Qt::AlignCenter, mode, state);
        mark_.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return image_.actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // Asked for in device pixels on a screen that is scaled.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The scale is a divisor below, so zero or less counts as 1.
        if (scale <= 0)
            scale = 1.0;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        // From here the painter works in logical units: a size of 32 x 32 at scale 2 is a 32-pixel
        // pixmap painted through a 16 x 16 rectangle.
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        paint(&painter,
              QRect(0, 0, static_cast<int>(std::lround(size.width() / scale)),
                    static_cast<int>(std::lround(size.height() / scale))),
              mode, state);
        return pixmap;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return image_.availableSizes(mode, state);
    }
    // A mark without an image still counts as an icon.
    bool isNull() override { return image_.isNull() && mark_.isNull(); }
    QString key() const override { return QStringLiteral("klonra.overlaidicon"); }
    QIconEngine* clone() const override { return new OverlaidIconEngine(image_, mark_); }

private:
    QIcon image_;
    QIcon mark_;
};

} // namespace

QIcon OverlaidIcon(const QIcon& image, const QIcon& mark)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new OverlaidIconEngine(image, mark));
}

} // namespace platform
