#pragma once
#include "editor/sheets/PopupPlacement.h"

#include <QRect>

class QWidget;

namespace klonra {

class cmcCellCapsule;

// Where a pop-up window opens at the cell that opened it: the cell's rectangle on the screen
// and the work area of the screen that shows its grid, taken while the capsule's grid and
// rectangle are valid, placed by the rule of the pop-up lists (PlacePopup). Without a grid or
// a rectangle the cell is taken at the work area's top left; without a grid the work area is
// the primary screen's.
class PopupAtCell {
public:
    explicit PopupAtCell(const cmcCellCapsule& capsule);

    const PopupRect& Cell() const { return cell_; }
    const PopupRect& WorkArea() const { return workArea_; }
    // Where a pop-up window of this size opens.
    QRect Place(int width, int height) const;

private:
    PopupRect cell_;
    PopupRect workArea_;
};

} // namespace klonra
