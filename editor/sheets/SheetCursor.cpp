/*
 * Works out where a cursor move lands on a laid-out sheet and keeps the selection and the line
 * marks around it. A landing cell found by Target can be handed to Extend, which changes slot
 * flags through SetSelected and then brings the line marks up to date. The flags live in the
 * layout's slots; the anchor, the remembered cell and the state bits are held here.
 * UpdateLineMarks reads the multi-selection bit, so the methods that change that bit do so before
 * calling it. CellSlot is fatal outside the grid, so positions must lie inside it wherever no
 * check comes first.
 */
#include "editor/sheets/SheetCursor.h"

#include "editor/sheets/SheetLayout.h"

#include <algorithm>
#include <cstdlib>

namespace klonra {

void SheetCursor::SetMouseHeld(bool held)
{
    state_ = static_cast<std::uint8_t>(held ? state_ | kMouseHeld : state_ & ~kMouseHeld);
}

void SheetCursor::SetAnchor(int col, int row)
{
    anchorCol_ = col;
    anchorRow_ = row;
}

void SheetCursor::Remember(int col, int row)
{
    rememberedCol_ = col;
    rememberedRow_ = row;
}

void SheetCursor::Repaint(int col, int row) const
{
    if (repaint_)
        repaint_(col, row);
}

// ---- Moves ----------------------------------------------------------------------------------

void SheetCursor::Target(int col, int row, int dx, int dy, bool wrap, int& toCol, int& toRow)
{
    // The result starts as the present cell, so a zero move returns without touching the
    // remembered cell. Both directions share the code below: along is the coordinate that moves,
    // other the one that stays.
    toCol = col;
    toRow = row;
    if (dx != 0)
        dy = 0;
    if (dx == 0 && dy == 0)
        return;
    const bool horizontal = dx != 0;
    const int steps = std::abs(horizontal ? dx : dy);
    const int step = (horizontal ? dx : dy) > 0 ? 1 : -1;
    // Along a row for horizontal moves, along a column for vertical ones.
    const int length = horizontal ? layout_.ColCount() : layout_.RowCount();
    const int across = horizontal ? layout_.RowCount() : layout_.ColCount();
    const auto selectable = [&](int along, int other) {
        return horizontal ? layout_.IsSelectable(along, other) : layout_.IsSelectable(other, along);
    };
    int along = horizontal ? col : row;
    int other = horizontal ? row : col;
    for (int s = 0; s < steps; ++s) {
        bool found = false;
        for (int i = 1; wrap ? i < length : true; ++i) {
            int candidate = along + step * i;
            // The second % is needed because % keeps the sign: with length 5, one step left of 0
            // gives -1, then -1 + 5 = 4. The loop stops after length - 1 tries, so the start cell
            // is not tried again.
            if (wrap)
                candidate = ((candidate % length) + length) % length;
            else if (candidate < 0 || candidate >= length)
                break;
            if (selectable(candidate, other)) {
                along = candidate;
                found = true;
                break;
            }
        }
        // This search runs on to the edge of the grid without wrapping, even when wrap is set. At
        // equal distance the lower position stays: with 4 remembered and 2 and 6 selectable, 2
        // wins because 6 is not strictly nearer.
        if (!found && !layout_.PopupMode()) {
            // On across the lines: in each, the selectable cell nearest the remembered one.
            const int remembered = horizontal ? rememberedRow_ : rememberedCol_;
            for (int candidate = along + step; candidate >= 0 && candidate < length && !found; candidate += step) {
                int best = -1;
                for (int o = 0; o < across; ++o) {
                    if (selectable(candidate, o) &&
                        (best < 0 || std::abs(o - remembered) < std::abs(best - remembered)))
                        best = o;
                }
                if (best >= 0) {
                    along = candidate;
                    other = best;
                    found = true;
                }
            }
        }
        // A failed step ends the move but keeps the steps before it: of 3 asked, 2 possible ones
        // land on the second cell.
        if (!found)
            break;
        // The landing cell becomes the remembered one, so a call changes state even when the
        // caller drops the result.
        rememberedCol_ = horizontal ? along : other;
        rememberedRow_ = horizontal ? other : along;
    }
    toCol = horizontal ? along : other;
    toRow = horizontal ? other : along;
}

// ---- Selection ------------------------------------------------------------------------------

void SheetCursor::SetSelected(int col, int row, bool selected)
{
    // Positions outside the grid and cells that are not selectable are ignored, so callers may
    // pass whole blocks.
    if (!layout_.IsSelectable(col, row))
        return;
    clsSheetCellId& slot = layout_.CellSlot(col, row);
    if (slot.Has(clsSheetCellId::kSelected) == selected)
        return;
    slot.Set(clsSheetCellId::kSelected, selected);
    Repaint(col, row);
}

void SheetCursor::Extend(int col, int row, int newCol, int newRow, bool shift)
{
    const bool moves = newCol != col || newRow != row;
    // Shift without a movement still counts while a multi-selection is active, which keeps the
    // block instead of clearing it.
    const bool possible = ((layout_.MultiSelect() != SheetLayout::kMultiNone && moves) || SelectionActive()) &&
                          layout_.CellSlot(col, row).Has(clsSheetCellId::kMultiSelectable) &&
                          layout_.CellSlot(newCol, newRow).Has(clsSheetCellId::kMultiSelectable);
    // Without an anchor (-1) the block starts at the new cell and holds just that one.
    if (!shift || !possible || anchorCol_ < 0 || anchorRow_ < 0)
        SetAnchor(newCol, newRow);
    if (shift && possible) {
        // Inside the box of anchor, current and new position, exactly the cells between the
        // anchor and the new position are selected.
        const int boxLeft = std::min({anchorCol_, col, newCol});
        const int boxRight = std::max({anchorCol_, col, newCol});
        const int boxTop = std::min({anchorRow_, row, newRow});
        const int boxBottom = std::max({anchorRow_, row, newRow});
        // The box takes in the current position so that a shrinking block lets cells go. In one
        // row with anchor 2, current 5 and new 3, columns 2 to 5 are visited: 2 and 3 are
        // selected, 4 and 5 cleared.
        for (int r = boxTop; r <= boxBottom; ++r) {
            for (int c = boxLeft; c <= boxRight; ++c) {
                const bool between = c >= std::min(anchorCol_, newCol) && c <= std::max(anchorCol_, newCol) &&
                                     r >= std::min(anchorRow_, newRow) && r <= std::max(anchorRow_, newRow);
                SetSelected(c, r, between);
            }
        }
        state_ |= kSelectionActive;
    } else if (SelectionActive()) {
        Clear();
    } else {
        SetSelected(col, row, false);
        if (layout_.Contains(col, row))
            layout_.CellSlot(col, row).Set(clsSheetCellId::kLineMarked, false);
    }
    SetSelected(newCol, newRow, true);
    UpdateLineMarks();
}

// The anchor stays where it is; Collapse moves it after clearing.
void SheetCursor::Clear()
{
    for (int r = 0; r < layout_.RowCount(); ++r)
        for (int c = 0; c < layout_.ColCount(); ++c)
            SetSelected(c, r, false);
    state_ &= static_cast<std::uint8_t>(~kSelectionActive);
    UpdateLineMarks();
}

void SheetCursor::Collapse(int col, int row)
{
    if (SelectionActive())
        Clear();
    SetAnchor(col, row);
    SetSelected(col, row, true);
}

void SheetCursor::SelectIndexRange(int cellId, int low, int high, int workIndex, int workCol)
{
    // The anchor takes the end away from the work index: for 3..7, work index 7 gives 3 and work
    // index 3 gives 7. If several rows hold that index, the last one gets the anchor.
    const int anchorIndex = low != workIndex ? low : high;
    for (int r = 0; r < layout_.RowCount(); ++r) {
        for (int c = 0; c < layout_.ColCount(); ++c) {
            const cmcCellObj& cell = layout_.CellAt(c, r);
            const bool inside = cell.cellId == cellId && cell.index >= low && cell.index <= high;
            SetSelected(c, r, inside);
            if (cell.cellId == cellId && cell.index == anchorIndex)
                SetAnchor(workCol, r);
        }
    }
    state_ |= kSelectionActive;
    UpdateLineMarks();
}

void SheetCursor::Mark(int col, int row, bool on)
{
    clsSheetCellId& slot = layout_.CellSlot(col, row);
    if (slot.Has(clsSheetCellId::kLineMarked) == on)
        return;
    slot.Set(clsSheetCellId::kLineMarked, on);
    Repaint(col, row);
}

void SheetCursor::UpdateLineMarks()
{
    if (layout_.MultiSelect() != SheetLayout::kMultiLine)
        return;
    // kLineMarksClear saves walking the grid again on moves without a multi-selection. It is set
    // once the marks are gone and dropped when rows are marked again.
    if (!SelectionActive()) {
        if ((state_ & kLineMarksClear) != 0)
            return;
        for (int r = 0; r < layout_.RowCount(); ++r)
            for (int c = 0; c < layout_.ColCount(); ++c)
                Mark(c, r, false);
        state_ |= kLineMarksClear;
        return;
    }
    for (int r = 0; r < layout_.RowCount(); ++r) {
        bool selected = false;
        // One selected cell that may be multi-selected is enough to mark the row.
        for (int c = 0; c < layout_.ColCount() && !selected; ++c) {
            const clsSheetCellId& slot = layout_.CellSlot(c, r);
            selected = slot.Has(clsSheetCellId::kMultiSelectable) && slot.Has(clsSheetCellId::kSelected);
        }
        for (int c = 0; c < layout_.ColCount(); ++c)
            Mark(c, r, selected && c >= firstMarkedCol_);
    }
    state_ &= static_cast<std::uint8_t>(~kLineMarksClear);
}

// The cell passed in comes last, and a second time if it is itself selected or marked.
void SheetCursor::RepaintSelection(int col, int row)
{
    for (int r = 0; r < layout_.RowCount(); ++r) {
        for (int c = 0; c < layout_.ColCount(); ++c) {
            const clsSheetCellId& slot = layout_.CellSlot(c, r);
            if (slot.Has(clsSheetCellId::kSelected) || slot.Has(clsSheetCellId::kLineMarked))
                Repaint(c, r);
        }
    }
    Repaint(col, row);
}

// ---- Highlight ------------------------------------------------------------------------------

bool SheetCursor::Highlighted(int col, int row, int cursorCol, int cursorRow) const
{
    const clsSheetCellId& slot = layout_.CellSlot(col, row);
    if (col == cursorCol && row == cursorRow)
        return true;
    if (slot.Has(clsSheetCellId::kMultiSelectable) &&
        (slot.Has(clsSheetCellId::kSelected) || slot.Has(clsSheetCellId::kLineMarked)))
        return true;
    // A T cell shows the highlight of the current cell it continues.
    if (row == cursorRow && slot.cell->HasCellFlag(cmcCellObj::kFlagT)) {
        // OwnerOfT changes its arguments, so it works on copies. With a selectable cell in column
        // 2 and T cells in 3 and 4, a cursor on 2 highlights all three.
        int owner = col;
        int ownerRow = row;
        OwnerOfT(owner, ownerRow);
        return owner != col && owner == cursorCol;
    }
    return false;
}

void SheetCursor::OwnerOfT(int& col, int& row) const
{
    const auto isT = [this, row](int c) { return layout_.CellSlot(c, row).cell->HasCellFlag(cmcCellObj::kFlagT); };
    if (!layout_.Contains(col, row) || !isT(col))
        return;
    // Walks left over a run of T cells to the first other cell. If that one is not selectable, or
    // the run reaches the left edge, col stays as it was.
    int c = col - 1;
    while (c >= 0 && isT(c))
        --c;
    if (c >= 0 && layout_.IsSelectable(c, row))
        col = c;
}

} // namespace klonra
