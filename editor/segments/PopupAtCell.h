#pragma once
#include <QRect>

class cmcCellCapsule;

// Where a pop-up window of the given size opens at the cell of the capsule (its grid and
// rectangle), on the screen, by the placement rule of the pop-up lists. Without a grid or a
// rectangle the cell is taken at the work area's top left.
QRect PopupAtCell(const cmcCellCapsule& capsule, int width, int height);
