#pragma once
#include "platform/Font.h"

#include <QColor>
#include <QFont>

class QPalette;

namespace platform {

// A colour value as a QColor: fixed colours swap 0x00BBGGRR to RGB; system colours take the
// matching role of the palette (the application's palette when none is given).
QColor ToQColor(TColor color);
QColor ToQColor(TColor color, const QPalette& palette);

// A font as a QFont: a negative height is the pixel size of the characters; a positive
// height is the cell height (ascent plus descent), scaled to a character size.
QFont ToQFont(const Font& font);

} // namespace platform
