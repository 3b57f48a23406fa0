/*
 * Turns a cell capsule into a pop-up's screen rectangle: PlacePopup gets the cell's place, the
 * wanted size and the work area near the grid.
 */
#include "editor/segments/PopupAtCell.h"

#include "core/cmcCellCapsule.h"
#include "editor/sheets/PopupScreen.h"

#include <QRect>

QRect PopupAtCell(const cmcCellCapsule& capsule, int width, int height)
{
    const PopupRect area = WorkAreaNear(capsule.grid);
    PopupRect cell = CellOnScreen(capsule);
    if (capsule.grid == nullptr || capsule.rect == nullptr)
        cell = {area.left, area.top, 0, 0};
    const PopupRect placed = PlacePopup(cell, width, height, area);
    return {placed.left, placed.top, placed.width, placed.height};
}
