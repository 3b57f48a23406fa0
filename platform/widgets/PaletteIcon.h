#pragma once
#include <QIcon>
#include <QPalette>
#include <QString>

namespace platform {

// Whether the palette is a dark desktop's: its window colour (a tool bar's or a dialog's
// background) is dark.
bool IsDarkPalette(const QPalette& palette);

// An icon drawn twice: once for a light background, once for a dark one (a dark desktop's tool
// bars, trees and dialogs), where a dark outline would run into the background. It shows the
// drawing that suits the application's palette whenever it is painted, so it follows the
// desktop's colour scheme, also when that changes while the program runs; on a light desktop it
// is the light drawing, pixel for pixel.
QIcon PaletteIcon(const QString& lightFile, const QString& darkFile);

} // namespace platform
