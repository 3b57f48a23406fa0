/*
 * Builds an icon whose engine holds a light and a dark drawing and picks one at each request.
 * Painting, sizes and pixmaps all go through Chosen(), which reads the application's palette at
 * that moment and stores nothing, so a new palette counts from the next request on.
 */
#include "platform/widgets/PaletteIcon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

#include <cmath>

namespace platform {

namespace {

class PaletteIconEngine final : public QIconEngine {
public:
    PaletteIconEngine(QIcon light, QIcon dark) : light_(std::move(light)), dark_(std::move(dark)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Chosen().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Chosen().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The explicit ratio of 1 keeps size in device pixels; the overload without a ratio may
        // enlarge the pixmap for a scaled screen.
        return Chosen().pixmap(size, 1.0, mode, state);
    }
    // Asked for in device pixels on a screen that is scaled.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 0)
            return pixmap(size, mode, state);
        // QIcon::pixmap() multiplies by the ratio itself, so it needs logical units: 48 x 48 at
        // scale 1.5 is asked for as 32 x 32. Passing size unchanged would apply the scale twice.
        const QSize logical(static_cast<int>(std::lround(size.width() / scale)),
                            static_cast<int>(std::lround(size.height() / scale)));
        return Chosen().pixmap(logical, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Chosen().availableSizes(mode, state);
    }
    bool isNull() override { return light_.isNull(); }
    QString key() const override { return QStringLiteral("klonra.paletteicon"); }
    QIconEngine* clone() const override { return new PaletteIconEngine(light_, dark_); }

private:
    const QIcon& Chosen() const { return IsDarkPalette(QGuiApplication::palette()) ? dark_ : light_; }

    QIcon light_;
    QIcon dark_;
};

} // namespace

bool IsDarkPalette(const QPalette& palette)
{
    // Lightness runs from 0 to 255, split in the middle: 127 is dark, 128 is light.
    return palette.color(QPalette::Window).lightness() < 128;
}

QIcon PaletteIcon(const QString& lightFile, const QString& darkFile)
{
    return QIcon(new PaletteIconEngine(QIcon(lightFile), QIcon(darkFile)));
}

} // namespace platform
