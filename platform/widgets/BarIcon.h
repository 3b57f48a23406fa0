#pragma once
#include <QIcon>
#include <QPalette>
#include <QString>

namespace platform {

// Whether the palette is a dark desktop's: its window colour (a tool bar's background) is
// dark.
bool IsDarkPalette(const QPalette& palette);

// A tool-bar icon drawn twice: once for a light bar, once for a dark one, where a dark outline
// would run into the bar. It shows the drawing that suits the application's palette whenever it
// is painted, so it follows the desktop's colour scheme, also when that changes while the
// program runs; on a light desktop it is the light drawing, pixel for pixel.
QIcon BarIcon(const QString& lightBarFile, const QString& darkBarFile);

} // namespace platform
