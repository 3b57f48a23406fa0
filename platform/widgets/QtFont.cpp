#include "platform/widgets/QtFont.h"

#include "platform/QtText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

double Luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mix of a text colour and the colour behind it that stands as far from the one as from
// the other, so that it reads on light and dark desktops alike and is never taken for text.
// A fixed grey cannot do both: what reads on white is close to the text of a dark desktop.
QColor IgnoredText(const QPalette& palette, QPalette::ColorRole textRole, QPalette::ColorRole backRole)
{
    const QColor text = palette.color(textRole);
    const QColor base = palette.color(backRole);
    auto mix = [&](double t) {
        return QColor::fromRgbF(static_cast<float>(text.redF() + (base.redF() - text.redF()) * t),
                                static_cast<float>(text.greenF() + (base.greenF() - text.greenF()) * t),
                                static_cast<float>(text.blueF() + (base.blueF() - text.blueF()) * t));
    };
    double low = 0.0;  // at text
    double high = 1.0; // at window
    for (int step = 0; step < 24; ++step) {
        const double t = (low + high) / 2;
        const QColor c = mix(t);
        (Contrast(c, text) < Contrast(c, base) ? low : high) = t;
    }
    return mix((low + high) / 2).toRgb();
}

} // namespace

QColor ToQColor(TColor color)
{
    return ToQColor(color, QGuiApplication::palette());
}

QColor ToQColor(TColor color, const QPalette& palette)
{
    if (!IsSystemColor(color))
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    switch (color & 0xFF) {
    case 0x01: // background (desktop)
        return palette.color(QPalette::Dark);
    case 0x02: // active caption
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 0x03: // inactive caption
        return palette.color(QPalette::Inactive, QPalette::Mid);
    case 0x04: // menu
        return palette.color(QPalette::Window);
    case 0x05: // window
        return palette.color(QPalette::Base);
    case 0x06: // window frame
        return palette.color(QPalette::Shadow);
    case 0x07: // menu text
        return palette.color(QPalette::WindowText);
    case 0x08: // window text
        return palette.color(QPalette::Text);
    case 0x09: // caption text
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 0x0A: // active border
    case 0x0B: // inactive border
        return palette.color(QPalette::Button);
    case 0x0C: // application work space
        return palette.color(QPalette::Mid);
    case 0x0D: // highlight
        return palette.color(QPalette::Highlight);
    case 0x0E: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 0x0F: // button face
        return palette.color(QPalette::Button);
    case 0x10: // button shadow
        return palette.color(QPalette::Dark);
    case 0x11: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12: // button text
        return palette.color(QPalette::ButtonText);
    case 0x13: // inactive caption text
        return palette.color(QPalette::Inactive, QPalette::WindowText);
    case 0x14: // button highlight
        return palette.color(QPalette::Light);
    case kIgnoredTextColor & 0xFF:
        return IgnoredText(palette, QPalette::Text, QPalette::Base);
    case kIgnoredButtonTextColor & 0xFF:
        return IgnoredText(palette, QPalette::ButtonText, QPalette::Button);
    default:
        return palette.color(QPalette::Base);
    }
}

QFont ToQFont(const Font& font)
{
    QFont q;
    if (!font.name.empty())
        q.setFamily(ToQString(font.name));
    const int height = font.Height();
    if (height < 0) {
        q.setPixelSize(std::max(1, -height));
    } else if (height > 0) {
        // A cell height includes the internal leading: find the character size that fills it.
        q.setPixelSize(height);
        const QFontMetrics metrics(q);
        const int cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            q.setPixelSize(static_cast<int>(std::clamp(static_cast<long long>(height) * height / cell, 1LL,
                                                       static_cast<long long>(std::numeric_limits<int>::max()))));
    }
    q.setBold((font.style & Font::fsBold) != 0);
    q.setItalic((font.style & Font::fsItalic) != 0);
    q.setUnderline((font.style & Font::fsUnderline) != 0);
    q.setStrikeOut((font.style & Font::fsStrikeOut) != 0);
    if (font.pitch == Font::fpFixed) {
        q.setFixedPitch(true);
        q.setStyleHint(QFont::TypeWriter);
    } else if (font.pitch == Font::fpVariable) {
        q.setFixedPitch(false);
    }
    return q;
}

} // namespace platform
