#pragma once
// Where a unit programmer's dialog or progress window goes: centred over the main window's
// frame, then pulled back inside the screen the main window is on (right and bottom first, so
// a window larger than the screen keeps its top-left corner visible).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace unitlink {

QPoint PlaceOverMain(const QRect& mainFrame, const QSize& outer, const QRect& screen);

} // namespace unitlink
