#pragma once
#include "editor/sheets/PopupPlacement.h"

class QWidget;
class cmcCellCapsule;

// The screen geometry the pop-up windows are placed by.
// The work area of the screen that shows the widget (the primary screen without one).
PopupRect WorkAreaNear(const QWidget* widget);
// The opening cell's rectangle on the screen; empty without a grid or a rectangle.
PopupRect CellOnScreen(const cmcCellCapsule& capsule);
