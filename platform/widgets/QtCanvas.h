#pragma once
#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>

class QPaintDevice;

namespace platform {

// Measures text in a QFont, on a paint device's resolution when one is given (a printer).
class QtCanvas final : public Canvas {
public:
    explicit QtCanvas(const QFont& font, QPaintDevice* device = nullptr);
    int TextWidth(std::string_view text) const override;
    int TextHeight(std::string_view text) const override;

private:
    QFontMetrics metrics_;
};

} // namespace platform
