#pragma once
// The desktop palettes a window must read well under, and how well two colours read together.
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

// A dark desktop: light text on dark grey, blue selection.
inline QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(53, 53, 53));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(53, 53, 53));
    return p;
}

struct NamedPalette {
    std::string name;
    QPalette palette;
};

// The style's own light palette and a dark one.
inline std::vector<NamedPalette> DesktopPalettes()
{
    return {{"light", QApplication::style()->standardPalette()}, {"dark", DarkPalette()}};
}

// Sets the application's palette for a scope, and the one before it again after it.
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette) : saved_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ApplicationPalette() { QApplication::setPalette(saved_); }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette saved_;
};

// Waits until the window and every widget in it have taken the application's palette, which
// Qt hands on through posted events, window first, then its children; false when they do not.
inline bool WaitForPalette(const QWidget& window)
{
    const QColor wanted = QApplication::palette().color(QPalette::Window);
    if (!WaitUntil([&] { return window.palette().color(QPalette::Window) == wanted; }))
        return false;
    // The children's change events may still be queued behind the window's.
    FlushEvents();
    return true;
}

// The contrast ratio of two colours, 1 (the same) to 21 (black on white); text reads well
// from 4.5 on.
inline double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace testsupport
