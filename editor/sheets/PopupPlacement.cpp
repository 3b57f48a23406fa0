#include "editor/sheets/PopupPlacement.h"

#include <algorithm>

namespace klonra {

PopupRect PlacePopup(const PopupRect& cell, int width, int height, const PopupRect& workArea)
{
    PopupRect popup{cell.left + 8, cell.Bottom(), width, height};
    bool overCellFromBelow = false;
    if (popup.Bottom() > workArea.Bottom()) {
        // Not below: above the cell when it fits there, else as low as the work area allows.
        if (height >= cell.top - workArea.top) {
            popup.top = workArea.Bottom() - height;
            overCellFromBelow = true;
        } else {
            popup.top = cell.top - height;
        }
    }
    if (popup.Right() > workArea.Right()) {
        if (overCellFromBelow && width <= cell.left - workArea.left)
            popup.left = cell.left - width;
        else
            popup.left = workArea.Right() - width;
    }
    // A pop-up wider or taller than the work area was given its size: it starts at its edge.
    popup.left = std::max(popup.left, workArea.left);
    popup.top = std::max(popup.top, workArea.top);
    return popup;
}

} // namespace klonra
